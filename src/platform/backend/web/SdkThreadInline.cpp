// The browser build's stand-in thread: a page has no threads of its own, so the stand-ins' jobs
// run on the page's thread, from the frame, once the game's real time has reached their due
// time; in due order, and those due at the same time in the order they were posted, as on the
// desktop.
#include <map>
#include <utility>

#include "platform/core/MainThreadQueue.hpp"
#include "platform/core/Time.hpp"
#include "platform/sdk/SdkThread.hpp"

namespace platform::sdk {
namespace {

struct Key {
  double due;
  std::uint64_t order;
  bool operator<(const Key& o) const { return due != o.due ? due < o.due : order < o.order; }
};

struct State {
  std::map<Key, std::function<void()>> jobs;
  std::uint64_t nextOrder = 1;
  std::uint64_t generation = 1;  // a pump queued before a Reset does nothing
  bool pumpQueued = false;
  bool held = false;
  bool running = false;
};

State& TheState() {
  static State state;
  return state;
}

// Runs every job due now; jobs they post wait for a later pump.
void RunDue() {
  State& s = TheState();
  if (s.held || s.running) return;
  const double now = Time::RealtimeSinceStartupAnyThread();
  std::map<Key, std::function<void()>> due;
  while (!s.jobs.empty() && s.jobs.begin()->first.due <= now) due.insert(s.jobs.extract(s.jobs.begin()));
  s.running = true;
  for (auto& [key, job] : due) job();
  s.running = false;
}

void QueuePump() {
  State& s = TheState();
  if (s.pumpQueued) return;
  s.pumpQueued = true;
  MainThreadQueue::Enqueue([generation = s.generation] {
    State& st = TheState();
    if (generation != st.generation) return;
    st.pumpQueued = false;
    RunDue();
    if (!st.jobs.empty()) QueuePump();
  });
}

}  // namespace

void SdkThread::Post(double delaySeconds, std::function<void()> job) {
  State& s = TheState();
  const double due = Time::RealtimeSinceStartupAnyThread() + (delaySeconds > 0 ? delaySeconds : 0);
  s.jobs.emplace(Key{due, s.nextOrder++}, std::move(job));
  QueuePump();
}

void SdkThread::Answer(double delaySeconds, std::function<void()> onMainThread) {
  // Handed over through the queue as on the desktop: it runs in the frame after it came due.
  Post(delaySeconds, [answer = std::move(onMainThread)]() mutable { MainThreadQueue::Enqueue(std::move(answer)); });
}

void SdkThread::SetHeld(bool held) { TheState().held = held; }

std::size_t SdkThread::Pending() { return TheState().jobs.size() + (TheState().running ? 1 : 0); }

void SdkThread::Reset() {
  State& s = TheState();
  s.jobs.clear();
  s.held = false;
  ++s.generation;
  s.pumpQueued = false;
}

void SdkThread::WaitUntilCaughtUp(double /*limitSeconds*/) { RunDue(); }

bool SdkThread::IsCurrent() { return TheState().running; }

}  // namespace platform::sdk
