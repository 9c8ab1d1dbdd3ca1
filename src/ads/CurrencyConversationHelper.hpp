#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

// Exchange rates to turn an amount in another currency into US dollars. The table is built once
// per process from the cached document ("json_currency_prefs_key"), or on the very first use
// from the shipped "CurrencyRates/currency_rates", which is then cached. Main thread.
class CurrencyConversationHelper {
 public:
  static constexpr const char* isoCodeForUSD = "USD";
  static constexpr const char* json_rates_key = "rates";
  static constexpr const char* jsonFileResourcePath = "CurrencyRates/currency_rates";

  // The amount in US dollars, or 0 when the table lacks either currency or cannot be built.
  static float ReturnPriceInUSDollars(const std::string& isoCode, float valueForConverting);
  // Caches a rates document and saves the store.
  static void StoreJsonInMemory(const std::string& jsonString);
  // True for a document fit to be cached: a JSON object whose "rates" object holds positive
  // finite numbers, "USD" among them. Downloaded documents are checked with it before storing.
  static bool IsValidRatesDocument(std::string_view jsonString);

  static void ResetStatics();
  // The table as built (nothing before the first conversion).
  static const std::optional<std::map<std::string, float>>& Table() {
    return currencyConversationsDictionary;
  }

 private:
  static bool BuildTable();
  static std::optional<std::map<std::string, float>> currencyConversationsDictionary;
};
