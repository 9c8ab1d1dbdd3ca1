#pragma once

#include <string>

#include "platform/render/Renderer.hpp"

namespace platform {

// The flat shapes a sprite falls back to where the scene has no picture for it.
enum class SpriteShape { Rectangle, Ellipse };

// A picture or flat shape on an object: a quad `Size` world units wide and tall, centred on the
// object's pivot moved by `PivotOffset` (in the object's local units), turned and scaled with the
// object. It is drawn every frame in which it is enabled and its object is active.
class SpriteRenderer : public CloneableComponent<SpriteRenderer, Renderer> {
 public:
  SpriteRenderer() : CloneableComponent(Type::Sprite) {}
  // An image sprite ("art/sfera") of the given size.
  SpriteRenderer(std::string image, Vec2 size) : CloneableComponent(Type::Sprite) {
    image_ = std::move(image);
    size_ = size;
  }
  // A flat shape of the given size and colour.
  SpriteRenderer(SpriteShape shape, Vec2 size, Color color) : CloneableComponent(Type::Sprite) {
    shape_ = shape;
    size_ = size;
    SetColor(color);
  }

  // Resource name of the picture, without extension; empty draws the shape instead. A name
  // "file:" + absolute path (+ "?" + anything, to tell one showing of a rewritten file from
  // the last) shows a picture from outside the assets, such as a screenshot.
  const std::string& Image() const { return image_; }
  void SetImage(std::string image) { image_ = std::move(image); }
  // The picture when the assets hold one by that name, otherwise the shape; for scenes whose
  // art is not all drawn yet. It looks in the assets folder once, when called.
  void SetImageOr(const std::string& image, SpriteShape fallback);
  SpriteShape Shape() const { return shape_; }
  void SetShape(SpriteShape shape) { shape_ = shape; }

  Vec2 Size() const { return size_; }
  void SetSize(Vec2 size) { size_ = size; }
  Vec2 PivotOffset() const { return pivotOffset_; }
  void SetPivotOffset(Vec2 offset) { pivotOffset_ = offset; }

  // Mirroring about the object's pivot, as a negative scale would, without touching the transform.
  bool FlipX() const { return flipX_; }
  void SetFlipX(bool flip) { flipX_ = flip; }
  bool FlipY() const { return flipY_; }
  void SetFlipY(bool flip) { flipY_ = flip; }

 private:
  std::string image_;
  SpriteShape shape_ = SpriteShape::Rectangle;
  Vec2 size_{1, 1};
  Vec2 pivotOffset_{};
  bool flipX_ = false;
  bool flipY_ = false;
};

}  // namespace platform
