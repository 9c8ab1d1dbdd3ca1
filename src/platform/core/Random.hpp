#pragma once

#include <cstdint>
#include <random>

#include "platform/core/Math.hpp"

namespace platform {

// The one seeded source of randomness that the game draws from, so that a run with a given seed
// and input is exactly repeatable. The draws are computed here from the raw generator (not with
// the standard distributions, whose results differ between library versions).
class Random {
 public:
  static void Seed(std::uint64_t seed);
  // An integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
  static int Range(int minInclusive, int maxExclusive);
  // A float in [minInclusive, maxInclusive].
  static float Range(float minInclusive, float maxInclusive);
  static float Value();  // [0, 1]
  static Vec3 InsideUnitSphere();

 private:
  static std::mt19937_64& Generator();
};

}  // namespace platform
