/*
 * Stores keyframe tracks and writes their values for a given moment into an object and its
 * children. Sample walks the tracks in the order they were added, gets a number from Evaluate and
 * hands it to Apply, which changes one transform component, a colour channel or an on/off switch.
 * No playing position is kept here, so the caller supplies the time. When two tracks drive the
 * same property of one object, the later track wins.
 */
#include "platform/render/AnimationClip.hpp"

#include <algorithm>

#include "platform/core/GameObject.hpp"
#include "platform/render/Renderer.hpp"

namespace platform {
namespace {

void ApplyColor(GameObject& target, AnimatedProperty property, float value) {
  for (const auto& component : target.Components()) {
    auto* renderer = dynamic_cast<Renderer*>(component.get());
    if (!renderer) continue;
    // Read back first so that only one channel changes; separate tracks for red, green and blue
    // then add up to one colour.
    Color c = renderer->GetColor();
    switch (property) {
      case AnimatedProperty::ColorR: c.r = value; break;
      case AnimatedProperty::ColorG: c.g = value; break;
      case AnimatedProperty::ColorB: c.b = value; break;
      default: c.a = value; break;
    }
    renderer->SetColor(c);
  }
}

void Apply(GameObject& target, AnimatedProperty property, float value) {
  Transform& t = target.GetTransform();
  switch (property) {
    case AnimatedProperty::PositionX: {
      Vec3 p = t.LocalPosition();
      p.x = value;
      t.SetLocalPosition(p);
      break;
    }
    case AnimatedProperty::PositionY: {
      Vec3 p = t.LocalPosition();
      p.y = value;
      t.SetLocalPosition(p);
      break;
    }
    case AnimatedProperty::PositionZ: {
      Vec3 p = t.LocalPosition();
      p.z = value;
      t.SetLocalPosition(p);
      break;
    }
    case AnimatedProperty::ScaleX: {
      Vec3 s = t.LocalScale();
      s.x = value;
      t.SetLocalScale(s);
      break;
    }
    case AnimatedProperty::ScaleY: {
      Vec3 s = t.LocalScale();
      s.y = value;
      t.SetLocalScale(s);
      break;
    }
    case AnimatedProperty::ScaleZ: {
      Vec3 s = t.LocalScale();
      s.z = value;
      t.SetLocalScale(s);
      break;
    }
    case AnimatedProperty::RotationZ: {
      Vec3 e = t.LocalEulerAngles();
      e.z = value;
      t.SetLocalEulerAngles(e);
      break;
    }
    case AnimatedProperty::ColorR:
    case AnimatedProperty::ColorG:
    case AnimatedProperty::ColorB:
    case AnimatedProperty::ColorA: ApplyColor(target, property, value); break;
    case AnimatedProperty::Active: target.SetActive(value >= 0.5f); break;
    case AnimatedProperty::RendererEnabled:
      for (const auto& component : target.Components()) {
        if (auto* renderer = dynamic_cast<Renderer*>(component.get())) renderer->SetEnabled(value >= 0.5f);
      }
      break;
  }
}

}  // namespace

// Blending a switch from 0 to 1 would flip it halfway between the keys, at the 0.5 test in Apply,
// instead of at the second key.
bool AnimationTrack::IsStep() const {
  return property == AnimatedProperty::Active || property == AnimatedProperty::RendererEnabled;
}

float AnimationTrack::Evaluate(float time) const {
  if (keys.empty()) return 0;
  if (time <= keys.front().time) return keys.front().value;
  // Past this exit the time is below the last key's, so the search cannot return end and its
  // result may be dereferenced.
  if (time >= keys.back().time) return keys.back().value;
  // The first key after `time`; the one before it exists since time is past the first key.
  const auto next =
      std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Keyframe& k) { return t < k.time; });
  const Keyframe& b = *next;
  // With keys at 0, 1, 1 and 2, time 1 starts from the second key at 1, so two keys at one time
  // make a jump.
  const Keyframe& a = *(next - 1);
  if (IsStep() || b.time <= a.time) return a.value;
  // Keys {0, 1} and {0.1, 0.9} at time 0.05 give 1 + (-0.1) * 0.5 = 0.95.
  return a.value + (b.value - a.value) * ((time - a.time) / (b.time - a.time));
}

AnimationClip& AnimationClip::Track(std::string target, AnimatedProperty property,
                                    std::vector<Keyframe> keys) {
  // Stable, since the given order of keys with equal times decides which value holds before a jump
  // and which after it.
  std::stable_sort(keys.begin(), keys.end(),
                   [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
  tracks_.push_back({std::move(target), property, std::move(keys)});
  return *this;
}

float AnimationClip::Length() const {
  if (length_ > 0) return length_;
  float last = 0;
  for (const AnimationTrack& track : tracks_) {
    // Sorted keys make the last one the track's latest; a clip without keys or a given length ends
    // at 0.
    if (!track.keys.empty()) last = std::max(last, track.keys.back().time);
  }
  return last;
}

bool AnimationClip::Sample(GameObject& root, float time) const {
  bool allFound = true;
  for (const AnimationTrack& track : tracks_) {
    // Looked up at every sample rather than kept: a child may be destroyed while a clip plays.
    GameObject* target = track.target.empty() ? &root : root.FindChild(track.target);
    if (!target) {
      allFound = false;
      continue;
    }
    Apply(*target, track.property, track.Evaluate(time));
  }
  return allFound;
}

}  // namespace platform
