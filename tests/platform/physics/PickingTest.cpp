/*
 * Checks picking: rays against 3D box colliders, and the camera conversions that turn screen
 * points into such rays. Tests place buttons and orthographic cameras in the engine of the physics
 * fixture, then compare the hit object, distance or pixel position with values worked out by hand.
 * The camera counts screen y from the bottom, while ButtonScreenPosition counts it from the top,
 * so a test that feeds one into the other has to flip y against the screen height of 960.
 */
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "PhysicsFixture.hpp"
#include "platform/physics/Picking.hpp"
#include "platform/render/Camera.hpp"

namespace platform::test {
namespace {

class PickingTest : public PhysicsTest {
 protected:
  // A box button at a world position, `size` units on each side.
  BoxCollider* MakeButton(const std::string& name, Vec3 position, Vec3 size = {1, 1, 1}) {
    GameObject* o = engine_.CreateObject(name);
    o->GetTransform().SetPosition(position);
    auto* box = o->AddComponent<BoxCollider>();
    box->SetSize(size);
    return box;
  }
  // The orthographic size is half the visible height. A size of 5 shows 10 units over 960 px,
  // which is 96 px per unit, and the half width is 5 * 540 / 960 = 2.8125 units.
  Camera* MakeCamera(Vec3 position, float size = 5) {
    GameObject* o = engine_.CreateObject("camera");
    o->GetTransform().SetPosition(position);
    auto* camera = o->AddComponent<Camera>();
    camera->SetOrthographicSize(size);
    return camera;
  }
};

// Looks along +z, so a box with a lower z is nearer. The near face of a unit box at the origin is
// at z = -0.5.
const Ray kForward{{0, 0, -10}, {0, 0, 1}};

TEST_F(PickingTest, NearestOfTwoStackedButtonsIsHit) {
  BoxCollider* back = MakeButton("back", {0, 0, 0});
  BoxCollider* front = MakeButton("front", {0, 0, -2});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(kForward, 100, hit));
  EXPECT_EQ(hit.collider, front);
  EXPECT_EQ(hit.object, &front->GetGameObject());
  // The front box is centred at z = -2 and its near face is at -2.5, which is 7.5 from the ray's
  // start at -10.
  EXPECT_NEAR(hit.distance, 7.5f, 1e-5f);
  EXPECT_NEAR(hit.point.z, -2.5f, 1e-5f);

  front->SetEnabled(false);
  ASSERT_TRUE(Physics::Raycast(kForward, 100, hit));
  EXPECT_EQ(hit.collider, back);
  EXPECT_NEAR(hit.distance, 9.5f, 1e-5f);

  // The collider is switched on again first, so that the inactive object alone is what lets the
  // ray pass.
  front->SetEnabled(true);
  front->GetGameObject().SetActive(false);
  ASSERT_TRUE(Physics::Raycast(kForward, 100, hit));
  EXPECT_EQ(hit.collider, back);

