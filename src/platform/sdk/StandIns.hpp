#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

// What every desktop stand-in of a phone service shares: the settings the command line (or a
// test) gives them, and the one JSON object that --dump-platform prints at the end of a run.
namespace platform::sdk {

// Set by the session before the first scene loads; a stand-in reads it when it starts.
struct StandInSettings {
  // --consent-region: "eea" or "other" overrides where the consent platform believes the player
  // is; empty means "from the desktop's locale".
  std::string consentRegion;
  // --no-ads: every interstitial load fails with no fill.
  bool noAds = false;
  // --network: "online" or "offline" is what the network check answers, whatever the desktop's
  // network; empty asks the desktop (NetworkManager, else the default route).
  std::string network;
  // Every sign-in to the game-services platform fails, as with no connection to it.
  bool gameServicesUnavailable = false;
  // Test switches of the ads stand-in: a shown interstitial fails to show instead.
  bool interstitialFailsToShow = false;
  // Test switches of the analytics stand-in: the dependency check answers "missing".
  bool analyticsDependenciesMissing = false;
  // When above 0, the seconds a failed analytics upload waits first (tests shorten it).
  double analyticsRetrySeconds = 0;
  // Addresses that replace those of assets/config.json when not empty (tests point them at
  // their own server on the loopback address).
  std::string analyticsUploadAddress = {};
  std::string remoteConfigAddress = {};
  std::string currencyRatesAddress = {};
  // The data folder of the run: each stand-in keeps its own state file there. Empty: the
  // stand-ins keep their state in memory only.
  std::filesystem::path dataDir;

  // Failure switches of the consent platform, for tests only (no option sets them): the
  // information update answers with an error; loading a form answers with an error; showing a
  // form answers with an error; no request is ever answered.
  bool consentUpdateFails = false;
  bool consentFormLoadFails = false;
  bool consentFormShowFails = false;
  bool consentNeverAnswers = false;
  // How long the consent platform takes to answer, in real time of the engine (a round trip).
  int consentAnswerMilliseconds = 300;

  // How long the two-button dialog library takes to report a press from its own thread.
  int dialogAnswerMilliseconds = 20;
};

void SetStandInSettings(StandInSettings settings);
const StandInSettings& GetStandInSettings();

// The phone's wall clock as the stand-ins read it (fire times of notifications, times of
// unlock): the system clock, moved by whatever a test asked for. The offset lasts until the
// next session.
class StandInClock {
 public:
  static std::chrono::system_clock::time_point Now();
  static void Move(std::chrono::seconds by);
  static void Reset();
  // "2026-12-25T04:30:00Z"
  static std::string Utc(std::chrono::system_clock::time_point t);
  // Seconds since 1970 of `Now`.
  static std::int64_t UnixNow();
};

// The state of every running stand-in, one member each ("consent", "gameServices", ...). A
// stand-in registers its member when it starts and removes it when it goes; a member registered
// again replaces the earlier one. Main thread only.
class PlatformDump {
 public:
  using Dumper = std::function<nlohmann::json()>;

  static void Register(const std::string& member, Dumper dumper);
  static void Unregister(const std::string& member);
  // Forgets every member (a new session starts from none).
  static void Clear();
  // One object with a member per registered stand-in, as each one tells it now.
  static nlohmann::json Dump();
};

}  // namespace platform::sdk
