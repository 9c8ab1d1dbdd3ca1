#include "platform/backend/sdl/FrameSchedule.hpp"

namespace platform {

double FrameSchedule::NextFrameStart(double now) {
  if (index_ >= 0) {
    const double due = origin_ + static_cast<double>(index_ + 1) * period_;
    if (now <= due + period_) {
      ++index_;
      return due;
    }
  }
  // First frame, or more than a whole period behind: the grid starts here.
  origin_ = now;
  index_ = 0;
  return now;
}

bool VsyncCheck::FrameTook(double seconds) {
  if (!honoured_) return true;
  if (warmUp_ > 0) {
    --warmUp_;
    return false;
  }
  sum_ += seconds;
  if (++frames_ < kSampleFrames) return false;
  // One and a half times the target rate or faster on average: the present did not wait. (A
  // display faster than that is then paced to the target rate, which the game is made for.)
  honoured_ = sum_ / frames_ >= targetPeriod_ / 1.5;
  sum_ = 0;
  frames_ = 0;
  return !honoured_;
}

}  // namespace platform
