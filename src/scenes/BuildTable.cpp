#include "scenes/BuildTable.hpp"

#include "platform/core/Engine.hpp"
#include "scenes/IgraScena.hpp"
#include "scenes/ProbnaScena.hpp"
#include "scenes/Prolaz.hpp"

namespace scenes {
namespace {

void RegisterPrelaz(platform::Engine& engine) {
  // Start-up (consent) and loading have no screens of their own yet: each hands over to the
  // next scene in its first frame.
  engine.AddScene("Pocetna", [](platform::Engine& e) { NapraviProlaz(e, 1); });
  engine.AddScene("Ucitavanje", [](platform::Engine& e) { NapraviProlaz(e, 2); });
}

}  // namespace

void RegisterBuildTable(platform::Engine& engine) {
  TabelaNivoa();
  RegisterPrelaz(engine);
  engine.AddScene("Igra", [](platform::Engine& e) { NapraviIgru(e); });
}

void RegisterProbnaBuildTable(platform::Engine& engine) {
  RegisterPrelaz(engine);
  engine.AddScene("Igra", [](platform::Engine& e) { NapraviProbnuScenu(e); });
}

}  // namespace scenes
