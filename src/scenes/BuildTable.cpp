#include "scenes/BuildTable.hpp"

#include "platform/core/Engine.hpp"
#include "scenes/IgraScena.hpp"
#include "scenes/Oblici.hpp"
#include "scenes/Pocetna.hpp"
#include "scenes/ProbnaScena.hpp"
#include "scenes/Prolaz.hpp"
#include "scenes/Ucitavanje.hpp"

namespace scenes {
namespace {

// A start-up scene that hands over to the loading scene in its first frame.
void RegisterProlaznaPocetna(platform::Engine& engine) {
  engine.AddScene("Pocetna", [](platform::Engine& e) { NapraviProlaz(e, 1); });
}

}  // namespace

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
  RegisterProlaznaPocetna(engine);
  engine.AddScene("Ucitavanje", [](platform::Engine& e) { NapraviUcitavanje(e); });
  engine.AddScene("Igra", [](platform::Engine& e) { NapraviIgru(e); });
}

void RegisterProbnaBuildTable(platform::Engine& engine) {
  // The trial scene tests the engine underneath, not the game's way in: both scenes before it
  // hand over at once.
  ImenujSortiranja();
  RegisterProlaznaPocetna(engine);
  engine.AddScene("Ucitavanje", [](platform::Engine& e) { NapraviProlaz(e, 2); });
  engine.AddScene("Igra", [](platform::Engine& e) { NapraviProbnuScenu(e); });
}

}  // namespace scenes
