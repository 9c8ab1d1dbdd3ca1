// The font choices (fonts.txt in the data folder): the choices, or nothing with a reason; each
// choice names a file in one field and has a sane line height.
#include <string>

#include "FuzzSupport.hpp"
#include "platform/backend/sdl/FontChoices.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::QuietLog();
  std::string error;
  // The stamp the seeds were written with; any other makes every choice stale.
  const auto choices = platform::FontChoices::Parse(fuzz::Text(data, size), "stamp|", error);
  if (choices.has_value() == !error.empty()) __builtin_trap();  // either choices or a reason
  if (!choices) return 0;
  for (const auto& [family, choice] : *choices) {
    if (family.empty() || choice.path.empty() || choice.index < 0) __builtin_trap();
    if (family.find_first_of("\t\n") != std::string::npos || choice.path.find_first_of("\t\n") != std::string::npos)
      __builtin_trap();
    if (!(choice.lineSkipPerPoint >= 0 && choice.lineSkipPerPoint < 100)) __builtin_trap();
  }
  return 0;
}
