/*
 * Reads the player's age from the current store, with the default standing in when there is no
 * store.
 */
#include "ads/ConsentAge.hpp"

#include "platform/store/Store.hpp"

namespace consent_age {
namespace {
constexpr const char* kKey = "userAgePrefsKey";
}

std::int32_t UserAge() {
  platform::Store* store = platform::Store::Current();
  return store != nullptr ? store->GetInt(kKey, kDefaultAge) : kDefaultAge;
}

bool IsUserUnderAge() {
  platform::Store* store = platform::Store::Current();
  // HasKey tells a given age from the default; a given 12 is under age, 13 is not.
  return store != nullptr && store->HasKey(kKey) && UserAge() < kAgeGate;
}

}  // namespace consent_age
