#include "scenes/BuildTable.hpp"

#include "platform/core/Engine.hpp"
#include "scenes/IgraScena.hpp"
#include "scenes/Oblici.hpp"
#include "scenes/Prolaz.hpp"
#include "scenes/Ucitavanje.hpp"

namespace scenes {

// Start-up (consent) has no screens of its own yet: it hands over to the loading scene in its
// first frame.
void RegisterPocetna(platform::Engine& engine) {
  engine.AddScene("Pocetna", [](platform::Engine& e) { NapraviProlaz(e, 1); });
}

void RegisterBuildTable(platform::Engine& engine) {
  TabelaNivoa();
  ImenujSortiranja();
  RegisterPocetna(engine);
  engine.AddScene("Ucitavanje", [](platform::Engine& e) { NapraviUcitavanje(e); });
  engine.AddScene("Igra", [](platform::Engine& e) { NapraviIgru(e); });
}

}  // namespace scenes
