#include "platform/sdk/Overlay.hpp"

#include <utility>

#include "platform/core/Engine.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/input/Input.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "platform/physics/Picking.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/render/TextMesh.hpp"

namespace platform::sdk {
namespace {

// Far from every scene of the game: none of its cameras looks this way.
constexpr float kOverlayX = 1000.0f;
// Overlays sort above the game's own sorting layers.
constexpr int kOverlaySorting = 50;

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

std::string OverlayButtons::Hit() const {
  if (camera == nullptr) return {};
  const Ray ray = camera->ScreenPointToRay(Input::MousePosition());
  RaycastHit hit;
  if (Physics::Raycast(ray, 30.0f, hit, 1u << kOverlayLayer) && hit.object != nullptr)
    return hit.object->Name();
  return {};
}

void OverlayButtons::OnEnable() {
  if (modal && !holding_) {
    holding_ = true;
    Input::SystemScreenShown();
  }
}

void OverlayButtons::OnDisable() {
  if (holding_) {
    holding_ = false;
    Input::SystemScreenHidden();
  }
}

void OverlayButtons::Update() {
  if (Input::SystemMouseButtonDown(0)) {
    pressed_ = Hit();
    return;
  }
  if (!Input::SystemMouseButtonUp(0)) return;
  const std::string released = Hit();
  const std::string pressed = std::exchange(pressed_, {});
  if (released.empty() || released != pressed) return;
  auto it = actions.find(released);
  if (it == actions.end()) return;
  // The action may close the overlay; it runs on a copy.
  std::function<void()> action = it->second;
  action();
}

OverlayBuilder::OverlayBuilder(Engine& engine, std::string name, float depth, bool modal) : engine_(engine) {
  root_ = engine.CreateObject(std::move(name));
  root_->SetLayer(kOverlayLayer);
  root_->GetTransform().SetLocalPosition({kOverlayX, 0, 0});
  Engine::Current().DontDestroyOnLoad(root_);
  GameObject* cameraObject = engine.CreateObject(root_->Name() + "Camera", root_);
  cameraObject->SetLayer(kOverlayLayer);
  cameraObject->GetTransform().SetLocalPosition({0, 0, -10});
  auto* camera = cameraObject->AddComponent<Camera>();
  camera->SetOrthographicSize(5);
  camera->SetCullingMask(1u << kOverlayLayer);
  camera->SetDepth(depth);
  camera->SetClearsScreen(false);
  buttons_ = root_->AddComponent<OverlayButtons>(modal);
  buttons_->camera = camera;
  if (modal)
    Shape(root_->Name() + "Dim", root_, {0, 0}, SpriteShape::Rectangle, {40, 40}, Color{0, 0, 0, 0.55f}, 0);
}

GameObject* OverlayBuilder::Picture(const std::string& name, GameObject* parent, Vec2 at,
                                    const std::string& image, Vec2 size, int order) {
  GameObject* o = engine_.CreateObject(name, parent ? parent : root_);
  o->SetLayer(kOverlayLayer);
  o->GetTransform().SetLocalPosition({at.x, at.y, 0});
  auto* s = o->AddComponent<SpriteRenderer>("art/ui/" + image, size);
  s->SetSortingLayer(kOverlaySorting);
  s->SetOrderInLayer(order);
  return o;
}

GameObject* OverlayBuilder::Shape(const std::string& name, GameObject* parent, Vec2 at, SpriteShape shape,
                                  Vec2 size, Color color, int order) {
  GameObject* o = engine_.CreateObject(name, parent ? parent : root_);
  o->SetLayer(kOverlayLayer);
  o->GetTransform().SetLocalPosition({at.x, at.y, 0});
  auto* s = o->AddComponent<SpriteRenderer>(shape, size, color);
  s->SetSortingLayer(kOverlaySorting);
  s->SetOrderInLayer(order);
  return o;
}

TextMesh* OverlayBuilder::Text(const std::string& name, GameObject* parent, Vec2 at, const std::string& text,
                               float size, Color color, int order, float wrapWidth,
                               const std::string& languageCode) {
  GameObject* o = engine_.CreateObject(name, parent ? parent : root_);
  o->SetLayer(kOverlayLayer);
  o->GetTransform().SetLocalPosition({at.x, at.y, -0.01f});
  const bool rightToLeft = languageCode == "ar";
  auto* t = o->AddComponent<TextMesh>(rightToLeft && Shaper() ? Shaper()(text) : text, size);
  t->SetColor(color);
  t->SetSortingLayer(kOverlaySorting);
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
  b->AddComponent<BoxCollider>()->SetSize({size.x, size.y, 0.2f});
  if (!label.empty()) {
    TextMesh* t = Text(name + "Label", b, {0, 0}, label, size.y * 0.36f, labelColor, 11, 0, languageCode);
    t->SetPlace(size.x * 0.88f, 1);
  }
  buttons_->actions[name] = std::move(action);
  return b;
}

}  // namespace platform::sdk
