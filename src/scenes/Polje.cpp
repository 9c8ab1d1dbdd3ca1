#include <string>

#include "platform/core/Engine.hpp"
#include "platform/physics/Collider2D.hpp"
#include "platform/render/Animation.hpp"
#include "play/GranicaDesno.hpp"
#include "play/GranicaLevo.hpp"
#include "scenes/IgraDelovi.hpp"
#include "scenes/Oblici.hpp"

namespace scenes {
namespace {

using platform::Color;
using platform::GameObject;
using platform::SpriteShape;
using platform::Vec2;
using platform::Vec3;
using namespace polje;

constexpr std::array<Color, 4> kBojePozadina = {
    Color::Rgb(110, 190, 230),  // day
    Color::Rgb(90, 160, 95),    // jungle
    Color::Rgb(235, 150, 90),   // sunset
    Color::Rgb(70, 60, 120),    // night
};

GameObject* Okidac(platform::Engine& engine, std::string ime, GameObject* roditelj, Vec2 centar, Vec2 velicina) {
  GameObject* o = Objekat(engine, std::move(ime), roditelj, centar, kSlojPolja);
  auto* kol = o->AddComponent<platform::BoxCollider2D>();
  kol->SetSize(velicina);
  kol->SetIsTrigger(true);
  return o;
}

void NapraviPozadine(platform::Engine& engine, GameObject* roditelj, Polje& p) {
  for (int i = 0; i < 4; ++i) {
    GameObject* poz = Deo(engine, "Pozadina" + std::to_string(i), roditelj, {0, 0, 5}, SpriteShape::Rectangle,
                          {6.2f, 10.4f}, kBojePozadina[i], kSortPolje, -100);
    // A few hills along the bottom and clouds or stars at the top, so the four differ in more
    // than their colour.
    const Color brdo = Color{kBojePozadina[i].r * 0.75f, kBojePozadina[i].g * 0.75f, kBojePozadina[i].b * 0.75f, 1};
    for (int k = 0; k < 3; ++k) {
      Deo(engine, "Brdo" + std::to_string(k), poz, {-2.0f + 2.0f * k, -4.6f, 0}, SpriteShape::Ellipse,
          {2.8f, 1.6f}, brdo, kSortPolje, -99);
    }
    const Color nebo = i == 3 ? Color::Rgb(240, 240, 200) : Color::Rgb(250, 250, 255, 200);
    const Vec2 velicinaOblaka = i == 3 ? Vec2{0.12f, 0.12f} : Vec2{1.1f, 0.45f};
    for (int k = 0; k < 4; ++k) {
      Deo(engine, "Oblak" + std::to_string(k), poz, {-1.9f + 1.3f * k, 3.7f - 0.35f * (k % 2), 0},
          SpriteShape::Ellipse, velicinaOblaka, nebo, kSortPolje, -98);
    }
    poz->SetActive(i == 0);
    p.pozadine.push_back(poz);
  }
}

void NapraviSferu(platform::Engine& engine, GameObject* roditelj, Polje& p) {
  // The multicoloured sphere sits behind the main one: four petals, one per quarter-turn of its
  // own frame. The quarter under the main sphere's barrel is the kind the next banana takes
  // (0-90 bomb, 90-180 ordinary, 180-270 shrink, 270-360 ordinary).
  p.sarenaSfera = Objekat(engine, "SarenaSfera", roditelj, {0, 0, 1}, kSlojPolja);
  const std::array<Color, 4> latice = {Color::Rgb(40, 40, 40), Color::Rgb(250, 215, 60), Color::Rgb(80, 200, 90),
                                       Color::Rgb(250, 215, 60)};
  for (int k = 0; k < 4; ++k) {
    const float ugao = (45.0f + 90.0f * k) * platform::kDeg2Rad;
    Deo(engine, "Latica" + std::to_string(k), p.sarenaSfera, {0.85f * std::cos(ugao), 0.85f * std::sin(ugao), 0},
        SpriteShape::Ellipse, {0.62f, 0.62f}, latice[k], kSortPolje, 1);
  }
  p.sarenaSfera->SetActive(false);

  p.sfera = Objekat(engine, "Sfera", roditelj, {0, 0, 0}, kSlojPolja);
  p.sfera->GetTransform().SetLocalEulerAngles({0, 0, 90});
  p.grafikaKuglaObicna = Objekat(engine, "KuglaObicna", p.sfera, {}, kSlojPolja);
  Oblik(p.grafikaKuglaObicna, SpriteShape::Ellipse, {1.0f, 1.0f}, Color::Rgb(70, 160, 230), kSortPolje, 5);
  Deo(engine, "Cev", p.grafikaKuglaObicna, {0.55f, 0, 0}, SpriteShape::Rectangle, {0.45f, 0.22f},
      Color::Rgb(230, 230, 240), kSortPolje, 4);
  Deo(engine, "Sjaj", p.grafikaKuglaObicna, {-0.15f, 0.18f, 0}, SpriteShape::Ellipse, {0.25f, 0.18f},
      Color::Rgb(200, 230, 255), kSortPolje, 6);
  p.grafikaKuglaBomba = Objekat(engine, "KuglaBomba", p.sfera, {}, kSlojPolja);
  Oblik(p.grafikaKuglaBomba, SpriteShape::Ellipse, {1.0f, 1.0f}, Color::Rgb(50, 45, 50), kSortPolje, 5);
  Deo(engine, "CevBomba", p.grafikaKuglaBomba, {0.55f, 0, 0}, SpriteShape::Rectangle, {0.45f, 0.22f},
      Color::Rgb(200, 60, 50), kSortPolje, 4);
  Deo(engine, "Fitilj", p.grafikaKuglaBomba, {-0.1f, 0.5f, 0}, SpriteShape::Ellipse, {0.16f, 0.16f},
      Color::Rgb(255, 170, 40), kSortPolje, 6);
  p.grafikaKuglaBomba->SetActive(false);
  p.pozNisana = &Objekat(engine, "Nisan", p.sfera, {kPoluprecnikNisana, 0, 0}, kSlojPolja)->GetTransform();

  auto* animacija = p.sfera->AddComponent<platform::Animation>();
  animacija->AddClip(Puls("pucanjeAnim", "KuglaObicna", 1.0f, 1.15f, 0.15f)
                         .Track("KuglaBomba", platform::AnimatedProperty::ScaleX, {{0, 1}, {0.06f, 1.15f}, {0.15f, 1}})
                         .Track("KuglaBomba", platform::AnimatedProperty::ScaleY, {{0, 1}, {0.06f, 1.15f}, {0.15f, 1}}));
}

void NapraviGranice(platform::Engine& engine, GameObject* roditelj, Polje& p) {
  // A closed frame: the side boundaries reach past the top and bottom ones, so the corners are
  // shut. Each side boundary shows as a pillar at the screen's edge, drawn over the monkeys that
  // walk behind it to turn.
  const float spoljaX = kUnutraX + kDebljinaStrane;
  const float visinaStrane = 2 * (kUnutraY + kDebljinaVrha);
  for (float strana : {-1.0f, 1.0f}) {
    GameObject* g = Okidac(engine, strana < 0 ? "GranicaPoljaLevo" : "GranicaPoljaDesno", roditelj,
                           {strana * (kUnutraX + kDebljinaStrane / 2), 0}, {kDebljinaStrane, visinaStrane});
    Oblik(g, SpriteShape::Rectangle, {0.7f, 10.4f}, Color::Rgb(120, 85, 55), kSortPolje, 50)
        ->SetPivotOffset({strana * (0.35f - kDebljinaStrane / 2), 0});
    Deo(engine, "Lisce", g, {strana * 0.1f, 0, -0.1f}, SpriteShape::Rectangle, {0.12f, 10.4f},
        Color::Rgb(60, 130, 60), kSortPolje, 51);
    p.granice.push_back(g);
  }
  for (float strana : {-1.0f, 1.0f}) {
    GameObject* g = Okidac(engine, strana > 0 ? "GranicaPoljaGore" : "GranicaPoljaDole", roditelj,
                           {0, strana * (kUnutraY + kDebljinaVrha / 2)}, {2 * spoljaX, kDebljinaVrha});
    p.granice.push_back(g);
  }
}

void NapraviKrajeveStaza(platform::Engine& engine, GameObject* roditelj, Polje& p) {
  // Where a monkey turns is also where it waits for the other one; both lie beyond the side
  // boundaries, clear of them, so that neither a banana nor a boundary ever enters them.
  const float centarX = kOkretX + kSirinaOkreta / 2;
  int i = 0;
  for (float y : {kLinijaGore, kLinijaDole}) {
    const char* staza = y > 0 ? "Gore" : "Dole";
    GameObject* levo = Okidac(engine, std::string("KolGranicaLevo") + staza, roditelj, {-centarX, y},
                              {kSirinaOkreta, kVisinaOkreta});
    levo->AddComponent<GranicaLevo>();
    GameObject* desno = Okidac(engine, std::string("KolGranicaDesno") + staza, roditelj, {centarX, y},
                               {kSirinaOkreta, kVisinaOkreta});
    desno->AddComponent<GranicaDesno>();
    p.krajeviStaza[i++] = levo;
    p.krajeviStaza[i++] = desno;
  }
}

}  // namespace

Polje NapraviPolje(platform::Engine& engine, GameObject* roditelj) {
  Polje p;
  p.koren = roditelj;
  NapraviPozadine(engine, roditelj, p);
  NapraviSferu(engine, roditelj, p);
  NapraviGranice(engine, roditelj, p);
  NapraviKrajeveStaza(engine, roditelj, p);
  return p;
}

}  // namespace scenes
