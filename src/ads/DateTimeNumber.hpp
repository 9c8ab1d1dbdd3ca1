#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Date-time numbers as the revenue and session records store them: the UTC time in 100-ns ticks
// since 0001-01-01 00:00, with the most significant bit set to mark a local time (so the decimal
// text is negative). Reading takes a number back into the time it names.
namespace date_time_number {

using Clock = std::chrono::system_clock;

inline constexpr std::int64_t kTicksAt1970 = 621355968000000000LL;

std::int64_t ToBinary(Clock::time_point time);
Clock::time_point FromBinary(std::int64_t number);
std::string ToText(Clock::time_point time);
// Nothing for text that is no whole number.
std::optional<Clock::time_point> FromText(std::string_view text);

}  // namespace date_time_number
