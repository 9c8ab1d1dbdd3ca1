/*
 * Provides the video and audio backends of a headless run, with memory in place of a screen and a
 * sound card. NullVideo hands queued events to the poller and keeps a copy of the latest frame.
 * NullAudio keeps a state per source id and measures playback against now_, which moves only in
 * Update, so starts and pauses between two Updates carry the same time. Calls with an unknown id
 * do nothing.
 */
#include "platform/backend/null/NullBackend.hpp"

#include "platform/log/Log.hpp"

namespace platform {

void NullVideo::PollEvents(std::vector<InputEvent>& out) {
  // Appends to what `out` already holds; clearing the queue afterwards delivers each event once.
  out.insert(out.end(), pending_.begin(), pending_.end());
  pending_.clear();
}

void NullVideo::Present(const RenderFrame& frame) {
  last_ = frame;
  ++presented_;
}

bool NullVideo::SaveScreenshot(const std::string& path) {
  Log::Warning("screenshot " + path + " not written: a headless run has no picture to save");
  return false;
}

// The pointers lead into the stored frame, so they hold only until the next Present.
std::vector<const DrawItem*> NullVideo::ItemsOf(const std::string& objectName) const {
  std::vector<const DrawItem*> out;
  for (const DrawItem& item : last_.items) {
    if (item.objectName == objectName) out.push_back(&item);
  }
  return out;
}

SourceId NullAudio::CreateSource() {
  // Ids count up from 1 and are not reused after a destroy; 0 stays free to mean no source.
  const SourceId id = next_++;
  sources_[id] = Source{};
  return id;
}

void NullAudio::DestroySource(SourceId id) { sources_.erase(id); }

void NullAudio::SetClip(SourceId id, std::shared_ptr<const AudioClip> clip) {
  auto it = sources_.find(id);
  if (it == sources_.end()) return;
  it->second.clip = std::move(clip);
  it->second.playing = it->second.paused = false;
}

void NullAudio::Play(SourceId id) {
  auto it = sources_.find(id);
  if (it == sources_.end() || !it->second.clip) return;
  Source& s = it->second;
  s.playing = true;
  s.paused = false;
  // Playing again restarts the clip from the beginning, also when it was paused.
  s.startedAt = now_;
  ++s.plays;
  // Volume and pitch are recorded as they are at this moment; later changes do not alter the
  // record.
  plays_.push_back({id, s.clip->name, s.volume, s.pitch, now_});
}

void NullAudio::Stop(SourceId id) {
  auto it = sources_.find(id);
  if (it != sources_.end()) it->second.playing = it->second.paused = false;
}

void NullAudio::Pause(SourceId id) {
  auto it = sources_.find(id);
  if (it == sources_.end() || !it->second.playing) return;
  it->second.playing = false;
  it->second.paused = true;
  it->second.pausedAt = now_;
}

void NullAudio::UnPause(SourceId id) {
  auto it = sources_.find(id);
  if (it == sources_.end() || !it->second.paused) return;
  it->second.paused = false;
  it->second.playing = true;
  // Moves the start forward by the length of the pause: started at 10, paused at 12 and resumed at
  // 15, it becomes 13, so 2 seconds still count as played.
  it->second.startedAt += now_ - it->second.pausedAt;
}

bool NullAudio::IsPlaying(SourceId id) const {
  auto it = sources_.find(id);
  return it != sources_.end() && it->second.playing;
}

void NullAudio::SetVolume(SourceId id, float volume) {
  auto it = sources_.find(id);
  if (it != sources_.end()) it->second.volume = volume < 0 ? 0 : (volume > 1 ? 1 : volume);
}

void NullAudio::SetPitch(SourceId id, float pitch) {
  auto it = sources_.find(id);
  if (it != sources_.end()) it->second.pitch = pitch;
}

void NullAudio::SetLoop(SourceId id, bool loop) {
  auto it = sources_.find(id);
  if (it != sources_.end()) it->second.loop = loop;
}

void NullAudio::Update(double realTime) {
  now_ = realTime;
  for (auto& [id, s] : sources_) {
    if (!s.playing || s.loop || !s.clip) continue;
    const double pitch = s.pitch > 0 ? s.pitch : 1.0;
    // A 3-second clip at pitch 2 ends after 1.5 seconds. A pitch of 0 or less is timed as 1, which
    // avoids dividing by zero.
    if (now_ - s.startedAt >= s.clip->Duration() / pitch) s.playing = false;
  }
}

const NullAudio::Source* NullAudio::Find(SourceId id) const {
  auto it = sources_.find(id);
  return it == sources_.end() ? nullptr : &it->second;
}

// Listed in order of source id; a clip playing on two sources appears twice.
std::vector<std::string> NullAudio::PlayingClips() const {
  std::vector<std::string> out;
  for (const auto& [id, s] : sources_) {
    if (s.playing && s.clip) out.push_back(s.clip->name);
  }
  return out;
}

}  // namespace platform
