#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The names of the sorting layers (a renderer's SortingLayer() is the layer's number). "Default"
// is layer 0 and always exists; the game names its other layers once, when it registers its
// scenes, so that scene code can pick a layer by name.
class SortingLayers {
 public:
  static constexpr std::string_view kDefault = "Default";

  // Names layer `id`. A name defined again takes the new number; several names may share one.
  static void Define(std::string name, int id);
  // The layer with this name (names are case-sensitive); nothing when no layer has it.
  static std::optional<int> IdOf(std::string_view name);
  // Every defined name, "Default" first, then in the order they were first defined.
  static std::vector<std::string> Names();
};

}  // namespace platform
