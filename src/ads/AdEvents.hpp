#pragma once

#include <functional>
#include <mutex>
#include <utility>
#include <vector>

#include "ads/GameAdInfo.hpp"

// An event that listeners join on the main thread and that any thread may raise; each raise
// calls the listeners that had joined by then, outside the lock.
template <typename... Args>
class ThreadSafeEvent {
 public:
  using Listener = std::function<void(Args...)>;

  void Subscribe(Listener listener) {
    std::lock_guard lock(mutex_);
    listeners_.push_back(std::move(listener));
  }
  void Raise(Args... args) {
    std::vector<Listener> now;
    {
      std::lock_guard lock(mutex_);
      now = listeners_;
    }
    for (const Listener& l : now) l(args...);
  }
  std::size_t ListenerCount() {
    std::lock_guard lock(mutex_);
    return listeners_.size();
  }

 private:
  std::mutex mutex_;
  std::vector<Listener> listeners_;
};

// The reward event of rewarded placements (none in this game raises it).
class UserReceivedRewardEvent : public ThreadSafeEvent<GameAdInfo> {};
