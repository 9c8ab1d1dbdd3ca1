/*
 * Runs frames until one returns false, then returns finish's status.
 */
#include "platform/core/FrameLoop.hpp"

#include <utility>

namespace platform {

int RunFrameLoop(std::function<bool()> frame, std::function<int()> finish) {
  while (frame()) {
  }
  return finish();
}

}  // namespace platform
