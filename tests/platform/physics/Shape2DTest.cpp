/*
 * Checks the overlap test, the bounds and the point test of flat oriented boxes. The overlap cases
 * go through real colliders: box A is placed under a parent, box B stands alone, and their world
 * shapes are compared both ways round. That covers the transform chain along with the geometry.
 * The last test leaves the engine out and builds a shape directly from its centre and half axes.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "PhysicsFixture.hpp"
#include "platform/physics/Shape2D.hpp"

namespace platform::test {
namespace {

// Box A (under a parent placement) against an unrotated box B.
struct OverlapCase {
  // Becomes part of the test's name, so it must be unique and made of letters, digits or
  // underscores.
  std::string name;
  Vec3 parentPosition;
  float parentAngle;
  Vec3 aPosition;  // local to the parent
  float aAngle;
  Vec3 aScale;
  Vec2 aSize;
  Vec2 aOffset;
  Vec3 bPosition;
  Vec2 bSize;
  // Boxes that merely share an edge or a corner do not overlap.
  bool overlaps;
};

void PrintTo(const OverlapCase& c, std::ostream* os) { *os << c.name; }

class BoxOverlapTest : public PhysicsTest, public ::testing::WithParamInterface<OverlapCase> {};

// Size and offset are in A's local units, so scale and rotation act on both. In "OffsetIsScaled"
// the offset of 1 becomes 2 and the half width 1, so A spans 1 to 3 and meets B, which starts at
// 3.4 - 0.5 = 2.9.
TEST_P(BoxOverlapTest, FootprintsFollowTheWorldTransform) {
  const OverlapCase& c = GetParam();
  GameObject* parent = engine_.CreateObject("parent");
  parent->GetTransform().SetLocalPosition(c.parentPosition);
  parent->GetTransform().SetLocalEulerAngles({0, 0, c.parentAngle});
  GameObject* a = engine_.CreateObject("a", parent);
  a->GetTransform().SetLocalPosition(c.aPosition);
  a->GetTransform().SetLocalEulerAngles({0, 0, c.aAngle});
  a->GetTransform().SetLocalScale(c.aScale);
  auto* boxA = a->AddComponent<BoxCollider2D>();
  boxA->SetSize(c.aSize);
  boxA->SetOffset(c.aOffset);
  GameObject* b = engine_.CreateObject("b");
  b->GetTransform().SetPosition(c.bPosition);
  auto* boxB = b->AddComponent<BoxCollider2D>();
  boxB->SetSize(c.bSize);

  // Taken after all placement is done, because these are copies that would not follow a later
  // change.
  const OrientedBox2D shapeA = boxA->WorldShape();
  const OrientedBox2D shapeB = boxB->WorldShape();
  EXPECT_EQ(shapeA.Overlaps(shapeB), c.overlaps);
  EXPECT_EQ(shapeB.Overlaps(shapeA), c.overlaps) << "overlap must not depend on the order";
}

const Vec3 kOne{1, 1, 1};

INSTANTIATE_TEST_SUITE_P(
    Cases, BoxOverlapTest,
    ::testing::Values(
        OverlapCase{"Same", {}, 0, {}, 0, kOne, {1, 1}, {}, {0, 0}, {1, 1}, true},
        OverlapCase{"NearlyTouching", {}, 0, {}, 0, kOne, {1, 1}, {}, {0.99f, 0}, {1, 1}, true},
        OverlapCase{"EdgesTouch", {}, 0, {}, 0, kOne, {1, 1}, {}, {1, 0}, {1, 1}, false},
        OverlapCase{"CornersTouch", {}, 0, {}, 0, kOne, {1, 1}, {}, {1, 1}, {1, 1}, false},
        OverlapCase{"Apart", {}, 0, {}, 0, kOne, {1, 1}, {}, {1.01f, 0}, {1, 1}, false},
        OverlapCase{
            "RotatedOnlyBoundsMeet", {}, 0, {}, 45, kOne, {1, 1}, {}, {0.6f, 0.6f}, {0.2f, 0.2f}, false},
        OverlapCase{"RotatedInside", {}, 0, {}, 45, kOne, {1, 1}, {}, {0.3f, 0.3f}, {0.2f, 0.2f}, true},
        OverlapCase{"RotatedCornerReaches", {}, 0, {}, 45, kOne, {1, 1}, {}, {0.75f, 0}, {0.2f, 0.2f}, true},
        OverlapCase{"ScaledReaches", {}, 0, {}, 0, {3, 1, 1}, {1, 1}, {}, {1.9f, 0}, {1, 1}, true},
        OverlapCase{"UnscaledDoesNot", {}, 0, {}, 0, kOne, {1, 1}, {}, {1.9f, 0}, {1, 1}, false},
        OverlapCase{"MirroredScale", {}, 0, {}, 0, {-1, 1, 1}, {1, 1}, {}, {0.99f, 0}, {1, 1}, true},
        OverlapCase{"OffsetReaches", {}, 0, {}, 0, kOne, {1, 1}, {1, 0}, {1.9f, 0}, {1, 1}, true},
        OverlapCase{"OffsetIsScaled", {}, 0, {}, 0, {2, 2, 1}, {1, 1}, {1, 0}, {3.4f, 0}, {1, 1}, true},
        OverlapCase{"OffsetTurnsWithTheObject", {}, 0, {}, 90, kOne, {1, 1}, {1, 0}, {0, 1.9f}, {1, 1}, true},
        OverlapCase{"OffsetTurnedAway", {}, 0, {}, 90, kOne, {1, 1}, {1, 0}, {1.9f, 0}, {1, 1}, false},
        OverlapCase{"ParentRotationTurnsTheBox",
                    {5, 0, 0},
                    90,
                    {1, 0, 0},
                    0,
                    kOne,
                    {2, 0.2f},
                    {},
                    {5, 2.4f},
                    {1, 1},
                    true},
        OverlapCase{"ParentRotationNarrowsIt",
                    {5, 0, 0},
                    90,
                    {1, 0, 0},
                    0,
                    kOne,
                    {2, 0.2f},
                    {},
                    {5.7f, 1},
                    {1, 1},
                    false},
        OverlapCase{"ZeroSizeInside", {}, 0, {}, 0, kOne, {0, 0}, {}, {0.2f, 0.2f}, {1, 1}, true},
        OverlapCase{"ZeroSizeOutside", {}, 0, {}, 0, kOne, {0, 0}, {}, {0.6f, 0}, {1, 1}, false},
        OverlapCase{"DepthDoesNotMatter", {}, 0, {0, 0, 5}, 0, kOne, {1, 1}, {}, {0.5f, 0}, {1, 1}, true}),
    [](const ::testing::TestParamInfo<OverlapCase>& param) { return param.param.name; });

TEST(Shape2D, BoundsOfARotatedBoxCoverItsCorners) {
  // Half the diagonal of a unit square, the square root of 0.5.
  const float h = 0.70710678f;
  // A centre and two half axes. Each axis is 0.5 long and points along a diagonal, which makes a
  // unit square turned by 45°. Its reach along x is the sum of the axes' absolute x parts, 0.3536
  // + 0.3536 = h.
  const OrientedBox2D diamond{{2, 3}, {h * 0.5f, h * 0.5f}, {-h * 0.5f, h * 0.5f}};
  const Bounds2D b = diamond.Bounds();
  EXPECT_NEAR(b.min.x, 2 - h, 1e-5f);
  EXPECT_NEAR(b.max.x, 2 + h, 1e-5f);
  EXPECT_NEAR(b.min.y, 3 - h, 1e-5f);
  EXPECT_NEAR(b.max.y, 3 + h, 1e-5f);
  // This point is 0.6 from the centre towards a corner, within h. The next one is off by 0.5 both
  // ways, and the sum of 1 is more than h.
  EXPECT_TRUE(diamond.Contains({2.6f, 3}));
  EXPECT_FALSE(diamond.Contains({2.5f, 3.5f})) << "inside the bounds, outside the diamond";
}

}  // namespace
}  // namespace platform::test
