#include "localization/xmlParser.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/GameObject.hpp"
#include "scenes/IgraDelovi.hpp"
#include "scenes/Oblici.hpp"

namespace scenes {

xmlParser* NapraviJezikSkriptu(platform::Engine& engine, const TekstoviIgre& tekstovi) {
  // Made switched off, so that the loader's first run (when it is switched on) finds its meshes.
  platform::GameObject* objekat = Objekat(engine, "JezikSkripta", nullptr, {}, kSlojHud);
  objekat->SetActive(false);
  auto* parser = objekat->AddComponent<xmlParser>();
  parser->Tekstovi.assign(tekstovi.slotovi.begin(), tekstovi.slotovi.end());
  parser->imeJezikaScale = tekstovi.imeJezika;
  parser->imeJezikaScaleShadow = tekstovi.imeJezikaSenka;
  objekat->SetActive(true);
  return parser;
}

}  // namespace scenes
