#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

namespace platform {

// What a suspended routine waits for. Game-time and real-time waits are different awaitable
// types (`Wait`, `WaitRealtime`), so a routine says which clock it means.
enum class WaitKind { None, GameTime, RealTime, NextFrame, EndOfFrame, Routine };

class Routine;

// A timed routine: a C++20 coroutine that a behaviour starts with `StartCoroutine` and that
// suspends with `co_await Wait{seconds}`, `co_await WaitRealtime{seconds}`,
// `co_await NextFrame{}`, `co_await EndOfFrame{}` or `co_await` another routine (which then
// runs as its child). It runs at once up to its first wait and then in the routine phase of the
// frame in which its wait is over; it belongs to the behaviour that started it and ends when that
// behaviour's object is switched off or destroyed.
class Routine {
 public:
  struct promise_type {
    WaitKind wait = WaitKind::None;
    double seconds = 0;       // for GameTime / RealTime: how long, counted from the suspension
    double until = 0;         // set by the scheduler
    std::int64_t frame = 0;   // frame in which it suspended
    std::uint64_t child = 0;  // for Routine waits: the child routine's id
    std::coroutine_handle<promise_type> pendingChildHandle{};

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (handle_) handle_.destroy();
  }

  // Awaiting a routine runs it as a child of the awaiting one and resumes when it has finished.
  bool await_ready() const noexcept { return !handle_; }
  void await_suspend(Handle parent) noexcept {
    parent.promise().wait = WaitKind::Routine;
    parent.promise().pendingChildHandle = std::exchange(handle_, {});
  }
  void await_resume() const noexcept {}

  Handle Release() { return std::exchange(handle_, {}); }

 private:
  Handle handle_{};
};

namespace detail {
struct WaitAwaiter {
  WaitKind kind;
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept {
    h.promise().wait = kind;
    h.promise().seconds = seconds;
  }
  void await_resume() const noexcept {}
};
}  // namespace detail

// Waits `seconds` of game time (scaled by the time scale; stands still while it is 0).
struct Wait : detail::WaitAwaiter {
  explicit Wait(double s) : WaitAwaiter{WaitKind::GameTime, s} {}
};
// Waits `seconds` of real time, whatever the time scale.
struct WaitRealtime : detail::WaitAwaiter {
  explicit WaitRealtime(double s) : WaitAwaiter{WaitKind::RealTime, s} {}
};
// Resumes in the next frame's routine phase.
struct NextFrame : detail::WaitAwaiter {
  NextFrame() : WaitAwaiter{WaitKind::NextFrame, 0} {}
};
// Resumes at the end of this frame, after drawing.
struct EndOfFrame : detail::WaitAwaiter {
  EndOfFrame() : WaitAwaiter{WaitKind::EndOfFrame, 0} {}
};

// Names one running routine so that it can be stopped; 0 names none.
struct RoutineId {
  std::uint64_t value = 0;
  explicit operator bool() const { return value != 0; }
};

}  // namespace platform
