#include <array>
#include <string>

#include "platform/core/Engine.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "platform/render/Animation.hpp"
#include "platform/render/Animator.hpp"
#include "platform/render/TextMesh.hpp"
#include "play/kontrola.hpp"
#include "screens/PodesiPozicijeOstrva.hpp"
#include "screens/kontrolaEkrana.hpp"
#include "screens/pocetniEkran.hpp"
#include "scenes/IgraDelovi.hpp"
#include "scenes/Oblici.hpp"
#include "scenes/TekstoviIgre.hpp"

namespace scenes {
namespace {

using platform::Color;
using platform::GameObject;
using platform::SpriteShape;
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
constexpr std::array<Vec3, 3> kMestaSvetova = {Vec3{-1.45f, -0.5f, -0.2f}, Vec3{0, 0.55f, -0.2f},
                                              Vec3{1.45f, -0.5f, -0.2f}};
// The marker stands this far above its world's button.
constexpr float kVisinaMarkera = 0.85f;

const Color kOtkljucan = Color::Rgb(250, 200, 50);
const Color kZakljucan = Color::Rgb(120, 125, 135);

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

  GameObject* dugme = Dugme(engine, "StartDugme" + std::to_string(broj) + "Svet", s.treperenje, {}, kVelicinaSveta,
                            Color::Rgb(60, 45, 25), "", kSortHud);
  const Vec2 lice{kVelicinaSveta.x - 0.12f, kVelicinaSveta.y - 0.12f};
  s.otkljucan = Deo(engine, "Otkljucan" + std::to_string(broj), dugme, {0, 0, -0.01f}, SpriteShape::Rectangle, lice,
                    kOtkljucan, kSortHud, 11);
  Tekst(engine, "Broj" + std::to_string(broj), s.otkljucan, {0, 0, -0.01f}, std::to_string(broj), 0.55f,
        Color::Rgb(70, 40, 10), kSortHud, 12);
  if (broj > 1) {
    s.zakljucan = Deo(engine, "Zakljucan" + std::to_string(broj), dugme, {0, 0, -0.01f}, SpriteShape::Rectangle, lice,
                      kZakljucan, kSortHud, 11);
    Deo(engine, "Luk", s.zakljucan, {0, 0.12f, -0.01f}, SpriteShape::Ellipse, {0.36f, 0.4f}, Color::Rgb(60, 60, 70),
        kSortHud, 12);
    Deo(engine, "LukUnutra", s.zakljucan, {0, 0.12f, -0.02f}, SpriteShape::Ellipse, {0.2f, 0.26f}, kZakljucan,
        kSortHud, 13);
    Deo(engine, "Katanac", s.zakljucan, {0, -0.1f, -0.03f}, SpriteShape::Rectangle, {0.46f, 0.32f},
        Color::Rgb(60, 60, 70), kSortHud, 14);
    s.zakljucan->SetActive(false);
  }
  return s;
}

GameObject* NapraviOstrvo(platform::Engine& engine, int broj, GameObject* traka) {
  GameObject* ostrvo = Objekat(engine, "Ostrvo" + std::to_string(broj), traka,
                               {pocetniEkran::kRazmakStrana * static_cast<float>(broj - 1), 0, 0}, kSlojHud);
  Deo(engine, "Pesak", ostrvo, {0, -0.35f, 0.2f}, SpriteShape::Ellipse, {5.1f, 2.9f}, Color::Rgb(235, 210, 150),
      kSortHud, 1);
  const Color trava = broj == 1 ? Color::Rgb(90, 170, 80) : broj == 2 ? Color::Rgb(70, 150, 110) : Color::Rgb(120, 150, 70);
  Deo(engine, "Trava", ostrvo, {0, -0.2f, 0.1f}, SpriteShape::Ellipse, {4.5f, 2.3f}, trava, kSortHud, 2);
  GameObject* palma = Objekat(engine, "Palma", ostrvo, {-0.85f, 0.85f, 0.15f}, kSlojHud);
  Deo(engine, "Stablo", palma, {0, 0, 0}, SpriteShape::Rectangle, {0.14f, 0.7f}, Color::Rgb(120, 80, 40), kSortHud, 3);
  Deo(engine, "Lisce", palma, {0, 0.38f, -0.01f}, SpriteShape::Ellipse, {1.0f, 0.36f}, Color::Rgb(40, 120, 55),
      kSortHud, 4);
  ostrvo->AddComponent<PodesiPozicijeOstrva>();
  return ostrvo;
}

GameObject* NapraviMajmuna(platform::Engine& engine, GameObject* roditelj) {
  GameObject* m = Objekat(engine, "MajmunMapa", roditelj, {}, kSlojHud);
  const Color krzno = Color::Rgb(130, 85, 45);
  for (float s : {-1.0f, 1.0f}) {
    Deo(engine, s < 0 ? "UvoLevo" : "UvoDesno", m, {s * 0.3f, 0.05f, 0}, SpriteShape::Ellipse, {0.22f, 0.22f}, krzno,
        kSortHud, 15);
  }
  Deo(engine, "Glava", m, {0, 0, -0.01f}, SpriteShape::Ellipse, {0.55f, 0.52f}, krzno, kSortHud, 16);
  Deo(engine, "Lice", m, {0, -0.04f, -0.02f}, SpriteShape::Ellipse, {0.38f, 0.32f}, Color::Rgb(245, 215, 180),
      kSortHud, 17);
  return m;
}

// A button of the bottom row; its picture and label are added as children.
GameObject* DugmeDole(platform::Engine& engine, const char* ime, GameObject* red, Color boja) {
  return Dugme(engine, ime, red, {0, kVisinaReda, -0.2f}, kVelicinaDugmetaDole, boja, "", kSortHud);
}

platform::TextMesh* NatpisDole(platform::Engine& engine, const std::string& ime, GameObject* dugme,
                               const std::string& tekst, Color boja, Vec3 pomak = {}) {
  return Tekst(engine, ime, dugme, Vec3{0, -0.33f, -0.03f} + pomak, tekst, 0.2f, boja, kSortHud, 14);
}

}  // namespace

