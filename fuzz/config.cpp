// assets/config.json: every link the game can open is looked up in the text; an address comes
// back only when it is https.
#include "FuzzSupport.hpp"
#include "screens/ExternalLinksHalper.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::QuietLog();
  for (std::string_view ime : {ExternalLinksHalper::kPrivatnost, ExternalLinksHalper::kStranicaIgre,
                               ExternalLinksHalper::kStranicaProizvodjaca,
                               ExternalLinksHalper::kLicencaFontova, ExternalLinksHalper::kProjekatFontova}) {
    const auto adresa = ExternalLinksHalper::AdresaIz(fuzz::Text(data, size), ime, "config.json");
    if (adresa && !ExternalLinksHalper::JeHttps(*adresa)) __builtin_trap();
  }
  return 0;
}
