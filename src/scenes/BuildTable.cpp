#include "scenes/BuildTable.hpp"

#include <cassert>

#include "platform/core/Engine.hpp"
#include "scenes/IgraScena.hpp"
#include "scenes/Oblici.hpp"
#include "scenes/Prolaz.hpp"
#include "scenes/Ucitavanje.hpp"
#include "services/BrojeviScena.hpp"

namespace scenes {

// Start-up (consent) has no screens of its own yet: it hands over to the loading scene in its
// first frame.
void RegisterPocetna(platform::Engine& engine) {
  assert(engine.SceneCount() == scena::kPocetna);
  engine.AddScene("Pocetna", [](platform::Engine& e) { NapraviProlaz(e, scena::kUcitavanje); });
}

void RegisterBuildTable(platform::Engine& engine) {
  TabelaNivoa();
  ImenujSortiranja();
  RegisterPocetna(engine);
  assert(engine.SceneCount() == scena::kUcitavanje);
  engine.AddScene("Ucitavanje", [](platform::Engine& e) { NapraviUcitavanje(e); });
  assert(engine.SceneCount() == scena::kIgra);
  engine.AddScene("Igra", [](platform::Engine& e) { NapraviIgru(e); });
}

}  // namespace scenes
