#include "platform/sdk/StandIns.hpp"

#include <ctime>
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

// Moves add up: +60 and then -10 leave the clock 50 seconds ahead of the system clock.
std::chrono::seconds& ClockOffset() {
  static std::chrono::seconds offset{0};
  return offset;
}

}  // namespace

std::chrono::system_clock::time_point StandInClock::Now() {
  return std::chrono::system_clock::now() + ClockOffset();
}

void StandInClock::Move(std::chrono::seconds by) { ClockOffset() += by; }

void StandInClock::Reset() { ClockOffset() = std::chrono::seconds{0}; }

// Fractions of a second are not shown; the epoch gives 1970-01-01T00:00:00Z.
std::string StandInClock::Utc(std::chrono::system_clock::time_point t) {
  const std::time_t c = std::chrono::system_clock::to_time_t(t);
  std::tm tm{};
  gmtime_r(&c, &tm);
  char b[32];
  std::strftime(b, sizeof b, "%Y-%m-%dT%H:%M:%SZ", &tm);
  return b;
}

std::int64_t StandInClock::UnixNow() {
  return std::chrono::duration_cast<std::chrono::seconds>(Now().time_since_epoch()).count();
}

// Also drops any clock offset, so call Move after this, not before.
void SetStandInSettings(StandInSettings settings) {
  Settings() = std::move(settings);
  StandInClock::Reset();
}

// The reference is to the live object, so a later SetStandInSettings shows through it.
const StandInSettings& GetStandInSettings() { return Settings(); }

void PlatformDump::Register(const std::string& member, Dumper dumper) {
  Members()[member] = std::move(dumper);
}

void PlatformDump::Unregister(const std::string& member) { Members().erase(member); }

void PlatformDump::Clear() { Members().clear(); }

nlohmann::json PlatformDump::Dump() {
  nlohmann::json all = nlohmann::json::object();
  // A dumper must not unregister its own member, which would erase the node this loop stands on.
  for (const auto& [member, dumper] : Members()) all[member] = dumper();
  return all;
}

}  // namespace platform::sdk
