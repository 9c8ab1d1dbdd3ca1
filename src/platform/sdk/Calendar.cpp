/*
 * Gives the year held in one function-local optional when it is set, and otherwise works out the
 * local year from the system clock.
 */
#include "platform/sdk/Calendar.hpp"

#include <ctime>

namespace platform {
namespace {
std::optional<int>& FixedYear() {
  static std::optional<int> year;
  return year;
}
}  // namespace

int LocalCalendarYear() {
  if (FixedYear()) return *FixedYear();
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local.tm_year + 1900;
}

void SetLocalCalendarYear(std::optional<int> year) { FixedYear() = year; }

}  // namespace platform