  // No Step follows, so the object has not been through the end of a frame yet; the ray must skip
  // it all the same.
  GameObject::Destroy(&back->GetGameObject());
  EXPECT_FALSE(Physics::Raycast(kForward, 100, hit)) << "waiting to be destroyed counts as gone";
}

TEST_F(PickingTest, MaxDistanceIsRespected) {
  MakeButton("button", {0, 0, 0});  // its near face is 9.5 from the ray's origin
  RaycastHit hit;
  EXPECT_FALSE(Physics::Raycast(kForward, 9.4f, hit));
  // The limit is inclusive: a face at exactly 9.5 is still hit.
  EXPECT_TRUE(Physics::Raycast(kForward, 9.5f, hit));
  EXPECT_TRUE(Physics::Raycast(kForward, hit));
  EXPECT_FALSE(Physics::Raycast(kForward, -1, hit));
  const Ray away{{0, 0, -10}, {0, 0, -1}};
  EXPECT_FALSE(Physics::Raycast(away, 100, hit)) << "a box behind the ray is not hit";
  // 0.6 lies past the box's half width of 0.5.
  const Ray aside{{0.6f, 0, -10}, {0, 0, 1}};
  EXPECT_FALSE(Physics::Raycast(aside, 100, hit));
  // A ray without a direction gets nowhere, so it counts as a miss.
  const Ray stopped{{0, 0, -10}, {0, 0, 0}};
  EXPECT_FALSE(Physics::Raycast(stopped, 100, hit));
}

TEST_F(PickingTest, RayStartingInsideABoxHitsItAtDistanceZero) {
  BoxCollider* box = MakeButton("big", {0, 0, 0}, {4, 4, 4});
  MakeButton("nearer", {0, 0, 1.5f});  // inside the big one, ahead of the origin
  const Ray inside{{0.5f, 0.5f, 0}, {0, 0, 1}};
  RaycastHit hit;
  // The small box's near face is 1 unit ahead, but the big box already contains the origin and
  // wins with distance 0.
  ASSERT_TRUE(Physics::Raycast(inside, 10, hit));
  EXPECT_EQ(hit.collider, box);
  EXPECT_EQ(hit.distance, 0);
  EXPECT_EQ(hit.point, inside.origin);
}

TEST_F(PickingTest, BoxFollowsRotationScaleAndCenter) {
  BoxCollider* box = MakeButton("diamond", {0, 0, 0});
  box->GetTransform().SetLocalEulerAngles({0, 0, 45});
  RaycastHit hit;
  // Turned by 45°, the unit square reaches 0.7071 along each axis, so 0.6 is inside. A point is in
  // the diamond while |x| + |y| stays within 0.7071, and 0.45 + 0.45 = 0.9 does not.
  EXPECT_TRUE(Physics::Raycast({{0.6f, 0, -10}, {0, 0, 1}}, 100, hit)) << "inside the diamond's corner";
  EXPECT_FALSE(Physics::Raycast({{0.45f, 0.45f, -10}, {0, 0, 1}}, 100, hit))
      << "inside the unrotated square, outside the diamond";

  box->GetTransform().SetLocalEulerAngles({0, 0, 0});
  box->GetTransform().SetLocalScale({2, 1, 4});
  box->SetCenter({0.5f, 0, 0});  // local units: one world unit to the right
  // The scale of 2 applies to both centre and size: the centre moves to x = 1 with a half width of
  // 1, so the box spans 0 to 2. That takes in 1.9 and leaves out -0.1.
  EXPECT_TRUE(Physics::Raycast({{1.9f, 0, -10}, {0, 0, 1}}, 100, hit));
  // The half depth is 0.5 * 4 = 2, so the near face is at z = -2, 8 away from -10.
  EXPECT_NEAR(hit.distance, 8, 1e-5f) << "the depth is scaled by 4";
  EXPECT_FALSE(Physics::Raycast({{-0.1f, 0, -10}, {0, 0, 1}}, 100, hit));

  // A sideways ray along x, through a box turned 90 degrees about Y.
  BoxCollider* turned = MakeButton("turned", {10, 0, 0}, {2, 1, 1});
  turned->GetTransform().SetLocalEulerAngles({0, 90, 0});
  // After the turn the side along x is 1 unit long, so the near face is at 9.5, 4.5 from the
  // start. Unturned it would be at 9, giving 4.
  ASSERT_TRUE(Physics::Raycast({{5, 0, 0}, {1, 0, 0}}, 100, hit));
  EXPECT_EQ(hit.collider, turned);
  EXPECT_NEAR(hit.distance, 4.5f, 1e-4f) << "its 2-unit side now runs along z";
}

TEST_F(PickingTest, LayerMaskAndSingularBoxes) {
  BoxCollider* front = MakeButton("front", {0, 0, -2});
  BoxCollider* back = MakeButton("back", {0, 0, 0});
  front->GetGameObject().SetLayer(5);
  RaycastHit hit;
  // The mask has one bit per layer; this one takes all layers but 5.
  ASSERT_TRUE(Physics::Raycast(kForward, 100, hit, ~(1u << 5)));
  EXPECT_EQ(hit.collider, back);
  // The flattened box still stands in the ray's path at x = 0, so the ray has to pass through it
  // to reach the one behind.
  front->GetTransform().SetLocalScale({0, 1, 1});
  ASSERT_TRUE(Physics::Raycast(kForward, 100, hit));
  EXPECT_EQ(hit.collider, back) << "a box scaled to nothing cannot be hit";
}

TEST_F(PickingTest, CameraRayThroughAScreenPointHitsTheButtonDrawnThere) {
  Camera* camera = MakeCamera({1, 2, -10});
  BoxCollider* button = MakeButton("button", {2, 3, 0}, {0.5f, 0.5f, 0.1f});
  MakeButton("other", {-1, 0, 0}, {0.5f, 0.5f, 0.1f});

  const std::optional<Vec2> tap = ButtonScreenPosition(button->GetGameObject());
  ASSERT_TRUE(tap.has_value());
  // One unit right of the camera is 1 / 2.8125 of the half width; one unit up, 1/5 of 480 px.
  EXPECT_NEAR(tap->x, 270 + 270 / 2.8125f, 1e-3f);
  EXPECT_NEAR(tap->y, 480 - 96, 1e-3f) << "top-left origin";

  // The tap is 384 px from the top, so the camera is given 960 - 384 = 576.
  const Ray ray = camera->ScreenPointToRay({tap->x, 960 - tap->y, 0});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(ray, 100, hit));
  EXPECT_EQ(hit.collider, button);
  EXPECT_NEAR(hit.point.x, 2, 1e-4f);
  EXPECT_NEAR(hit.point.y, 3, 1e-4f);
  // The button is 0.1 deep, which puts its near face at z = -0.05, 9.95 from the camera's plane.
  EXPECT_NEAR(hit.distance, 9.95f, 1e-4f);

