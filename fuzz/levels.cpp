// The level table (assets/levels.json): any text is either nine levels or a GreskaNivoa naming
// the file and what is wrong; nothing else may escape, crash or hang.
#include "FuzzSupport.hpp"
#include "play/kontrola.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::QuietLog();
  try {
    const auto nivoi = kontrola::ProcitajNivoe(fuzz::Text(data, size), "levels.json");
    if (nivoi.size() != kontrola::kBrojSvetova) __builtin_trap();
  } catch (const kontrola::GreskaNivoa&) {
  }
  return 0;
}
