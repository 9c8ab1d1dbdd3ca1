#include "platform/render/DrawSystem.hpp"

namespace platform {

void DrawSystem::Build(RenderFrame& frame, int width, int height) {
  (void)engine_;
  frame.width = width;
  frame.height = height;
  frame.items.clear();
}

}  // namespace platform
