#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/physics/Collider2D.hpp"
#include "platform/physics/Rigidbody2D.hpp"
#include "platform/physics/Shape2D.hpp"
#include "platform/physics/SwapRemoveList.hpp"

namespace platform {

// The 2D trigger world of one engine: it keeps the engine's 2D colliders and bodies (they add
// and remove themselves when attached to and detached from objects) and, after each fixed
// step's FixedUpdate pass, moves the bodies and finds which live colliders overlap.
//
// Contacts:
//   - A pair of live colliders on different objects, at least one of them a trigger, that
//     overlaps now and did not after the previous step gets one enter contact:
//     OnTriggerEnter2D(other collider) on every live behaviour of each of the two objects.
//   - A pair that overlapped after the previous step and no longer does gets an exit contact,
//     OnTriggerExit2D, the same way. Exits of a step come before its enters.
//   - Overlap means sharing area: boxes that only touch along an edge or at a corner do not
//     overlap (see OrientedBox2D::Overlaps).
//   - A collider that stops being live (disabled, its object switched off or destroyed) leaves
//     every pair it was in without an exit contact; when it is live again and still overlaps,
//     the pair gets a new enter contact.
//   - Behaviours may disable colliders, switch objects off, destroy them or add colliders while
//     contacts are delivered. Each contact is checked when its turn comes and is dropped if one
//     of its colliders has stopped being live since the overlaps were found; once delivery of a
//     contact begins it reaches both objects, so which side is told first never decides whether
//     the other side hears of it. Colliders added during delivery take part from the next step.
//   - Contacts come in a fixed order: by the pair's colliders in the order they were attached.
class Physics2DWorld {
 public:
  Physics2DWorld() = default;
  Physics2DWorld(const Physics2DWorld&) = delete;
  Physics2DWorld& operator=(const Physics2DWorld&) = delete;

  // Called by the engine after each fixed step's FixedUpdate pass.
  void Step();

  // Called by colliders and bodies as they are attached and detached.
  void Add(Collider2D& collider);
  void Remove(Collider2D& collider);
  void Add(Rigidbody2D& body);
  void Remove(Rigidbody2D& body);

  std::size_t ColliderCount() const { return colliders_.size(); }
  // Every collider of this world, live or not, in attachment order.
  const std::vector<Collider2D*>& Colliders() const { return colliders_.Members(); }
  // How many pairs overlapped after the last step (live pairs whose enter contact was delivered).
  std::size_t OverlapCount() const { return previous_.size(); }

 private:
  struct Proxy {
    Bounds2D bounds;
    OrientedBox2D shape;
    Collider2D* collider;
  };
  struct Contact {
    std::uint64_t first = 0;  // the two colliders' ids, lower first: pairs sort by attachment order
    std::uint64_t second = 0;
    Collider2D* a = nullptr;
    Collider2D* b = nullptr;
    std::uint32_t lifetimeA = 0;
    std::uint32_t lifetimeB = 0;
  };
  struct Event {
    Contact contact;
    bool enter = false;
  };

  void MoveBodies();
  void FindOverlaps();
  void CollectEvents();
  void Deliver();
  void Tell(GameObject& object, Collider2D& other, bool enter, const Contact& contact);
  static bool StillValid(const Contact& contact);

  SwapRemoveList<Collider2D, &Collider2D::index_> colliders_;
  SwapRemoveList<Rigidbody2D, &Rigidbody2D::index_> bodies_;
  std::uint64_t nextId_ = 1;
  // Reused from step to step so that a steady scene allocates nothing.
  std::vector<Proxy> proxies_;
  std::vector<Contact> current_;   // overlaps found this step, by key
  std::vector<Contact> previous_;  // overlaps after the previous step, by key
  std::vector<Event> events_;
};

}  // namespace platform
