#pragma once

#include <memory>

#include "platform/audio/AudioClip.hpp"

namespace platform {

using SourceId = int;

// The sound device as the engine sees it: sources that play one clip each. All calls come from
// the main thread. `Update` is called once a frame with the real time since start.
class AudioBackend {
 public:
  virtual ~AudioBackend() = default;

  virtual SourceId CreateSource() = 0;
  virtual void DestroySource(SourceId id) = 0;
  virtual void SetClip(SourceId id, std::shared_ptr<const AudioClip> clip) = 0;
  virtual void Play(SourceId id) = 0;  // from the start
  virtual void Stop(SourceId id) = 0;
  virtual void Pause(SourceId id) = 0;
  virtual void UnPause(SourceId id) = 0;  // resume a paused source where it stood
  virtual bool IsPlaying(SourceId id) const = 0;
  virtual void SetVolume(SourceId id, float volume) = 0;  // 0..1
  virtual void SetPitch(SourceId id, float pitch) = 0;    // 1 = as recorded
  virtual void SetLoop(SourceId id, bool loop) = 0;
  virtual void Update(double realTime) = 0;
};

}  // namespace platform
