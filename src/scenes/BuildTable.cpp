#include "scenes/BuildTable.hpp"

#include "platform/core/Engine.hpp"
#include "scenes/IgraScena.hpp"
#include "scenes/Oblici.hpp"
#include "scenes/Pocetna.hpp"
#include "scenes/Prolaz.hpp"
#include "scenes/Ucitavanje.hpp"

namespace scenes {

void RegisterPocetna(platform::Engine& engine) {
  engine.AddScene("Pocetna", [](platform::Engine& e) { NapraviProlaz(e, 1); });
}

void RegisterBuildTable(platform::Engine& engine) {
  TabelaNivoa();
  ImenujSortiranja();
  engine.AddScene("Pocetna", [](platform::Engine& e) { NapraviPocetnu(e); });
  engine.AddScene("Ucitavanje", [](platform::Engine& e) { NapraviUcitavanje(e); });
  engine.AddScene("Igra", [](platform::Engine& e) { NapraviIgru(e); });
}

void RegisterBuildTableBezPocetka(platform::Engine& engine) {
  TabelaNivoa();
  ImenujSortiranja();
  RegisterPocetna(engine);
  engine.AddScene("Ucitavanje", [](platform::Engine& e) { NapraviUcitavanje(e); });
  engine.AddScene("Igra", [](platform::Engine& e) { NapraviIgru(e); });
}

}  // namespace scenes
