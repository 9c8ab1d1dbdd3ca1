#pragma once

#include <cstdint>

// The age the player gave at the consent flow's age question, as the ads and analytics layer
// reads it: the stored "userAgePrefsKey", 19 when none was given; under age only when an age
// was given and it is below 13.
namespace consent_age {

inline constexpr int kAgeGate = 13;
inline constexpr int kDefaultAge = 19;

std::int32_t UserAge();
bool IsUserUnderAge();

}  // namespace consent_age
