#include "platform/physics/Physics2D.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/core/Behaviour.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Time.hpp"

namespace platform {
namespace {

bool Finite(const OrientedBox2D& s) {
  return std::isfinite(s.center.x) && std::isfinite(s.center.y) && std::isfinite(s.halfX.x) &&
         std::isfinite(s.halfX.y) && std::isfinite(s.halfY.x) && std::isfinite(s.halfY.y);
}

template <class Contact>
bool KeyLess(const Contact& l, const Contact& r) {
  return l.first != r.first ? l.first < r.first : l.second < r.second;
}

template <class Contact>
bool SameKey(const Contact& l, const Contact& r) {
  return l.first == r.first && l.second == r.second;
}

}  // namespace

// --- registration ---------------------------------------------------------------------------

void Physics2DWorld::Add(Collider2D& collider) {
  collider.world_ = this;
  collider.id_ = nextId_++;
  colliders_.Add(collider);
}

void Physics2DWorld::Remove(Collider2D& collider) {
  if (collider.world_ != this) return;
  colliders_.Remove(collider);
  collider.world_ = nullptr;
  // Pairs are kept by pointer; a removed collider may be freed at once, even in the middle of
  // delivering contacts (a scene load from a hook), so every record of it is voided here.
  auto forget = [&collider](Contact& c) {
    if (c.a == &collider || c.b == &collider) c.a = c.b = nullptr;
  };
  for (Contact& c : previous_) forget(c);
  for (Contact& c : current_) forget(c);
  for (Event& e : events_) forget(e.contact);
}

void Physics2DWorld::Add(Rigidbody2D& body) {
  body.world_ = this;
  bodies_.Add(body);
}

void Physics2DWorld::Remove(Rigidbody2D& body) {
  if (body.world_ != this) return;
  bodies_.Remove(body);
  body.world_ = nullptr;
}

void Collider2D::OnAttached() { GetGameObject().GetWorld().Physics2D().Add(*this); }

void Collider2D::OnDetached() {
  if (world_) world_->Remove(*this);
}

bool Rigidbody2D::IsLive() const {
  if (!Attached()) return false;
  const GameObject& object = GetGameObject();
  return object.ActiveInHierarchy() && !object.IsDestroyed();
}

void Rigidbody2D::OnAttached() { GetGameObject().GetWorld().Physics2D().Add(*this); }

void Rigidbody2D::OnDetached() {
  if (world_) world_->Remove(*this);
}

// --- the step -------------------------------------------------------------------------------

void Physics2DWorld::Step() {
  MoveBodies();
  FindOverlaps();
  CollectEvents();
  Deliver();
  // What overlaps now is remembered only if it is still valid after the hooks ran: a contact
  // dropped because its collider was switched off must come again when it is switched back on.
  previous_.clear();
  for (const Contact& c : current_) {
    if (StillValid(c)) previous_.push_back(c);
  }
  events_.clear();
}

void Physics2DWorld::MoveBodies() {
  const float dt = static_cast<float>(Time::kFixedDeltaTime);
  for (Rigidbody2D* body : bodies_) {
    if (!body->IsLive() || body->velocity_ == Vec2{}) continue;
    Transform& t = body->GetTransform();
    t.SetPosition(t.Position() + Vec3(body->velocity_ * dt));
  }
}

void Physics2DWorld::FindOverlaps() {
  proxies_.clear();
  for (Collider2D* c : colliders_) {
    if (!c->IsLive()) continue;
    const OrientedBox2D shape = c->WorldShape();
    // A box at an infinite or undefined place can overlap nothing, and would break the sort.
    if (!Finite(shape)) continue;
    proxies_.push_back({shape.Bounds(), shape, c});
  }
  // Sort and sweep along x: only boxes whose x ranges meet are compared.
  std::sort(proxies_.begin(), proxies_.end(),
            [](const Proxy& l, const Proxy& r) { return l.bounds.min.x < r.bounds.min.x; });
  current_.clear();
  const std::size_t n = proxies_.size();
  for (std::size_t i = 0; i < n; ++i) {
    const Proxy& p = proxies_[i];
    for (std::size_t j = i + 1; j < n && proxies_[j].bounds.min.x <= p.bounds.max.x; ++j) {
      const Proxy& q = proxies_[j];
      if (q.bounds.min.y > p.bounds.max.y || q.bounds.max.y < p.bounds.min.y) continue;
      Collider2D* a = p.collider;
      Collider2D* b = q.collider;
      if (!a->isTrigger_ && !b->isTrigger_) continue;
      if (&a->GetGameObject() == &b->GetGameObject()) continue;
      if (!p.shape.Overlaps(q.shape)) continue;
      if (a->id_ > b->id_) std::swap(a, b);
      current_.push_back({a->id_, b->id_, a, b, a->lifetime_, b->lifetime_});
    }
  }
  std::sort(current_.begin(), current_.end(), KeyLess<Contact>);
}

void Physics2DWorld::CollectEvents() {
  events_.clear();
  // Exits first, then enters, each in pair order; both lists are sorted by key.
  for (int pass = 0; pass < 2; ++pass) {
    const bool enters = pass == 1;
    std::size_t i = 0, j = 0;
    while (i < previous_.size() || j < current_.size()) {
      const bool takePrevious =
          j == current_.size() || (i < previous_.size() && KeyLess(previous_[i], current_[j]));
      const bool takeCurrent =
          i == previous_.size() || (j < current_.size() && KeyLess(current_[j], previous_[i]));
      if (takePrevious) {
        // Gone apart; a pair voided by a collider switching off is forgotten without an exit.
        if (!enters && StillValid(previous_[i])) events_.push_back({previous_[i], false});
        ++i;
      } else if (takeCurrent) {
        if (enters) events_.push_back({current_[j], true});
        ++j;
      } else {
        // Overlapping before and now; a new contact only if one side switched off in between.
        if (enters && !StillValid(previous_[i])) events_.push_back({current_[j], true});
        ++i;
        ++j;
      }
    }
  }
}

bool Physics2DWorld::StillValid(const Contact& c) {
  return c.a && c.b && c.a->lifetime_ == c.lifetimeA && c.b->lifetime_ == c.lifetimeB && c.a->IsLive() &&
         c.b->IsLive();
}

void Physics2DWorld::Deliver() {
  // Hooks never add events (the list is only read here), so indices stay put; Remove may void
  // the entry being delivered, which Tell checks before every call.
  for (std::size_t e = 0; e < events_.size(); ++e) {
    const Event& event = events_[e];
    if (!StillValid(event.contact)) continue;
    Collider2D& a = *event.contact.a;
    Collider2D& b = *event.contact.b;
    Tell(a.GetGameObject(), b, event.enter, event.contact);
    if (!event.contact.a || !event.contact.b) continue;
    Tell(b.GetGameObject(), a, event.enter, event.contact);
  }
}

void Physics2DWorld::Tell(GameObject& object, Collider2D& other, bool enter, const Contact& contact) {
  if (!contact.a || !contact.b) return;
  // Components are only ever appended to an object, so the first `count` stay where they are;
  // behaviours added by a hook hear of contacts from the next step on.
  const std::size_t count = object.Components().size();
  for (std::size_t k = 0; k < count; ++k) {
    if (!contact.a || !contact.b) return;  // the object was freed by the previous hook
    auto* behaviour = dynamic_cast<Behaviour*>(object.Components()[k].get());
    if (!behaviour || !behaviour->IsActiveAndEnabled()) continue;
    if (enter) {
      behaviour->OnTriggerEnter2D(other);
    } else {
      behaviour->OnTriggerExit2D(other);
    }
  }
}

}  // namespace platform
