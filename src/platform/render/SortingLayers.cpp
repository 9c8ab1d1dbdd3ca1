#include "platform/render/SortingLayers.hpp"

#include <utility>

namespace platform {
namespace {

struct NamedLayer {
  std::string name;
  int id;
};

// Read and written on the main thread only, like the rest of the scene set-up.
std::vector<NamedLayer>& Table() {
  static std::vector<NamedLayer> table{{std::string(SortingLayers::kDefault), 0}};
  return table;
}

}  // namespace

void SortingLayers::Define(std::string name, int id) {
  for (NamedLayer& layer : Table()) {
    if (layer.name == name) {
      layer.id = id;
      return;
    }
  }
  Table().push_back({std::move(name), id});
}

std::optional<int> SortingLayers::IdOf(std::string_view name) {
  for (const NamedLayer& layer : Table()) {
    if (layer.name == name) return layer.id;
  }
  return std::nullopt;
}

std::vector<std::string> SortingLayers::Names() {
  std::vector<std::string> out;
  for (const NamedLayer& layer : Table()) out.push_back(layer.name);
  return out;
}

}  // namespace platform
