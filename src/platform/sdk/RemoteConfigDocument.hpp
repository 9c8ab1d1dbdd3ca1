#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

// The remote configuration document as the analytics stand-in takes it: a JSON object of keys the
// game set defaults for. Only keys with a default are taken, and only when the value has the
// default's type (any number for a number, true/false for a flag); everything else is dropped
// with a log line, so a wrong or foreign document can never put a value of a surprising type in
// force.
namespace platform::sdk::analytics {

// True when `value` may stand in for `defaultValue`: both flags, both numbers (integer or not),
// or otherwise the same JSON type.
bool SameRemoteType(const nlohmann::json& defaultValue, const nlohmann::json& value);

// The values of the fetched `body` that may replace `defaults`, or nothing (with a warning) when
// the body is not a JSON object or nests deeper than a settings file may (kConfigFileLimits).
// The download's size cap is applied before this is called.
std::optional<std::map<std::string, nlohmann::json>> TakeRemoteValues(
    std::string_view body, const std::map<std::string, nlohmann::json>& defaults);

}  // namespace platform::sdk::analytics
