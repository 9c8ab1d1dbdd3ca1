#pragma once

#include <string>
#include <vector>

namespace platform {

class GameObject;

// What a track of a clip drives on its target object. Colours go to every sprite renderer and
// text mesh of the target. The active flag and the renderer switch are steps (on at 0.5 and
// above); everything else is interpolated linearly between keys. Rotation is in degrees and is
// not wrapped, so keys 0 and 360 make one full turn.
enum class AnimatedProperty {
  PositionX,
  PositionY,
  PositionZ,
  ScaleX,
  ScaleY,
  ScaleZ,
  RotationZ,
  ColorR,
  ColorG,
  ColorB,
  ColorA,
  Active,
  RendererEnabled,
};

struct Keyframe {
  float time = 0;
  float value = 0;
};

// One property of one object over time. `target` is empty for the object that plays the clip,
// or a '/' path of child names below it ("Senka", "Telo/Glava").
struct AnimationTrack {
  std::string target;
  AnimatedProperty property = AnimatedProperty::PositionX;
  std::vector<Keyframe> keys;  // sorted by time

  // The value at `time`: the first key's before it, the last key's after it.
  float Evaluate(float time) const;
  bool IsStep() const;
};

// A named piece of keyframed animation, content defined next to the scenes:
//
//   AnimationClip("dugmeDole", 0.1f).Track("", AnimatedProperty::ScaleX, {{0, 1}, {0.1f, 0.9f}})
//
// A clip plays once and holds its last frame, or loops. It runs on game time (frozen while the
// time scale is 0) unless it is marked to use real time.
class AnimationClip {
 public:
  AnimationClip() = default;
  AnimationClip(std::string name, float length, bool loop = false)
      : name_(std::move(name)), length_(length), loop_(loop) {}

  // Adds a track; keys are sorted by time. Returns the clip for chaining.
  AnimationClip& Track(std::string target, AnimatedProperty property, std::vector<Keyframe> keys);
  AnimationClip& UseRealTime(bool realTime = true) {
    realTime_ = realTime;
    return *this;
  }
  AnimationClip& SetLoop(bool loop) {
    loop_ = loop;
    return *this;
  }

  const std::string& Name() const { return name_; }
  // The length in seconds; when none was given, the time of the last key of any track.
  float Length() const;
  bool Loops() const { return loop_; }
  bool UsesRealTime() const { return realTime_; }
  const std::vector<AnimationTrack>& Tracks() const { return tracks_; }

  // Applies every track at `time` to `root` (the object playing it) and the children the tracks
  // name. Returns false when a track's target could not be found (the other tracks still apply).
  bool Sample(GameObject& root, float time) const;

 private:
  std::string name_;
  float length_ = 0;
  bool loop_ = false;
  bool realTime_ = false;
  std::vector<AnimationTrack> tracks_;
};

}  // namespace platform
