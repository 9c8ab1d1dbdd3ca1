/*
 * Turns the registered renderers of one engine into an ordered list of draw items in screen
 * pixels. Renderers enter and leave the registry as they are attached and detached. For each
 * switched-on camera, Build has PlaceRenderers cull and place what the camera sees into placed_
 * and sort the matching keys in order_, and AppendSorted then copies them into the frame. Both
 * buffers are refilled for every camera, so appending must come before the next camera is placed.
 * ListHidden is an optional pass of its own for switched-off sprites.
 */
#include "platform/render/DrawSystem.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/render/TextMesh.hpp"

namespace platform {

// World to screen for one camera. This must agree with Camera::WorldToScreenPoint (the tests
// compare the two); it is kept as one matrix and two factors so that a frame does not rebuild
// the camera's inverse for every corner it places.
struct DrawSystem::View {
  Mat4 worldToView;
  float pixelsPerUnitX;
  float pixelsPerUnitY;
  float halfWidthPixels;
  float halfHeightPixels;

  // View-space point to top-left-origin pixels.
  Vec2 ToScreen(Vec3 v) const {
    // View y grows upwards but pixels grow downwards, hence the minus: at 600 pixels high and 60
    // pixels per unit, a point 2 units up lands at 300 - 120 = 180.
    return {halfWidthPixels + v.x * pixelsPerUnitX, halfHeightPixels - v.y * pixelsPerUnitY};
  }
  static View Of(const Camera& camera, int width, int height);
};

DrawSystem::View DrawSystem::View::Of(const Camera& camera, int width, int height) {
  View view;
  view.worldToView = camera.WorldToViewMatrix();
  const float w = static_cast<float>(std::max(1, width));
  const float h = static_cast<float>(std::max(1, height));
  const float halfH = camera.OrthographicSize();
  // The width follows the screen's shape, so both factors come out equal: 1200 by 600 with size 5
  // gives halfW 10, and 600 / 10 and 300 / 5 are both 60.
  const float halfW = halfH * (w / h);
  view.halfWidthPixels = 0.5f * w;
  view.halfHeightPixels = 0.5f * h;
  // A camera of zero size gets a factor of 0, which puts every point at the screen centre instead
  // of dividing by zero.
  view.pixelsPerUnitX = halfW != 0 ? view.halfWidthPixels / halfW : 0;
  view.pixelsPerUnitY = halfH != 0 ? view.halfHeightPixels / halfH : 0;
  return view;
}

namespace {

// Destroys are carried out at the end of the frame, after drawing; what was destroyed during the
// frame is already gone from the screen, as players expect.
bool BeingDestroyed(const GameObject& object) {
  // The ancestors are checked too, so a child vanishes together with a destroyed parent.
  for (const GameObject* o = &object; o; o = o->Parent()) {
    if (o->IsDestroyed()) return true;
  }
  return false;
}

bool InCullingMask(unsigned mask, int layer) {
  // The range test has to come first, because shifting a 32-bit value by a negative amount or by
  // 32 or more is undefined.
  return layer >= 0 && layer < 32 && (mask & (1u << static_cast<unsigned>(layer))) != 0;
}

DrawKind KindOf(const SpriteRenderer& sprite) {
  if (!sprite.Image().empty()) return DrawKind::Image;
  return sprite.Shape() == SpriteShape::Ellipse ? DrawKind::Ellipse : DrawKind::Rectangle;
}

}  // namespace

void Renderer::OnAttached() { GetGameObject().GetWorld().Drawing().Register(*this); }

void Renderer::OnDetached() { GetGameObject().GetWorld().Drawing().Unregister(*this); }

void DrawSystem::Register(Renderer& renderer) {
  // A second registration would put the renderer in the list twice and change its place among
  // equals.
  if (renderer.drawIndex_ != Renderer::kNotRegistered) return;
  renderer.drawIndex_ = renderers_.size();
  // Serials only grow and are not tied to the slot, so the order of attaching survives the slot
  // swaps made by Unregister.
  renderer.drawSerial_ = nextSerial_++;
  renderers_.push_back(&renderer);
}

void DrawSystem::Unregister(Renderer& renderer) {
  const std::size_t index = renderer.drawIndex_;
  // The slot must hold this very renderer; otherwise removing it would drop somebody else's entry.
  if (index >= renderers_.size() || renderers_[index] != &renderer) return;
  // Order in the registry does not matter (the attach serial sorts), so the last one fills the gap.
  Renderer* last = renderers_.back();
  renderers_[index] = last;
  last->drawIndex_ = index;
  renderers_.pop_back();
  // This comes after the last one's index is updated: when the renderer is itself the last, that
  // update writes to it too and would leave it marked as registered.
  renderer.drawIndex_ = Renderer::kNotRegistered;
}

void DrawSystem::Build(RenderFrame& frame, int width, int height, bool hidden) {
  frame.width = width;
  frame.height = height;
  // The clear colour is not reset, so when no camera clears the screen the frame keeps the colour
  // it came with.
  frame.items.clear();
  frame.hidden.clear();

  const float screenW = static_cast<float>(width);
  const float screenH = static_cast<float>(height);
  bool cleared = false;
  for (const Camera* camera : Camera::AllCameras()) {
    // AllCameras answers for the current engine; when this system belongs to another one, every
    // camera is skipped and the frame stays empty.
    if (&camera->GetGameObject().GetWorld() != &engine_) continue;
    if (!cleared && camera->ClearsScreen()) {
      frame.clearColor = camera->BackgroundColor();
      cleared = true;
    }
    const View view = View::Of(*camera, width, height);
    PlaceRenderers(view, camera->CullingMask(), screenW, screenH);
    // Items are sorted within one camera only and added after those of earlier cameras, so a later
    // camera draws over them whatever the sorting layers say.
    AppendSorted(frame);
    if (hidden) ListHidden(view, camera->CullingMask(), screenW, screenH, frame);
  }
}

bool DrawSystem::PlaceSprite(const View& view, const Mat4& toView, const Renderer& renderer, float screenW,
                             float screenH, Placed& p) const {
  const auto& sprite = static_cast<const SpriteRenderer&>(renderer);
  const Vec2 size = sprite.Size();
  const float sx = sprite.FlipX() ? -1.0f : 1.0f;
  const float sy = sprite.FlipY() ? -1.0f : 1.0f;
  const Vec2 c = sprite.PivotOffset();
  const float hw = 0.5f * size.x, hh = 0.5f * size.y;
  const Vec2 local[4] = {{-hw, hh}, {hw, hh}, {hw, -hh}, {-hw, -hh}};
  float minX = screenW, maxX = 0, minY = screenH, maxY = 0;
  for (int i = 0; i < 4; ++i) {
    // The flip mirrors about the object's origin, pivot offset included: a sprite 2 wide with
    // offset 1 spans 0 to 2, and flipped it spans -2 to 0.
    const Vec3 corner{sx * (c.x + local[i].x), sy * (c.y + local[i].y), 0};
    const Vec2 s = view.ToScreen(toView.MultiplyPoint(corner));
    p.corners[static_cast<std::size_t>(i)] = s;
    if (i == 0) {
      minX = maxX = s.x;
      minY = maxY = s.y;
    } else {
      minX = std::min(minX, s.x), maxX = std::max(maxX, s.x);
      minY = std::min(minY, s.y), maxY = std::max(maxY, s.y);
    }
  }
  // The test uses the upright box around the four corners, so a turned sprite just outside a
  // screen corner may be kept. A box that merely touches an edge is dropped.
  return !(maxX <= 0 || minX >= screenW || maxY <= 0 || minY >= screenH);
}

bool DrawSystem::PlaceText(const View& view, const Mat4& toView, const Renderer& renderer, Vec2 pivot,
                           float screenW, float screenH, Placed& p) const {
  const auto& text = static_cast<const TextMesh&>(renderer);
  if (text.Text().empty()) return false;
  // The line height follows the object's scale and any parent's, measured along its up axis;
  // the angle is the up axis's turn on the screen, so a rotated camera counts too.
  const Vec3 up = toView.MultiplyVector({0, 1, 0});
  p.lineHeight = std::sqrt(up.x * up.x + up.y * up.y) * text.CharacterSize() * view.pixelsPerUnitY;
  // Written as a negated test so that a line height that is not a number is rejected along with
  // zero and negative ones.
  if (!(p.lineHeight > 0)) return false;
  // Upright text gives atan2(0, 1), which is 0; a quarter turn counter-clockwise makes the up axis
  // (-1, 0) and gives atan2(1, 0), 90 degrees.
  p.angle = Repeat360(std::atan2(-up.x, up.y) * kRad2Deg);
  p.anchorPoint = pivot;
  // The laid-out size is the backend's to know; no glyph is wider than a line is tall times
  // two, so this reach bounds the box from any anchor without measuring it.
  const float reach = 2.0f * p.lineHeight * static_cast<float>(text.Text().size() + 1);
  const Vec2 a = p.anchorPoint;
  return !(a.x + reach <= 0 || a.x - reach >= screenW || a.y + reach <= 0 || a.y - reach >= screenH);
}

void DrawSystem::PlaceRenderers(const View& view, unsigned mask, float screenW, float screenH) {
  placed_.clear();
  order_.clear();
  for (const Renderer* renderer : renderers_) {
    if (!renderer->Enabled()) continue;
    const GameObject& object = renderer->GetGameObject();
    if (!object.ActiveInHierarchy() || !InCullingMask(mask, object.Layer())) continue;
    if (BeingDestroyed(object)) continue;

    const Mat4 toView = view.worldToView * object.GetTransform().LocalToWorldMatrix();
    const Vec3 pivot = toView.MultiplyPoint({0, 0, 0});
    if (pivot.z < 0) continue;  // behind the camera
    Placed p{renderer, {}, {}, 0, 0};
    const bool onScreen = renderer->GetType() == Renderer::Type::Sprite
                              ? PlaceSprite(view, toView, *renderer, screenW, screenH, p)
                              : PlaceText(view, toView, *renderer, view.ToScreen(pivot), screenW, screenH, p);
    if (!onScreen) continue;
    // The key stores the position the entry is about to take in placed_, so it must be made before
    // the push below.
    order_.push_back({renderer->SortingLayer(), renderer->OrderInLayer(), pivot.z,
                      static_cast<std::uint32_t>(placed_.size()), renderer->drawSerial_});
    placed_.push_back(p);
  }
  // Farther objects come first so that nearer ones cover them: depth 10 is drawn before depth 3.
  // Serials differ between registered renderers, so the order is fully decided and the sort need
  // not be stable.
  std::sort(order_.begin(), order_.end(), [](const SortKey& a, const SortKey& b) {
    if (a.sortingLayer != b.sortingLayer) return a.sortingLayer < b.sortingLayer;
    if (a.orderInLayer != b.orderInLayer) return a.orderInLayer < b.orderInLayer;
    if (a.depth != b.depth) return a.depth > b.depth;
    return a.serial < b.serial;
  });
}

void DrawSystem::AppendSorted(RenderFrame& frame) {
  frame.items.reserve(frame.items.size() + order_.size());
  for (const SortKey& key : order_) {
    const Placed& p = placed_[key.index];
    DrawItem& item = frame.items.emplace_back();
    item.objectName = p.renderer->GetGameObject().Name();
    item.color = p.renderer->GetColor();
    if (p.renderer->GetType() == Renderer::Type::Sprite) {
      const auto& sprite = static_cast<const SpriteRenderer&>(*p.renderer);
      item.kind = KindOf(sprite);
      item.corners = p.corners;
      if (item.kind == DrawKind::Image) item.image = sprite.Image();
    } else {
      // PlaceText let through only text with a line height above zero, so the character size
      // divided by below is not zero. With size 0.5 and a 30 pixel line, a wrap width of 4 becomes
      // 4 * 30 / 0.5 = 240 pixels.
      const auto& text = static_cast<const TextMesh&>(*p.renderer);
      item.kind = DrawKind::Text;
      item.text = text.Text();
      item.font = text.Font();
      item.anchorPoint = p.anchorPoint;
      item.lineHeight = p.lineHeight;
      item.angle = p.angle;
      item.anchor = text.Anchor();
      item.alignment = text.Alignment();
      item.rightToLeft = text.RightToLeft();
      // The wrap width scales like the line height (both are in the object's own units).
      item.wrapWidth = text.WrapWidth() * p.lineHeight / text.CharacterSize();
    }
  }
}

// Lists image sprites that are off by their own flag alone, placed where they would show if
// switched on. Entries follow the registry, not the drawing order, and a sprite seen by two
// cameras is listed twice.
void DrawSystem::ListHidden(const View& view, unsigned mask, float screenW, float screenH,
                            RenderFrame& frame) const {
  for (const Renderer* renderer : renderers_) {
    if (!renderer->Enabled() || renderer->GetType() != Renderer::Type::Sprite) continue;
    const auto& sprite = static_cast<const SpriteRenderer&>(*renderer);
    if (sprite.Image().empty()) continue;
    const GameObject& object = renderer->GetGameObject();
    const GameObject* parent = object.Parent();
    // An object without a parent is left out, and so is one whose parent is inactive, since
    // switching on the object itself would not show it.
    if (object.ActiveSelf() || parent == nullptr || !parent->ActiveInHierarchy()) continue;
    if (!InCullingMask(mask, object.Layer()) || BeingDestroyed(object)) continue;
    const Mat4 toView = view.worldToView * object.GetTransform().LocalToWorldMatrix();
    if (toView.MultiplyPoint({0, 0, 0}).z < 0) continue;
    Placed p{renderer, {}, {}, 0, 0};
    if (!PlaceSprite(view, toView, *renderer, screenW, screenH, p)) continue;
    DrawItem& item = frame.hidden.emplace_back();
    item.kind = DrawKind::Image;
    item.objectName = object.Name();
    item.image = sprite.Image();
    item.corners = p.corners;
    item.color = renderer->GetColor();
  }
}

}  // namespace platform
