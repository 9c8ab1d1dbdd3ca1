// The ads stand-in's counters (ads.json in the data folder): a count of ads served from 0 up,
// or nothing with a reason.
#include <string>

#include "FuzzSupport.hpp"
#include "platform/sdk/InterstitialAds.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::QuietLog();
  std::string error;
  const auto served = platform::sdk::ads::ParseServedEver(fuzz::Text(data, size), error);
  if (served.has_value() == !error.empty()) __builtin_trap();  // either a count or a reason
  if (served && *served < 0) __builtin_trap();                 // it picks a card by its remainder
  return 0;
}
