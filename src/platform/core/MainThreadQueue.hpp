#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace platform {

// Work handed to the main thread from other threads (SDK callbacks, downloads). `Enqueue` may be
// called from any thread; the engine runs everything queued so far early in the next frame, in
// the order it was queued. Work queued while the queue is being run waits for the frame after.
class MainThreadQueue {
 public:
  static void Enqueue(std::function<void()> action);
  static void RunPending();
  static void Clear();
  static std::size_t PendingCount();
};

}  // namespace platform
