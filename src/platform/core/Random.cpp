/*
 * Derives integers, floats and points from one process-wide generator, so each draw, whoever asks
 * for it, shifts the results of later calls.
 */
#include "platform/core/Random.hpp"

namespace platform {

std::mt19937_64& Random::Generator() {
  static std::mt19937_64 generator(1);
  return generator;
}

void Random::Seed(std::uint64_t seed) { Generator().seed(seed); }

int Random::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  const std::uint64_t span =
      static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
  // Rejection sampling keeps every value equally likely.
  const std::uint64_t limit = UINT64_MAX - UINT64_MAX % span;
  // The limit is a multiple of span: UINT64_MAX ends in 5, so for a span of 10 it ends in 0, and
  // draws from there up are repeated.
  std::uint64_t draw;
  do {
    draw = Generator()();
  } while (draw >= limit);
  return static_cast<int>(minInclusive + static_cast<std::int64_t>(draw % span));
}

float Random::Value() {
  // 24 random bits map exactly onto the floats of [0, 1] with equal spacing.
  const std::uint64_t bits = Generator()() >> 40;
  // Dividing by 2^24 - 1 lets the largest draw give exactly 1.
  return static_cast<float>(static_cast<double>(bits) / static_cast<double>((1u << 24) - 1));
}

float Random::Range(float minInclusive, float maxInclusive) {
  return minInclusive + (maxInclusive - minInclusive) * Value();
}

Vec3 Random::InsideUnitSphere() {
  for (;;) {
    // Braces evaluate left to right, which fixes which draw becomes x, y or z.
    const Vec3 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
    if (Vec3::Dot(p, p) <= 1.0f) return p;
  }
}

}  // namespace platform
