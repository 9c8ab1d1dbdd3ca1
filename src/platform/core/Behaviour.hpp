#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/Component.hpp"
#include "platform/core/Routine.hpp"

namespace platform {

class Collider2D;

// The base of every piece of game logic attached to an object. The engine calls the hooks below;
// each does nothing by default. Order within a frame (see Engine::Step): input, due Starts, fixed
// steps (FixedUpdate, then trigger contacts), due Starts, Update, LateUpdate, routines and
// delayed calls, drawing, end of frame.
//
// A behaviour is "live" while it is enabled and its object is active in the hierarchy. Only live
// behaviours get Update, FixedUpdate, LateUpdate and trigger contacts.
class Behaviour : public Component {
 public:
  ~Behaviour() override;

  // Once, when the object is first active in the hierarchy (even if this behaviour is disabled).
  // When a scene is loaded or a template instantiated, every object exists before any Awake.
  virtual void Awake() {}
  // Each time the behaviour becomes live; right after Awake the first time.
  virtual void OnEnable() {}
  // Once, before the first FixedUpdate or Update that the behaviour gets, after OnEnable.
  virtual void Start() {}
  // The defaults of the three per-frame hooks only note that the behaviour has none of its own,
  // and the engine stops calling it there (most behaviours have one at most). An override must
  // therefore not call the base version.
  virtual void Update() { hasUpdate_ = false; }
  virtual void LateUpdate() { hasLateUpdate_ = false; }
  // Every fixed step of game time (0.02 s), before the step's trigger contacts.
  virtual void FixedUpdate() { hasFixedUpdate_ = false; }
  // Each time the behaviour stops being live (switched off, disabled, destroyed).
  virtual void OnDisable() {}
  // When the object is destroyed, for behaviours that were awake.
  virtual void OnDestroy() {}
  // After a fixed step, once for every collider that began to overlap one of this object's
  // colliders in that step; `other` is the other object's collider.
  virtual void OnTriggerEnter2D(Collider2D& /*other*/) {}
  virtual void OnTriggerExit2D(Collider2D& /*other*/) {}
  // The application went to the background (true) or came back (false).
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationFocus(bool /*focused*/) {}
  virtual void OnApplicationQuit() {}

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool IsActiveAndEnabled() const;

  // Runs the routine up to its first wait, then as its waits come due. Its lifetime is tied to
  // this behaviour's object: it ends when the object is switched off or destroyed.
  RoutineId StartCoroutine(Routine routine);
  void StopCoroutine(RoutineId id);
  void StopAllCoroutines();

  // Delayed and repeating calls on game time, owned like routines. A message name calls the
  // handler this behaviour registered for it.
  void Invoke(std::string_view message, float delaySeconds);
  void Invoke(std::function<void()> call, float delaySeconds, std::string name = {});
  void InvokeRepeating(std::string_view message, float delaySeconds, float repeatSeconds);
  void InvokeRepeating(std::function<void()> call, float delaySeconds, float repeatSeconds,
                       std::string name = {});
  void CancelInvoke();
  void CancelInvoke(std::string_view name);
  bool IsInvoking(std::string_view name) const;

  // Declares that this behaviour answers a message sent to its object by name. Register in
  // Awake (or the constructor): a copy made by instantiation registers again in its own Awake.
  void RegisterMessage(std::string name, std::function<void()> handler);
  void RegisterMessage(std::string name, std::function<void(std::string_view)> handler);
  // Runs the handler for `message`; false when this behaviour does not answer it.
  bool ReceiveMessage(std::string_view message, std::string_view argument);

 protected:
  Behaviour() = default;
  // Copies carry the settings of the original, not its engine state or message handlers.
  Behaviour(const Behaviour& other) : Component(other), enabled_(other.enabled_) {}

 private:
  friend class Engine;
  struct MessageHandler {
    std::string name;
    std::function<void(std::string_view)> call;
  };
  std::vector<MessageHandler> messages_;
  bool enabled_ = true;
  bool awake_ = false;
  bool live_ = false;  // OnEnable has run and OnDisable has not since
  bool started_ = false;
  bool startQueued_ = false;
  bool destroyed_ = false;
  bool hasUpdate_ = true;
  bool hasLateUpdate_ = true;
  bool hasFixedUpdate_ = true;
};

// A behaviour type whose instances can be copied from templates: derive as
// `class KretanjeBanana : public platform::BehaviourOf<KretanjeBanana>`. Two behaviours that share
// their logic derive from a shared base of their own instead, named as the second argument
// (`BehaviourOf<GranicaLevo, KrajTrake>`); its constructors are available to the derived type.
template <class Derived, class Base = Behaviour>
class BehaviourOf : public Base {
  static_assert(std::is_base_of_v<Behaviour, Base>, "the base of a behaviour is a Behaviour");

 public:
  std::unique_ptr<Component> Clone() const override {
    return std::unique_ptr<Component>(new Derived(static_cast<const Derived&>(*this)));
  }

 protected:
  using Base::Base;
  BehaviourOf() = default;
  BehaviourOf(const BehaviourOf& other) = default;
};

}  // namespace platform
