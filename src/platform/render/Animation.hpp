#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Behaviour.hpp"
#include "platform/render/AnimationClip.hpp"

namespace platform {

// The clip player of an object: it holds named clips and plays one at a time on this object and
// the children its tracks name. A clip starts from its beginning, its first frame is applied at
// once, and it advances every frame from the next one on by the clip's clock (game time unless
// the clip uses real time) times `Speed`. A clip that plays once holds its last frame and stops;
// a looping clip wraps. The player plays only while it is enabled and its object is active:
// switching either off stops the clip where it stood, and Play does nothing then. With a
// default clip set to play automatically, each switch-on starts that clip.
class Animation : public BehaviourOf<Animation> {
 public:
  Animation() = default;
  Animation(const Animation& other) = default;

  // Adds a clip, replacing one of the same name. Clips are shared between copies of an object.
  void AddClip(AnimationClip clip);
  void AddClip(std::shared_ptr<const AnimationClip> clip);
  const AnimationClip* GetClip(std::string_view name) const;
  std::size_t ClipCount() const { return clips_.size(); }

  // Plays the clip from its start. False, with a warning, for a name this player does not hold;
  // false, doing nothing, on a switched-off object or a disabled player.
  bool Play(std::string_view name);
  // Plays the default clip.
  bool Play();
  // Stops the clip; the objects keep the look they had.
  void Stop();
  bool IsPlaying() const { return playing_; }
  bool IsPlaying(std::string_view name) const { return playing_ && current_ && current_->Name() == name; }

  // The clip playing or last played; empty when none.
  std::string_view CurrentClip() const;
  // Seconds into the current clip, within 0..length.
  float CurrentTime() const { return time_; }
  // Time over length: 0 at the start, 1 at the end of a clip played once.
  float NormalizedTime() const;

  // A factor on the clip's clock; negative plays backwards (a clip started so begins at its end).
  float Speed() const { return speed_; }
  void SetSpeed(float speed) { speed_ = speed; }

  const std::string& DefaultClip() const { return defaultClip_; }
  void SetDefaultClip(std::string name, bool playAutomatically = true) {
    defaultClip_ = std::move(name);
    playAutomatically_ = playAutomatically;
  }
  bool PlayAutomatically() const { return playAutomatically_; }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void SampleNow();

  std::vector<std::shared_ptr<const AnimationClip>> clips_;
  std::shared_ptr<const AnimationClip> current_;
  std::string defaultClip_;
  bool playAutomatically_ = false;
  bool playing_ = false;
  float time_ = 0;
  float speed_ = 1;
  std::int64_t startFrame_ = -1;
  bool warnedMissingTarget_ = false;
};

}  // namespace platform
