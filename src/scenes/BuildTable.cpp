/*
 * Fills the engine's scene table in one of two forms, which differ only in the start-up scene. A
 * scene's number is its place in the order of AddScene calls, so the asserts compare the count
 * with the expected number before each one.
 */
#include "scenes/BuildTable.hpp"

#include <cassert>

#include "platform/engine/Engine.hpp"
#include "scenes/IgraScena.hpp"
#include "scenes/Oblici.hpp"
#include "scenes/Pocetna.hpp"
#include "scenes/Prolaz.hpp"
#include "scenes/Ucitavanje.hpp"
#include "services/BrojeviScena.hpp"

namespace scenes {

namespace {

// Scenes 1 and 2, the same in every table.
void RegisterUcitavanjeIIgru(platform::Engine& engine) {
  assert(engine.SceneCount() == scena::kUcitavanje);
  engine.AddScene("Ucitavanje", [](platform::Engine& e) { NapraviUcitavanje(e); });
  assert(engine.SceneCount() == scena::kIgra);
  engine.AddScene("Igra", [](platform::Engine& e) { NapraviIgru(e); });
}

}  // namespace

void RegisterPocetna(platform::Engine& engine) {
  assert(engine.SceneCount() == scena::kPocetna);
  engine.AddScene("Pocetna", [](platform::Engine& e) { NapraviProlaz(e, scena::kUcitavanje); });
}

void RegisterBuildTable(platform::Engine& engine) {
  // The table is kept after this first read, so building the game scene reuses it unless the path
  // of the level file changes.
  TabelaNivoa();
  ImenujSortiranja();
  assert(engine.SceneCount() == scena::kPocetna);
  engine.AddScene("Pocetna", [](platform::Engine& e) { NapraviPocetnu(e); });
  RegisterUcitavanjeIIgru(engine);
}

void RegisterBuildTableBezPocetka(platform::Engine& engine) {
  TabelaNivoa();
  ImenujSortiranja();
  RegisterPocetna(engine);
  RegisterUcitavanjeIIgru(engine);
}

}  // namespace scenes
