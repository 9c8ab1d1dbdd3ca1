#pragma once

namespace platform {

class Engine;

// The 2D trigger world: finds the overlaps of box colliders after each fixed step.
class Physics2DWorld {
 public:
  explicit Physics2DWorld(Engine& engine) : engine_(engine) {}
  // Called by the engine after each fixed step's FixedUpdate pass.
  void Step();

 private:
  Engine& engine_;
};

}  // namespace platform
