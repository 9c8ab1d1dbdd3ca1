#pragma once

namespace platform {

class Engine;

// The 3D button colliders that camera rays are cast against.
class PickWorld {
 public:
  explicit PickWorld(Engine& engine) : engine_(engine) {}

 private:
  Engine& engine_;
};

}  // namespace platform
