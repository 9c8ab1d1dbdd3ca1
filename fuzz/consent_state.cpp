// The consent platform stand-in's state file (consent-platform.json in the data folder): the
// choices, or nothing with a reason; never a crash.
#include <string>

#include "FuzzSupport.hpp"
#include "platform/sdk/ConsentPlatform.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::QuietLog();
  std::string error;
  const auto choices = platform::sdk::ParseConsentStateFile(fuzz::Text(data, size), error);
  if (choices && !error.empty()) __builtin_trap();  // either choices or a reason, not both
  return 0;
}
