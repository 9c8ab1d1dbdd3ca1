#include <string>

#include "platform/engine/Engine.hpp"
#include "platform/physics/Collider2D.hpp"
#include "platform/render/Animation.hpp"
#include "play/kretanjeMajmunaDole.hpp"
#include "play/kretanjeMajmunaGore.hpp"
#include "play/unisti.hpp"
#include "scenes/IgraDelovi.hpp"
#include "scenes/Oblici.hpp"

namespace scenes {
namespace {

using platform::AnimatedProperty;
using platform::Color;
using platform::GameObject;

// The parts of a monkey that belong to one skin, each switched on with its skin.
struct DeloviSkina {
  std::vector<GameObject*> skinovi, rukaLeva, rukaDesna, dodaci;
};

// A monkey's look. `dy` places the body above (upper lane) or below (lower lane) the collider,
// so that the collider lies on the side the bananas come from. The body, the accessory and the
// bomb mark are drawn in one frame of the monkey's units, 2.6 x 3.4 with the skin's origin 0.75
// below its centre; each arm in its own frame, turned with the arm, the right one mirrored.
constexpr platform::Vec2 kVelicinaTela{2.6f, 3.4f};
constexpr platform::Vec2 kSredinaTela{0, 0.75f};
constexpr platform::Vec2 kVelicinaRuke{1.6f, 1.1f};
constexpr platform::Vec2 kSredinaRuke{-0.12f, 0.6f};

DeloviSkina NapraviTelo(platform::Engine& engine, GameObject* telo, float dy) {
  DeloviSkina d;
  for (int k = 0; k < 10; ++k) {
    const std::string n = std::to_string(k);
    GameObject* skin =
        DeoSlika(engine, "Skin" + n, telo, {0, dy, 0}, "majmun" + n, kVelicinaTela, kSortPolje, 20);
    skin->GetComponent<platform::SpriteRenderer>()->SetPivotOffset(kSredinaTela);
    d.skinovi.push_back(skin);

    GameObject* levaRuka = DeoSlika(engine, "RukaLeva" + n, telo, {-1.35f, dy + 0.35f, 0}, "ruka" + n,
                                    kVelicinaRuke, kSortPolje, 18);
    levaRuka->GetTransform().SetLocalEulerAngles({0, 0, -30});
    levaRuka->GetComponent<platform::SpriteRenderer>()->SetPivotOffset(kSredinaRuke);
    GameObject* desnaRuka = DeoSlika(engine, "RukaDesna" + n, telo, {1.35f, dy + 0.35f, 0}, "ruka" + n,
                                     kVelicinaRuke, kSortPolje, 18);
    desnaRuka->GetTransform().SetLocalEulerAngles({0, 0, 30});
    platform::SpriteRenderer* desna = desnaRuka->GetComponent<platform::SpriteRenderer>();
    desna->SetPivotOffset(kSredinaRuke);
    desna->SetFlipX(true);
    d.rukaLeva.push_back(levaRuka);
    d.rukaDesna.push_back(desnaRuka);

    // Safari hat, sunglasses, bandana, crown, pirate hat, hibiscus, headphones, party hat,
    // cowboy hat and propeller cap, in the order of the skins.
    GameObject* dodatak =
        DeoSlika(engine, "Dodatak" + n, telo, {0, dy, 0}, "dodatak" + n, kVelicinaTela, kSortPolje, 24);
    dodatak->GetComponent<platform::SpriteRenderer>()->SetPivotOffset(kSredinaTela);
    d.dodaci.push_back(dodatak);

    const bool prvi = k == 0;
    skin->SetActive(prvi);
    levaRuka->SetActive(prvi);
    desnaRuka->SetActive(prvi);
    dodatak->SetActive(prvi);
  }
  return d;
}

// A hit burst or a puff of smoke that plays when switched on and switches itself off after.
GameObject* Efekat(platform::Engine& engine, std::string ime, GameObject* majmun, float dy, bool dim) {
  GameObject* e = Objekat(engine, std::move(ime), majmun, {0, dy, -0.2f}, kSlojPolja);
  if (dim) {
    Slika(e, "dim", {3.0f, 1.9f}, kSortPolje, 30);
  } else {
    Slika(e, "pogodak", {3.2f, 3.2f}, kSortPolje, 30);
  }
  const float trajanje = dim ? 1.0f : 0.4f;
  platform::AnimationClip clip(dim ? "Dim" : "Efekat", trajanje);
  clip.Track("", AnimatedProperty::ScaleX, {{0, 0.4f}, {trajanje, dim ? 1.6f : 1.3f}});
  clip.Track("", AnimatedProperty::ScaleY, {{0, 0.4f}, {trajanje, dim ? 1.6f : 1.3f}});
  if (dim) clip.Track("", AnimatedProperty::PositionY, {{0, dy}, {trajanje, dy + 1.2f}});
  auto* animacija = e->AddComponent<platform::Animation>();
  animacija->AddClip(std::move(clip));
  animacija->SetDefaultClip(dim ? "Dim" : "Efekat");
  auto* kraj = e->AddComponent<unisti>();
  kraj->vreme = trajanje;
  kraj->UnistiUgasi = false;
  e->SetActive(false);
  return e;
}

// The five reactions, played on the monkey's "Telo" so that the collider keeps its own size
// (the lane sets that when the monkey shrinks or grows).
void DodajReakcije(GameObject* majmun) {
  auto* a = majmun->AddComponent<platform::Animation>();
  a->AddClip(Puls("MajmunEfekat", "Telo", 1.0f, 1.2f, 0.3f));
  a->AddClip(Puls("MajmunEfekatMali", "Telo", 0.5f, 1.25f, 0.3f));
  a->AddClip(Skaliranje("MajmunSmanjivanje", "Telo", 1.0f, 0.5f, 0.3f));
  a->AddClip(Skaliranje("MajmunPovecanje", "Telo", 0.5f, 1.0f, 0.3f));
  // A miss: both monkeys jump and shake with laughter for a second, plain to see from anywhere on
  // the field (a hop of about half a unit, a tilt of 15 degrees each way).
  platform::AnimationClip promasen("MajmunPromasen", 1.0f);
  promasen.Track(
      "Telo", AnimatedProperty::PositionY,
      {{0, 0}, {0.14f, 1.3f}, {0.3f, 0}, {0.44f, 0.9f}, {0.6f, 0}, {0.74f, 0.5f}, {0.88f, 0}, {1.0f, 0}});
  promasen.Track(
      "Telo", AnimatedProperty::RotationZ,
      {{0, 0}, {0.1f, -15}, {0.25f, 15}, {0.4f, -15}, {0.55f, 15}, {0.7f, -10}, {0.85f, 8}, {1.0f, 0}});
  a->AddClip(std::move(promasen));
}

template <class Staza>
Staza* NapraviMajmuna(platform::Engine& engine, const char* ime, GameObject* roditelj, float y, float dy,
                      bool naDesno, GameObject*& objekat, GameObject*& efekat, GameObject*& dim) {
  objekat = Objekat(engine, ime, roditelj, {0, y, 0}, kSlojPolja);
  const float r = polje::kRazmeraMajmuna;
  objekat->GetTransform().SetLocalScale({r, r, 1});
  auto* kol = objekat->AddComponent<platform::BoxCollider2D>();
  kol->SetSize({3.15f, 0.35f});
  kol->SetIsTrigger(true);
  GameObject* telo = Objekat(engine, "Telo", objekat, {}, kSlojPolja);
  // Behind everything of the monkey: a pale glow that keeps the dark skins apart from the dark
  // palms of the jungle and night backgrounds.
  DeoSlika(engine, "MajmunSjaj", telo, {0, dy, 0.05f}, "majmunSjaj", {2.9f, 3.6f}, kSortPolje, 16);
  DeloviSkina delovi = NapraviTelo(engine, telo, dy);
  // Soot over the monkey, transparent until a bomb hits it; the lane fades it in.
  GameObject* znak =
      DeoSlika(engine, "BombaZnak", telo, {0, dy + 0.6f, -0.1f}, "bombaZnak", {2.6f, 3.2f}, kSortPolje, 28);
  znak->GetComponent<platform::SpriteRenderer>()->SetColor(Color{1, 1, 1, 0});
  efekat = Efekat(engine, std::string("Efekat") + (y > 0 ? "Gore" : "Dole"), objekat, dy, false);
  dim = Efekat(engine, std::string("Dim") + (y > 0 ? "Gore" : "Dole"), objekat, dy, true);
  DodajReakcije(objekat);

  auto* staza = objekat->AddComponent<Staza>();
  staza->majmun = objekat;
  staza->levo = !naDesno;
  staza->desno = naDesno;
  staza->kolMajmun = kol;
  staza->skinovi = delovi.skinovi;
  staza->RukaLeva = delovi.rukaLeva;
  staza->RukaDesna = delovi.rukaDesna;
  staza->Dodaci = delovi.dodaci;
  staza->bomba = znak->GetComponent<platform::SpriteRenderer>();
  return staza;
}

}  // namespace

Majmuni NapraviMajmune(platform::Engine& engine, GameObject* roditelj) {
  Majmuni m;
  m.animacija = Objekat(engine, "MajmuniAnimacija", roditelj, {}, kSlojPolja);
  m.stazaGore = NapraviMajmuna<kretanjeMajmunaGore>(engine, "MajmunGore", m.animacija, polje::kLinijaGore,
                                                    0.95f, true, m.gore, m.efekatGore, m.dimGore);
  m.stazaDole = NapraviMajmuna<kretanjeMajmunaDole>(engine, "MajmunDole", m.animacija, polje::kLinijaDole,
                                                    -1.6f, false, m.dole, m.efekatDole, m.dimDole);
  // The walk: both bodies rock from side to side, against each other.
  platform::AnimationClip hod("MajmuniHod", 0.5f, true);
  hod.Track("MajmunGore/Telo", AnimatedProperty::RotationZ, {{0, -6}, {0.25f, 6}, {0.5f, -6}});
  hod.Track("MajmunDole/Telo", AnimatedProperty::RotationZ, {{0, 6}, {0.25f, -6}, {0.5f, 6}});
  auto* animacija = m.animacija->AddComponent<platform::Animation>();
  animacija->AddClip(std::move(hod));
  animacija->SetDefaultClip("MajmuniHod");
  animacija->SetEnabled(false);
  return m;
}

}  // namespace scenes
