/*
 * Resolves the layer name to an id and applies it with the order; without a renderer it warns and
 * changes nothing.
 */
#include "screens/TextLayer.hpp"

#include "platform/core/GameObject.hpp"
#include "platform/log/Log.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/render/SortingLayers.hpp"

void TextLayer::Start() {
  auto* renderer = GetGameObject().GetComponent<platform::Renderer>();
  if (renderer == nullptr) {
    platform::Log::Warning("TextLayer on " + GetGameObject().Name() + " finds no renderer on its object");
    return;
  }
  if (const auto sloj = platform::SortingLayers::IdOf(NazivLayera)) {
    renderer->SetSortingLayer(*sloj);
  } else {
    platform::Log::Warning("TextLayer on " + GetGameObject().Name() + ": there is no sorting layer \"" +
                           NazivLayera + "\"; the layer is left as it was");
  }
  // Also reached when the name is unknown, so the order then applies within the layer the renderer
  // already had.
  renderer->SetOrderInLayer(sortingOrder);
}