  // 96 px make a world unit: the button's half width is 24 px.
  const Ray edge = camera->ScreenPointToRay({tap->x + 23, 960 - tap->y, 0});
  EXPECT_TRUE(Physics::Raycast(edge, 100, hit));
  const Ray miss = camera->ScreenPointToRay({tap->x + 25, 960 - tap->y, 0});
  EXPECT_FALSE(Physics::Raycast(miss, 100, hit));
}

TEST_F(PickingTest, ButtonScreenPositionUsesTheFirstCameraThatShowsTheObject) {
  // The two cameras share no layer: this one takes layer 5 alone and looks at x = 100, the other
  // takes the rest and looks at the origin.
  Camera* ui = MakeCamera({100, 0, -10});
  ui->SetCullingMask(1u << 5);
  ui->SetDepth(-1);  // drawn first
  Camera* world = MakeCamera({0, 0, -10});
  world->SetDepth(0);
  world->SetCullingMask(~(1u << 5));

  BoxCollider* button = MakeButton("button", {0, 0, 0});
  std::optional<Vec2> p = ButtonScreenPosition(button->GetGameObject());
  ASSERT_TRUE(p.has_value());
  EXPECT_NEAR(p->x, 270, 1e-3f);
  EXPECT_NEAR(p->y, 480, 1e-3f);

  button->GetGameObject().SetLayer(5);
  p = ButtonScreenPosition(button->GetGameObject());
  EXPECT_FALSE(p.has_value())
      << "the ui camera takes layer 5 but looks elsewhere; the world camera does not take it";

  // One unit right of and one below the ui camera, which gives 270 + 96 = 366 across and 480 + 96
  // = 576 down.
  button->GetTransform().SetPosition({101, -1, 0});
  p = ButtonScreenPosition(button->GetGameObject());
  ASSERT_TRUE(p.has_value());
  EXPECT_NEAR(p->x, 270 + 270 / 2.8125f, 1e-3f);
  EXPECT_NEAR(p->y, 480 + 96, 1e-3f);

  // The world camera is still enabled, but its mask leaves out layer 5, so no camera shows the
  // button.
  ui->SetEnabled(false);
  EXPECT_FALSE(ButtonScreenPosition(button->GetGameObject()).has_value());
}

TEST_F(PickingTest, ButtonScreenPositionFallsBackToThe2DColliderAndNeedsOne) {
  MakeCamera({0, 0, -10});
  GameObject* flat = engine_.CreateObject("flat");
  flat->GetTransform().SetPosition({-1, 0, 0});
  flat->AddComponent<BoxCollider2D>()->SetOffset({0, 1});
  std::optional<Vec2> p = ButtonScreenPosition(*flat);
  ASSERT_TRUE(p.has_value());
  // The object is one unit left of the camera and the offset lifts the box by one, so the position
  // follows the collider's centre and not the object's origin.
  EXPECT_NEAR(p->x, 270 - 270 / 2.8125f, 1e-3f);
  EXPECT_NEAR(p->y, 480 - 96, 1e-3f);

  auto* box = flat->AddComponent<BoxCollider>();
  // Placed below the origin while the 2D box is above it, so y alone tells which collider was
  // used.
  box->SetCenter({0, -1, 0});
  p = ButtonScreenPosition(*flat);
  ASSERT_TRUE(p.has_value());
  EXPECT_NEAR(p->y, 480 + 96, 1e-3f) << "the 3D collider comes first";

  GameObject* bare = engine_.CreateObject("bare");
  EXPECT_FALSE(ButtonScreenPosition(*bare).has_value());
  flat->SetActive(false);
  EXPECT_FALSE(ButtonScreenPosition(*flat).has_value());
  flat->SetActive(true);
  // 10 units is far beyond the visible half width of 2.8125.
  flat->GetTransform().SetPosition({10, 0, 0});
  EXPECT_FALSE(ButtonScreenPosition(*flat).has_value()) << "off the screen";
}

