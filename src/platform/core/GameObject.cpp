/*
 * Keeps an object's place in the tree, its active state and its components in step, and passes the
 * static calls on to the current world. SetActive and SetParent, when they change something, end
 * in RefreshActive, which recomputes the cached activeInHierarchy_ from this object downwards and
 * tells components of a change. The world hears of a new name, parent or component only after the
 * object's own fields hold it.
 */
#include "platform/core/GameObject.hpp"

#include <algorithm>

#include "platform/core/Behaviour.hpp"
#include "platform/core/World.hpp"

namespace platform {

GameObject::GameObject(World& world, std::string name, ObjectKind kind)
    : world_(world), name_(std::move(name)), kind_(kind), transform_(*this) {}

GameObject::~GameObject() {
  for (auto& c : components_) c->OnDetached();
}

GameObject* GameObject::Create(std::string name, GameObject* parent) {
  return World::Current().CreateObject(std::move(name), parent);
}

GameObject* GameObject::Find(std::string_view name) { return World::Current().Find(name); }

GameObject* GameObject::Instantiate(const GameObject& original, GameObject* parent) {
  return World::Current().Instantiate(original, parent, std::nullopt);
}

GameObject* GameObject::Instantiate(const GameObject& original, Vec3 position, Vec3 eulerAngles,
                                    GameObject* parent) {
  return World::Current().Instantiate(original, parent, Placement{position, eulerAngles});
}

void GameObject::Destroy(GameObject* object, float delay) {
  if (object) World::Current().Destroy(object, delay);
}

void GameObject::DontDestroyOnLoad(GameObject* object) {
  if (object) World::Current().DontDestroyOnLoad(object);
}

void GameObject::SetName(std::string name) {
  std::string old = std::exchange(name_, std::move(name));
  world_.OnNameChanged(*this, old);
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  // A root has no parent to switch it off, so it counts as being under an active one.
  RefreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

void GameObject::RefreshActive(bool parentActive) {
  const bool now = kind_ != ObjectKind::Template && parentActive && activeSelf_ && !destroyRequested_;
  if (now != activeInHierarchy_) {
    activeInHierarchy_ = now;
    // Hooks may create, switch or reparent objects; walk copies of the lists.
    std::vector<Component*> components;
    components.reserve(components_.size());
    for (auto& c : components_) components.push_back(c.get());
    for (Component* c : components) {
      c->OnActiveChanged(now);
      if (auto* b = dynamic_cast<Behaviour*>(c); b && !world_.ActivationSuspended()) {
        world_.RefreshBehaviour(*b);
      }
    }
  }
  const std::vector<GameObject*> children = children_;
  // Passes the member rather than `now`, since a hook above may have switched this object again.
  // Children are visited even when nothing changed here; each compares its own state before
  // calling hooks.
  for (GameObject* child : children) child->RefreshActive(activeInHierarchy_);
}

void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
  if (parent == parent_ || parent == this) return;
  for (GameObject* p = parent; p; p = p->parent_) {
    if (p == this) return;  // would make a cycle
  }
  // Read while the old parent is still linked, because world values depend on the chain of
  // parents.
  const Vec3 worldPosition = transform_.Position();
  const Vec3 worldAngles = transform_.EulerAngles();
  const Vec3 worldScale = transform_.LossyScale();
  GameObject* old = parent_;
  if (old) {
    auto& siblings = old->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  }
  parent_ = parent;
  if (parent) parent->children_.push_back(this);
  world_.OnParentChanged(*this, old);
  transform_.MarkDirty();
  if (worldPositionStays) {
    transform_.SetPosition(worldPosition);
    transform_.SetEulerAngles(worldAngles);
    const Vec3 parentScale = parent ? parent->transform_.LossyScale() : Vec3{1, 1, 1};
    // A zero parent scale leaves the world value as it is: 6 under a parent scale of 2 gives 3,
    // under 0 it stays 6.
    auto divide = [](float a, float b) { return b != 0 ? a / b : a; };
    transform_.SetLocalScale({divide(worldScale.x, parentScale.x), divide(worldScale.y, parentScale.y),
                              divide(worldScale.z, parentScale.z)});
  }
  RefreshActive(parent ? parent->activeInHierarchy_ : true);
}

GameObject* GameObject::FindChild(std::string_view nameOrPath) const {
  const auto slash = nameOrPath.find('/');
  const std::string_view head = nameOrPath.substr(0, slash);
  for (GameObject* child : children_) {
    if (child->name_ == head && !child->destroyRequested_) {
      if (slash == std::string_view::npos) return child;
      // A miss below one child goes on to its next namesake, so for "A/B" a first A without a B
      // does not end the search.
      if (GameObject* found = child->FindChild(nameOrPath.substr(slash + 1))) return found;
    }
  }
  return nullptr;
}

void GameObject::Attach(std::unique_ptr<Component> component) {
  Component* raw = component.get();
  // Set before OnAttached, so that the hook can already reach its object and transform.
  raw->owner_ = this;
  components_.push_back(std::move(component));
  raw->OnAttached();
  world_.OnComponentAttached(*raw);
}

bool GameObject::SendMessage(std::string_view message, std::string_view argument) {
  if (!activeInHierarchy_) return false;
  bool answered = false;
  std::vector<Behaviour*> behaviours;
  for (auto& c : components_) {
    if (auto* b = dynamic_cast<Behaviour*>(c.get())) behaviours.push_back(b);
  }
  // The call stands left of `||`, so later behaviours still receive the message after one has
  // answered.
  for (Behaviour* b : behaviours) answered = b->ReceiveMessage(message, argument) || answered;
  return answered;
}

}  // namespace platform
