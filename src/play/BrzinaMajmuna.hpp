#pragma once

#include <cstdint>

#include "platform/core/Math.hpp"

// The two monkeys' walking speed as a player measures it, for both aiming players. The monkeys
// move in fixed steps, and some frames have none: the speed is measured per fixed step, from
// their positions when the last steps had run, and stays as it was over a frame without one.
class BrzinaMajmuna {
 public:
  // Once a frame: the fixed steps this frame ran and the monkeys' positions after them. True
  // when the speeds were measured again.
  bool Izmeri(int fiksnihKoraka, platform::Vec3 gore, platform::Vec3 dole);

  // Units a second; zero before the second measurement.
  platform::Vec3 Gore() const { return brzinaGore_; }
  platform::Vec3 Dole() const { return brzinaDole_; }

 private:
  std::int64_t fiksnihKoraka_ = 0;
  std::int64_t korakUzorka_ = -1;
  platform::Vec3 uzorakGore_{}, uzorakDole_{};
  platform::Vec3 brzinaGore_{}, brzinaDole_{};
};
