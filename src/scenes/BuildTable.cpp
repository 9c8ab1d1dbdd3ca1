#include "scenes/BuildTable.hpp"

#include "platform/core/Engine.hpp"
#include "scenes/ProbnaScena.hpp"
#include "scenes/Prolaz.hpp"

namespace scenes {

void RegisterBuildTable(platform::Engine& engine) {
  // Start-up (consent) and loading have no screens of their own yet: each hands over to the
  // next scene in its first frame.
  engine.AddScene("Pocetna", [](platform::Engine& e) { NapraviProlaz(e, 1); });
  engine.AddScene("Ucitavanje", [](platform::Engine& e) { NapraviProlaz(e, 2); });
  engine.AddScene("Igra", [](platform::Engine& e) { NapraviProbnuScenu(e); });
}

}  // namespace scenes
