/*
 * Steps one clip at a time along its timeline and applies it to the object and its children. Play
 * picks the clip, sets the clock and samples at once; from the next frame on, Update moves the
 * clock and samples again. Stopping clears playing_ but leaves current_ and time_, so the last
 * clip and its place stay readable. Sampling can switch this object off and so run Stop in the
 * middle of Play or Update.
 */
#include "platform/render/Animation.hpp"

#include <cmath>

#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"
#include "platform/core/Time.hpp"
#include "platform/log/Log.hpp"

namespace platform {

void Animation::AddClip(AnimationClip clip) {
  AddClip(std::make_shared<const AnimationClip>(std::move(clip)));
}

void Animation::AddClip(std::shared_ptr<const AnimationClip> clip) {
  // Null is dropped here because the loops over clips_ read each entry's name unchecked.
  if (!clip) return;
  for (auto& existing : clips_) {
    if (existing->Name() == clip->Name()) {
      // A clip being played goes on unchanged when its name is replaced, since current_ holds its
      // own reference; the new one is used from the next Play.
      existing = std::move(clip);
      return;
    }
  }
  clips_.push_back(std::move(clip));
}

const AnimationClip* Animation::GetClip(std::string_view name) const {
  for (const auto& clip : clips_) {
    if (clip->Name() == name) return clip.get();
  }
  return nullptr;
}

bool Animation::Play(std::string_view name) {
  std::shared_ptr<const AnimationClip> clip;
  for (const auto& c : clips_) {
    if (c->Name() == name) clip = c;
  }
  if (!clip) {
    Log::Warning("animation: " + (Attached() ? GetGameObject().Name() : std::string("(detached)")) +
                 " has no clip \"" + std::string(name) + "\"");
    return false;
  }
  if (!Attached()) return false;
  // Asked for by the object's state rather than this player's: another behaviour of the same
  // object may play a clip in its OnEnable before this player's own turn to be switched on.
  if (!Enabled() || !GetGameObject().ActiveInHierarchy()) {
    Log::Debug("animation: \"" + std::string(name) + "\" not played: " + GetGameObject().Name() +
               " is switched off");
    return false;
  }
  // The state is set before sampling: if the first frame switches the object off, Stop clears
  // playing_, and setting it afterwards would undo that.
  current_ = std::move(clip);
  playing_ = true;
  warnedMissingTarget_ = false;
  time_ = speed_ < 0 ? current_->Length() : 0;
  startFrame_ = GetGameObject().GetWorld().FrameCount();
  SampleNow();
  return true;
}

bool Animation::Play() {
  if (defaultClip_.empty()) {
    if (Attached()) Log::Warning("animation: " + GetGameObject().Name() + " has no default clip");
    return false;
  }
  return Play(defaultClip_);
}

void Animation::Stop() { playing_ = false; }

std::string_view Animation::CurrentClip() const {
  return current_ ? std::string_view(current_->Name()) : std::string_view();
}

float Animation::NormalizedTime() const {
  if (!current_) return 0;
  const float length = current_->Length();
  return length > 0 ? time_ / length : 1.0f;
}

void Animation::OnEnable() {
  if (playAutomatically_ && !defaultClip_.empty()) Play(defaultClip_);
}

void Animation::OnDisable() { Stop(); }

void Animation::Update() {
  if (!playing_ || !current_) return;
  World& engine = GetGameObject().GetWorld();
  // The frame that started the clip shows its first frame whichever behaviour ran first.
  if (engine.FrameCount() == startFrame_) return;
  const float delta = current_->UsesRealTime() ? engine.UnscaledDeltaTime() : engine.DeltaTime();
  const float length = current_->Length();
  time_ += delta * speed_;
  bool finished = false;
  if (current_->Loops() && length > 0) {
    // With length 1, 0.9 + 0.3 wraps to 0.2; backwards, 0.1 - 0.3 gives -0.2, which the next line
    // lifts to 0.8.
    time_ = std::fmod(time_, length);
    if (time_ < 0) time_ += length;
  } else if (time_ >= length) {
    time_ = length;
    // A backwards clip starts at its length, so a frame with zero delta comes here with nothing
    // finished; the direction of play decides.
    finished = speed_ >= 0;
  } else if (time_ <= 0) {
    time_ = 0;
    finished = speed_ < 0;
  }
  // Sampling may switch this object off, which stops the clip; the last frame still applies.
  const std::shared_ptr<const AnimationClip> clip = current_;
  SampleNow();
  if (finished && current_ == clip) playing_ = false;
}

void Animation::SampleNow() {
  // The local reference keeps the clip alive should current_ be replaced while it is being
  // sampled.
  const std::shared_ptr<const AnimationClip> clip = current_;
  if (!clip->Sample(GetGameObject(), time_) && !warnedMissingTarget_) {
    warnedMissingTarget_ = true;
    Log::Warning("animation: clip \"" + clip->Name() + "\" on " + GetGameObject().Name() +
                 " names a child that is not there");
  }
}

}  // namespace platform
