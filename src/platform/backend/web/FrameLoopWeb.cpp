// The browser build's frame loop: the browser calls one frame per animation frame and gets
// control back between them (a loop of our own would never let the page draw or take input).
#include <emscripten.h>

#include <memory>
#include <utility>

#include "platform/core/FrameLoop.hpp"

namespace platform {
namespace {

struct Loop {
  std::function<bool()> frame;
  std::function<int()> finish;
};

// clang-format off
EM_JS(void, bananorbit_loop_ended, (int status), {
  if (Module.onGameEnd) Module.onGameEnd(status);
});
// clang-format on

void Step(void* arg) {
  auto* loop = static_cast<Loop*>(arg);
  if (loop->frame()) return;
  emscripten_cancel_main_loop();
  const int status = loop->finish();
  delete loop;
  bananorbit_loop_ended(status);
}

}  // namespace

int RunFrameLoop(std::function<bool()> frame, std::function<int()> finish) {
  auto* loop = new Loop{std::move(frame), std::move(finish)};
  // 0: at the browser's own rate; 1: this call does not come back, as a loop would not.
  emscripten_set_main_loop_arg(&Step, loop, 0, 1);
  return 0;
}

}  // namespace platform
