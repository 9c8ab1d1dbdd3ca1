#pragma once

#include <map>
#include <memory>
#include <unordered_map>

#include "platform/audio/AudioBackend.hpp"
#include "platform/backend/sdl/OpenAlLibrary.hpp"

namespace platform {

// The real sound device through OpenAL Soft: one AL source per engine source, one AL buffer per
// clip (uploaded when a clip is first given to a source, dropped once no one holds the clip).
// Made by CreateOpenAlAudio.
class OpenAlAudio final : public AudioBackend {
 public:
  // Null (with a log line) when OpenAL cannot be loaded or no device or context can be opened.
  static std::unique_ptr<OpenAlAudio> Open();
  // The same through the OpenAL functions given (which stay valid for the backend's life).
  static std::unique_ptr<OpenAlAudio> Open(const OpenAlLibrary& al);
  ~OpenAlAudio() override;
  OpenAlAudio(const OpenAlAudio&) = delete;
  OpenAlAudio& operator=(const OpenAlAudio&) = delete;

  SourceId CreateSource() override;
  void DestroySource(SourceId id) override;
  void SetClip(SourceId id, std::shared_ptr<const AudioClip> clip) override;
  void Play(SourceId id) override;
  void Stop(SourceId id) override;
  void Pause(SourceId id) override;
  void UnPause(SourceId id) override;
  bool IsPlaying(SourceId id) const override;
  void SetVolume(SourceId id, float volume) override;
  void SetPitch(SourceId id, float pitch) override;
  void SetLoop(SourceId id, bool loop) override;
  void Update(double realTime) override;

  std::size_t CachedBuffers() const { return buffers_.size(); }

 private:
  struct Source {
    ALuint name = 0;
    std::shared_ptr<const AudioClip> clip;
  };
  struct Buffer {
    std::weak_ptr<const AudioClip> clip;
    ALuint name = 0;
  };

  OpenAlAudio(const OpenAlLibrary& al, ALCdevice* device, ALCcontext* context);
  const Source* Find(SourceId id) const;
  ALuint BufferFor(const std::shared_ptr<const AudioClip>& clip);
  ALint State(const Source& source) const;

  const OpenAlLibrary& al_;
  ALCdevice* device_;
  ALCcontext* context_;
  SourceId nextId_ = 1;
  std::map<SourceId, Source> sources_;
  std::unordered_map<const AudioClip*, Buffer> buffers_;
  bool disconnectReported_ = false;
};

}  // namespace platform
