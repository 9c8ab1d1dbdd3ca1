/*
 * Reduces a downloaded JSON body to the values that may replace the game's defaults.
 * TakeRemoteValues checks the nesting, parses, then tests each member with SameRemoteType. A bad
 * body gives nullopt, while a bad member is dropped alone, so the result can also be an empty map.
 */
#include "platform/sdk/RemoteConfigDocument.hpp"

#include "platform/log/Log.hpp"
#include "platform/resources/Documents.hpp"

namespace platform::sdk::analytics {

bool SameRemoteType(const nlohmann::json& defaultValue, const nlohmann::json& value) {
  if (defaultValue.is_boolean() || value.is_boolean()) return defaultValue.is_boolean() && value.is_boolean();
  // The library keeps signed, unsigned and floating numbers as different types, so comparing
  // type() would refuse 1.5 for a default of 1.
  if (defaultValue.is_number() || value.is_number()) return defaultValue.is_number() && value.is_number();
  return defaultValue.type() == value.type();
}

std::optional<std::map<std::string, nlohmann::json>> TakeRemoteValues(
    std::string_view body, const std::map<std::string, nlohmann::json>& defaults) {
  // A small settings object needs little nesting; a deeper one is refused before parsing, since
  // copying and comparing the values taken recurses once per level.
  if (const auto depth = CheckJsonDepth(body, kConfigFileLimits.maxDepth)) {
    Log::Warning("remote configuration: the answer is " + *depth + "; the defaults stay");
    return std::nullopt;
  }
  // With exceptions turned off, malformed text yields a discarded value, tested next.
  const nlohmann::json document = nlohmann::json::parse(body, nullptr, false);
  if (document.is_discarded() || !document.is_object()) {
    Log::Warning("remote configuration: the answer is not a JSON object; the defaults stay");
    return std::nullopt;
  }
  std::map<std::string, nlohmann::json> taken;
  for (const auto& [key, value] : document.items()) {
    const auto known = defaults.find(key);
    if (known == defaults.end()) {
      Log::Info("remote configuration: \"" + key + "\" is no key of the game, dropped");
      continue;
    }
    if (!SameRemoteType(known->second, value)) {
      Log::Warning("remote configuration: \"" + key + "\" has the wrong type, dropped");
      continue;
    }
    // Stored as received: 2.5 for a default of 3 stays 2.5, so a reader must expect either kind of
    // number.
    taken[key] = value;
  }
  return taken;
}

}  // namespace platform::sdk::analytics
