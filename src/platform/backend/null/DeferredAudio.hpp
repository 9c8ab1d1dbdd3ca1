#pragma once

#include <functional>
#include <future>
#include <map>
#include <memory>

#include "platform/audio/AudioBackend.hpp"
#include "platform/backend/null/NullBackend.hpp"

namespace platform {

// A sound device opened on a thread of its own while the game starts: opening one (OpenAL
// probing PulseAudio, then ALSA) takes several milliseconds that the window and the first frame
// need not wait for. Until the device is there the sources live in a NullAudio, which keeps
// each one's state as a device would (clip, volume, pitch, loop, playing or paused, a clip
// that played through stopping on time). In the first Update after the device has opened, every
// source is made on it with that state, and those playing start then. When no device can be
// opened the sources stay in the NullAudio: the game runs silent, as it would with no device.
// Only the opening runs on the other thread; every call is made on the game's thread.
class DeferredAudio final : public AudioBackend {
 public:
  using Opener = std::function<std::unique_ptr<AudioBackend>()>;
  // Starts `open` on its own thread at once, or in the `startAtUpdate`-th Update (1 and up): the
  // window's start waits for nothing of the device then, not even for the dynamic loader, which
  // opening it keeps busy while it loads the sound libraries.
  explicit DeferredAudio(Opener open, int startAtUpdate = 0);
  // Waits for an opening still under way, so that the device it makes is closed.
  ~DeferredAudio() override;
  DeferredAudio(const DeferredAudio&) = delete;
  DeferredAudio& operator=(const DeferredAudio&) = delete;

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

  // True once the opening has ended, with a device or without one.
  bool Settled() const { return started_ && !pending_.valid(); }
  // True once the opening has begun.
  bool Started() const { return started_; }
  // The opened device, or null (still opening, or none could be opened).
  AudioBackend* Device() const { return device_.get(); }

 private:
  // Takes the device when the opening has ended, and moves every source onto it.
  void TakeDevice();
  // The device's source for one of ours; 0 when there is none.
  SourceId OnDevice(SourceId id) const;
  // Until a device is there a call goes to the NullAudio, whose record of the source is what
  // moves to a device that opens later; from then on it goes to the device alone.
  template <typename Call>
  void ToSource(SourceId id, Call&& call) {
    if (!device_) {
      call(early_, id);
    } else if (const SourceId theirs = OnDevice(id); theirs != 0) {
      call(*device_, theirs);
    }
  }

  Opener open_;
  int startAtUpdate_;
  int updates_ = 0;
  bool started_ = false;
  std::future<std::unique_ptr<AudioBackend>> pending_;
  NullAudio early_;  // the sources until a device is there, and for ever when there is none
  std::unique_ptr<AudioBackend> device_;
  std::map<SourceId, SourceId> onDevice_;  // our id (NullAudio's) -> the device's
};

}  // namespace platform
