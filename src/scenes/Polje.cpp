#include <string>

#include "platform/engine/Engine.hpp"
#include "platform/physics/Collider2D.hpp"
#include "platform/render/Animation.hpp"
#include "play/GranicaDesno.hpp"
#include "play/GranicaLevo.hpp"
#include "play/unisti.hpp"
#include "scenes/IgraDelovi.hpp"
#include "scenes/Oblici.hpp"

namespace scenes {
namespace {

using platform::GameObject;
using platform::Vec2;
using namespace polje;

GameObject* Okidac(platform::Engine& engine, std::string ime, GameObject* roditelj, Vec2 centar,
                   Vec2 velicina) {
  GameObject* o = Objekat(engine, std::move(ime), roditelj, centar, kSlojPolja);
  auto* kol = o->AddComponent<platform::BoxCollider2D>();
  kol->SetSize(velicina);
  kol->SetIsTrigger(true);
  return o;
}

void NapraviPozadine(platform::Engine& engine, GameObject* roditelj, Polje& p) {
  // Day, jungle, sunset and night; the attempt's set-up switches one of them on.
  for (int i = 0; i < 4; ++i) {
    const std::string n = std::to_string(i);
    GameObject* poz = DeoSlika(engine, "Pozadina" + n, roditelj, {0, 0, 5}, "pozadina" + n, {6.2f, 10.4f},
                               kSortPolje, -100);
    poz->SetActive(i == 0);
    p.pozadine.push_back(poz);
  }
}

void NapraviSferu(platform::Engine& engine, GameObject* roditelj, Polje& p) {
  // The multicoloured sphere sits behind the main one. The quarter of its own frame under the
  // main sphere's barrel is the kind the next banana takes (0-90 bomb, 90-180 ordinary, 180-270
  // shrink, 270-360 ordinary), and its picture shows each quarter's banana.
  p.sarenaSfera = Objekat(engine, "SarenaSfera", roditelj, {0, 0, 1}, kSlojPolja);
  Slika(p.sarenaSfera, "sarenaSfera", {2.5f, 2.5f}, kSortPolje, 1);
  p.sarenaSfera->SetActive(false);

  // The two looks are drawn with the barrel to the right, the sphere's aim.
  p.sfera = Objekat(engine, "Sfera", roditelj, {0, 0, 0}, kSlojPolja);
  p.sfera->GetTransform().SetLocalEulerAngles({0, 0, 90});
  p.grafikaKuglaObicna = Objekat(engine, "KuglaObicna", p.sfera, {}, kSlojPolja);
  Slika(p.grafikaKuglaObicna, "sfera", {1.7f, 1.7f}, kSortPolje, 5);
  p.grafikaKuglaBomba = Objekat(engine, "KuglaBomba", p.sfera, {}, kSlojPolja);
  Slika(p.grafikaKuglaBomba, "sferaBomba", {1.7f, 1.7f}, kSortPolje, 5);
  p.grafikaKuglaBomba->SetActive(false);
  p.pozNisana = &Objekat(engine, "Nisan", p.sfera, {kPoluprecnikNisana, 0, 0}, kSlojPolja)->GetTransform();

  auto* animacija = p.sfera->AddComponent<platform::Animation>();
  animacija->AddClip(
      Puls("pucanjeAnim", "KuglaObicna", 1.0f, 1.15f, 0.15f)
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
    // The trunk's drawing faces the field with its right side, so the right one is mirrored
    // (and its offset with it).
    platform::SpriteRenderer* stub = Slika(g, "stub", {0.7f, 10.4f}, kSortPolje, 50);
    stub->SetPivotOffset({-(0.35f - kDebljinaStrane / 2), 0});
    stub->SetFlipX(strana > 0);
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

void NapraviPromasaj(platform::Engine& engine, GameObject* roditelj, Polje& p) {
  // Pops up over the trunks and stays long enough to be seen before the monkeys run off.
  constexpr float kTrajanje = 1.6f;
  p.promasajZnak = Objekat(engine, "PromasajZnak", roditelj, {0, 0, -0.3f}, kSlojPolja);
  Slika(p.promasajZnak, "promasaj", {1.1f, 1.1f}, kSortPolje, 60);
  platform::AnimationClip clip("Promasaj", kTrajanje);
  clip.Track("", platform::AnimatedProperty::ScaleX,
             {{0, 0.3f}, {0.12f, 1.25f}, {0.25f, 1.0f}, {kTrajanje, 1.0f}});
  clip.Track("", platform::AnimatedProperty::ScaleY,
             {{0, 0.3f}, {0.12f, 1.25f}, {0.25f, 1.0f}, {kTrajanje, 1.0f}});
  auto* animacija = p.promasajZnak->AddComponent<platform::Animation>();
  animacija->AddClip(std::move(clip));
  animacija->SetDefaultClip("Promasaj");
  auto* kraj = p.promasajZnak->AddComponent<unisti>();
  kraj->vreme = kTrajanje;
  kraj->UnistiUgasi = false;
  p.promasajZnak->SetActive(false);
}

}  // namespace

Polje NapraviPolje(platform::Engine& engine, GameObject* roditelj) {
  Polje p;
  p.koren = roditelj;
  NapraviPozadine(engine, roditelj, p);
  NapraviSferu(engine, roditelj, p);
  NapraviGranice(engine, roditelj, p);
  NapraviKrajeveStaza(engine, roditelj, p);
  NapraviPromasaj(engine, roditelj, p);
  return p;
}

}  // namespace scenes
