/*
 * Chooses picture or flat shape by one file check; shape_ stays as it was when the picture exists.
 */
#include "platform/render/SpriteRenderer.hpp"

#include "platform/resources/Resources.hpp"

namespace platform {

void SpriteRenderer::SetImageOr(const std::string& image, SpriteShape fallback) {
  if (Resources::ImageExists(image)) {
    image_ = image;
  } else {
    image_.clear();
    shape_ = fallback;
  }
}

}  // namespace platform
