// A downloaded exchange rates document: the check that decides whether it may replace the cached
// rates never fails on any text, and what it accepts holds a positive rate for US dollars.
#include <nlohmann/json.hpp>

#include "FuzzSupport.hpp"
#include "ads/CurrencyConversationHelper.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::QuietLog();
  const std::string_view text = fuzz::Text(data, size);
  if (!CurrencyConversationHelper::IsValidRatesDocument(text)) return 0;
  const nlohmann::json document = nlohmann::json::parse(text, nullptr, false);
  if (document.is_discarded() || !(document["rates"]["USD"].get<double>() > 0)) __builtin_trap();
  return 0;
}
