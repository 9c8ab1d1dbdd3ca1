/*
 * Checks when the engine's 2D trigger system reports overlapping boxes and when it stays quiet.
 * The tests place boxes with MakeBody, advance the engine with Step, and read what the attached
 * spies recorded: how often a contact began or ended, and with which collider. Contacts are found
 * only in fixed steps of 0.02 s of game time, so a single frame may hold none, one or two of them,
 * and a test must step far enough after a change for one to run. Positions are box centres and an
 * unsized box is 1 x 1, which the chosen distances rely on.
 */
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "PhysicsFixture.hpp"
#include "platform/core/Time.hpp"
#include "platform/physics/Rigidbody2D.hpp"

namespace platform::test {
namespace {

using TriggerTest = PhysicsTest;

// The boxes stay half a unit deep in each other for 120 frames. An enter marks the start of an
// overlap, so it must stay at 1 however many fixed steps see the pair, and the world counts the
// pair once, not once per side.
TEST_F(TriggerTest, PairOverlappingForManyStepsGetsOneContactOnEachSide) {
  Body a = MakeBody(engine_, "a", {0, 0});
  Body b = MakeBody(engine_, "b", {0.5f, 0}, /*trigger=*/false);  // one trigger is enough
  Step(120);
  EXPECT_EQ(a.spy->enters, 1);
  EXPECT_EQ(b.spy->enters, 1);
  ASSERT_EQ(a.spy->entered.size(), 1u);
  EXPECT_EQ(a.spy->entered[0], b.box);
  EXPECT_EQ(b.spy->entered[0], a.box);
  EXPECT_EQ(a.spy->exits + b.spy->exits, 0);
  EXPECT_EQ(engine_.Physics2D().OverlapCount(), 1u);
}

// Delivery is per behaviour, not per object: both enabled spies on a hear the one contact with b,
// while the disabled one is passed over although its object and collider still take part.
TEST_F(TriggerTest, EveryLiveBehaviourOfBothObjectsIsTold) {
  Body a = MakeBody(engine_, "a", {0, 0});
  Body b = MakeBody(engine_, "b", {0.5f, 0});
  auto* second = a.object->AddComponent<ContactSpy>();
  auto* disabled = a.object->AddComponent<ContactSpy>();
  disabled->SetEnabled(false);
  Step(10);
  EXPECT_EQ(a.spy->enters, 1);
  EXPECT_EQ(second->enters, 1);
  EXPECT_EQ(disabled->enters, 0);
  EXPECT_EQ(b.spy->enters, 1);
}

TEST_F(TriggerTest, SeparatingGivesExitsAndTouchingAgainASecondContact) {
  Body a = MakeBody(engine_, "a", {0, 0});
  Body b = MakeBody(engine_, "b", {0.5f, 0});
  Step(10);
  // b's near edge is now at 2.5 and a's at 0.5, a gap of 2, so the pair ends with one exit on each
  // side.
  b.object->GetTransform().SetPosition({3, 0});
  Step(10);
  EXPECT_EQ(a.spy->exits, 1);
  EXPECT_EQ(b.spy->exits, 1);
  ASSERT_EQ(a.spy->exited.size(), 1u);
  EXPECT_EQ(a.spy->exited[0], b.box);
  // b comes back from the upper left, covering -1..0 by 0..1, and shares a 0.5 x 0.5 corner with
  // a. The earlier exit closed the first contact, so this one counts as a second enter.
  b.object->GetTransform().SetPosition({-0.5f, 0.5f});
  Step(10);
  EXPECT_EQ(a.spy->enters, 2);
  EXPECT_EQ(b.spy->enters, 2);
  EXPECT_EQ(a.spy->exits, 1);
}

// An overlap needs shared area. a and b share the edge x = 0.5, b and c the edge y = 0.5, and a
// and c just the corner (0.5, 0.5).
TEST_F(TriggerTest, BoxesThatOnlyTouchAlongAnEdgeGetNoContact) {
  Body a = MakeBody(engine_, "a", {0, 0});
  Body b = MakeBody(engine_, "b", {1, 0});
  Body c = MakeBody(engine_, "c", {1, 1});
  Step(10);
  EXPECT_EQ(a.spy->enters + b.spy->enters + c.spy->enters, 0);
}

// The overlap is as deep as in the other tests, so it is the lack of a trigger on either side that
// keeps the pair silent.
TEST_F(TriggerTest, TwoSolidCollidersGetNoTriggerContact) {
  Body a = MakeBody(engine_, "a", {0, 0}, false);
  Body b = MakeBody(engine_, "b", {0.5f, 0}, false);
  Step(10);
  EXPECT_EQ(a.spy->enters + b.spy->enters, 0);
}

// Both boxes of a are triggers lying on one another, so nothing but their common owner keeps them
// from reporting a contact.
TEST_F(TriggerTest, CollidersOfOneObjectIgnoreEachOther) {
  Body a = MakeBody(engine_, "a", {0, 0});
  auto* second = a.object->AddComponent<BoxCollider2D>();
  second->SetIsTrigger(true);
  Step(10);
  EXPECT_EQ(a.spy->enters, 0);
  // A child is an object of its own.
  Body child = MakeBody(engine_, "child", {0, 0}, true, a.object);
  Step(10);
  EXPECT_EQ(child.spy->enters, 2) << "one contact from each of the parent's two colliders";
  // a's single spy hears for both of a's colliders, so the child's one box counts twice on this
  // side too.
  EXPECT_EQ(a.spy->enters, 2);
}

TEST_F(TriggerTest, DisabledColliderTakesPartInNothingUntilEnabled) {
  Body a = MakeBody(engine_, "a", {0, 0});
  Body b = MakeBody(engine_, "b", {0.5f, 0});
  b.box->SetEnabled(false);
  Step(20);
  EXPECT_EQ(a.spy->enters + b.spy->enters, 0);
  b.box->SetEnabled(true);
  Step(10);
  EXPECT_EQ(a.spy->enters, 1);
  EXPECT_EQ(b.spy->enters, 1);
  // Disabling forgets the pair without an exit; enabling again while overlapping is a new contact.
  b.box->SetEnabled(false);
  Step(10);
  EXPECT_EQ(a.spy->exits + b.spy->exits, 0);
  b.box->SetEnabled(true);
  Step(10);
  EXPECT_EQ(a.spy->enters, 2);
  EXPECT_EQ(b.spy->enters, 2);
}

// No step runs between the two calls, so comparing the enabled flag from step to step would show
// no change. The pair has to be forgotten by the switching itself, hence a second enter with no
// exit.
TEST_F(TriggerTest, DisablingAndEnablingBetweenTwoStepsIsANewContact) {
  Body a = MakeBody(engine_, "a", {0, 0});
  Body b = MakeBody(engine_, "b", {0.5f, 0});
  Step(10);
  b.box->SetEnabled(false);
  b.box->SetEnabled(true);
  Step(10);
  EXPECT_EQ(a.spy->enters, 2);
  EXPECT_EQ(a.spy->exits, 0);
}

TEST_F(TriggerTest, SwitchedOffObjectTakesPartInNothingUntilSwitchedOn) {
  GameObject* holder = engine_.CreateObject("holder");
  Body a = MakeBody(engine_, "a", {0, 0});
  Body b = MakeBody(engine_, "b", {0.5f, 0}, true, holder);
  // b's own switch is untouched here; it goes quiet through its parent. Further down b is switched
  // off directly, and both ways must act alike.
  holder->SetActive(false);
  Step(20);
  EXPECT_EQ(a.spy->enters, 0);
  holder->SetActive(true);
  Step(10);
  EXPECT_EQ(a.spy->enters, 1);
  EXPECT_EQ(b.spy->enters, 1);
  b.object->SetActive(false);
  Step(10);
  EXPECT_EQ(a.spy->exits, 0);
  b.object->SetActive(true);
  Step(10);
  EXPECT_EQ(a.spy->enters, 2);
}

TEST_F(TriggerTest, ContactsComeOnlyFromFixedSteps) {
  Body a = MakeBody(engine_, "a", {0, 0});
  Body b = MakeBody(engine_, "b", {5, 0});
  Step(5);
  engine_.SetTimeScale(0);
  b.object->GetTransform().SetPosition({0.5f, 0});
  Step(60);
  EXPECT_EQ(a.spy->enters + b.spy->enters, 0) << "no fixed steps run at time scale 0";
  engine_.SetTimeScale(1);
  // Two frames of 1/60 s add up to 0.033 s, enough for one fixed step of 0.02 s.
  Step(2);
  EXPECT_EQ(a.spy->enters, 1);
}

// Frame time is saved up until it fills a fixed step: after 0.01 s the overlap is still unseen,
// and at 0.02 s one step runs and finds it.
TEST_F(TriggerTest, AFrameWithoutAFixedStepFindsNothing) {
  Body a = MakeBody(engine_, "a", {0, 0});
  Body b = MakeBody(engine_, "b", {0.5f, 0});
  engine_.Step(0.01);
  ASSERT_EQ(engine_.FixedStepsThisFrame(), 0);
  EXPECT_EQ(a.spy->enters, 0);
  engine_.Step(0.01);
  ASSERT_EQ(engine_.FixedStepsThisFrame(), 1);
  EXPECT_EQ(a.spy->enters, 1);
  EXPECT_EQ(b.spy->enters, 1);
}

TEST_F(TriggerTest, ContactsComeAfterTheFixedUpdateThatMovedTheBox) {
  // A FixedUpdate that moves its object into overlap gets the contact in that same step.
  struct Mover : BehaviourOf<Mover> {
    void FixedUpdate() override {
      // Moves once, so movedAt keeps the time of the first step even though the frame below runs
      // two.
      if (movedAt >= 0) return;
      GetTransform().SetPosition({0.5f, 0});
      movedAt = Engine::Current().GameTime();
    }
    void OnTriggerEnter2D(Collider2D&) override { contactAt = Engine::Current().GameTime(); }
    // -1 stands for "not yet", which the guard in FixedUpdate tests for.
    double movedAt = -1;
    double contactAt = -1;
  };
  MakeBody(engine_, "a", {0, 0});
  GameObject* m = engine_.CreateObject("mover");
  m->GetTransform().SetPosition({5, 0});
  m->AddComponent<BoxCollider2D>();
  auto* mover = m->AddComponent<Mover>();
  // A frame of 0.04 s holds fixed steps at 0.02 and 0.04 s. If contacts were searched before
  // FixedUpdate, the move made at 0.02 would be reported at 0.04, and the comparison of the two
  // times below would fail.
  engine_.Step(0.04);
  ASSERT_EQ(engine_.FixedStepsThisFrame(), 2);
  EXPECT_NEAR(mover->movedAt, 0.02, 1e-9);
  EXPECT_DOUBLE_EQ(mover->contactAt, mover->movedAt) << "the contact belongs to the step that moved it";
}

// The turned unit square reaches 0.707 along each axis, so its bounds cover part of the small box,
// which spans 0.5..0.7. Its slanted side runs along x + y = 0.707, though, and the small box's
// nearest corner (0.5, 0.5) sums to 1, so the real shapes are apart.
TEST_F(TriggerTest, RotatedBoxOverlappingOnlyByItsBoundsGetsNoContact) {
  Body diamond = MakeBody(engine_, "diamond", {0, 0});
  diamond.object->GetTransform().SetLocalEulerAngles({0, 0, 45});
  Body small = MakeBody(engine_, "small", {0.6f, 0.6f});
  small.box->SetSize({0.2f, 0.2f});
  Step(10);
  EXPECT_EQ(diamond.spy->enters + small.spy->enters, 0);
  // The nearest corner moves to (0.2, 0.2), whose sum of 0.4 lies inside the slanted side.
  small.object->GetTransform().SetPosition({0.3f, 0.3f});
  Step(10);
  EXPECT_EQ(diamond.spy->enters, 1);
  // Turning the diamond back square makes its corner reach the small box.
  small.object->GetTransform().SetPosition({0.55f, 0.55f});
  Step(10);
  EXPECT_EQ(diamond.spy->exits, 1);
  // At 0.55 the small box's nearest corner is (0.45, 0.45): its sum of 0.9 is outside the diamond,
  // but it is inside the square, whose corner is at (0.5, 0.5).
  diamond.object->GetTransform().SetLocalEulerAngles({0, 0, 0});
  Step(10);
  EXPECT_EQ(diamond.spy->enters, 2);
}

// The bullet overlaps each neighbour by 0.4, while the neighbours are 0.2 apart and never meet.
// Both pairs therefore fall in the same step, and the hook of whichever comes first destroys the
// bullet while the other is still waiting.
TEST_F(TriggerTest, BehaviourThatDestroysItsObjectOnContactIsNotCalledAgain) {
  Body bullet = MakeBody(engine_, "bullet", {0, 0});
  int bulletContacts = 0;  // the spy itself is freed with its object at the end of the frame
  bullet.spy->onEnter = [&bulletContacts](ContactSpy& self, Collider2D&) {
    ++bulletContacts;
    GameObject::Destroy(&self.GetGameObject());
  };
  Body first = MakeBody(engine_, "first", {0.6f, 0});
  Body second = MakeBody(engine_, "second", {-0.6f, 0});
  Step(2);  // one fixed step
  EXPECT_EQ(bulletContacts, 1) << "the second overlap of the same step is dropped";
  // The contact that destroyed the bullet still reached the other side; the dropped one did not.
  EXPECT_EQ(first.spy->enters + second.spy->enters, 1);
  EXPECT_EQ(engine_.Find("bullet"), nullptr);
  EXPECT_EQ(engine_.Physics2D().ColliderCount(), 2u);
  const int before = first.spy->enters + second.spy->enters;
  Step(30);
  EXPECT_EQ(first.spy->enters + second.spy->enters, before);
  EXPECT_EQ(first.spy->exits + second.spy->exits, 0) << "a destroyed collider leaves without exits";
}

// Contacts of one step are delivered one after another, so a hook can switch off a collider whose
// contact is still waiting. Such a contact is dropped for both sides, which is why the hub counts
// 1 and not 3.
TEST_F(TriggerTest, HookThatSwitchesOffAnotherColliderDropsItsPendingContact) {
  Body hub = MakeBody(engine_, "hub", {0, 0});
  Body left = MakeBody(engine_, "left", {-0.9f, 0});
  Body right = MakeBody(engine_, "right", {0.9f, 0});
  Body far = MakeBody(engine_, "far", {0, 0.9f});
  // At width 1 the box would reach x = -0.5 and 0.5 and cut into left and right, whose inner edges
  // are at -0.4 and 0.4.
  far.box->SetSize({0.2f, 1});  // overlaps the hub only
  // Contacts come in attachment order: hub-left first, then hub-right and hub-far.
  bool fired = false;
  hub.spy->onEnter = [&](ContactSpy&, Collider2D&) {
    // Without this guard the contacts after switching back on would turn right and far off again.
    if (fired) return;
    fired = true;
    right.box->SetEnabled(false);
    far.object->SetActive(false);
  };
  Step(10);
  EXPECT_EQ(left.spy->enters, 1);
  EXPECT_EQ(right.spy->enters, 0);
  EXPECT_EQ(far.spy->enters, 0);
  EXPECT_EQ(hub.spy->enters, 1);
  right.box->SetEnabled(true);
  far.object->SetActive(true);
  Step(10);
  EXPECT_EQ(right.spy->enters, 1);
  EXPECT_EQ(far.spy->enters, 1);
  EXPECT_EQ(hub.spy->enters, 3);
}

TEST_F(TriggerTest, ColliderAddedByAHookTakesPartFromTheNextStep) {
  Body a = MakeBody(engine_, "a", {0, 0});
  Body b = MakeBody(engine_, "b", {0.5f, 0});
  Body c{};
  a.spy->onEnter = [&](ContactSpy&, Collider2D&) {
    // The hook runs again when a meets c, so without this check every new box would bring another
    // one.
    if (!c.object) c = MakeBody(engine_, "c", {0, 0.5f});
  };
  Step(10);
  ASSERT_NE(c.object, nullptr);
  EXPECT_EQ(c.spy->enters, 2) << "c overlaps both a and b";
  EXPECT_EQ(a.spy->enters, 2);
  EXPECT_EQ(b.spy->enters, 2);
}

TEST_F(TriggerTest, TemplatesTakePartInNothingAndTheirCopiesKeepTheSettings) {
  Body a = MakeBody(engine_, "a", {0, 0});
  GameObject* shot = engine_.CreateTemplate("shot");
  auto* box = shot->AddComponent<BoxCollider2D>();
  box->SetSize({4, 0.1f});
  box->SetOffset({2, 0});
  box->SetIsTrigger(true);
  shot->AddComponent<ContactSpy>();
  Step(10);
  EXPECT_EQ(a.spy->enters, 0);
  // The copy reaches a, which begins at -0.5, only if both settings were copied: without the
  // offset its box would end at -1.5, and with a 1 x 1 size at -1.
  GameObject* copy = GameObject::Instantiate(*shot, {-3.5f, 0, 0}, {});
  auto* copiedBox = copy->GetComponent<BoxCollider2D>();
  ASSERT_NE(copiedBox, nullptr);
  EXPECT_NE(copiedBox, box);
  EXPECT_EQ(copiedBox->Size(), (Vec2{4, 0.1f}));
  EXPECT_EQ(copiedBox->Offset(), (Vec2{2, 0}));
  EXPECT_TRUE(copiedBox->IsTrigger());
  Step(10);
  EXPECT_EQ(a.spy->enters, 1) << "the copy's box reaches from -3.5 to 0.5";
  EXPECT_EQ(copy->GetComponent<ContactSpy>()->enters, 1);
  EXPECT_EQ(shot->GetComponent<ContactSpy>()->enters, 0);
}

TEST_F(TriggerTest, RigidbodyMovesByItsVelocityEachFixedStepAndHitsWhatItReaches) {
  Body target = MakeBody(engine_, "target", {3, 0});
  Body shot = MakeBody(engine_, "shot", {0, 0});
  shot.box->SetSize({0.2f, 0.2f});
  auto* body = shot.object->AddComponent<Rigidbody2D>();
  // 10 units per second over 0.02 s moves the shot 0.2 per fixed step.
  body->SetVelocity({10, 0});
  engine_.Step(0.02);
  ASSERT_EQ(engine_.FixedStepsThisFrame(), 1);
  EXPECT_NEAR(shot.object->GetTransform().Position().x, 0.2f, 1e-5f);
  // The target's near edge is at 2.5 and the shot's front is 0.1 ahead of its centre.
  while (shot.object->GetTransform().Position().x < 2.35f) {
    EXPECT_EQ(target.spy->enters, 0);
    engine_.Step(0.02);
  }
  // The loop ends near x = 2.4, where the shot's front just touches 2.5 and rounding could decide
  // either way, so nothing is checked there. One more step brings it to 2.6, clearly inside.
  engine_.Step(0.02);
  EXPECT_EQ(target.spy->enters, 1);
  EXPECT_EQ(shot.spy->enters, 1);
  // A switched-off body stays where it is.
  shot.object->SetActive(false);
  const float x = shot.object->GetTransform().Position().x;
  Step(10);
  EXPECT_EQ(shot.object->GetTransform().Position().x, x);
  // Time scale 0 stops it too.
  shot.object->SetActive(true);
  engine_.SetTimeScale(0);
  Step(10);
  EXPECT_EQ(shot.object->GetTransform().Position().x, x);
}

TEST_F(TriggerTest, SweepFindsTheSamePairsAsComparingEveryPair) {
  // A fixed seed repeats the same layout on each run, but the distributions may give other numbers
  // with another standard library. That is why the test counts the expected pairs itself instead
  // of naming a number.
  std::mt19937 random(1234);
  std::uniform_real_distribution<float> place(-10, 10);
  std::uniform_real_distribution<float> size(0.1f, 1.5f);
  std::uniform_real_distribution<float> angle(0, 360);
  std::vector<BoxCollider2D*> boxes;
  for (int i = 0; i < 300; ++i) {
    GameObject* o = engine_.CreateObject("box");
    o->GetTransform().SetPosition({place(random), place(random)});
    o->GetTransform().SetLocalEulerAngles({0, 0, angle(random)});
    auto* box = o->AddComponent<BoxCollider2D>();
    box->SetSize({size(random), size(random)});
    // Every third box is solid, so the layout also holds pairs of two solids, which the double
    // loop skips and the world must leave out too.
    box->SetIsTrigger(i % 3 != 0);
    boxes.push_back(box);
  }
  std::size_t expected = 0;
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    for (std::size_t j = i + 1; j < boxes.size(); ++j) {
      if (!boxes[i]->IsTrigger() && !boxes[j]->IsTrigger()) continue;
      if (boxes[i]->WorldShape().Overlaps(boxes[j]->WorldShape())) ++expected;
    }
  }
  ASSERT_GT(expected, 20u) << "the layout should be crowded enough to mean something";
  engine_.Step(0.02);
  EXPECT_EQ(engine_.Physics2D().OverlapCount(), expected);
}

// Destroy takes effect by the end of the frame, so one frame is enough for both the collider and
// its pair to be gone. The survivor gets no exit.
TEST_F(TriggerTest, DestroyedObjectsLeaveTheWorld) {
  Body a = MakeBody(engine_, "a", {0, 0});
  Body b = MakeBody(engine_, "b", {0.5f, 0});
  Step(10);
  ASSERT_EQ(engine_.Physics2D().ColliderCount(), 2u);
  GameObject::Destroy(b.object);
  Step(1);
  EXPECT_EQ(engine_.Physics2D().ColliderCount(), 1u);
  EXPECT_EQ(engine_.Physics2D().OverlapCount(), 0u);
  Step(10);
  EXPECT_EQ(a.spy->exits, 0);
}

}  // namespace
}  // namespace platform::test
