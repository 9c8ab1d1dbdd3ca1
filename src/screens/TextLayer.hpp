#pragma once

#include <string>

#include "platform/core/Behaviour.hpp"

// Puts the renderer of its own object (a 3D text among sprites, typically) on a sorting layer by
// name and an order within it, once, at start.
class TextLayer : public platform::BehaviourOf<TextLayer> {
 public:
  std::string NazivLayera = "Default";
  int sortingOrder = 0;

  TextLayer() = default;
  TextLayer(const TextLayer& other) = default;

  void Start() override;
};