GameObject* NapraviMapu(platform::Engine& engine, GameObject* ekrani, const Kamere& kamere, TekstoviIgre& tekstovi) {
  GameObject* ekran = Objekat(engine, "PocetniEkran", ekrani, {0, 0, kDubinaMape}, kSlojHud);
  auto* mapa = ekran->AddComponent<pocetniEkran>();
  mapa->HudCamera = kamere.hud;
  mapa->upaliEkran = ekrani != nullptr ? ekrani->GetComponent<kontrolaEkrana>() : nullptr;

  Deo(engine, "More", ekran, {0, 0, 1.0f}, SpriteShape::Rectangle, {40.0f, 10.4f}, Color::Rgb(70, 160, 210), kSortHud,
      0);
  Tekst(engine, "Naslov", ekran, {0, 4.25f, -0.1f}, "Bananorbit", 0.7f, Color::Rgb(255, 235, 120), kSortHud, 5);

  // The swipe area covers the strip, behind its buttons, and stays put while the strip moves.
  GameObject* povrsina = Objekat(engine, pocetniEkran::kPovrsinaSwipe, ekran, {0, kVisinaTrake, 0.5f}, kSlojHud);
  povrsina->AddComponent<platform::BoxCollider>()->SetSize({40.0f, kVisinaPovrsine, 0.2f});

  GameObject* traka = Objekat(engine, "HolderSlider", ekran, {0, kVisinaTrake, 0}, kSlojHud);
  mapa->HolderSlider = &traka->GetTransform();
  std::array<GameObject*, 3> ostrva{};
  for (int i = 0; i < 3; ++i) ostrva[static_cast<std::size_t>(i)] = NapraviOstrvo(engine, i + 1, traka);
  mapa->Ostrvo1 = ostrva[0];
  mapa->Ostrvo2 = ostrva[1];
  mapa->Ostrvo3 = ostrva[2];

  for (int broj = 1; broj <= kontrola::kBrojSvetova; ++broj) {
    const auto ostrvo = static_cast<std::size_t>((broj - 1) / 3);
    const Vec3 mesto = kMestaSvetova[static_cast<std::size_t>((broj - 1) % 3)];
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

  GameObject* levo = Dugme(engine, "StrelicaLevoDugme", ekran, {-2.45f, kVisinaTrake, -0.3f}, {0.55f, 0.9f},
                           Color::Rgb(40, 90, 140, 220), "<", kSortHud);
  GameObject* desno = Dugme(engine, "StrelicaDesnoDugme", ekran, {2.45f, kVisinaTrake, -0.3f}, {0.55f, 0.9f},
                            Color::Rgb(40, 90, 140, 220), ">", kSortHud);
  mapa->strelicaLevo = levo;
  mapa->strelicaDesno = desno;

  // The bottom row: placed across the screen by the map at start.
  GameObject* red = Objekat(engine, "DugmiciDole", ekran, {}, kSlojHud);
  GameObject* igraj = DugmeDole(engine, "PlayDugme", red, Color::Rgb(60, 170, 90));
  Tekst(engine, "PlayDugmeZnak", igraj, {0.04f, 0, -0.02f}, ">", 0.8f, Color::White(), kSortHud, 13);

  GameObject* podesavanja = DugmeDole(engine, "SettingsDugme", red, Color::Rgb(110, 110, 150));
  Deo(engine, "Tocak", podesavanja, {0, 0.12f, -0.01f}, SpriteShape::Ellipse, {0.46f, 0.46f}, Color::Rgb(220, 220, 235),
      kSortHud, 11);
  Deo(engine, "TocakSredina", podesavanja, {0, 0.12f, -0.02f}, SpriteShape::Ellipse, {0.18f, 0.18f},
      Color::Rgb(110, 110, 150), kSortHud, 12);
  tekstovi.slotovi[slot::kPodesavanjaMapaSenka] =
      NatpisDole(engine, "SettingsDugmeSenka", podesavanja, "Settings", Color::Rgb(30, 30, 50), {0.02f, -0.02f, 0.01f});
  tekstovi.slotovi[slot::kPodesavanjaMapa] =
      NatpisDole(engine, "SettingsDugmeNatpis", podesavanja, "Settings", Color::White());

  GameObject* lista = DugmeDole(engine, "LeaderBoardDugme", red, Color::Rgb(90, 90, 160));
  const std::array<float, 3> visine = {0.3f, 0.5f, 0.2f};
  for (int i = 0; i < 3; ++i) {
    const float h = visine[static_cast<std::size_t>(i)];
    Deo(engine, "Stub" + std::to_string(i), lista, {0.22f * static_cast<float>(i - 1), -0.2f + h / 2, -0.01f},
        SpriteShape::Rectangle, {0.18f, h}, Color::Rgb(250, 215, 60), kSortHud, 11);
  }

  GameObject* pehari = DugmeDole(engine, "PrikaziAchDugme", red, Color::Rgb(160, 90, 150));
  Deo(engine, "Pehar", pehari, {0, 0.18f, -0.01f}, SpriteShape::Ellipse, {0.42f, 0.34f}, Color::Rgb(250, 215, 60),
      kSortHud, 11);
  Deo(engine, "PeharNoga", pehari, {0, -0.02f, -0.01f}, SpriteShape::Rectangle, {0.1f, 0.16f},
      Color::Rgb(250, 215, 60), kSortHud, 11);
  tekstovi.slotovi[slot::kPehariMapa] = NatpisDole(engine, "PrikaziAchDugmeNatpis", pehari, "Cups", Color::White());

  GameObject* izlaz = DugmeDole(engine, "QuitDugme", red, Color::Rgb(190, 70, 70));
  Tekst(engine, "QuitDugmeZnak", izlaz, {0, 0, -0.02f}, "X", 0.55f, Color::White(), kSortHud, 13);

  for (GameObject* d : {igraj, podesavanja, lista, pehari, izlaz}) mapa->DugmiciDole.push_back(&d->GetTransform());

  ekran->SetActive(false);
  return ekran;
}

}  // namespace scenes
