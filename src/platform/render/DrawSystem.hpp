#pragma once

#include "platform/render/RenderFrame.hpp"

namespace platform {

class Engine;

// Turns the sprite renderers and text meshes seen by the cameras into one frame's draw list.
class DrawSystem {
 public:
  explicit DrawSystem(Engine& engine) : engine_(engine) {}
  // Called by the engine once a frame, before the backend presents.
  void Build(RenderFrame& frame, int width, int height);

 private:
  Engine& engine_;
};

}  // namespace platform
