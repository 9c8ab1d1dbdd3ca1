#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/Component.hpp"
#include "platform/core/Transform.hpp"

namespace platform {

class Engine;
class World;

// Which collection an object belongs to. Loaded-scene objects die at the next scene load;
// kept-alive ones survive every load; templates are never found, updated or drawn, and are
// only copied by Instantiate (they die with the scene that made them).
enum class ObjectKind { Scene, KeptAlive, Template };

// A named object of the scene: its own active flag, its parent and children, its transform and
// its components. Objects are made by the engine (`Create`, `Instantiate`) and owned by it; they
// are destroyed at the end of the frame in which `Destroy` was called.
class GameObject {
 public:
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;
  ~GameObject();

  // A new active object in the loaded scene (or under `parent`, keeping its local placement).
  static GameObject* Create(std::string name, GameObject* parent = nullptr);
  // The first active object with this name in the loaded scene or among the kept-alive objects,
  // in creation order, depth first; null when none is active. "A/B" looks up the active object
  // A and then its child B.
  static GameObject* Find(std::string_view name);
  // A copy of `original` and everything under it, with every component cloned and the same names.
  // The copy belongs to the loaded scene (under `parent` when given, keeping the template's local
  // placement) and is switched on or off as the template is; references that the cloned
  // components hold keep pointing where the template's pointed.
  static GameObject* Instantiate(const GameObject& original, GameObject* parent = nullptr);
  static GameObject* Instantiate(const GameObject& original, Vec3 position, Vec3 eulerAngles,
                                 GameObject* parent = nullptr);
  // Destroyed at the end of this frame, or `delay` seconds of game time from now.
  static void Destroy(GameObject* object, float delay = 0);
  // Moves a root object (and its children) out of the loaded scene so it survives scene loads.
  static void DontDestroyOnLoad(GameObject* object);

  const std::string& Name() const { return name_; }
  void SetName(std::string name);
  ObjectKind Kind() const { return kind_; }
  // The engine that owns it; GetWorld is the same engine as its parts see it.
  Engine& GetEngine() const;
  World& GetWorld() const { return world_; }

  Transform& GetTransform() { return transform_; }
  const Transform& GetTransform() const { return transform_; }

  bool ActiveSelf() const { return activeSelf_; }
  // True when this object and all of its ancestors are switched on (and it is not a template).
  bool ActiveInHierarchy() const { return activeInHierarchy_; }
  // Switching an object off switches off every hook of everything under it: OnDisable runs,
  // routines and delayed calls of its behaviours end, triggers and drawing stop.
  void SetActive(bool active);
  bool IsDestroyed() const { return destroyRequested_; }
  // Unique for the whole process, in creation order; never given to another object, so a weak
  // handle (ObjectRef) can tell this object from a later one at the same address.
  std::uint64_t Id() const { return serial_; }

  GameObject* Parent() const { return parent_; }
  const std::vector<GameObject*>& Children() const { return children_; }
  void SetParent(GameObject* parent, bool worldPositionStays = true);
  // A direct child by name (switched off or not), or a '/' path of names.
  GameObject* FindChild(std::string_view nameOrPath) const;

  int Layer() const { return layer_; }
  void SetLayer(int layer) { layer_ = layer; }
  const std::string& Tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }

  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = component.get();
    Attach(std::move(component));
    return raw;
  }
  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_) {
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_) {
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    return out;
  }
  // This object's component of type T or the first one found depth first below it.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (GameObject* child : children_) {
      if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

  // Calls every behaviour of this object that answers `message`; false when the object is
  // switched off or nothing answers (messages are not delivered to switched-off objects).
  bool SendMessage(std::string_view message, std::string_view argument = {});

 private:
  friend class Engine;
  friend class Transform;
  GameObject(World& world, std::string name, ObjectKind kind);
  void Attach(std::unique_ptr<Component> component);
  void RefreshActive(bool parentActive);

  World& world_;
  std::string name_;
  ObjectKind kind_;
  Transform transform_;
  GameObject* parent_ = nullptr;
  std::vector<GameObject*> children_;
  std::vector<std::unique_ptr<Component>> components_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool destroyRequested_ = false;
  int layer_ = 0;
  std::string tag_;
  std::uint64_t serial_ = 0;  // creation order, for find-by-name ordering; see Id
};

inline Transform& Component::GetTransform() const { return owner_->GetTransform(); }

}  // namespace platform
