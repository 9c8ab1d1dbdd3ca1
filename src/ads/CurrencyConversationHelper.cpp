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

bool CurrencyConversationHelper::IsValidRatesDocument(std::string_view jsonString) {
  const nlohmann::json document = nlohmann::json::parse(jsonString, nullptr, false);
  if (document.is_discarded() || !document.is_object()) return false;
  const auto rates = document.find(json_rates_key);
  if (rates == document.end() || !rates->is_object() || !rates->contains(isoCodeForUSD)) return false;
  for (const auto& [code, rate] : rates->items()) {
    if (code.empty() || !rate.is_number()) return false;
    const double value = rate.get<double>();
    if (!std::isfinite(value) || value <= 0 || !std::isfinite(static_cast<float>(value))) return false;
  }
  return true;
}

bool CurrencyConversationHelper::BuildTable() {
  platform::Store* store = kljucevi::Skladiste();
  std::string text;
  if (store != nullptr && kljucevi::Postoji(*store, kljucevi::json_currency_prefs_key)) {
    text = kljucevi::Procitaj(*store, kljucevi::json_currency_prefs_key);
  } else {
    const std::optional<std::string> shipped = platform::Resources::LoadText(jsonFileResourcePath);
    if (!shipped) return false;
    text = *shipped;
    StoreJsonInMemory(text);
  }
  const nlohmann::json document = nlohmann::json::parse(text, nullptr, false);
  if (document.is_discarded() || !document.is_object()) return false;
  const auto rates = document.find(json_rates_key);
  if (rates == document.end() || !rates->is_object()) return false;
  std::map<std::string, float> table;
  for (const auto& [code, rate] : rates->items()) {
    if (rate.is_number()) table[code] = rate.get<float>();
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
  if (from == table.end() || usd == table.end() || from->second == 0.0f) return 0;
  return valueForConverting / from->second * usd->second;
}
