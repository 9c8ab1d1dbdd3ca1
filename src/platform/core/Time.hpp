#pragma once

#include <cstdint>

namespace platform {

// The engine's clocks, read by behaviours (never the wall clock or SDL's ticks).
// Game time advances by the frame time times the time scale; real time by the unscaled frame
// time. A time scale of 0 stops game time, fixed steps and game-time waits, but not Update,
// input or real-time waits.
class Time {
 public:
  static constexpr double kFixedDeltaTime = 0.02;
  // A frame never advances game time by more than this (a long stall is not caught up).
  static constexpr double kMaximumDeltaTime = 1.0 / 3.0;

  static float DeltaTime();          // game seconds of this frame; the fixed step inside FixedUpdate
  static float UnscaledDeltaTime();  // real seconds of this frame
  static float FixedDeltaTime() { return static_cast<float>(kFixedDeltaTime); }
  static double GameTime();  // game seconds since start ("time")
  static double RealtimeSinceStartup();
  // The same clock as it stood at the start of the current frame, readable from any thread (SDK
  // callbacks stamp times with it); 0 before the first frame of a run.
  static double RealtimeSinceStartupAnyThread();
  static float TimeScale();
  static void SetTimeScale(float scale);  // negative values are taken as 0
  static std::int64_t FrameCount();
};

}  // namespace platform
