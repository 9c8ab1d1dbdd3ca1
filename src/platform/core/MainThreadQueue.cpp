/*
 * Collects closures in one process-wide list behind a mutex and runs them in batches on whichever
 * thread calls RunPending.
 */
#include "platform/core/MainThreadQueue.hpp"

#include <utility>

namespace platform {
namespace {

struct QueueState {
  std::mutex mutex;
  std::vector<std::function<void()>> actions;
};

QueueState& State() {
  static QueueState state;
  return state;
}

}  // namespace

void MainThreadQueue::Enqueue(std::function<void()> action) {
  QueueState& s = State();
  std::lock_guard lock(s.mutex);
  s.actions.push_back(std::move(action));
}

void MainThreadQueue::RunPending() {
  std::vector<std::function<void()>> batch;
  {
    QueueState& s = State();
    std::lock_guard lock(s.mutex);
    // Swapping under the lock and running after it is released lets an action call Enqueue without
    // deadlock; its addition lands in the emptied list.
    batch.swap(s.actions);
  }
  for (auto& action : batch) action();
}

void MainThreadQueue::Clear() {
  QueueState& s = State();
  std::lock_guard lock(s.mutex);
  s.actions.clear();
}

std::size_t MainThreadQueue::PendingCount() {
  QueueState& s = State();
  std::lock_guard lock(s.mutex);
  return s.actions.size();
}

}  // namespace platform
