#include "platform/backend/sdl/FrameSchedule.hpp"

#include <algorithm>
#include <cmath>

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

void IntervalStats::Add(double seconds) {
  const double bin = std::round(std::max(0.0, seconds) / kStep);
  ++bins_[static_cast<std::size_t>(std::min(bin, static_cast<double>(kBins)))];
  ++count_;
}

double IntervalStats::Percentile(double p) const {
  if (count_ == 0) return 0;
  const auto wanted = static_cast<std::int64_t>(std::ceil(std::clamp(p, 0.0, 1.0) * count_));
  std::int64_t seen = 0;
  for (std::size_t i = 0; i < bins_.size(); ++i) {
    seen += bins_[i];
    if (seen >= std::max<std::int64_t>(wanted, 1)) return static_cast<double>(i) * kStep;
  }
  return kBins * kStep;
}

std::int64_t IntervalStats::CountOver(double seconds) const {
  const double first = std::floor(std::max(0.0, seconds) / kStep) + 1;
  std::int64_t over = 0;
  for (std::size_t i = static_cast<std::size_t>(std::min(first, static_cast<double>(kBins)));
       i < bins_.size(); ++i) {
    over += bins_[i];
  }
  return over;
}

}  // namespace platform
