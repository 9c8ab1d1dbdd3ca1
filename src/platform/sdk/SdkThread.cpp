/*
 * Runs posted jobs one at a time on a single background thread, in order of due time. Post files a
 * job in a sorted map and starts the thread on first use; Run takes the earliest once its time has
 * come and runs it with the mutex released. That mutex guards the shared State; wake tells the
 * thread that jobs, hold or stop changed, and idle tells waiters that a job has ended.
 */
#include "platform/sdk/SdkThread.hpp"

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

#include "platform/core/MainThreadQueue.hpp"
#include "platform/core/Time.hpp"

namespace platform::sdk {
namespace {

struct Key {
  double due;
  std::uint64_t order;
  // order makes every key distinct, so emplace never drops a job: two due at 1.5 with orders 3 and
  // 4 both stay, and 3 runs first.
  bool operator<(const Key& o) const { return due != o.due ? due < o.due : order < o.order; }
};

struct State {
  std::mutex mutex;
  std::condition_variable wake;
  std::condition_variable idle;
  std::map<Key, std::function<void()>> jobs;
  std::uint64_t nextOrder = 1;
  std::thread thread;
  std::thread::id id;
  bool running = false;
  bool held = false;
  bool stop = false;

  ~State() {
    {
      std::lock_guard lock(mutex);
      stop = true;
      jobs.clear();
    }
    wake.notify_all();
    // The lock must be free by now: Run needs it to see stop and leave. A job still running is
    // finished first.
    if (thread.joinable()) thread.join();
  }
};

State& TheState() {
  static State state;
  return state;
}

void Run() {
  State& s = TheState();
  std::unique_lock lock(s.mutex);
  while (!s.stop) {
    if (s.jobs.empty() || s.held) {
      s.wake.wait(lock);
      continue;
    }
    auto first = s.jobs.begin();
    if (first->first.due > Time::RealtimeSinceStartupAnyThread()) {
      // The game's clock moves once a frame; looking a few times a frame is enough.
      s.wake.wait_for(lock, std::chrono::milliseconds(2));
      continue;
    }
    // Taken out and marked running under one lock, so Pending and Reset never miss it; unlocking
    // then lets the job itself call Post.
    std::function<void()> job = std::move(first->second);
    s.jobs.erase(first);
    s.running = true;
    lock.unlock();
    job();
    lock.lock();
    s.running = false;
    s.idle.notify_all();
  }
}

}  // namespace

void SdkThread::Post(double delaySeconds, std::function<void()> job) {
  State& s = TheState();
  const double due = Time::RealtimeSinceStartupAnyThread() + (delaySeconds > 0 ? delaySeconds : 0);
  std::lock_guard lock(s.mutex);
  if (!s.thread.joinable()) {
    s.thread = std::thread(&Run);
    s.id = s.thread.get_id();
  }
  s.jobs.emplace(Key{due, s.nextOrder++}, std::move(job));
  s.wake.notify_one();
}

void SdkThread::Answer(double delaySeconds, std::function<void()> onMainThread) {
  Post(delaySeconds, [answer = std::move(onMainThread)]() mutable { MainThreadQueue::Enqueue(std::move(answer)); });
}

void SdkThread::SetHeld(bool held) {
  State& s = TheState();
  {
    std::lock_guard lock(s.mutex);
    s.held = held;
  }
  s.wake.notify_all();
}

std::size_t SdkThread::Pending() {
  State& s = TheState();
  std::lock_guard lock(s.mutex);
  return s.jobs.size() + (s.running ? 1 : 0);
}

void SdkThread::Reset() {
  State& s = TheState();
  // Waiting on this thread would wait for the very job that is calling, so nothing is done.
  // IsCurrent locks the same mutex and must come before the lock below.
  if (IsCurrent()) return;
  std::unique_lock lock(s.mutex);
  s.jobs.clear();
  s.held = false;
  s.idle.wait(lock, [&] { return !s.running; });
}

void SdkThread::WaitUntilCaughtUp(double limitSeconds) {
  State& s = TheState();
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(limitSeconds);
  std::unique_lock lock(s.mutex);
  const auto caughtUp = [&] {
    return !s.running &&
           (s.held || s.jobs.empty() || s.jobs.begin()->first.due > Time::RealtimeSinceStartupAnyThread());
  };
  if (caughtUp()) return;
  // The thread may be in its 2 ms sleep although the clock has just moved on.
  s.wake.notify_one();
  while (!caughtUp()) {
    if (s.idle.wait_until(lock, until) == std::cv_status::timeout) return;
  }
}

bool SdkThread::IsCurrent() {
  State& s = TheState();
  std::lock_guard lock(s.mutex);
  return s.thread.joinable() && std::this_thread::get_id() == s.id;
}

}  // namespace platform::sdk
