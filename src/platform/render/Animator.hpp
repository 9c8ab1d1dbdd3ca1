#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Behaviour.hpp"

namespace platform {

// Named parameters that the game's code sets ("dugmePritisnuto", "treperiDugme") and that scene
// content gives meaning to: a bool can name the clip its object's Animation player plays when
// it turns true and the one when it turns false, and any parameter can call back on change.
// Only a change of value acts; setting a bool to the value it has does nothing.
//
// Like the animators the game was made for, an animator forgets its parameters when it is
// switched off (its object or itself) unless told to keep them, and on switching on it plays its
// entry clip, then the clip of every bool that is not at its default. A parameter set while the
// animator is switched off is kept but acts only at the next switch-on. Unknown names read as
// false or 0.
class Animator : public BehaviourOf<Animator> {
 public:
  using BoolCallback = std::function<void(Animator&, bool)>;
  using FloatCallback = std::function<void(Animator&, float)>;
  using TriggerCallback = std::function<void(Animator&)>;

  Animator() = default;
  Animator(const Animator& other) = default;

  // --- set by the game ----------------------------------------------------------------------
  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;
  void SetFloat(std::string_view name, float value);
  float GetFloat(std::string_view name) const;
  // Fires the trigger's reaction once, at once; nothing is remembered.
  void SetTrigger(std::string_view name);

  // --- set by scene content -------------------------------------------------------------------
  // Declares a bool with its default (the value it returns to when the animator is switched off).
  void AddBool(std::string name, bool defaultValue = false);
  // The clips to play when the bool turns true and when it turns false; empty plays nothing.
  void OnBool(std::string name, std::string clipWhenTrue, std::string clipWhenFalse);
  void OnBoolChanged(std::string name, BoolCallback callback);
  void OnFloatChanged(std::string name, FloatCallback callback);
  void OnTrigger(std::string name, std::string clip);
  void OnTrigger(std::string name, TriggerCallback callback);
  // Played each time the animator is switched on, before the bools' clips.
  void SetEntryClip(std::string clip) { entryClip_ = std::move(clip); }
  const std::string& EntryClip() const { return entryClip_; }
  bool KeepStateOnDisable() const { return keepStateOnDisable_; }
  void SetKeepStateOnDisable(bool keep) { keepStateOnDisable_ = keep; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  struct Parameter {
    enum class Kind { Bool, Float, Trigger } kind;
    std::string name;
    float value = 0;
    float defaultValue = 0;
    std::string clipWhenTrue;  // bools and triggers
    std::string clipWhenFalse;
    BoolCallback onBool;
    FloatCallback onFloat;
    TriggerCallback onTrigger;
  };

  Parameter* FindParameter(std::string_view name, Parameter::Kind kind);
  const Parameter* FindParameter(std::string_view name, Parameter::Kind kind) const;
  Parameter& Declare(std::string name, Parameter::Kind kind);
  void PlayClip(const std::string& clip, std::string_view parameter);
  void ApplyBool(Parameter& parameter);

  std::vector<Parameter> parameters_;
  std::string entryClip_;
  bool keepStateOnDisable_ = false;
};

}  // namespace platform