TEST_F(PickingTest, NoCameraNoScreenPosition) {
  BoxCollider* button = MakeButton("button", {0, 0, 0});
  EXPECT_FALSE(ButtonScreenPosition(button->GetGameObject()).has_value());
}

TEST_F(PickingTest, CopiesOfATemplateButtonKeepTheBoxAndCanBeHit) {
  GameObject* tmpl = engine_.CreateTemplate("tmpl");
  auto* box = tmpl->AddComponent<BoxCollider>();
  box->SetSize({2, 2, 2});
  box->SetCenter({0, 0, 1});
  RaycastHit hit;
  EXPECT_FALSE(Physics::Raycast(kForward, 100, hit)) << "templates are never hit";
  GameObject* copy = GameObject::Instantiate(*tmpl, {0, 0, 0}, {});
  ASSERT_TRUE(Physics::Raycast(kForward, 100, hit));
  EXPECT_EQ(hit.object, copy);
  // The copied box is 2 deep and centred at z = 1, so its near face is at 0, 10 from the start. A
  // default unit box would give 9.5, so this shows that size and centre were copied.
  EXPECT_NEAR(hit.distance, 10, 1e-5f);
}

// --- the orthographic camera's conversions -------------------------------------------------

struct ScreenCase {
  // Also serves as the test's name, so it must be unique and made of letters, digits or
  // underscores.
  std::string name;
  Vec3 screen;  // bottom-left origin
  // An offset from the camera, so that the test can place the camera away from the origin and
  // notice a position that is ignored. The z of the screen point is the depth in front of the
  // camera.
  Vec2 worldFromCamera;
};

// GoogleTest finds this by argument type, so it has to stay in the namespace of ScreenCase. It
// makes reports show the name instead of raw bytes.
void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.name; }

class OrthographicCameraTest : public PickingTest, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(OrthographicCameraTest, ScreenAndWorldConvertBothWays) {
  const Vec3 cameraAt{3, -4, -10};
  Camera* camera = MakeCamera(cameraAt);
  const ScreenCase& c = GetParam();
  const Vec3 world = camera->ScreenToWorldPoint(c.screen);
  EXPECT_NEAR(world.x - cameraAt.x, c.worldFromCamera.x, 1e-4f);
  EXPECT_NEAR(world.y - cameraAt.y, c.worldFromCamera.y, 1e-4f);
  EXPECT_NEAR(world.z - cameraAt.z, c.screen.z, 1e-4f);
  const Vec3 back = camera->WorldToScreenPoint(world);
  EXPECT_NEAR(back.x, c.screen.x, 1e-3f);
  EXPECT_NEAR(back.y, c.screen.y, 1e-3f);
  EXPECT_NEAR(back.z, c.screen.z, 1e-4f);
}

// In "Quarter", x = 135 lies halfway from the centre to the left edge, giving -2.8125 / 2 =
// -1.40625. y = 720 lies halfway from the centre to the top, giving 2.5.
INSTANTIATE_TEST_SUITE_P(Points, OrthographicCameraTest,
                         ::testing::Values(ScreenCase{"TopRight", {540, 960, 0}, {2.8125f, 5}},
                                           ScreenCase{"BottomLeft", {0, 0, 0}, {-2.8125f, -5}},
                                           ScreenCase{"Centre", {270, 480, 10}, {0, 0}},
                                           ScreenCase{"Quarter", {135, 720, 3}, {-1.40625f, 2.5f}}),
                         [](const ::testing::TestParamInfo<ScreenCase>& param) { return param.param.name; });

TEST_F(PickingTest, CameraRayStartsOnItsPlaneAndRunsForward) {
  Camera* camera = MakeCamera({1, 1, -10}, 2.5f);
  const Ray ray = camera->ScreenPointToRay({540, 0, 0});
  // The point is the bottom right corner. With a size of 2.5 the half width is 1.40625, so the ray
  // starts at (2.40625, -1.5).
  EXPECT_NEAR(ray.origin.x, 1 + 2.5f * 540 / 960, 1e-4f);
  EXPECT_NEAR(ray.origin.y, 1 - 2.5f, 1e-4f);
  EXPECT_NEAR(ray.origin.z, -10, 1e-4f);
  EXPECT_NEAR(ray.direction.z, 1, 1e-6f);
}

}  // namespace
}  // namespace platform::test
