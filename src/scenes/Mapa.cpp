#include <array>
#include <string>

#include "platform/engine/Engine.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "platform/render/Animation.hpp"
#include "platform/render/Animator.hpp"
#include "platform/render/TextMesh.hpp"
#include "play/kontrola.hpp"
#include "scenes/IgraDelovi.hpp"
#include "scenes/Oblici.hpp"
#include "scenes/TekstoviIgre.hpp"
#include "screens/PodesiPozicijeOstrva.hpp"
#include "screens/kontrolaEkrana.hpp"
#include "screens/pocetniEkran.hpp"

namespace scenes {
namespace {

using platform::Color;
using platform::GameObject;
using platform::Vec2;
using platform::Vec3;

// The map lies behind every overlay that may open over it (the rating prompts), so that its
// swipe area never takes their taps.
constexpr float kDubinaMape = 2.0f;
// Where the strip of islands runs across the screen, and the height of the swipe area.
constexpr float kVisinaTrake = 0.6f;
constexpr float kVisinaPovrsine = 6.0f;
constexpr float kVisinaReda = -4.1f;
constexpr Vec2 kVelicinaSveta{0.95f, 0.95f};
constexpr Vec2 kVelicinaDugmetaDole{1.0f, 1.0f};
// The three worlds of an island, left, top and right, in the island's own units.
constexpr auto kMestaSvetova = std::to_array<Vec3>({Vec3{-1.45f, -0.5f, -0.2f}, Vec3{0, 0.55f, -0.2f},
                                                   Vec3{1.45f, -0.5f, -0.2f}});
static_assert(kMestaSvetova.size() == pocetniEkran::kSvetovaNaStrani, "a place for every world of an island");
// The marker stands this far above its world's button.
constexpr float kVisinaMarkera = 0.85f;

// A world's button under its blinking holder. The holder's animator answers "treperiDugme"
// with a pulse that repeats until the bool turns false. The button's looks are its children:
// `otkljucan` (the world's number) and, from world 2 on, `zakljucan` (a padlock).
struct Svet {
  GameObject* treperenje = nullptr;
  GameObject* otkljucan = nullptr;
  GameObject* zakljucan = nullptr;
};

Svet NapraviSvet(platform::Engine& engine, int broj, GameObject* ostrvo, Vec3 mesto) {
  Svet s;
  s.treperenje = Objekat(engine, "Svet" + std::to_string(broj) + "Treperenje", ostrvo, mesto, kSlojHud);
  auto* animacija = s.treperenje->AddComponent<platform::Animation>();
  animacija->AddClip(Puls("Treperi", "", 1.0f, 1.15f, 0.8f).SetLoop(true));
  animacija->AddClip(Skaliranje("Miruj", "", 1.0f, 1.0f, 0.05f));
  auto* animator = s.treperenje->AddComponent<platform::Animator>();
  animator->AddBool("treperiDugme", false);
  animator->OnBool("treperiDugme", "Treperi", "Miruj");

  // A round wooden plate; on it the sunny disc with the world's number, or the stone padlock.
  GameObject* dugme = DugmeUi(engine, "StartDugme" + std::to_string(broj) + "Svet", s.treperenje, {},
                              kVelicinaSveta, "svetPostolje", "", kSortHud);
  const Vec2 lice{kVelicinaSveta.x - 0.1f, kVelicinaSveta.y - 0.1f};
  s.otkljucan = DeoUi(engine, "Otkljucan" + std::to_string(broj), dugme, {0, 0.02f, -0.01f}, "svetOtkljucan",
                      lice, kSortHud, 11);
  Tekst(engine, "Broj" + std::to_string(broj), s.otkljucan, {0, 0, -0.01f}, std::to_string(broj), 0.55f,
        Color::Rgb(74, 44, 23), kSortHud, 12);
  if (broj > 1) {
    s.zakljucan = DeoUi(engine, "Zakljucan" + std::to_string(broj), dugme, {0, 0.02f, -0.01f},
                        "svetZakljucan", lice, kSortHud, 11);
    s.zakljucan->SetActive(false);
  }
  return s;
}

GameObject* NapraviOstrvo(platform::Engine& engine, int broj, GameObject* traka) {
  GameObject* ostrvo = Objekat(engine, "Ostrvo" + std::to_string(broj), traka,
                               {pocetniEkran::kRazmakStrana * static_cast<float>(broj - 1), 0, 0}, kSlojHud);
  // Each island its own: a palm island, a rocky one, a volcano with temples. The drawing's
  // grass top carries the three world buttons.
  DeoUi(engine, "Slika", ostrvo, {0, 0.15f, 0.2f}, "ostrvo" + std::to_string(broj), {6.0f, 4.0f}, kSortHud,
        1);
  ostrvo->AddComponent<PodesiPozicijeOstrva>();
  return ostrvo;
}

GameObject* NapraviMajmuna(platform::Engine& engine, GameObject* roditelj) {
  GameObject* m = Objekat(engine, "MajmunMapa", roditelj, {}, kSlojHud);
  // A small monkey waving; it stands on the button below it.
  UiSlika(m, "majmunMarker", {0.7f, 0.8f}, kSortHud, 15);
  return m;
}

// A button of the bottom row; its picture and label are added as children.
GameObject* DugmeDole(platform::Engine& engine, const char* ime, GameObject* red, const char* lice) {
  return DugmeUi(engine, ime, red, {0, kVisinaReda, -0.2f}, kVelicinaDugmetaDole, lice, "", kSortHud);
}

// A label just under its button, on the sea; its place is the button's cell of the row, five
// across the narrowest (portrait) screen, less a margin.
platform::TextMesh* NatpisDole(platform::Engine& engine, const std::string& ime, GameObject* dugme,
                               const std::string& tekst, Color boja, Vec3 pomak = {}) {
  platform::TextMesh* t =
      Tekst(engine, ime, dugme, Vec3{0, -0.66f, -0.03f} + pomak, tekst, 0.22f, boja, kSortHud, 14);
  t->SetPlace(1.05f, 1);
  return t;
}

}  // namespace

GameObject* NapraviMapu(platform::Engine& engine, GameObject* ekrani, const Kamere& kamere,
                        TekstoviIgre& tekstovi) {
  GameObject* ekran = Objekat(engine, "PocetniEkran", ekrani, {0, 0, kDubinaMape}, kSlojHud);
  auto* mapa = ekran->AddComponent<pocetniEkran>();
  mapa->HudCamera = kamere.hud;
  mapa->upaliEkran = ekrani != nullptr ? ekrani->GetComponent<kontrolaEkrana>() : nullptr;

  // The sea spans any screen's width; what floats on it is a picture of the portrait view's
  // size, so that it stays sharp.
  DeoUi(engine, "More", ekran, {0, 0, 1.0f}, "more", {40.0f, 10.4f}, kSortHud, 0);
  DeoUi(engine, "MoreUkrasi", ekran, {0, 0, 0.9f}, "moreUkrasi", {6.2f, 10.4f}, kSortHud, 0);
  DeoUi(engine, "NaslovTabla", ekran, {0, 4.22f, -0.05f}, "naslovTabla", {4.6f, 1.2f}, kSortHud, 4);
  Tekst(engine, "Naslov", ekran, {0, 4.25f, -0.1f}, "Bananorbit", 0.7f, Color::Rgb(255, 243, 160), kSortHud,
        5);

  // The swipe area covers the strip, behind its buttons, and stays put while the strip moves.
  GameObject* povrsina =
      Objekat(engine, pocetniEkran::kPovrsinaSwipe, ekran, {0, kVisinaTrake, 0.5f}, kSlojHud);
  povrsina->AddComponent<platform::BoxCollider>()->SetSize({40.0f, kVisinaPovrsine, 0.2f});

  GameObject* traka = Objekat(engine, "HolderSlider", ekran, {0, kVisinaTrake, 0}, kSlojHud);
  mapa->HolderSlider = &traka->GetTransform();
  std::array<GameObject*, pocetniEkran::kBrojStrana> ostrva{};
  for (std::size_t i = 0; i < ostrva.size(); ++i) {
    ostrva[i] = NapraviOstrvo(engine, static_cast<int>(i) + 1, traka);
    mapa->*pocetniEkran::Ostrva()[i] = ostrva[i];
  }

  for (int broj = 1; broj <= kontrola::kBrojSvetova; ++broj) {
    const auto ostrvo = static_cast<std::size_t>((broj - 1) / pocetniEkran::kSvetovaNaStrani);
    const Vec3 mesto = kMestaSvetova[static_cast<std::size_t>((broj - 1) % pocetniEkran::kSvetovaNaStrani)];
    const Svet s = NapraviSvet(engine, broj, ostrva[ostrvo], mesto);
    if (broj == 1) {
      mapa->svet1Dugme = s.treperenje;
    } else {
      *mapa->NizSveta(broj) = {s.otkljucan, s.zakljucan};
    }
    // Relative to the strip, the marker's parent as built.
    mapa->pozMajmuna.push_back({pocetniEkran::kRazmakStrana * static_cast<float>(ostrvo) + mesto.x,
                                mesto.y + kVisinaMarkera, -0.4f});
  }
  mapa->majmun = &NapraviMajmuna(engine, traka)->GetTransform();

  GameObject* levo = DugmeUi(engine, "StrelicaLevoDugme", ekran, {-2.45f, kVisinaTrake, -0.3f}, {0.55f, 0.9f},
                             "strelicaLevo", "", kSortHud);
  GameObject* desno = DugmeUi(engine, "StrelicaDesnoDugme", ekran, {2.45f, kVisinaTrake, -0.3f},
                              {0.55f, 0.9f}, "strelicaDesno", "", kSortHud);
  mapa->strelicaLevo = levo;
  mapa->strelicaDesno = desno;

  // The bottom row: placed across the screen by the map at start.
  GameObject* red = Objekat(engine, "DugmiciDole", ekran, {}, kSlojHud);
  // Round icon buttons; the localized ones carry their word underneath.
  const Vec2 ikona{0.62f, 0.62f};
  const Vec3 sredina{0, 0.02f, -0.01f};
  // Brown words on the sea; the settings word has a light shadow slot of its own.
  const Color natpis = Color::Rgb(74, 44, 23), svetlo = Color::Rgb(255, 248, 225, 110);
  GameObject* igraj = DugmeDole(engine, "PlayDugme", red, "okrugloZeleno");
  DeoUi(engine, "PlayDugmeZnak", igraj, {0.03f, 0.02f, -0.01f}, "ikonaIgraj", ikona, kSortHud, 11);

  GameObject* podesavanja = DugmeDole(engine, "SettingsDugme", red, "okrugloDrvo");
  DeoUi(engine, "Tocak", podesavanja, sredina, "ikonaPodesavanja", ikona, kSortHud, 11);
  // The light edge lies close under the letters; further off it read as the word written twice.
  tekstovi.slotovi[slot::kPodesavanjaMapaSenka] =
      NatpisDole(engine, "SettingsDugmeSenka", podesavanja, "Settings", svetlo, {0.008f, -0.008f, 0.01f});
  tekstovi.slotovi[slot::kPodesavanjaMapa] =
      NatpisDole(engine, "SettingsDugmeNatpis", podesavanja, "Settings", natpis);

  GameObject* lista = DugmeDole(engine, "LeaderBoardDugme", red, "okrugloDrvo");
  DeoUi(engine, "Stubovi", lista, sredina, "ikonaLista", ikona, kSortHud, 11);

  GameObject* pehari = DugmeDole(engine, "PrikaziAchDugme", red, "okrugloDrvo");
  DeoUi(engine, "Pehar", pehari, sredina, "ikonaPehar", ikona, kSortHud, 11);
  tekstovi.slotovi[slot::kPehariMapa] = NatpisDole(engine, "PrikaziAchDugmeNatpis", pehari, "Cups", natpis);

  GameObject* izlaz = DugmeDole(engine, "QuitDugme", red, "okrugloCrveno");
  DeoUi(engine, "QuitDugmeZnak", izlaz, sredina, "ikonaIzlaz", ikona, kSortHud, 11);

  for (GameObject* d : {igraj, podesavanja, lista, pehari, izlaz})
    mapa->DugmiciDole.push_back(&d->GetTransform());

  // The chosen world's best score, on the sea under the islands: the world's number and its best.
  GameObject* najbolji = Objekat(engine, "NajboljiRezultat", ekran, {0, -1.3f, -0.2f}, kSlojHud);
  const TekstISenka natpisNajboljeg = TekstSaSenkom(engine, "NajboljiRezultatNatpis", najbolji, {},
                                                    "Best score", 0.3f, Color::White(), kSortHud, 6);
  natpisNajboljeg.tekst->SetPlace(4.6f, 1);
  natpisNajboljeg.senka->SetPlace(4.6f, 1);
  tekstovi.slotovi[slot::kNajboljiMapa] = natpisNajboljeg.tekst;
  tekstovi.slotovi[slot::kNajboljiMapaSenka] = natpisNajboljeg.senka;
  const TekstISenka broj = TekstSaSenkom(engine, "NajboljiRezultatBroj", najbolji, {0, -0.45f, 0}, "", 0.42f,
                                         Color::Rgb(255, 212, 59), kSortHud, 6);
  mapa->najboljiBroj = broj.tekst;
  mapa->najboljiBrojSenka = broj.senka;

  ekran->SetActive(false);
  return ekran;
}

}  // namespace scenes
