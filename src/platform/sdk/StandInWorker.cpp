/*
 * Runs posted jobs one at a time on a thread of its own, earliest due time first. The queue and
 * its flags are guarded by mutex_, and changed_ wakes both the loop and WaitIdle, which check
 * their conditions again after each wake.
 */
#include "platform/sdk/StandInWorker.hpp"

#include <algorithm>
#include <utility>

namespace platform::sdk {

StandInWorker::StandInWorker() : thread_([this] { Loop(); }) {}

// Jobs still waiting are dropped, but one already running is finished before join returns.
StandInWorker::~StandInWorker() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    jobs_.clear();
  }
  changed_.notify_all();
  thread_.join();
}

void StandInWorker::Post(std::chrono::milliseconds delay, std::function<void()> job) {
  {
    std::lock_guard lock(mutex_);
    jobs_.push_back({std::chrono::steady_clock::now() + delay, std::move(job)});
  }
  changed_.notify_all();
}

void StandInWorker::SetHeld(bool held) {
  {
    std::lock_guard lock(mutex_);
    held_ = held;
  }
  changed_.notify_all();
}

std::size_t StandInWorker::Pending() const {
  std::lock_guard lock(mutex_);
  return jobs_.size() + running_;
}

bool StandInWorker::WaitIdle(std::chrono::milliseconds limit) const {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, limit, [this] { return jobs_.empty() && running_ == 0; });
}

void StandInWorker::Loop() {
  std::unique_lock lock(mutex_);
  while (!stopping_) {
    if (jobs_.empty() || held_) {
      changed_.wait(lock);
      continue;
    }
    // min_element returns the first of equals, so jobs with the same due time run in posting
    // order.
    auto next = std::min_element(jobs_.begin(), jobs_.end(),
                                 [](const Job& a, const Job& b) { return a.due < b.due; });
    if (std::chrono::steady_clock::now() < next->due) {
      changed_.wait_until(lock, next->due);
      continue;
    }
    std::function<void()> run = std::move(next->run);
    jobs_.erase(next);
    // Counted before the lock is released, so WaitIdle does not take the emptied queue for idle.
    // With the lock released, the job itself may call Post.
    ++running_;
    lock.unlock();
    run();
    lock.lock();
    --running_;
    changed_.notify_all();
  }
}

}  // namespace platform::sdk
