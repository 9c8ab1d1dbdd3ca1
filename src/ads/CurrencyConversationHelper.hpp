#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

// Exchange rates to turn an amount in another currency into US dollars. The table is built once
// per process from the cached document ("json_currency_prefs_key"), or on the very first use
// (or when the cached one is not sound) from the shipped "CurrencyRates/currency_rates", which
// is then cached. Main thread.
class CurrencyConversationHelper {
 public:
  static constexpr const char* isoCodeForUSD = "USD";
  static constexpr const char* json_rates_key = "rates";
  static constexpr const char* jsonFileResourcePath = "CurrencyRates/currency_rates";

  // The amount in US dollars, or 0 when the table lacks either currency or cannot be built.
  static float ReturnPriceInUSDollars(const std::string& isoCode, float valueForConverting);
  // Caches a rates document and saves the store.
  static void StoreJsonInMemory(const std::string& jsonString);
  // The rates a document may hold: a unit of the base currency is worth between a millionth and
  // a trillion units of another. Real currencies sit far inside (the smallest, against the euro,
  // are a few tenths; the largest some hundreds of thousands); outside, a rate is a broken
  // document, and a rate that small turns every conversion into nothing.
  static constexpr double kSmallestRate = 1e-6;
  static constexpr double kLargestRate = 1e12;
  static bool IsSoundRate(double rate);
  // True for a document fit to be cached and used: a JSON object whose "rates" object holds
  // sound rates only, "USD" among them. Downloaded and cached documents are checked with it.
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
