#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <utility>

#include <nlohmann/json.hpp>

namespace platform {

// The integer `j` holds when it is one between `low` and `high`; nothing for a number of
// another kind (a fraction, 1e300), out of that range, or not a number. Side files and
// downloaded documents hold what anyone wrote, and a plain get<int>() of a big or fractional
// number is undefined behaviour.
template <typename T>
std::optional<T> JsonInteger(const nlohmann::json& j, T low = std::numeric_limits<T>::min(),
                             T high = std::numeric_limits<T>::max()) {
  static_assert(std::numeric_limits<T>::is_integer);
  // Compared as they are (std::cmp_*), so that no conversion changes a value before the check.
  if (j.is_number_unsigned()) {
    const std::uint64_t value = j.get<std::uint64_t>();
    if (std::cmp_less(value, low) || std::cmp_greater(value, high)) return std::nullopt;
    return static_cast<T>(value);
  }
  if (j.is_number_integer()) {
    const std::int64_t value = j.get<std::int64_t>();
    if (std::cmp_less(value, low) || std::cmp_greater(value, high)) return std::nullopt;
    return static_cast<T>(value);
  }
  return std::nullopt;
}

}  // namespace platform
