#pragma once

#include <memory>

namespace platform {

class GameObject;
class Transform;

// Something attached to a GameObject: a behaviour, a renderer, a collider, an audio source.
// Components are owned by their object and die with it. Instantiating a template copies each
// component with `Clone`; the copy is attached to the new object afterwards.
class Component {
 public:
  virtual ~Component() = default;
  Component& operator=(const Component&) = delete;

  GameObject& GetGameObject() const { return *owner_; }
  Transform& GetTransform() const;

  virtual std::unique_ptr<Component> Clone() const = 0;
  bool Attached() const { return owner_ != nullptr; }

 protected:
  Component() = default;
  // A copy starts unattached: the engine attaches it to the new object.
  Component(const Component&) : owner_(nullptr) {}

  // Called by the engine right after the component is attached to its object, and right before
  // it is removed; engine subsystems (physics, drawing, sound) register themselves here.
  virtual void OnAttached() {}
  virtual void OnDetached() {}
  // Called when the object's active-in-hierarchy state changes.
  virtual void OnActiveChanged(bool /*activeInHierarchy*/) {}

 private:
  friend class GameObject;
  friend class Engine;
  GameObject* owner_ = nullptr;
};

// Implements Clone for a component type by copying it; derive as
// `class SpriteRenderer : public CloneableComponent<SpriteRenderer>`.
template <class Derived, class Base = Component>
class CloneableComponent : public Base {
 public:
  std::unique_ptr<Component> Clone() const override {
    return std::unique_ptr<Component>(new Derived(static_cast<const Derived&>(*this)));
  }

 protected:
  using Base::Base;
};

}  // namespace platform
