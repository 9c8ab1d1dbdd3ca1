#pragma once

#include <array>
#include <cstdint>

namespace platform {

// The start times of frames paced by sleeping, for a window whose presentation does not wait
// for the display (no vsync: the software renderer, a virtual X server). Frames are due on a
// fixed grid, origin + k * period, so a sleep that overshoots by a little does not push the
// later frames back: the schedule never drifts. A frame that starts late by less than a period
// starts at once and the next one is due on the grid again; one that is later than that (a
// stall, a slow frame) starts the grid anew from its own time, so the loop does not race
// through a burst of catch-up frames. Times are seconds on a monotonic clock.
class FrameSchedule {
 public:
  explicit FrameSchedule(double period) : period_(period) {}

  // When the next frame should start, given the time now: sleep until then (a time not after
  // `now` means start at once). The first call starts the grid at `now`.
  double NextFrameStart(double now);
  double Period() const { return period_; }

 private:
  double period_;
  double origin_ = 0;
  std::int64_t index_ = -1;  // -1: no frame yet
};

// Whether a renderer that asked for vsync actually waits for the display. Some do not (a GL
// driver on a virtual X server accepts the request and returns at once), which would leave the
// loop spinning. It watches the time between presented frames: when the frames of a stretch
// of `kSampleFrames` came clearly faster than the target rate, vsync is taken as not honoured,
// for good. Slow stretches prove nothing (the game may just have been busy), so watching goes
// on after them.
class VsyncCheck {
 public:
  static constexpr int kWarmUpFrames = 10;  // start-up work, not the display
  static constexpr int kSampleFrames = 60;

  explicit VsyncCheck(double targetPeriod) : targetPeriod_(targetPeriod) {}
  // One frame's interval in seconds; true from the moment vsync is found not honoured.
  bool FrameTook(double seconds);
  bool Honoured() const { return honoured_; }

 private:
  double targetPeriod_;
  int warmUp_ = kWarmUpFrames;
  double sum_ = 0;
  int frames_ = 0;
  bool honoured_ = true;
};

// How evenly frames came: a histogram of the intervals between presented frames in steps of
// 0.1 ms up to 100 ms (longer ones count as 100 ms), so that a session of any length takes the
// same little memory. The window logs its percentiles when it closes.
class IntervalStats {
 public:
  static constexpr double kStep = 0.0001;
  static constexpr int kBins = 1000;

  void Add(double seconds);
  std::int64_t Count() const { return count_; }
  // The interval that the fraction `p` (0..1) of intervals do not exceed, to the step; 0 when
  // there are none.
  double Percentile(double p) const;
  // How many intervals were longer than `seconds` (to the step).
  std::int64_t CountOver(double seconds) const;

 private:
  std::array<std::int64_t, kBins + 1> bins_{};
  std::int64_t count_ = 0;
};

}  // namespace platform
