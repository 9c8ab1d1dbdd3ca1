#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// The thread a desktop stand-in answers from, as a phone SDK answers from its own threads: each
// job runs on the worker after its delay (wall-clock time, like a network round trip), in the
// order the jobs come due. A job usually hands its result to the main thread through
// platform::MainThreadQueue. Destroying the worker drops the jobs not yet due and joins the thread.
namespace platform::sdk {

class StandInWorker {
 public:
  StandInWorker();
  ~StandInWorker();
  StandInWorker(const StandInWorker&) = delete;
  StandInWorker& operator=(const StandInWorker&) = delete;

  // Any thread.
  void Post(std::chrono::milliseconds delay, std::function<void()> job);
  // While held, due jobs wait (a stalled network); releasing lets them run.
  void SetHeld(bool held);
  // Jobs posted and not yet finished.
  std::size_t Pending() const;
  // Blocks until no job is pending or `limit` has passed; true when none is pending.
  bool WaitIdle(std::chrono::milliseconds limit) const;

 private:
  struct Job {
    std::chrono::steady_clock::time_point due;
    std::function<void()> run;
  };
  void Loop();

  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  std::vector<Job> jobs_;
  std::size_t running_ = 0;
  bool held_ = false;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace platform::sdk
