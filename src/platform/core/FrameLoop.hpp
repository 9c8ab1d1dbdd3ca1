#pragma once

#include <functional>

namespace platform {

// The program's frame loop. `frame` runs one frame and says whether to go on; once it says no,
// `finish` runs and its status is the program's. On the desktop this is a plain loop and the
// status is returned. In a browser the page drives the frames (one per animation frame) and the
// browser gets control back between them, so this returns at once and the status goes to the
// page when the loop ends; everything `frame` uses must therefore live on the heap, not on the
// caller's stack.
int RunFrameLoop(std::function<bool()> frame, std::function<int()> finish);

}  // namespace platform
