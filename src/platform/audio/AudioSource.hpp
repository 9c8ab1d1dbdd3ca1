#pragma once

#include <memory>
#include <vector>

#include "platform/audio/AudioBackend.hpp"
#include "platform/core/Behaviour.hpp"

namespace platform {

// A sound player on an object: one clip with its volume, pitch and looping, played through the
// engine's sound device. Settings take effect at once, also while playing. The source sounds
// only while it is enabled and its object is active: switching either off stops it, and Play
// does nothing then. With `PlayOnAwake`, it starts its clip each time it becomes active (set it
// while the scene or template is built, before the object wakes). Sound runs on real time: the
// time scale does not slow or stop it.
class AudioSource : public BehaviourOf<AudioSource> {
 public:
  AudioSource() = default;
  explicit AudioSource(std::shared_ptr<const AudioClip> clip, bool loop = false, float volume = 1);
  // A copy takes the settings; it gets a device source of its own when attached.
  AudioSource(const AudioSource& other);

  const std::shared_ptr<const AudioClip>& Clip() const { return clip_; }
  // Changing the clip stops what is playing.
  void SetClip(std::shared_ptr<const AudioClip> clip);
  float Volume() const { return volume_; }
  void SetVolume(float volume);  // clamped to 0..1
  float Pitch() const { return pitch_; }
  void SetPitch(float pitch);  // 1 = as recorded
  bool Loop() const { return loop_; }
  void SetLoop(bool loop);
  bool PlayOnAwake() const { return playOnAwake_; }
  void SetPlayOnAwake(bool playOnAwake) { playOnAwake_ = playOnAwake; }
  // A muted source goes on playing without being heard.
  bool Mute() const { return mute_; }
  void SetMute(bool mute);

  // Plays the clip from the start; nothing (and a log line) on a switched-off source.
  void Play();
  // Stops the clip and every one-shot of this source.
  void Stop();
  void Pause();
  void UnPause();
  // True while the clip sounds; false while paused.
  bool IsPlaying() const;
  // Plays `clip` once over whatever this source plays, at this source's volume times
  // `volumeScale` and its pitch; Stop and Pause reach it too.
  void PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale = 1);
  std::size_t OneShotsPlaying() const { return oneShots_.size(); }

  // The device source behind this one (0 when detached), for tests and diagnostics.
  SourceId DeviceSource() const { return source_; }

 protected:
  void OnAttached() override;
  void OnDetached() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  struct OneShot {
    SourceId source;
    float volumeScale;
  };
  AudioBackend* Device() const;
  float HeardVolume(float scale) const { return mute_ ? 0.0f : volume_ * scale; }
  void ReleaseOneShots();
  bool CanPlay(const char* what) const;

  std::shared_ptr<const AudioClip> clip_;
  float volume_ = 1;
  float pitch_ = 1;
  bool loop_ = false;
  bool playOnAwake_ = false;
  bool mute_ = false;
  bool paused_ = false;
  SourceId source_ = 0;
  std::vector<OneShot> oneShots_;
};

}  // namespace platform
