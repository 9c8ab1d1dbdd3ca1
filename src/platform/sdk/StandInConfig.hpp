#pragma once

#include <string>

namespace platform::sdk {

// The stand-ins' blocks of assets/config.json, read when a stand-in starts. A block or value
// that is missing or of the wrong type keeps its default, with a log line naming it.
struct AdsConfig {
  // Whether the house ad network has an ad to give ("fill"); --no-ads turns it off.
  bool fill = true;
  // Seconds from a load request to its answer.
  double loadDelaySeconds = 1.0;
  // Seconds the shown interstitial holds its close button back.
  double closeCountdownSeconds = 3.0;
};

struct AnalyticsConfig {
  // Where batches of the outbox are posted (https); empty: nothing leaves the machine.
  std::string uploadAddress;
  // Where the remote configuration document is fetched from (https); empty: the defaults stay.
  std::string remoteConfigAddress;
  // Largest remote configuration document taken, in bytes.
  std::size_t remoteConfigMaxBytes = 16 * 1024;
  // Seconds the dependency check takes.
  double dependencyCheckSeconds = 0.1;
  // Seconds a failed upload waits before it is tried again; each failure in a row doubles it
  // (up to an hour).
  double uploadRetrySeconds = 30.0;
  // The outbox's cap in bytes, and the days an event waits in it at most.
  std::size_t outboxMaxBytes = 1024 * 1024;
  double outboxMaxDays = 30.0;
};

struct RevenueConfig {
  // The exchange rates document ("latest.json"), https; empty: the shipped rates are used.
  std::string currencyRatesAddress;
  std::size_t currencyRatesMaxBytes = 64 * 1024;
};

struct NetworkConfig {
  // "network"."extraCertificateAuthorities": a PEM file of certificate authorities the
  // downloader trusts besides the system's (a relative path is taken from the assets folder);
  // empty: the system's alone. Verification of peer and host name always stays on.
  std::string extraCertificateAuthorities;
};

// Each reads config.json (main thread) and applies the stand-in settings' address overrides.
AdsConfig ReadAdsConfig();
AnalyticsConfig ReadAnalyticsConfig();
RevenueConfig ReadRevenueConfig();
NetworkConfig ReadNetworkConfig();

}  // namespace platform::sdk
