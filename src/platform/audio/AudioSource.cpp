/*
 * Plays a clip on a device source that lives from OnAttached to OnDetached, and one-shots on extra
 * sources of their own. Settings are kept in fields and passed on when a device is there, so they
 * can be set before attachment and OnAttached hands them over. Play and PlayOneShot go through
 * CanPlay. Update gives finished one-shots back to the device, while Stop, OnDisable and
 * OnDetached cut them off. An id of 0 means the device had no source to give.
 */
#include "platform/audio/AudioSource.hpp"

#include <algorithm>

#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"
#include "platform/log/Log.hpp"

namespace platform {

AudioSource::AudioSource(std::shared_ptr<const AudioClip> clip, bool loop, float volume)
    : clip_(std::move(clip)), volume_(Clamp(volume, 0, 1)), loop_(loop) {}

// The device source, the one-shots and the paused state are not copied: the copy gets its own
// source in OnAttached, and a shared id would be destroyed twice.
AudioSource::AudioSource(const AudioSource& other)
    : BehaviourOf(other),
      clip_(other.clip_),
      volume_(other.volume_),
      pitch_(other.pitch_),
      loop_(other.loop_),
      playOnAwake_(other.playOnAwake_),
      mute_(other.mute_) {}

AudioBackend* AudioSource::Device() const {
  return Attached() ? &GetGameObject().GetWorld().Audio() : nullptr;
}

void AudioSource::OnAttached() {
  AudioBackend& device = GetGameObject().GetWorld().Audio();
  source_ = device.CreateSource();
  if (source_ == 0) {
    Log::Warning("audio: no sound source for " + GetGameObject().Name() + "; it stays silent");
    return;
  }
  device.SetClip(source_, clip_);
  device.SetVolume(source_, HeardVolume(1));
  device.SetPitch(source_, pitch_);
  device.SetLoop(source_, loop_);
}

void AudioSource::OnDetached() {
  ReleaseOneShots();
  if (source_ != 0) GetGameObject().GetWorld().Audio().DestroySource(source_);
  source_ = 0;
}

void AudioSource::OnEnable() {
  if (playOnAwake_ && clip_) Play();
}

// The device source is only stopped, not destroyed, so that Play works again after the next
// OnEnable.
void AudioSource::OnDisable() {
  if (AudioBackend* device = Device(); device && source_ != 0) device->Stop(source_);
  paused_ = false;
  ReleaseOneShots();
}

// No sweep while paused: a paused one-shot that the device reports as not playing would be
// destroyed, and UnPause could not resume it.
void AudioSource::Update() {
  // One-shots get a device source each; it is given back once its sound has run out.
  if (oneShots_.empty() || paused_) return;
  AudioBackend& device = GetGameObject().GetWorld().Audio();
  std::erase_if(oneShots_, [&device](const OneShot& shot) {
    if (device.IsPlaying(shot.source)) return false;
    device.DestroySource(shot.source);
    return true;
  });
}

void AudioSource::ReleaseOneShots() {
  if (AudioBackend* device = Device()) {
    for (const OneShot& shot : oneShots_) device->DestroySource(shot.source);
  }
  oneShots_.clear();
}

void AudioSource::SetClip(std::shared_ptr<const AudioClip> clip) {
  clip_ = std::move(clip);
  paused_ = false;
  if (AudioBackend* device = Device(); device && source_ != 0) device->SetClip(source_, clip_);
}

// Running one-shots follow the change, each with the scale it was started with.
void AudioSource::SetVolume(float volume) {
  volume_ = Clamp(volume, 0, 1);
  AudioBackend* device = Device();
  if (!device) return;
  if (source_ != 0) device->SetVolume(source_, HeardVolume(1));
  for (const OneShot& shot : oneShots_) device->SetVolume(shot.source, HeardVolume(shot.volumeScale));
}

// Mute leaves volume_ alone; setting the same volume again sends the newly heard level to the main
// source and the one-shots.
void AudioSource::SetMute(bool mute) {
  mute_ = mute;
  SetVolume(volume_);
}

void AudioSource::SetPitch(float pitch) {
  pitch_ = pitch;
  AudioBackend* device = Device();
  if (!device) return;
  if (source_ != 0) device->SetPitch(source_, pitch_);
  for (const OneShot& shot : oneShots_) device->SetPitch(shot.source, pitch_);
}

// One-shots are left out: a looping one would not run out, and Update would not give its source
// back.
void AudioSource::SetLoop(bool loop) {
  loop_ = loop;
  if (AudioBackend* device = Device(); device && source_ != 0) device->SetLoop(source_, loop_);
}

bool AudioSource::CanPlay(const char* what) const {
  if (!Attached()) return false;
  // The object's state rather than this source's own: another behaviour of the object may play
  // it in its OnEnable before this source has had its turn to be switched on.
  if (Enabled() && GetGameObject().ActiveInHierarchy()) return true;
  Log::Warning(std::string("audio: ") + what + " on " + GetGameObject().Name() +
               " ignored: the source is switched off");
  return false;
}

// A source id of 0 is passed over without a warning, as OnAttached has already logged it.
void AudioSource::Play() {
  if (!CanPlay("Play") || source_ == 0) return;
  paused_ = false;
  GetGameObject().GetWorld().Audio().Play(source_);
}

void AudioSource::Stop() {
  AudioBackend* device = Device();
  if (!device) return;
  if (source_ != 0) device->Stop(source_);
  paused_ = false;
  ReleaseOneShots();
}

void AudioSource::Pause() {
  AudioBackend* device = Device();
  if (!device) return;
  if (source_ != 0) device->Pause(source_);
  for (const OneShot& shot : oneShots_) device->Pause(shot.source);
  paused_ = true;
}

void AudioSource::UnPause() {
  AudioBackend* device = Device();
  if (!device || !paused_) return;
  if (source_ != 0) device->UnPause(source_);
  for (const OneShot& shot : oneShots_) device->UnPause(shot.source);
  paused_ = false;
}

// Answers for the source's own clip; running one-shots do not count.
bool AudioSource::IsPlaying() const {
  const AudioBackend* device = Device();
  return device && source_ != 0 && device->IsPlaying(source_);
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale) {
  if (!clip) {
    if (Attached()) Log::Warning("audio: PlayOneShot on " + GetGameObject().Name() + " without a clip");
    return;
  }
  if (!CanPlay("PlayOneShot")) return;
  AudioBackend& device = GetGameObject().GetWorld().Audio();
  const SourceId shot = device.CreateSource();
  if (shot == 0) return;
  // Only the lower end is bounded here: a scale of -1 becomes 0, while 1.5 goes on to HeardVolume
  // as 1.5.
  const float scale = std::max(0.0f, volumeScale);
  device.SetClip(shot, std::move(clip));
  device.SetVolume(shot, HeardVolume(scale));
  device.SetPitch(shot, pitch_);
  device.SetLoop(shot, false);
  device.Play(shot);
  // Remembered so that later volume, pitch and pause changes reach it and Update can release its
  // source.
  oneShots_.push_back({shot, scale});
}

}  // namespace platform
