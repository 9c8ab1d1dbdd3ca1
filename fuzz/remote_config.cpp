// The fetched remote configuration document: taking its values never fails on any text; a JSON
// object of settings-file nesting is taken (other text is refused), and what is taken holds only keys the
// game set a default for, each with the default's type.
#include <map>
#include <string>

#include "FuzzSupport.hpp"
#include "platform/resources/Documents.hpp"
#include "platform/sdk/RemoteConfigDocument.hpp"

namespace {

// The game's own default plus one of each other kind a default may have.
const std::map<std::string, nlohmann::json>& Defaults() {
  static const std::map<std::string, nlohmann::json> defaults{
      {"revoke_consent_settings_required", false},
      {"interstitial_interval", 3},
      {"rate_scale", 1.5},
      {"welcome_text", "hello"},
      {"levels", nlohmann::json::array({1, 2})},
      {"colors", nlohmann::json::object({{"sky", "blue"}})},
  };
  return defaults;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  namespace analytics = platform::sdk::analytics;
  fuzz::QuietLog();
  const std::string_view text = fuzz::Text(data, size);
  const auto taken = analytics::TakeRemoteValues(text, Defaults());
  const nlohmann::json document = nlohmann::json::parse(text, nullptr, false);
  const bool isObject = !document.is_discarded() && document.is_object();
  const bool tooDeep = platform::CheckJsonDepth(text, platform::kConfigFileLimits.maxDepth).has_value();
  if (taken.has_value() != (isObject && !tooDeep)) __builtin_trap();  // a settings object, or refused
  if (!taken) return 0;
  for (const auto& [key, value] : *taken) {
    const auto known = Defaults().find(key);
    if (known == Defaults().end()) __builtin_trap();                          // a foreign key
    if (!analytics::SameRemoteType(known->second, value)) __builtin_trap();   // a wrong type
    if (known->second.is_boolean() != value.is_boolean()) __builtin_trap();   // a flag stays a flag
    if (!document.contains(key) || document[key] != value) __builtin_trap();  // taken as sent
  }
  return 0;
}
