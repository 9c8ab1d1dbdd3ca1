#pragma once

#include <vector>

#include "platform/core/Component.hpp"
#include "platform/core/Math.hpp"

namespace platform {

struct Ray {
  Vec3 origin;
  Vec3 direction;  // unit length
  Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

// An orthographic camera looking along its forward axis (+Z for an unrotated camera). It shows
// a box `OrthographicSize` world units tall above and below its centre, as wide as the screen's
// aspect makes it. Screen points are pixels with the origin at the bottom-left corner; their z
// is a distance along the camera's forward axis from the camera.
class Camera : public CloneableComponent<Camera> {
 public:
  float OrthographicSize() const { return orthographicSize_; }
  void SetOrthographicSize(float size) { orthographicSize_ = size; }
  float Depth() const { return depth_; }  // lower depth draws first
  void SetDepth(float depth) { depth_ = depth; }
  // Bit N set: objects on layer N are drawn by this camera.
  unsigned CullingMask() const { return cullingMask_; }
  void SetCullingMask(unsigned mask) { cullingMask_ = mask; }
  Color BackgroundColor() const { return background_; }
  void SetBackgroundColor(Color c) { background_ = c; }
  // Only the first camera drawn clears the screen with its background colour.
  bool ClearsScreen() const { return clears_; }
  void SetClearsScreen(bool clears) { clears_ = clears; }
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled) { enabled_ = enabled; }

  Vec3 ScreenToWorldPoint(Vec3 screen) const;
  Vec3 WorldToScreenPoint(Vec3 world) const;
  // The ray through a screen pixel: it starts on the camera's plane and runs forward.
  Ray ScreenPointToRay(Vec3 screen) const;
  float Aspect() const;
  // From world space to the camera's view space (its position and rotation; scale ignored).
  Mat4 WorldToViewMatrix() const;

  // The camera tagged "MainCamera" that is switched on, or else the first such camera.
  static Camera* Main();
  // Switched-on cameras of the running engine, in drawing order (by depth, then creation).
  static std::vector<Camera*> AllCameras();

 protected:
  void OnAttached() override;
  void OnDetached() override;

 private:
  float orthographicSize_ = 5;
  float depth_ = 0;
  unsigned cullingMask_ = ~0u;
  Color background_ = Color::Rgb(49, 77, 121);
  bool clears_ = true;
  bool enabled_ = true;
};

}  // namespace platform
