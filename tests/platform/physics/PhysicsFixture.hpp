#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend/null/NullBackend.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/physics/Collider2D.hpp"
#include "platform/physics/Physics2D.hpp"

namespace platform::test {

// A bare engine on the null backends with a 540x960 screen, stepped at 60 frames a second.
class PhysicsTest : public ::testing::Test {
 protected:
  static constexpr double kFrame = 1.0 / 60.0;

  PhysicsTest() : engine_(std::make_unique<NullVideo>(540, 960), std::make_unique<NullAudio>(), nullptr) {}

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine_.Step(kFrame);
  }

  Engine engine_;
};

// Counts the trigger contacts its object gets and remembers who they came from; an optional
// action runs on each enter.
class ContactSpy : public BehaviourOf<ContactSpy> {
 public:
  void OnTriggerEnter2D(Collider2D& other) override {
    ++enters;
    entered.push_back(&other);
    if (onEnter) onEnter(*this, other);
  }
  void OnTriggerExit2D(Collider2D& other) override {
    ++exits;
    exited.push_back(&other);
  }

  int enters = 0;
  int exits = 0;
  std::vector<Collider2D*> entered;
  std::vector<Collider2D*> exited;
  std::function<void(ContactSpy&, Collider2D&)> onEnter;
};

// An object at `position` with a 1x1 trigger box and a contact spy.
struct Body {
  GameObject* object = nullptr;
  BoxCollider2D* box = nullptr;
  ContactSpy* spy = nullptr;
};

inline Body MakeBody(Engine& engine, const std::string& name, Vec3 position, bool trigger = true,
                     GameObject* parent = nullptr) {
  Body body;
  body.object = engine.CreateObject(name, parent);
  body.object->GetTransform().SetPosition(position);
  body.box = body.object->AddComponent<BoxCollider2D>();
  body.box->SetIsTrigger(trigger);
  body.spy = body.object->AddComponent<ContactSpy>();
  return body;
}

}  // namespace platform::test
