/*
 * Callers hold only the ids that early_ hands out, and onDevice_ translates them once a device
 * exists. The constructor or Update launches the opener, each later Update looks whether it has
 * ended, and TakeDevice then replays the recorded state of every source onto the new device. A
 * non-null device_ is what switches calls over. After that, setters no longer reach early_, so its
 * record of a source goes stale and must not be read.
 */
#include "platform/backend/null/DeferredAudio.hpp"

#include <chrono>
#include <utility>

#include "platform/core/Aside.hpp"

namespace platform {

DeferredAudio::DeferredAudio(Opener open, int startAtUpdate)
    : open_(std::move(open)), startAtUpdate_(startAtUpdate) {
  // started_ also keeps Update from launching again, which matters because open_ has been moved
  // from.
  if (startAtUpdate_ <= 0) {
    started_ = true;
    pending_ = RunAside(std::move(open_));
  }
}

DeferredAudio::~DeferredAudio() {
  // The device's sources go before the device does.
  if (device_) {
    for (const auto& [ours, theirs] : onDevice_) device_->DestroySource(theirs);
  }
  // A future that was never started or was already taken is not valid, and waiting on it would be
  // undefined.
  if (pending_.valid()) pending_.wait();  // its device, if any, is closed with the future
}

void DeferredAudio::TakeDevice() {
  // A wait of zero seconds only polls, so a slow opening does not hold up a frame. The get() below
  // leaves the future invalid, so the move happens once and Settled() turns true even for a null
  // device.
  if (!pending_.valid() || pending_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
  device_ = pending_.get();
  if (!device_) return;
  for (const auto& [id, source] : early_.Sources()) {
    const SourceId theirs = device_->CreateSource();
    onDevice_[id] = theirs;
    device_->SetVolume(theirs, source.volume);
    device_->SetPitch(theirs, source.pitch);
    device_->SetLoop(theirs, source.loop);
    if (source.clip) device_->SetClip(theirs, source.clip);
    // A paused source is played and then paused, so that a later UnPause has something to resume.
    // The position is not carried over: the clip begins again from its start.
    if (source.playing || source.paused) {
      device_->Play(theirs);
      if (source.paused) device_->Pause(theirs);
    }
  }
}

SourceId DeferredAudio::OnDevice(SourceId id) const {
  const auto found = onDevice_.find(id);
  return found != onDevice_.end() ? found->second : 0;
}

SourceId DeferredAudio::CreateSource() {
  // Ids are always NullAudio's, so that a source keeps its id when it moves to the device.
  const SourceId id = early_.CreateSource();
  if (device_) onDevice_[id] = device_->CreateSource();
  return id;
}

void DeferredAudio::DestroySource(SourceId id) {
  // early_ has an entry for the id even when the source was created after the device opened, so
  // both sides are cleared.
  early_.DestroySource(id);
  if (const SourceId theirs = OnDevice(id); device_ && theirs != 0) device_->DestroySource(theirs);
  onDevice_.erase(id);
}

void DeferredAudio::SetClip(SourceId id, std::shared_ptr<const AudioClip> clip) {
  // ToSource makes the call in at most one of its branches, so the clip can be moved out of the
  // capture.
  ToSource(id, [&clip](AudioBackend& b, SourceId s) { b.SetClip(s, std::move(clip)); });
}
void DeferredAudio::Play(SourceId id) {
  ToSource(id, [](AudioBackend& b, SourceId s) { b.Play(s); });
}
void DeferredAudio::Stop(SourceId id) {
  ToSource(id, [](AudioBackend& b, SourceId s) { b.Stop(s); });
}
void DeferredAudio::Pause(SourceId id) {
  ToSource(id, [](AudioBackend& b, SourceId s) { b.Pause(s); });
}
void DeferredAudio::UnPause(SourceId id) {
  ToSource(id, [](AudioBackend& b, SourceId s) { b.UnPause(s); });
}
void DeferredAudio::SetVolume(SourceId id, float volume) {
  ToSource(id, [volume](AudioBackend& b, SourceId s) { b.SetVolume(s, volume); });
}
void DeferredAudio::SetPitch(SourceId id, float pitch) {
  ToSource(id, [pitch](AudioBackend& b, SourceId s) { b.SetPitch(s, pitch); });
}
void DeferredAudio::SetLoop(SourceId id, bool loop) {
  ToSource(id, [loop](AudioBackend& b, SourceId s) { b.SetLoop(s, loop); });
}

bool DeferredAudio::IsPlaying(SourceId id) const {
  if (device_) {
    const SourceId theirs = OnDevice(id);
    return theirs != 0 && device_->IsPlaying(theirs);
  }
  return early_.IsPlaying(id);
}

void DeferredAudio::Update(double realTime) {
  // With startAtUpdate_ at 3, the first two calls only count and the third begins the opening.
  if (!started_ && ++updates_ >= startAtUpdate_) {
    started_ = true;
    pending_ = RunAside(std::move(open_));
  }
  // early_ moves on to realTime first, so a clip that has just ended is not started again on the
  // device. A device taken here gets its first Update in this same call.
  if (!device_) {
    early_.Update(realTime);
    TakeDevice();
  }
  if (device_) device_->Update(realTime);
}

}  // namespace platform
