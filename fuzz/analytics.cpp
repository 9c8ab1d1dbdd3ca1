// The analytics stand-in's state (analytics.json in the data folder): the user properties (an
// object) and a count of uploaded events, or nothing with a reason.
#include <string>

#include "FuzzSupport.hpp"
#include "platform/sdk/Analytics.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::QuietLog();
  std::string error;
  const auto state = platform::sdk::analytics::ParseAnalyticsState(fuzz::Text(data, size), error);
  if (state.has_value() == !error.empty()) __builtin_trap();  // either a state or a reason
  if (state && !state->userProperties.is_object()) __builtin_trap();
  if (state) (void)state->userProperties.dump();  // sent as it is with the next upload
  return 0;
}
