/*
 * Builds overlays of sprites, texts and tap boxes on a layer of their own, and turns taps on them
 * into actions. The OverlayBuilder constructor makes the root, its camera and an OverlayButtons;
 * the other builder methods hang parts under that root, and Tappable files a button's action under
 * its object's name. On a press and on a release, OverlayButtons casts a ray through its camera
 * and works with the name it hit. Modal overlays share one list of holders, which lets yielding
 * ones stand back while a firm one is up.
 */
#include "platform/sdk/Overlay.hpp"

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/engine/Engine.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Statics.hpp"
#include "platform/input/Input.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "platform/physics/Picking.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/render/TextMesh.hpp"

namespace platform::sdk {
namespace {

// The modal overlays holding the input now, whether they yield or not.
std::vector<const OverlayButtons*>& Holders() {
  static std::vector<const OverlayButtons*> holders;
  return holders;
}

const bool registered = Statics::Register("platform::sdk::OverlayButtons", &OverlayButtons::ResetStatics);

}  // namespace

RightToLeftShaper& Shaper() {
  static RightToLeftShaper shaper;
  return shaper;
}

void SetRightToLeftShaper(RightToLeftShaper shaper) { Shaper() = std::move(shaper); }

std::string OverlayFontFor(const std::string& languageCode) {
  if (languageCode == "ar") return "Noto Sans Arabic";
  if (languageCode == "ja" || languageCode == "ko" || languageCode == "zh") return "Droid Sans Fallback";
  return {};
}

// Returns the name of the struck object whether or not it has an action; Update does that lookup.
// Empty means no camera, or no hit within 30 units on the overlay layer.
std::string OverlayButtons::Hit() const {
  if (camera == nullptr) return {};
  const Ray ray = camera->ScreenPointToRay(Input::MousePosition());
  RaycastHit hit;
  if (Physics::Raycast(ray, 30.0f, hit, 1u << kOverlayLayer) && hit.object != nullptr)
    return hit.object->Name();
  return {};
}

// holding_ records that this object took a hold, so SystemScreenShown and SystemScreenHidden stay
// paired even if modal, a public field, changes in between.
void OverlayButtons::OnEnable() {
  if (modal && !holding_) {
    holding_ = true;
    Holders().push_back(this);
    Input::SystemScreenShown();
  }
}

void OverlayButtons::OnDisable() {
  if (holding_) {
    holding_ = false;
    auto& h = Holders();
    h.erase(std::remove(h.begin(), h.end(), this), h.end());
    Input::SystemScreenHidden();
  }
}

bool OverlayButtons::FirmHoldUp() {
  const auto& h = Holders();
  return std::any_of(h.begin(), h.end(), [](const OverlayButtons* b) { return !b->yields; });
}

void OverlayButtons::ResetStatics() { Holders().clear(); }

void OverlayButtons::Update() {
  if (yields && FirmHoldUp()) {
    // Forgetting the press keeps a tap begun before the firm overlay appeared from completing
    // after it has gone.
    pressed_.clear();
    return;
  }
  if (Input::SystemMouseButtonDown(0)) {
    pressed_ = Hit();
    return;
  }
  if (!Input::SystemMouseButtonUp(0)) return;
  const std::string released = Hit();
  // A release ends the press wherever it lands, so the next release needs a new press to match.
  // Pressing "Yes" and letting go over "No" leaves two different names, and nothing runs.
  const std::string pressed = std::exchange(pressed_, {});
  if (released.empty() || released != pressed) return;
  auto it = actions.find(released);
  if (it == actions.end()) return;
  // The action may close the overlay; it runs on a copy.
  std::function<void()> action = it->second;
  action();
}

OverlayBuilder::OverlayBuilder(Engine& engine, std::string name, float depth, bool modal)
    : OverlayBuilder(engine, std::move(name), OverlayOptions{.depth = depth, .modal = modal}) {}

OverlayBuilder::OverlayBuilder(Engine& engine, std::string name, const OverlayOptions& options)
    : engine_(engine), sorting_(options.sorting) {
  root_ = engine.CreateObject(std::move(name));
  root_->SetLayer(kOverlayLayer);
  root_->GetTransform().SetLocalPosition({options.place.x, options.place.y, 0});
  Engine::Current().DontDestroyOnLoad(root_);
  GameObject* cameraObject = Part(root_->Name() + "Camera", root_, {0, 0, -10});
  auto* camera = cameraObject->AddComponent<Camera>();
  camera->SetOrthographicSize(5);
  camera->SetCullingMask(1u << kOverlayLayer);
  camera->SetDepth(options.depth);
  // Clearing would wipe the game's picture already drawn under the overlay.
  camera->SetClearsScreen(false);
  // Only modal is passed, so yields stays false and a modal overlay built here counts as firm in
  // FirmHoldUp.
  buttons_ = root_->AddComponent<OverlayButtons>(options.modal);
  buttons_->camera = camera;
  if (options.modal && options.dimmed)
    Shape(root_->Name() + "Dim", root_, {0, 0}, SpriteShape::Rectangle, {40, 40}, Color{0, 0, 0, 0.55f}, 0);
}

GameObject* OverlayBuilder::Part(const std::string& name, GameObject* parent, Vec3 at) {
  GameObject* o = engine_.CreateObject(name, parent ? parent : root_);
  // The camera's culling mask and Hit's ray both select this layer; a part left off it would be
  // neither drawn by this camera nor tappable.
  o->SetLayer(kOverlayLayer);
  o->GetTransform().SetLocalPosition(at);
  return o;
}

GameObject* OverlayBuilder::Picture(const std::string& name, GameObject* parent, Vec2 at,
                                    const std::string& image, Vec2 size, int order) {
  GameObject* o = Part(name, parent, {at.x, at.y, 0});
  auto* s = o->AddComponent<SpriteRenderer>("art/ui/" + image, size);
  s->SetSortingLayer(sorting_);
  s->SetOrderInLayer(order);
  return o;
}

GameObject* OverlayBuilder::PictureOr(const std::string& name, GameObject* parent, Vec3 at,
                                      const std::string& image, Vec2 size, int order, Color fallback) {
  GameObject* o = Part(name, parent, at);
  auto* s = o->AddComponent<SpriteRenderer>(SpriteShape::Rectangle, size, fallback);
  s->SetImageOr(image, SpriteShape::Rectangle);
  // An image that was found must not be tinted by the fallback colour the renderer was created
  // with.
  if (!s->Image().empty()) s->SetColor(Color::White());
  s->SetSortingLayer(sorting_);
  s->SetOrderInLayer(order);
  return o;
}

GameObject* OverlayBuilder::Shape(const std::string& name, GameObject* parent, Vec3 at, SpriteShape shape,
                                  Vec2 size, Color color, int order) {
  GameObject* o = Part(name, parent, at);
  auto* s = o->AddComponent<SpriteRenderer>(shape, size, color);
  s->SetSortingLayer(sorting_);
  s->SetOrderInLayer(order);
  return o;
}

TextMesh* OverlayBuilder::Text(const std::string& name, GameObject* parent, Vec2 at, const std::string& text,
                               float size, Color color, int order, float wrapWidth,
                               const std::string& languageCode) {
  GameObject* o = Part(name, parent, {at.x, at.y, -0.01f});
  const bool rightToLeft = languageCode == "ar";
  // Arabic without an installed shaper goes through unchanged, yet still gets its font and the
  // right-to-left flag below.
  auto* t = o->AddComponent<TextMesh>(rightToLeft && Shaper() ? Shaper()(text) : text, size);
  t->SetColor(color);
  t->SetSortingLayer(sorting_);
  t->SetOrderInLayer(order);
  if (wrapWidth > 0) t->SetWrapWidth(wrapWidth);
  t->SetFont(OverlayFontFor(languageCode));
  t->SetRightToLeft(rightToLeft);
  return t;
}

GameObject* OverlayBuilder::Button(const std::string& name, GameObject* parent, Vec2 at, Vec2 size,
                                   const std::string& image, const std::string& label, Color labelColor,
                                   const std::string& languageCode, std::function<void()> action) {
  GameObject* b = Picture(name, parent, at, image, size, 10);
  Tappable(b, {size.x, size.y, 0.2f}, std::move(action));
  if (!label.empty()) {
    // A button 3 wide and 1 high gets a label of size 0.36 in a place 2.64 wide; order 11 puts it
    // over the face at 10.
    TextMesh* t = Text(name + "Label", b, {0, 0}, label, size.y * 0.36f, labelColor, 11, 0, languageCode);
    t->SetPlace(size.x * 0.88f, 1);
  }
  return b;
}

void OverlayBuilder::Tappable(GameObject* object, Vec3 boxSize, std::function<void()> action) {
  object->AddComponent<BoxCollider>()->SetSize(boxSize);
  // The name is the key Update looks up after a hit, so button names must be unique within an
  // overlay: a second button of the same name replaces the first one's action.
  buttons_->actions[object->Name()] = std::move(action);
}

}  // namespace platform::sdk
