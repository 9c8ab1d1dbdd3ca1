#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Math.hpp"
#include "platform/core/Routine.hpp"

namespace platform {

class AudioBackend;
class Behaviour;
class Component;
class DrawSystem;
class GameObject;
class Physics2DWorld;
class PickWorld;

struct Placement {
  Vec3 position;
  Vec3 eulerAngles;
};

// What the objects, their behaviours and the engine's parts (physics, drawing, sound) ask of the
// engine that owns them. The engine (platform/engine/Engine.hpp) is its one implementation and
// sits above all of them; this interface lets them reach it without including it, so that the
// folders of platform/ include one another in one direction only.
class World {
 public:
  // The engine that is current (see Engine::Current).
  static World& Current();
  static World* CurrentOrNull();

  // --- objects ----------------------------------------------------------------------------
  virtual GameObject* CreateObject(std::string name, GameObject* parent) = 0;
  virtual GameObject* Find(std::string_view name) const = 0;
  virtual GameObject* Instantiate(const GameObject& original, GameObject* parent,
                                  std::optional<Placement> placement) = 0;
  virtual void Destroy(GameObject* object, float delay) = 0;
  virtual void DontDestroyOnLoad(GameObject* object) = 0;

  // --- the clock and the screen -------------------------------------------------------------
  virtual std::int64_t FrameCount() const = 0;
  virtual float DeltaTime() const = 0;
  virtual float UnscaledDeltaTime() const = 0;
  virtual int ScreenWidth() const = 0;
  virtual int ScreenHeight() const = 0;

  // --- the parts --------------------------------------------------------------------------
  virtual AudioBackend& Audio() = 0;
  virtual Physics2DWorld& Physics2D() = 0;
  virtual PickWorld& Picking() = 0;
  virtual DrawSystem& Drawing() = 0;

  // --- used by GameObject and Behaviour -----------------------------------------------------
  virtual void RefreshBehaviour(Behaviour& behaviour) = 0;
  virtual void OnComponentAttached(Component& component) = 0;
  virtual void OnNameChanged(GameObject& object, const std::string& oldName) = 0;
  virtual void OnParentChanged(GameObject& object, GameObject* oldParent) = 0;
  virtual RoutineId StartRoutine(Behaviour& owner, Routine routine) = 0;
  virtual void StopRoutine(RoutineId id) = 0;
  virtual void StopRoutinesOf(const Behaviour& owner) = 0;
  virtual void AddInvoke(Behaviour& owner, std::string name, std::function<void()> call, double delay,
                         double repeat) = 0;
  virtual void CancelInvokes(const Behaviour& owner, std::string_view name, bool all) = 0;
  virtual bool IsInvoking(const Behaviour& owner, std::string_view name) const = 0;
  virtual bool ActivationSuspended() const = 0;

 protected:
  World() = default;
  virtual ~World() = default;
  World(const World&) = delete;
  World& operator=(const World&) = delete;
};

}  // namespace platform
