#include <algorithm>

#include "localization/xmlParser.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "platform/render/TextMesh.hpp"
#include "scenes/IgraDelovi.hpp"
#include "scenes/Oblici.hpp"

namespace scenes {

namespace {

// A text whose builder gave it no place gets the one its layout implies: a button's label the
// button's face less a margin, one line (two when it wraps); any other text the screen's width
// less a margin, as many lines as its wrapping needs up to three.
void PostaviMesto(platform::TextMesh& tekst) {
  if (tekst.PlaceWidth() > 0) return;
  platform::GameObject* roditelj = tekst.GetGameObject().Parent();
  const auto* dugme = roditelj != nullptr ? roditelj->GetComponent<platform::BoxCollider>() : nullptr;
  const int redovi = tekst.WrapWidth() > 0 ? 3 : 1;
  if (dugme != nullptr) {
    tekst.SetPlace(dugme->Size().x * 0.9f, std::min(redovi, 2));
  } else {
    tekst.SetPlace(kSirinaEkrana, redovi);
  }
}

}  // namespace

xmlParser* NapraviJezikSkriptu(platform::Engine& engine, const TekstoviIgre& tekstovi) {
  // Made switched off, so that the loader's first run (when it is switched on) finds its meshes.
  platform::GameObject* objekat = Objekat(engine, "JezikSkripta", nullptr, {}, kSlojHud);
  objekat->SetActive(false);
  auto* parser = objekat->AddComponent<xmlParser>();
  parser->Tekstovi.assign(tekstovi.slotovi.begin(), tekstovi.slotovi.end());
  for (platform::TextMesh* tekst : parser->Tekstovi) {
    if (tekst != nullptr) PostaviMesto(*tekst);
  }
  parser->imeJezikaScale = tekstovi.imeJezika;
  parser->imeJezikaScaleShadow = tekstovi.imeJezikaSenka;
  objekat->SetActive(true);
  return parser;
}

}  // namespace scenes
