#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/core/Component.hpp"
#include "platform/core/Math.hpp"

namespace platform {

class DrawSystem;

// What sprite renderers and text meshes share: a switch, a tint, and the place in the drawing
// order. Within one camera, things are drawn by sorting layer, then order in layer (lower first),
// then farther from the camera first, then in the order the renderers were attached. A renderer
// registers with its engine's DrawSystem when it is attached, so a frame only visits renderers.
class Renderer : public Component {
 public:
  enum class Type { Sprite, Text };

  Type GetType() const { return type_; }

  // A disabled renderer, or one on an object that is switched off, draws nothing.
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled) { enabled_ = enabled; }

  int SortingLayer() const { return sortingLayer_; }
  void SetSortingLayer(int layer) { sortingLayer_ = layer; }
  int OrderInLayer() const { return orderInLayer_; }
  void SetOrderInLayer(int order) { orderInLayer_ = order; }

  // The fill of a shape, the tint of an image, the colour of a text; alpha is the opacity.
  Color GetColor() const { return color_; }
  void SetColor(Color color) { color_ = color; }
  float Opacity() const { return color_.a; }
  void SetOpacity(float opacity) { color_.a = Clamp(opacity, 0, 1); }

 protected:
  explicit Renderer(Type type) : type_(type) {}
  // A copy takes the settings, not the registration: it registers when it is attached.
  Renderer(const Renderer& other)
      : Component(other),
        type_(other.type_),
        enabled_(other.enabled_),
        sortingLayer_(other.sortingLayer_),
        orderInLayer_(other.orderInLayer_),
        color_(other.color_) {}

  void OnAttached() override;
  void OnDetached() override;

 private:
  friend class DrawSystem;
  static constexpr std::size_t kNotRegistered = static_cast<std::size_t>(-1);

  Type type_;
  bool enabled_ = true;
  int sortingLayer_ = 0;
  int orderInLayer_ = 0;
  Color color_ = Color::White();
  std::uint64_t drawSerial_ = 0;            // attach order, the last sorting key
  std::size_t drawIndex_ = kNotRegistered;  // place in the DrawSystem's registry
};

}  // namespace platform
