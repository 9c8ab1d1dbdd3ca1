// A language file (assets/Lokalizacija/*.xml): read as the loader reads it, every entry's text
// then shaped as the Arabic file's texts are.
#include "FuzzSupport.hpp"
#include "localization/ArapskiOblikovac.hpp"
#include "localization/JezickiFajl.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::QuietLog();
  const lokalizacija::RezultatCitanja citanje = lokalizacija::ProcitajJezickiFajl(fuzz::Text(data, size));
  if (!citanje.fajl) {
    if (citanje.greska.empty()) __builtin_trap();  // a refusal always says why
    return 0;
  }
  for (int i = 0; i < static_cast<int>(citanje.fajl->unosi.size()); ++i) {
    if (const lokalizacija::Unos* unos = citanje.fajl->Ispravan(i))
      (void)lokalizacija::OblikujArapski(unos->tekst);
  }
  return 0;
}
