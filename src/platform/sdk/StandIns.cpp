#include "platform/sdk/StandIns.hpp"

#include <map>
#include <utility>

namespace platform::sdk {
namespace {

StandInSettings& Settings() {
  static StandInSettings settings;
  return settings;
}

std::map<std::string, PlatformDump::Dumper>& Members() {
  static std::map<std::string, PlatformDump::Dumper> members;
  return members;
}

}  // namespace

void SetStandInSettings(StandInSettings settings) { Settings() = std::move(settings); }

const StandInSettings& GetStandInSettings() { return Settings(); }

void PlatformDump::Register(const std::string& member, Dumper dumper) { Members()[member] = std::move(dumper); }

void PlatformDump::Unregister(const std::string& member) { Members().erase(member); }

void PlatformDump::Clear() { Members().clear(); }

nlohmann::json PlatformDump::Dump() {
  nlohmann::json all = nlohmann::json::object();
  for (const auto& [member, dumper] : Members()) all[member] = dumper();
  return all;
}

}  // namespace platform::sdk
