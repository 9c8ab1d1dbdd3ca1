#include "platform/engine/Engine.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "platform/render/TextMesh.hpp"
#include "scenes/IgraDelovi.hpp"
#include "scenes/Oblici.hpp"

namespace scenes {

using platform::Color;
using platform::GameObject;
using platform::SpriteShape;

Hud NapraviHud(platform::Engine& engine, GameObject* roditelj, TekstoviIgre& tekstovi) {
  Hud h;
  GameObject* hud = Objekat(engine, "Hud", roditelj, {0, 0, -1}, kSlojHud);

  GameObject* brojac = Objekat(engine, "Brojac", hud, {-2.1f, 4.55f, 0}, kSlojHud);
  // A wooden sign behind the banana, the number and the label.
  DeoSlika(engine, "BrojacOkvir", brojac, {0.5f, -0.14f, 0.01f}, "brojacOkvir", {1.95f, 1.07f}, kSortHud, 0);
  DeoSlika(engine, "BrojacBanana", brojac, {0.02f, 0, 0}, "banana", {0.5f, 0.32f}, kSortHud, 1);
  h.brojMetkova = Tekst(engine, "BrojMetkova", brojac, {0.35f, 0, 0}, "0", 0.5f, Color::White(), kSortHud, 2,
                        platform::TextAnchor::MiddleLeft);
  const TekstISenka score = TekstSaSenkom(engine, "ScoreNatpis", brojac, {0.55f, -0.42f, 0}, "Bananas", 0.26f,
                                          Color::Rgb(250, 230, 160), kSortHud, 3);
  tekstovi.slotovi[slot::kScore] = score.tekst;
  tekstovi.slotovi[slot::kScoreSenka] = score.senka;
  h.natpisiBanana = {&score.tekst->GetGameObject(), &score.senka->GetGameObject()};
  // The endless world counts shots instead; set-up shows one label or the other.
  const TekstISenka hici = TekstSaSenkom(engine, "HiciNatpis", brojac, {0.55f, -0.42f, 0}, "Shots", 0.26f,
                                         Color::Rgb(250, 230, 160), kSortHud, 3);
  tekstovi.slotovi[slot::kHici] = hici.tekst;
  tekstovi.slotovi[slot::kHiciSenka] = hici.senka;
  h.natpisiHitaca = {&hici.tekst->GetGameObject(), &hici.senka->GetGameObject()};
  hici.tekst->GetGameObject().SetActive(false);
  hici.senka->GetGameObject().SetActive(false);

  h.tajmer = Objekat(engine, "Tajmer", hud, {0, 4.55f, 0}, kSlojHud);
  // A stopwatch whose face, a little below the picture's middle, is centred on the seconds.
  Slika(h.tajmer, "tajmer", {1.0f, 1.06f}, kSortHud, 1)->SetPivotOffset({0, 0.07f});
  h.tajmerTekst = Tekst(engine, "TajmerTekst", h.tajmer, {0, 0, -0.01f}, "90", 0.4f, Color::Rgb(200, 50, 50),
                        kSortHud, 2);
  h.tajmer->SetActive(false);

  // The next target under alternating play: a marker pointing at the upper or the lower monkey.
  h.indikatori = Objekat(engine, "Indikatori", hud, {}, kSlojHud);
  // The arrow is drawn pointing up; the lower one is its mirror image.
  h.indik[0] = DeoSlika(engine, "IndikatorGore", h.indikatori, {0, polje::kLinijaGore - 0.75f, 0},
                        "indikator", {0.5f, 0.5f}, kSortHud, 1);
  h.indik[1] = DeoSlika(engine, "IndikatorDole", h.indikatori, {0, polje::kLinijaDole + 0.75f, 0},
                        "indikator", {0.5f, 0.5f}, kSortHud, 1);
  h.indik[1]->GetComponent<platform::SpriteRenderer>()->SetFlipY(true);
  h.indik[1]->SetActive(false);
  h.indikatori->SetActive(false);

  h.pauzaDugme =
      DugmeUi(engine, "PauzaDugme", hud, {2.2f, 4.5f, 0}, {0.7f, 0.7f}, "okrugloPlavo", "", kSortHud);
  DeoUi(engine, "PauzaDugmeZnak", h.pauzaDugme, {0, 0, -0.01f}, "ikonaPauza", {0.36f, 0.36f}, kSortHud, 12);
  return h;
}

}  // namespace scenes
