#pragma once

#include <optional>

// The local calendar, as the game's screens read it.
namespace platform {

// The current year in the local time zone, or the year a test has set.
int LocalCalendarYear();
// Tests: fix the year (nullopt: the clock's again).
void SetLocalCalendarYear(std::optional<int> year);

}  // namespace platform
