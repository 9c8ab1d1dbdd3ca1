#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/core/Math.hpp"
#include "platform/render/RenderFrame.hpp"

namespace platform {

class World;
class Renderer;

// Turns the sprite renderers and text meshes seen by the cameras into one frame's draw list.
// Renderers register themselves when attached to an object of this engine and leave when
// detached, so a frame visits only renderers, never the whole object tree.
//
// Each switched-on camera (Camera::AllCameras, by depth) draws, in turn, every enabled renderer
// of an active object whose layer is in its culling mask and which lies at least partly on the
// screen and in front of the camera; an object destroyed during the frame is not drawn in it.
// Items are ordered by camera, then sorting layer, order in layer, distance from the camera
// (farther first) and attach order. The first camera that clears the screen sets the frame's
// clear colour.
class DrawSystem {
 public:
  explicit DrawSystem(World& engine) : engine_(engine) {}
  DrawSystem(const DrawSystem&) = delete;
  DrawSystem& operator=(const DrawSystem&) = delete;

  // Called by the engine once a frame, before the backend presents. With `hidden`, the
  // frame's hidden pictures are listed too.
  void Build(RenderFrame& frame, int width, int height, bool hidden = false);

  void Register(Renderer& renderer);
  void Unregister(Renderer& renderer);
  std::size_t RendererCount() const { return renderers_.size(); }

 private:
  // World to screen for one camera (defined beside Build).
  struct View;
  // A renderer placed on the screen by one camera, waiting to be sorted.
  struct Placed {
    const Renderer* renderer;
    std::array<Vec2, 4> corners;  // sprites
    Vec2 anchorPoint;             // texts
    float lineHeight;
    float angle;
  };

  // What the order is decided by, small so that sorting moves little.
  struct SortKey {
    int sortingLayer;
    int orderInLayer;
    float depth;
    std::uint32_t index;  // into placed_
    std::uint64_t serial;
  };

  // Parts of Build, for one camera: the renderers it sees, placed; one sprite's or text's place
  // (false when it is off the screen or behind the camera); the sorted items.
  void PlaceRenderers(const View& view, unsigned mask, float screenW, float screenH);
  bool PlaceSprite(const View& view, const Mat4& toView, const Renderer& renderer, float screenW,
                   float screenH, Placed& p) const;
  bool PlaceText(const View& view, const Mat4& toView, const Renderer& renderer, Vec2 pivot, float screenW,
                 float screenH, Placed& p) const;
  void AppendSorted(RenderFrame& frame);
  void ListHidden(const View& view, unsigned mask, float screenW, float screenH, RenderFrame& frame) const;

  World& engine_;
  std::vector<Renderer*> renderers_;
  std::vector<Placed> placed_;  // reused every frame
  std::vector<SortKey> order_;
  std::uint64_t nextSerial_ = 1;
};

}  // namespace platform
