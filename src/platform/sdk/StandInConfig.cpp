#include "platform/sdk/StandInConfig.hpp"

#include <filesystem>
#include <optional>

#include <nlohmann/json.hpp>

#include "platform/log/Log.hpp"
#include "platform/resources/Resources.hpp"
#include "platform/sdk/StandIns.hpp"

namespace platform::sdk {
namespace {

// The result is an object in every case, so Take can search it without checks. A missing file or
// block is silent; a malformed one is logged. The block is returned as a copy because the parsed
// document ends with this call.
nlohmann::json Block(const char* name) {
  const std::optional<std::string> text = Resources::LoadText("config.json");
  if (!text) return nlohmann::json::object();
  // The last argument turns exceptions off: a syntax error gives a discarded value, tested next.
  const nlohmann::json all = nlohmann::json::parse(*text, nullptr, false);
  if (all.is_discarded() || !all.is_object()) {
    Log::Warning("config.json is not a JSON object; the stand-ins keep their defaults");
    return nlohmann::json::object();
  }
  const auto found = all.find(name);
  if (found == all.end()) return nlohmann::json::object();
  if (!found->is_object()) {
    Log::Warning(std::string("config.json: \"") + name + "\" is not an object; its defaults stay");
    return nlohmann::json::object();
  }
  return *found;
}

// The type is checked before get<T>, which could throw or convert. Sizes must be unsigned
// integers, so -1 and 16384.0 are refused, while seconds and days take any number from zero up, 3
// as well as 3.0.
template <typename T>
void Take(const nlohmann::json& block, const char* blockName, const char* key, T& value) {
  const auto found = block.find(key);
  if (found == block.end()) return;
  bool fits = false;
  if constexpr (std::is_same_v<T, bool>) {
    fits = found->is_boolean();
  } else if constexpr (std::is_same_v<T, std::string>) {
    fits = found->is_string();
  } else if constexpr (std::is_same_v<T, std::size_t>) {
    fits = found->is_number_unsigned();
  } else {
    fits = found->is_number() && found->template get<double>() >= 0;
  }
  if (!fits) {
    Log::Warning(std::string("config.json: ") + blockName + "." + key +
                 " has the wrong type; its default stays");
    return;
  }
  value = found->template get<T>();
}

void Override(std::string& address, const std::string& fromSettings) {
  if (!fromSettings.empty()) address = fromSettings;
}

}  // namespace

AdsConfig ReadAdsConfig() {
  AdsConfig c;
  const nlohmann::json b = Block("ads");
  Take(b, "ads", "fill", c.fill);
  Take(b, "ads", "loadDelaySeconds", c.loadDelaySeconds);
  Take(b, "ads", "closeCountdownSeconds", c.closeCountdownSeconds);
  // Comes after Take, so the switch wins over "fill": true in the file.
  if (GetStandInSettings().noAds) c.fill = false;
  return c;
}

AnalyticsConfig ReadAnalyticsConfig() {
  AnalyticsConfig c;
  const nlohmann::json b = Block("analytics");
  Take(b, "analytics", "uploadAddress", c.uploadAddress);
  Take(b, "analytics", "remoteConfigAddress", c.remoteConfigAddress);
  Take(b, "analytics", "remoteConfigMaxBytes", c.remoteConfigMaxBytes);
  Take(b, "analytics", "dependencyCheckSeconds", c.dependencyCheckSeconds);
  Take(b, "analytics", "uploadRetrySeconds", c.uploadRetrySeconds);
  Take(b, "analytics", "outboxMaxBytes", c.outboxMaxBytes);
  Take(b, "analytics", "outboxMaxDays", c.outboxMaxDays);
  // Zero or less means no override, so the value from the file or the default stays.
  if (GetStandInSettings().analyticsRetrySeconds > 0)
    c.uploadRetrySeconds = GetStandInSettings().analyticsRetrySeconds;
  Override(c.uploadAddress, GetStandInSettings().analyticsUploadAddress);
  Override(c.remoteConfigAddress, GetStandInSettings().remoteConfigAddress);
  return c;
}

RevenueConfig ReadRevenueConfig() {
  RevenueConfig c;
  const nlohmann::json b = Block("revenue");
  Take(b, "revenue", "currencyRatesAddress", c.currencyRatesAddress);
  Take(b, "revenue", "currencyRatesMaxBytes", c.currencyRatesMaxBytes);
  Override(c.currencyRatesAddress, GetStandInSettings().currencyRatesAddress);
  return c;
}

// An absolute path is kept as written. A relative one is resolved in the assets folder, and when
// that fails the field is emptied rather than left relative, so it cannot be looked up from the
// working directory later.
NetworkConfig ReadNetworkConfig() {
  NetworkConfig c;
  const nlohmann::json b = Block("network");
  Take(b, "network", "extraCertificateAuthorities", c.extraCertificateAuthorities);
  if (!c.extraCertificateAuthorities.empty() && std::filesystem::path(c.extraCertificateAuthorities).is_relative()) {
    const std::string inAssets = Resources::PathOf(c.extraCertificateAuthorities);
    if (inAssets.empty()) {
      Log::Warning("config.json: network.extraCertificateAuthorities \"" + c.extraCertificateAuthorities +
                   "\" reaches outside the assets folder; only the system's certificate authorities are trusted");
    }
    c.extraCertificateAuthorities = inAssets;
  }
  return c;
}

}  // namespace platform::sdk
