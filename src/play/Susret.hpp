#pragma once

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/core/Math.hpp"

// When a banana's box first overlaps another box, both moving in straight lines: the entry time
// of one moving point (`rel`, the banana's centre relative to the box's, moving at `v` relative to
// it) into the sum of the two boxes (half sides `pola`). `horizont` + 1 when they do not meet
// before `horizont` seconds. The aiming player and the human player model both aim with it.
inline float VremeSusreta(platform::Vec2 rel, platform::Vec2 v, platform::Vec2 pola, float horizont) {
  float ulaz = 0, izlaz = horizont;
  for (int osa = 0; osa < 2; ++osa) {
    const float p = osa == 0 ? rel.x : rel.y;
    const float w = osa == 0 ? pola.x : pola.y;
    const float vv = osa == 0 ? v.x : v.y;
    if (std::fabs(vv) < 1e-6f) {
      if (std::fabs(p) >= w) return horizont + 1;
      continue;
    }
    float t1 = (-w - p) / vv, t2 = (w - p) / vv;
    if (t1 > t2) std::swap(t1, t2);
    ulaz = std::max(ulaz, t1);
    izlaz = std::min(izlaz, t2);
    if (ulaz >= izlaz) return horizont + 1;
  }
  return ulaz;
}
