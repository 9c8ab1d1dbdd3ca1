/*
 * Checks that local and world placement agree through a parent: translation, Euler rotation, scale
 * and the inverse conversions. The tests build objects on the fixture's engine, set their
 * placement and compare the derived values within a tolerance.
 */
#include "EngineFixture.hpp"

namespace platform::test {
namespace {

// Compares each component on its own, since rotated float values rarely come out exact.
void ExpectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST_F(EngineTest, ChildWorldPlacementFollowsParentTranslationRotationAndScale) {
  GameObject* parent = engine_.CreateObject("p");
  parent->GetTransform().SetLocalPosition({10, 0, 0});
  parent->GetTransform().SetLocalEulerAngles({0, 0, 90});
  parent->GetTransform().SetLocalScale({2, 2, 1});
  GameObject* child = engine_.CreateObject("c", parent);
  child->GetTransform().SetLocalPosition({1, 0, 0});
  // (1,0) scaled by 2 is (2,0), turned 90° counter-clockwise is (0,2), moved by (10,0).
  ExpectNear(child->GetTransform().Position(), {10, 2, 0});
  EXPECT_NEAR(child->GetTransform().EulerAngles().z, 90, 1e-4);
  ExpectNear(child->GetTransform().LossyScale(), {2, 2, 1});
  ExpectNear(child->GetTransform().Right(), {0, 1, 0});
  // The inverse undoes the steps backwards: (10,2) less (10,0) is (0,2), turned back it is (2,0),
  // and halved it is (1,0).
  ExpectNear(parent->GetTransform().InverseTransformPoint({10, 2, 0}), {1, 0, 0});

  // Moving the parent moves the child (cached matrices are refreshed).
  parent->GetTransform().SetLocalPosition({0, 0, 0});
  ExpectNear(child->GetTransform().Position(), {0, 2, 0});

  child->GetTransform().SetPosition({-4, 0, 0});
  // The parent sits at the origin but is still turned and scaled: (-4,0) turned back by 90° is
  // (0,4), and halved it is (0,2).
  ExpectNear(child->GetTransform().LocalPosition(), {0, 2, 0});
}

TEST_F(EngineTest, ReparentingKeepsTheWorldPlacementWhenAsked) {
  GameObject* a = engine_.CreateObject("a");
  a->GetTransform().SetLocalPosition({3, 4, 0});
  a->GetTransform().SetLocalEulerAngles({0, 0, 30});
  GameObject* b = engine_.CreateObject("b");
  b->GetTransform().SetLocalPosition({1, 1, 0});
  b->GetTransform().SetLocalEulerAngles({0, 0, 45});
  // Without a second argument the world placement is kept, so the local values must change: a
  // world angle of 45 under a parent at 30 leaves a local angle of 15.
  b->SetParent(a);
  ExpectNear(b->GetTransform().Position(), {1, 1, 0});
  EXPECT_NEAR(b->GetTransform().EulerAngles().z, 45, 1e-3);
  GameObject* c = engine_.CreateObject("c");
  c->GetTransform().SetLocalPosition({1, 0, 0});
  // With false the local values are kept instead, and c moves in the world to wherever a maps
  // (1,0,0).
  c->SetParent(a, false);
  ExpectNear(c->GetTransform().LocalPosition(), {1, 0, 0});
  ExpectNear(c->GetTransform().Position(), a->GetTransform().TransformPoint({1, 0, 0}));
  // No cycles: a cannot go under its own child.
  a->SetParent(b);
  EXPECT_EQ(a->Parent(), nullptr);
}

TEST_F(EngineTest, TransformPointAndInverseAreInversesForGeneralRotations) {
  GameObject* p = engine_.CreateObject("p");
  p->GetTransform().SetLocalPosition({1, -2, 3});
  p->GetTransform().SetLocalEulerAngles({20, 35, 70});
  // The uneven scale matters: an inverse that unscaled before turning back would still pass with a
  // uniform scale, but not with this one.
  p->GetTransform().SetLocalScale({1.5f, 0.5f, 2});
  const Vec3 local{0.3f, -1.2f, 4};
  ExpectNear(p->GetTransform().InverseTransformPoint(p->GetTransform().TransformPoint(local)), local);
  const Vec3 e = p->GetTransform().EulerAngles();
  ExpectNear(e, {20, 35, 70}, 1e-3f);
}

}  // namespace
}  // namespace platform::test
