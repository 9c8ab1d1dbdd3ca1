#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "platform/core/Component.hpp"
#include "platform/core/GameObject.hpp"

namespace platform {

// The object with this id while it exists in the running engine; null once it was destroyed (or
// when no engine runs). Ids are never reused, not even by a later engine.
GameObject* LiveObject(std::uint64_t id);

// A weak handle to an object or to one of its components: it reads as null once the object has
// been destroyed (at the end of the frame of its `Destroy`, or with its scene). It keeps the
// object's id, not only its address, so a new object made at the freed address is never taken
// for the old one. Copying a behaviour (Instantiate) copies the handle, pointing where the
// template's pointed. Components die only with their object, so the object's id answers for
// them too.
template <class T>
class ObjectRef {
  static_assert(std::is_same_v<std::remove_const_t<T>, GameObject> || std::is_base_of_v<Component, T>,
                "ObjectRef holds a GameObject or a component");

 public:
  ObjectRef() = default;
  ObjectRef(std::nullptr_t) {}  // NOLINT(google-explicit-constructor): reads as a pointer
  ObjectRef(T* target) : target_(target), id_(target ? IdOf(*target) : 0) {}  // NOLINT

  // The target while its object exists, else null.
  T* Get() const {
    if (target_ == nullptr) return nullptr;
    return LiveObject(id_) != nullptr ? target_ : nullptr;
  }
  explicit operator bool() const { return Get() != nullptr; }
  // For use after a check; dereferencing a dead handle is a fault, as with a pointer.
  T* operator->() const { return Get(); }
  bool operator==(std::nullptr_t) const { return Get() == nullptr; }
  bool operator==(const T* other) const { return Get() == other; }

 private:
  static std::uint64_t IdOf(const T& target) {
    if constexpr (std::is_base_of_v<Component, T>) {
      return target.Attached() ? target.GetGameObject().Id() : 0;
    } else {
      return target.Id();
    }
  }

  T* target_ = nullptr;
  std::uint64_t id_ = 0;
};

}  // namespace platform
