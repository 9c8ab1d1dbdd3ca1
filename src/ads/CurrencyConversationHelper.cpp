/*
 * Converts amounts to US dollars through a table of rates that all refer to one base currency. The
 * first conversion builds the table, from the document cached in the store or else from the
 * shipped one, and it then stays in memory until ResetStatics. A document cached after that point
 * therefore has no effect on conversions until the table is built again.
 */
#include "ads/CurrencyConversationHelper.hpp"

#include <cmath>

#include <nlohmann/json.hpp>

#include "kljucevi/Kljucevi.hpp"
#include "platform/core/Statics.hpp"
#include "platform/log/Log.hpp"
#include "platform/resources/Resources.hpp"
#include "platform/store/Store.hpp"

std::optional<std::map<std::string, float>> CurrencyConversationHelper::currencyConversationsDictionary;

void CurrencyConversationHelper::ResetStatics() { currencyConversationsDictionary.reset(); }

namespace {
const bool registered =
    platform::Statics::Register("CurrencyConversationHelper", &CurrencyConversationHelper::ResetStatics);
}  // namespace

void CurrencyConversationHelper::StoreJsonInMemory(const std::string& jsonString) {
  platform::Store* store = kljucevi::Skladiste();
  if (store == nullptr) return;
  kljucevi::Upisi(*store, kljucevi::json_currency_prefs_key, jsonString);
  store->Save();
}

bool CurrencyConversationHelper::IsSoundRate(double rate) {
  // Both bounds are included. Zero and negative rates fall below the lower one, so a rate that
  // passes can be divided by.
  return std::isfinite(rate) && rate >= kSmallestRate && rate <= kLargestRate;
}

bool CurrencyConversationHelper::IsValidRatesDocument(std::string_view jsonString) {
  // With exceptions turned off, a syntax error comes back as a discarded value, which the next
  // line refuses.
  const nlohmann::json document = nlohmann::json::parse(jsonString, nullptr, false);
  if (document.is_discarded() || !document.is_object()) return false;
  const auto rates = document.find(json_rates_key);
  if (rates == document.end() || !rates->is_object() || !rates->contains(isoCodeForUSD)) return false;
  // One bad entry refuses the whole document, not just that currency.
  for (const auto& [code, rate] : rates->items()) {
    if (code.empty() || !rate.is_number()) return false;
    if (!IsSoundRate(rate.get<double>())) return false;
  }
  return true;
}

// Returns false without touching the dictionary when no usable document is found, so the next
// conversion tries again.
bool CurrencyConversationHelper::BuildTable() {
  platform::Store* store = kljucevi::Skladiste();
  std::string text;
  if (store != nullptr && kljucevi::Postoji(*store, kljucevi::json_currency_prefs_key)) {
    text = kljucevi::Procitaj(*store, kljucevi::json_currency_prefs_key);
    // A cached document is checked like a downloaded one: a damaged or edited cache would turn
    // revenue negative or into nothing. The shipped rates take its place.
    if (!IsValidRatesDocument(text)) {
      platform::Log::Warning(
          "CurrencyConversationHelper: the cached exchange rates are refused; the shipped "
          "rates are used and cached");
      text.clear();
    }
  }
  // Empty text means there was no store, no cached document or a refused one. Without a store the
  // shipped rates still serve this run; only the caching is skipped.
  if (text.empty()) {
    const std::optional<std::string> shipped = platform::Resources::LoadText(jsonFileResourcePath);
    if (!shipped || !IsValidRatesDocument(*shipped)) return false;
    text = *shipped;
    StoreJsonInMemory(text);
  }
  const nlohmann::json document = nlohmann::json::parse(text, nullptr, false);
  if (document.is_discarded() || !document.is_object()) return false;
  const auto rates = document.find(json_rates_key);
  if (rates == document.end() || !rates->is_object()) return false;
  std::map<std::string, float> table;
  for (const auto& [code, rate] : rates->items()) {
    if (rate.is_number() && IsSoundRate(rate.get<double>())) table[code] = rate.get<float>();
  }
  currencyConversationsDictionary = std::move(table);
  return true;
}

float CurrencyConversationHelper::ReturnPriceInUSDollars(const std::string& isoCode,
                                                         float valueForConverting) {
  if (!currencyConversationsDictionary && !BuildTable()) {
    platform::Log::Warning("CurrencyConversationHelper: the rates table cannot be built");
    return 0;
  }
  const auto& table = *currencyConversationsDictionary;
  const auto from = table.find(isoCode);
  const auto usd = table.find(isoCodeForUSD);
  if (from == table.end() || usd == table.end() || !IsSoundRate(from->second) || !IsSoundRate(usd->second))
    return 0;
  // Dividing by the currency's own rate gives base units, and multiplying by the dollar rate gives
  // dollars: 100 at a rate of 5, with USD at 1.25, is 20 base units and so 25 dollars. A result
  // too large for a float becomes infinity and is answered with 0.
  const float result = valueForConverting / from->second * usd->second;
  return std::isfinite(result) ? result : 0;
}
