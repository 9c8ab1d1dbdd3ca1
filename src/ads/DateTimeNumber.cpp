/*
 * Turns clock times into a 64-bit number and its decimal text, and back. The low 63 bits hold a
 * count of 100 ns ticks, offset by kTicksAt1970, and the top bit is a flag.
 */
#include "ads/DateTimeNumber.hpp"

#include <charconv>

namespace date_time_number {
namespace {
constexpr std::uint64_t kLocalBit = 1ULL << 63;
constexpr std::uint64_t kTicksMask = kLocalBit - 1;
}  // namespace

std::int64_t ToBinary(Clock::time_point time) {
  const auto ticks = std::chrono::duration_cast<std::chrono::duration<std::int64_t, std::ratio<1, 10000000>>>(
                         time.time_since_epoch())
                         .count() +
                     kTicksAt1970;
  // The flag is the sign bit, so the number and its text come out negative.
  return static_cast<std::int64_t>((static_cast<std::uint64_t>(ticks) & kTicksMask) | kLocalBit);
}

Clock::time_point FromBinary(std::int64_t number) {
  // Masking drops the flag, so a number reads the same with or without it.
  const auto ticks = static_cast<std::int64_t>(static_cast<std::uint64_t>(number) & kTicksMask);
  const std::chrono::duration<std::int64_t, std::ratio<1, 10000000>> since1970(ticks - kTicksAt1970);
  return Clock::time_point(std::chrono::duration_cast<Clock::duration>(since1970));
}

std::string ToText(Clock::time_point time) { return std::to_string(ToBinary(time)); }

std::optional<Clock::time_point> FromText(std::string_view text) {
  std::int64_t number = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  // Parsing stops at the first character that does not fit, so the end test is what refuses "12x".
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return FromBinary(number);
}

}  // namespace date_time_number
