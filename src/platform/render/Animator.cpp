/*
 * Stores named parameters and turns changes to them into clips on the object's Animation player
 * and into callbacks. The setters store the value first and react only while the animator is
 * active and enabled; OnEnable later catches up on bools through the same ApplyBool. Parameters
 * live in a vector, so a Declare that adds one can move the others, and a pointer or reference to
 * a parameter must not be used once a callback has run.
 */
#include "platform/render/Animator.hpp"

#include "platform/core/GameObject.hpp"
#include "platform/log/Log.hpp"
#include "platform/render/Animation.hpp"

namespace platform {

// The kind is part of the key: a bool and a float of the same name are two separate parameters.
Animator::Parameter* Animator::FindParameter(std::string_view name, Parameter::Kind kind) {
  for (Parameter& p : parameters_) {
    if (p.kind == kind && p.name == name) return &p;
  }
  return nullptr;
}

const Animator::Parameter* Animator::FindParameter(std::string_view name, Parameter::Kind kind) const {
  for (const Parameter& p : parameters_) {
    if (p.kind == kind && p.name == name) return &p;
  }
  return nullptr;
}

// Returns the existing entry when there is one, so clips, callbacks and defaults can be set in any
// order and meet in one parameter.
Animator::Parameter& Animator::Declare(std::string name, Parameter::Kind kind) {
  if (Parameter* p = FindParameter(name, kind)) return *p;
  Parameter& p = parameters_.emplace_back();
  p.kind = kind;
  p.name = std::move(name);
  return p;
}

void Animator::AddBool(std::string name, bool defaultValue) {
  // Asked before Declare, which would create the parameter. One already set by the game keeps its
  // value: SetBool(name, true) followed by AddBool(name, false) leaves it true.
  const bool known = FindParameter(name, Parameter::Kind::Bool) != nullptr;
  Parameter& p = Declare(std::move(name), Parameter::Kind::Bool);
  p.defaultValue = defaultValue ? 1.0f : 0.0f;
  if (!known) p.value = p.defaultValue;
}

void Animator::OnBool(std::string name, std::string clipWhenTrue, std::string clipWhenFalse) {
  Parameter& p = Declare(std::move(name), Parameter::Kind::Bool);
  p.clipWhenTrue = std::move(clipWhenTrue);
  p.clipWhenFalse = std::move(clipWhenFalse);
}

void Animator::OnBoolChanged(std::string name, BoolCallback callback) {
  Declare(std::move(name), Parameter::Kind::Bool).onBool = std::move(callback);
}

void Animator::OnFloatChanged(std::string name, FloatCallback callback) {
  Declare(std::move(name), Parameter::Kind::Float).onFloat = std::move(callback);
}

void Animator::OnTrigger(std::string name, std::string clip) {
  Declare(std::move(name), Parameter::Kind::Trigger).clipWhenTrue = std::move(clip);
}

void Animator::OnTrigger(std::string name, TriggerCallback callback) {
  Declare(std::move(name), Parameter::Kind::Trigger).onTrigger = std::move(callback);
}

bool Animator::GetBool(std::string_view name) const {
  const Parameter* p = FindParameter(name, Parameter::Kind::Bool);
  return p && p->value != 0;
}

float Animator::GetFloat(std::string_view name) const {
  const Parameter* p = FindParameter(name, Parameter::Kind::Float);
  return p ? p->value : 0.0f;
}

void Animator::SetBool(std::string_view name, bool value) {
  Parameter* p = FindParameter(name, Parameter::Kind::Bool);
  // An unknown name is declared here so that its value is waiting when scene content attaches
  // clips or callbacks later.
  if (!p) p = &Declare(std::string(name), Parameter::Kind::Bool);
  const float v = value ? 1.0f : 0.0f;
  if (p->value == v) return;
  p->value = v;
  if (IsActiveAndEnabled()) ApplyBool(*p);
}

void Animator::SetFloat(std::string_view name, float value) {
  Parameter* p = FindParameter(name, Parameter::Kind::Float);
  if (!p) p = &Declare(std::string(name), Parameter::Kind::Float);
  if (p->value == value) return;
  // Stored before the callback runs, so GetFloat inside it sees the new value and setting the same
  // value again ends at the check above.
  p->value = value;
  if (IsActiveAndEnabled() && p->onFloat) {
    const FloatCallback callback = p->onFloat;  // the callback may declare parameters
    callback(*this, value);
  }
}

void Animator::SetTrigger(std::string_view name) {
  if (!IsActiveAndEnabled()) return;
  Parameter* p = FindParameter(name, Parameter::Kind::Trigger);
  // Unlike the other setters this declares nothing, as a trigger has no value to keep.
  if (!p) return;
  const std::string clip = p->clipWhenTrue;
  const TriggerCallback callback = p->onTrigger;
  if (!clip.empty()) PlayClip(clip, name);
  if (callback) callback(*this);
}

void Animator::ApplyBool(Parameter& parameter) {
  // Copies: a callback may add parameters, which moves them in memory.
  const bool value = parameter.value != 0;
  const std::string clip = value ? parameter.clipWhenTrue : parameter.clipWhenFalse;
  const std::string name = parameter.name;
  const BoolCallback callback = parameter.onBool;
  // The clip starts before the callback, so the callback finds the player already told to play.
  if (!clip.empty()) PlayClip(clip, name);
  if (callback) callback(*this, value);
}

void Animator::PlayClip(const std::string& clip, std::string_view parameter) {
  auto* player = GetGameObject().GetComponent<Animation>();
  if (!player) {
    // A missing player is only logged; the caller goes on to its callback.
    Log::Warning("animator: " + GetGameObject().Name() + " has no animation player for \"" + clip +
                 "\" (parameter " + std::string(parameter) + ")");
    return;
  }
  player->Play(clip);
}

void Animator::OnEnable() {
  if (!entryClip_.empty()) PlayClip(entryClip_, "entry");
  // Indexed, with the size read again each turn, because a callback may add parameters and move
  // the vector's storage.
  for (std::size_t i = 0; i < parameters_.size(); ++i) {
    Parameter& p = parameters_[i];
    if (p.kind == Parameter::Kind::Bool && p.value != p.defaultValue) ApplyBool(parameters_[i]);
  }
}

void Animator::OnDisable() {
  if (keepStateOnDisable_) return;
  // Values are reset silently, without clips or callbacks.
  for (Parameter& p : parameters_) p.value = p.defaultValue;
}

}  // namespace platform
