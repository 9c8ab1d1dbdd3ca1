#pragma once

#include "platform/core/Behaviour.hpp"

namespace platform {
class Engine;
}

namespace scenes {

// Loads the scene `sledeca` in its first frame: a scene that only leads on to the next one.
class Prolaz : public platform::BehaviourOf<Prolaz> {
 public:
  explicit Prolaz(int sledeca) : sledeca_(sledeca) {}
  void Start() override;

 private:
  int sledeca_;
};

// Builds a scene holding only a Prolaz to scene `sledeca`.
void NapraviProlaz(platform::Engine& engine, int sledeca);

}  // namespace scenes
