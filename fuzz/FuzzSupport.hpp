#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// What every fuzz target shares: the input as text, and a quiet log (thousands of runs a second
// would otherwise write their warnings to the terminal and keep them in memory).
namespace fuzz {

inline std::string_view Text(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// Called once per process by each target's first run.
void QuietLog();

}  // namespace fuzz
