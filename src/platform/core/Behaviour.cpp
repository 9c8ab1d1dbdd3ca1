/*
 * Passes a behaviour's switching, routines and delayed calls on to the World of its object, and
 * keeps the list of handlers that answer messages by name. A call delayed by message name stores
 * just the name: ReceiveMessage looks the handler up when the call runs, so it may be registered
 * or replaced after Invoke. Apart from SetEnabled, what goes to the World does so without an
 * Attached() check, so the behaviour must already be on an object.
 */
#include "platform/core/Behaviour.hpp"

#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"
#include "platform/log/Log.hpp"

namespace platform {

Behaviour::~Behaviour() = default;

void Behaviour::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // The new flag is kept even when the refresh is skipped, so enabled_ and live_ can differ after
  // this call.
  if (Attached() && !GetGameObject().GetWorld().ActivationSuspended()) {
    GetGameObject().GetWorld().RefreshBehaviour(*this);
  }
}

bool Behaviour::IsActiveAndEnabled() const { return live_; }

RoutineId Behaviour::StartCoroutine(Routine routine) {
  return GetGameObject().GetWorld().StartRoutine(*this, std::move(routine));
}

void Behaviour::StopCoroutine(RoutineId id) { GetGameObject().GetWorld().StopRoutine(id); }

void Behaviour::StopAllCoroutines() { GetGameObject().GetWorld().StopRoutinesOf(*this); }

void Behaviour::Invoke(std::string_view message, float delaySeconds) {
  // Copied because the caller's text may be gone when the delayed call runs.
  std::string name(message);
  GetGameObject().GetWorld().AddInvoke(
      *this, name,
      [this, name] {
        if (!ReceiveMessage(name, {})) {
          Log::Warning("Invoke: " + GetGameObject().Name() + " does not answer '" + name + "'");
        }
      },
      delaySeconds, -1);
}

void Behaviour::Invoke(std::function<void()> call, float delaySeconds, std::string name) {
  GetGameObject().GetWorld().AddInvoke(*this, std::move(name), std::move(call), delaySeconds, -1);
}

void Behaviour::InvokeRepeating(std::string_view message, float delaySeconds, float repeatSeconds) {
  std::string name(message);
  GetGameObject().GetWorld().AddInvoke(
      *this, name,
      [this, name] {
        if (!ReceiveMessage(name, {})) {
          Log::Warning("InvokeRepeating: " + GetGameObject().Name() + " does not answer '" + name + "'");
        }
      },
      delaySeconds, repeatSeconds);
}

void Behaviour::InvokeRepeating(std::function<void()> call, float delaySeconds, float repeatSeconds,
                                std::string name) {
  GetGameObject().GetWorld().AddInvoke(*this, std::move(name), std::move(call), delaySeconds, repeatSeconds);
}

void Behaviour::CancelInvoke() { GetGameObject().GetWorld().CancelInvokes(*this, {}, true); }

// Passes false even for an empty name, so that does not ask for everything as the overload above
// does.
void Behaviour::CancelInvoke(std::string_view name) {
  GetGameObject().GetWorld().CancelInvokes(*this, name, false);
}

bool Behaviour::IsInvoking(std::string_view name) const {
  return GetGameObject().GetWorld().IsInvoking(*this, name);
}

void Behaviour::RegisterMessage(std::string name, std::function<void()> handler) {
  RegisterMessage(std::move(name),
                  std::function<void(std::string_view)>([h = std::move(handler)](std::string_view) { h(); }));
}

// Names stay unique: registering "Jump" twice leaves one entry, holding the second handler.
void Behaviour::RegisterMessage(std::string name, std::function<void(std::string_view)> handler) {
  for (MessageHandler& m : messages_) {
    if (m.name == name) {
      m.call = std::move(handler);
      return;
    }
  }
  messages_.push_back({std::move(name), std::move(handler)});
}

bool Behaviour::ReceiveMessage(std::string_view message, std::string_view argument) {
  for (MessageHandler& m : messages_) {
    if (m.name == message) {
      auto call = m.call;  // the handler may register or replace handlers
      call(argument);
      // Leaves the loop at once: a handler that registered a new name may have reallocated
      // messages_, leaving m and the iterators dangling.
      return true;
    }
  }
  return false;
}

}  // namespace platform
