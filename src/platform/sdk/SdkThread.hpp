#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

namespace platform::sdk {

// The one thread on which the desktop stand-ins answer, as the phone SDKs answer on threads of
// their own: a job runs there once the game's real time (as of the latest frame) has reached its
// due time, so a stand-in's delay is the same number of frames in a window and in a test.
// Jobs due at the same time run in the order they were posted. Any thread may post. A job that
// answers the game hands its result to the main thread through platform::MainThreadQueue.
class SdkThread {
 public:
  static void Post(double delaySeconds, std::function<void()> job);
  // An answer the game gets on its main thread: the stand-ins' thread holds it for
  // `delaySeconds` of real time, then hands it over through the main-thread queue (it runs at the
  // start of the next frame, also while the game is paused). Answers due at the same time come in
  // the order they were given.
  static void Answer(double delaySeconds, std::function<void()> onMainThread);
  // Jobs posted and not yet run, with the one running.
  static std::size_t Pending();
  // While held, due jobs wait (a stalled network); releasing lets them run. Reset releases.
  static void SetHeld(bool held);
  // Drops the jobs not yet run and waits for the running one; called between runs and when a
  // stand-in shuts down, so that a run's answers never reach the next one.
  static void Reset();
  // Waits (at most `limitSeconds` of wall time) until every job due by the game's current real
  // time has run; at once while held. The test harness calls it after each frame, so that a
  // stand-in's answer lands in the same frame of every run.
  static void WaitUntilCaughtUp(double limitSeconds);
  // True on the stand-ins' thread.
  static bool IsCurrent();
};

}  // namespace platform::sdk
