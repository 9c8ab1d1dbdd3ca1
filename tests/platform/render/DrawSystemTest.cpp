/*
 * Checks the list of draw items that the engine builds for each frame: which renderers are in it,
 * in which order, and at which pixels. Each test sets up cameras, sprites and texts, calls Step
 * once to produce a frame, and reads the result from the recording video backend through Frame()
 * or ItemsOf. World units turn into pixels through the camera: with an orthographic size of 5 on a
 * 540 x 960 screen, the 10 visible units of height give 96 pixels per unit. World y points up
 * while the y of a frame points down, so a higher object gets a smaller pixel y.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "RenderFixture.hpp"
#include "platform/render/DrawSystem.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/render/TextMesh.hpp"

namespace platform::test {
namespace {

using Corners = std::array<Vec2, 4>;

// Compares corner by corner in a fixed order, so a turned or mirrored sprite fails even when it
// covers the same rectangle. A hundredth of a pixel allows for float rounding.
void ExpectCorners(const Corners& actual, const Corners& expected, const std::string& label) {
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_NEAR(actual[i].x, expected[i].x, 0.01f) << label << " corner " << i << " x";
    EXPECT_NEAR(actual[i].y, expected[i].y, 0.01f) << label << " corner " << i << " y";
  }
}

// Keeps the order of the frame, which is the order of drawing, so comparing the result checks both
// the choice of items and their sorting.
std::vector<std::string> Names(const RenderFrame& frame) {
  std::vector<std::string> out;
  for (const DrawItem& item : frame.items) out.push_back(item.objectName);
  return out;
}

// The object is made without a parent, so its local position is also its world position.
GameObject* AddSprite(Engine& engine, const std::string& name, Vec3 position, Vec2 size = {1, 1}) {
  GameObject* object = engine.CreateObject(name);
  object->GetTransform().SetLocalPosition(position);
  object->AddComponent<SpriteRenderer>(SpriteShape::Rectangle, size, Color::White());
  return object;
}

// How a sprite is set up and where its corners must land, in top-left pixels. At orthographic
// size 5 on 540 x 960, one world unit is 96 pixels and the world origin is pixel (270, 480).
struct CornerCase {
  // Printed with a failing corner to tell the cases apart.
  const char* label;
  Vec3 cameraPosition;
  float cameraAngle;
  Vec3 objectPosition;
  float objectAngle;
  // Goes on the parent, with the object as its child, so it stretches the child's distance from
  // the parent as well as its size.
  Vec3 parentScale;
  Vec2 size;
  // Where the sprite's centre lies relative to its object, in the object's own units. Turns and
  // flips go about the object and not about this centre.
  Vec2 pivotOffset;
  bool flipX;
  bool flipY;
  // The sprite's own upper left, upper right, lower right and lower left, named before any turn or
  // flip. A flip therefore shows up as swapped corners.
  Corners expected;
};

// Joins the render fixture with the case values; each case runs as a test of its own with a new
// engine.
class SpriteCorners : public RenderTest, public ::testing::WithParamInterface<CornerCase> {};

TEST_P(SpriteCorners, LandWhereTheCameraSeesThem) {
  const CornerCase& c = GetParam();
  Camera* camera = AddCamera("Main Camera", c.cameraPosition);
  camera->GetTransform().SetLocalEulerAngles({0, 0, c.cameraAngle});
  GameObject* parent = engine_.CreateObject("Roditelj");
  parent->GetTransform().SetLocalScale(c.parentScale);
  GameObject* object = engine_.CreateObject("sfera", parent);
  object->GetTransform().SetLocalPosition(c.objectPosition);
  object->GetTransform().SetLocalEulerAngles({0, 0, c.objectAngle});
  // Giving a name in place of a shape makes this an image sprite, hence DrawKind::Image below.
  auto* sprite = object->AddComponent<SpriteRenderer>("art/sfera", c.size);
  sprite->SetPivotOffset(c.pivotOffset);
  sprite->SetFlipX(c.flipX);
  sprite->SetFlipY(c.flipY);

  Step();

  auto items = video_->ItemsOf("sfera");
  ASSERT_EQ(items.size(), 1u) << c.label;
  EXPECT_EQ(items[0]->kind, DrawKind::Image);
  EXPECT_EQ(items[0]->image, "art/sfera");
  ExpectCorners(items[0]->corners, c.expected, c.label);
}

// Case "plain": the object at (1, 2) has its centre at pixel (270 + 96, 480 - 192) = (366, 288),
// and half a unit is 48 pixels, so x runs from 318 to 414 and y from 240 to 336. Turned by 90
// degrees, the upper left corner (-1, 0.5) of the 2 x 1 sprite goes to (-0.5, -1), pixel (222,
// 576). With flipX the sprite covers x from -0.5 to 1.5 before the flip and from -1.5 to 0.5 after
// it, so its own left side ends up at pixel 318.
INSTANTIATE_TEST_SUITE_P(
    Placement, SpriteCorners,
    ::testing::Values(CornerCase{"plain",
                                 {0, 0, -10},
                                 0,
                                 {1, 2, 0},
                                 0,
                                 {1, 1, 1},
                                 {1, 1},
                                 {},
                                 false,
                                 false,
                                 {{{318, 240}, {414, 240}, {414, 336}, {318, 336}}}},
                      CornerCase{"camera offset",
                                 {1, 2, -10},
                                 0,
                                 {1, 2, 0},
                                 0,
                                 {1, 1, 1},
                                 {1, 1},
                                 {},
                                 false,
                                 false,
                                 {{{222, 432}, {318, 432}, {318, 528}, {222, 528}}}},
                      CornerCase{"object turned 90 degrees",
                                 {0, 0, -10},
                                 0,
                                 {0, 0, 0},
                                 90,
                                 {1, 1, 1},
                                 {2, 1},
                                 {},
                                 false,
                                 false,
                                 {{{222, 576}, {222, 384}, {318, 384}, {318, 576}}}},
                      // The parent doubles both the child's offset and its size: centre (1, 0), 2 units wide.
                      CornerCase{"parent scale",
                                 {0, 0, -10},
                                 0,
                                 {0.5f, 0, 0},
                                 0,
                                 {2, 2, 1},
                                 {1, 1},
                                 {},
                                 false,
                                 false,
                                 {{{270, 384}, {462, 384}, {462, 576}, {270, 576}}}},
                      CornerCase{"flipX mirrors about the pivot",
                                 {0, 0, -10},
                                 0,
                                 {0, 0, 0},
                                 0,
                                 {1, 1, 1},
                                 {2, 1},
                                 {0.5f, 0},
                                 true,
                                 false,
                                 {{{318, 432}, {126, 432}, {126, 528}, {318, 528}}}},
                      CornerCase{"flipY",
                                 {0, 0, -10},
                                 0,
                                 {0, 0, 0},
                                 0,
                                 {1, 1, 1},
                                 {1, 1},
                                 {},
                                 false,
                                 true,
                                 {{{222, 528}, {318, 528}, {318, 432}, {222, 432}}}},
                      // A camera turned 90 degrees sees the world turned back: world +x goes down the screen.
                      CornerCase{"camera turned 90 degrees",
                                 {0, 0, -10},
                                 90,
                                 {1, 0, 0},
                                 0,
                                 {1, 1, 1},
                                 {1, 1},
                                 {},
                                 false,
                                 false,
                                 {{{318, 528}, {318, 624}, {222, 624}, {222, 528}}}}));

// Compares two independent paths to the same pixels: the corners in the draw list, and the
// camera's own conversion of the same points. The uneven angles, scales and offsets keep a wrong
// order of turning, scaling and moving from cancelling out.
TEST_F(RenderTest, CornersAgreeWithTheCameraConversion) {
  Camera* camera = AddCamera("Main Camera", {0.7f, -1.3f, -4});
  camera->SetOrthographicSize(3.5f);
  camera->GetTransform().SetLocalEulerAngles({0, 0, 17});
  GameObject* parent = engine_.CreateObject("Roditelj");
  parent->GetTransform().SetLocalPosition({0.4f, 0.2f, 1});
  parent->GetTransform().SetLocalEulerAngles({0, 0, -31});
  parent->GetTransform().SetLocalScale({1.5f, 0.75f, 1});
  GameObject* object = engine_.CreateObject("banana", parent);
  object->GetTransform().SetLocalPosition({0.3f, -0.6f, 0});
  object->GetTransform().SetLocalEulerAngles({0, 0, 44});
  auto* sprite = object->AddComponent<SpriteRenderer>(SpriteShape::Ellipse, Vec2{1.2f, 0.8f}, Color::White());
  sprite->SetPivotOffset({0.1f, 0.2f});

  Step();

  auto items = video_->ItemsOf("banana");
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0]->kind, DrawKind::Ellipse);
  // A sprite of 1.2 x 0.8 around the offset (0.1, 0.2) spans x from -0.5 to 0.7 and y from -0.2 to
  // 0.6, listed from the upper left clockwise.
  const Vec3 local[4] = {{-0.5f, 0.6f, 0}, {0.7f, 0.6f, 0}, {0.7f, -0.2f, 0}, {-0.5f, -0.2f, 0}};
  Corners expected;
  for (std::size_t i = 0; i < 4; ++i) {
    const Vec3 s = camera->WorldToScreenPoint(object->GetTransform().TransformPoint(local[i]));
    // Screen points count y from the bottom edge and draw items from the top, so y is turned over
    // before comparing.
    expected[i] = {s.x, static_cast<float>(kHeight) - s.y};
  }
  ExpectCorners(items[0]->corners, expected, "odd camera and parent");
}

// The keys apply strictly one after another. "layer1" comes last despite its order of -100 and
// being created first, because the layer decides before the order. "lowOrder" comes first although
// it is the nearest, because the order decides before the distance.
TEST_F(RenderTest, ItemsSortByLayerOrderDistanceThenCreation) {
  AddCamera();
  auto sprite = [this](const char* name, int layer, int order, float z) {
    auto* s = AddSprite(engine_, name, {0, 0, z})->GetComponent<SpriteRenderer>();
    s->SetSortingLayer(layer);
    s->SetOrderInLayer(order);
  };
  sprite("layer1", 1, -100, 0);
  sprite("first", 0, 5, 0);
  sprite("second", 0, 5, 0);
  sprite("farther", 0, 5, 3);
  sprite("lowOrder", 0, -1, -5);
  GameObject* text = engine_.CreateObject("tekst");
  // Text is sorted together with the sprites: order 2 puts it between -1 and 5.
  text->AddComponent<TextMesh>("Zdravo")->SetOrderInLayer(2);

  Step();

  // Within order 5 the farther sprite is drawn first so that nearer ones cover it, and the two at
  // equal distance keep the order in which they were created.
  EXPECT_EQ(Names(Frame()),
            (std::vector<std::string>{"lowOrder", "tekst", "farther", "first", "second", "layer1"}));
}

TEST_F(RenderTest, CamerasDrawInDepthOrderAndTheFirstClearingOneSetsTheColour) {
  Camera* hud = AddCamera("HudCamera");
  // The HUD camera is created first, so it is the depth and not the order of creation that puts it
  // last.
  hud->SetDepth(1);
  hud->SetCullingMask(1u << 5);
  hud->SetBackgroundColor(Color::Rgb(10, 20, 30));
  Camera* main = AddCamera("Main Camera");
  main->SetCullingMask(1u << 0);
  // The main camera draws first but does not clear, so its red must be passed over and the HUD
  // camera's colour used for the frame.
  main->SetClearsScreen(false);
  main->SetBackgroundColor(Color::Rgb(200, 0, 0));
  GameObject* button = AddSprite(engine_, "PauzaDugme", {0, 0, 0});
  button->SetLayer(5);
  // The sorting layers are set against the camera order: sorted across cameras, the button at -10
  // would come before the background at 10.
  button->GetComponent<SpriteRenderer>()->SetSortingLayer(-10);
  AddSprite(engine_, "pozadina", {0, 0, 0})->GetComponent<SpriteRenderer>()->SetSortingLayer(10);

  Step();

  // The HUD camera draws after the main one whatever the sorting layers say.
  EXPECT_EQ(Names(Frame()), (std::vector<std::string>{"pozadina", "PauzaDugme"}));
  EXPECT_EQ(Frame().clearColor, Color::Rgb(10, 20, 30));
  EXPECT_EQ(Frame().width, kWidth);
  EXPECT_EQ(Frame().height, kHeight);
}

TEST_F(RenderTest, OnlyWhatACameraMaskShowsAndIsSwitchedOnIsDrawn) {
  Camera* camera = AddCamera();
  // Shows every layer except 5, so the sprite put on layer 5 is left out.
  camera->SetCullingMask(~(1u << 5));
  GameObject* hidden = AddSprite(engine_, "naSloju5", {0, 0, 0});
  hidden->SetLayer(5);
  GameObject* parent = engine_.CreateObject("Ekran");
  GameObject* child = AddSprite(engine_, "dete", {0, 0, 0});
  // The parent draws nothing itself; it is there to switch the child off from above.
  child->SetParent(parent);
  GameObject* disabled = AddSprite(engine_, "iskljucen", {0, 0, 0});
  disabled->GetComponent<SpriteRenderer>()->SetEnabled(false);
  GameObject* blueprint = engine_.CreateTemplate("sablon");
  // Templates are not part of the scene, so this sprite must stay out of each of the frames below,
  // even once the mask shows all layers.
  blueprint->AddComponent<SpriteRenderer>();
  AddSprite(engine_, "vidljiv", {0, 0, 0});

  Step();
  EXPECT_EQ(Names(Frame()), (std::vector<std::string>{"dete", "vidljiv"}));

  parent->SetActive(false);
  Step();
  EXPECT_EQ(Names(Frame()), (std::vector<std::string>{"vidljiv"}));

  parent->SetActive(true);
  disabled->GetComponent<SpriteRenderer>()->SetEnabled(true);
  camera->SetCullingMask(~0u);
  Step();
  // Layer, order and distance are equal here, so the order of creation decides. Sprites that were
  // switched off return to their old place and are not added at the end.
  EXPECT_EQ(Names(Frame()), (std::vector<std::string>{"naSloju5", "dete", "iskljucen", "vidljiv"}));
}

TEST_F(RenderTest, WhatLiesOffScreenOrBehindTheCameraIsSkipped) {
  AddCamera();
  // The view is 5.625 units wide and 10 tall around the origin.
  AddSprite(engine_, "desnoVan", {3.4f, 0, 0});  // left edge at 2.9 > 2.8125
  AddSprite(engine_, "levoVan", {-3.4f, 0, 0});
  // The top edge is at -5.6 + 0.5 = -5.1, below the view's lower edge at -5; "doleIvica" reaches
  // up to -4.9 and is therefore kept.
  AddSprite(engine_, "doleVan", {0, -5.6f, 0});
  AddSprite(engine_, "desnoIvica", {3.2f, 0, 0});  // straddles the right edge
  AddSprite(engine_, "goreVan", {0, 5.6f, 0});
  AddSprite(engine_, "doleIvica", {0, -5.4f, 0});
  AddSprite(engine_, "iza", {0, 0, -11});
  GameObject* farText = engine_.CreateObject("dalekTekst");
  farText->GetTransform().SetLocalPosition({-60, 0, 0});
  farText->AddComponent<TextMesh>("Score", 0.5f);
  GameObject* edgeText = engine_.CreateObject("tekstIvica");
  edgeText->GetTransform().SetLocalPosition({-4, 0, 0});
  // The anchor at x = -4 is outside the view, whose left edge is at -2.8125, but the text runs to
  // the right from there. Judging a text by its anchor point alone would drop it wrongly.
  edgeText->AddComponent<TextMesh>("Score", 0.5f, TextAnchor::MiddleLeft);
  GameObject* empty = engine_.CreateObject("prazanTekst");
  // An empty text stands in the middle of the view and still gives no item.
  empty->AddComponent<TextMesh>("");

  Step();

  EXPECT_EQ(Names(Frame()), (std::vector<std::string>{"desnoIvica", "doleIvica", "tekstIvica"}));
}

// A text goes into the frame as one item with its line break, font and direction intact, and with
// a point, a height and an angle in place of four corners.
TEST_F(RenderTest, TextCarriesItsAnchorLineHeightAndAngle) {
  AddCamera();
  GameObject* parent = engine_.CreateObject("Hud");
  parent->GetTransform().SetLocalScale({2, 2, 1});
  GameObject* object = engine_.CreateObject("scoreText", parent);
  object->GetTransform().SetLocalPosition({0.5f, 1, 0});
  object->GetTransform().SetLocalEulerAngles({0, 0, 90});
  auto* text = object->AddComponent<TextMesh>("مرحبا\nسلام", 0.5f, TextAnchor::UpperRight);
  text->SetFont("Noto Sans Arabic");
  text->SetAlignment(TextAlignment::Right);
  text->SetRightToLeft(true);
  text->SetColor(Color::Rgb(255, 200, 0, 128));

  Step();

  auto items = video_->ItemsOf("scoreText");
  ASSERT_EQ(items.size(), 1u);
  const DrawItem& item = *items[0];
  EXPECT_EQ(item.kind, DrawKind::Text);
  EXPECT_EQ(item.text, "مرحبا\nسلام");
  EXPECT_EQ(item.font, "Noto Sans Arabic");
  // World position (1, 2): 96 pixels per unit from the centre (270, 480), y downwards.
  EXPECT_NEAR(item.anchorPoint.x, 366, 0.01f);
  EXPECT_NEAR(item.anchorPoint.y, 288, 0.01f);
  // The parent's scale of 2 applies to the height as well: 0.5 * 2 = 1 unit, which is 96 pixels.
  EXPECT_NEAR(item.lineHeight, 0.5f * 2 * 96, 0.01f);
  EXPECT_NEAR(item.angle, 90, 0.01f);
  EXPECT_EQ(item.anchor, TextAnchor::UpperRight);
  EXPECT_EQ(item.alignment, TextAlignment::Right);
  EXPECT_TRUE(item.rightToLeft);
  EXPECT_EQ(item.color, Color::Rgb(255, 200, 0, 128));
}

TEST_F(RenderTest, ShapesAndImagesKeepTheirColourAndOpacity) {
  AddCamera();
  GameObject* a = AddSprite(engine_, "krug", {0, 0, 0});
  auto* circle = a->GetComponent<SpriteRenderer>();
  circle->SetShape(SpriteShape::Ellipse);
  circle->SetColor(Color::Rgb(0, 128, 255));
  // Opacity replaces the alpha and leaves the other channels alone, so the item's colour is the
  // blue set above with an alpha of 0.25.
  circle->SetOpacity(0.25f);
  GameObject* b = engine_.CreateObject("slika");
  b->AddComponent<SpriteRenderer>("art/banana", Vec2{1, 1})->SetColor(Color::Rgb(255, 0, 0));

  Step();

  ASSERT_EQ(Frame().items.size(), 2u);
  const DrawItem& shape = Frame().items[0];
  EXPECT_EQ(shape.kind, DrawKind::Ellipse);
  EXPECT_TRUE(shape.image.empty());
  EXPECT_EQ(shape.color, (Color{0, 128 / 255.0f, 1, 0.25f}));
  const DrawItem& image = Frame().items[1];
  EXPECT_EQ(image.kind, DrawKind::Image);
  EXPECT_EQ(image.image, "art/banana");
  // An image carries a colour too, and it is passed on with the item just as for a plain shape.
  EXPECT_EQ(image.color, Color::Rgb(255, 0, 0));
}

TEST_F(RenderTest, RenderersComeAndGoWithTheirObjects) {
  AddCamera();
  GameObject* blueprint = engine_.CreateTemplate("banana");
  blueprint->AddComponent<SpriteRenderer>(SpriteShape::Rectangle, Vec2{1, 1}, Color::White())
      ->SetOrderInLayer(3);
  GameObject* first = AddSprite(engine_, "prvi", {0, 0, 0});
  GameObject* middle = AddSprite(engine_, "srednji", {0, 0, 0});
  AddSprite(engine_, "poslednji", {0, 0, 0});
  // Taken once the template exists, so the comparison below holds whether or not the template is
  // counted.
  const std::size_t registered = engine_.Drawing().RendererCount();

  GameObject::Instantiate(*blueprint, Vec3{1, 1, 0}, Vec3{});
  // Making the copy and destroying a sprite before the same Step shows that one frame picks up
  // both changes.
  engine_.Destroy(middle, 0);
  Step();
  EXPECT_EQ(Names(Frame()), (std::vector<std::string>{"prvi", "poslednji", "banana"}));
  EXPECT_EQ(engine_.Drawing().RendererCount(), registered);  // one came, one went

  auto items = video_->ItemsOf("banana");
  ASSERT_EQ(items.size(), 1u);
  // The copy at (1, 1) has its centre at pixel (366, 384), 48 pixels from each side, so the
  // position given to Instantiate is used in the very first frame.
  ExpectCorners(items[0]->corners, {{{318, 336}, {414, 336}, {414, 432}, {318, 432}}}, "instantiated");

  engine_.Destroy(first, 0);
  Step();
  EXPECT_EQ(Names(Frame()), (std::vector<std::string>{"poslednji", "banana"}));
}

// With no camera there is still a frame to read, but it is empty and cleared to black.
TEST_F(RenderTest, NothingIsDrawnWithoutACamera) {
  AddSprite(engine_, "sfera", {0, 0, 0});
  Step();
  EXPECT_TRUE(Frame().items.empty());
  EXPECT_EQ(Frame().clearColor, Color::Black());
}

}  // namespace
}  // namespace platform::test
