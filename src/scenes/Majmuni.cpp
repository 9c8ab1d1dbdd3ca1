#include <string>

#include "platform/core/Engine.hpp"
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
using platform::SpriteShape;
using platform::Vec2;
using platform::Vec3;

// Fur of the ten skins, in the order the hits cycle through them.
constexpr std::array<Color, 10> kKrzno = {
    Color::Rgb(140, 90, 50),  Color::Rgb(200, 120, 60), Color::Rgb(110, 110, 115), Color::Rgb(230, 200, 150),
    Color::Rgb(90, 60, 40),   Color::Rgb(190, 80, 80),  Color::Rgb(80, 120, 170),   Color::Rgb(150, 100, 170),
    Color::Rgb(230, 170, 60), Color::Rgb(60, 150, 120),
};
const Color kLice = Color::Rgb(245, 215, 180);

// The parts of a monkey that belong to one skin, each switched on with its skin.
struct DeloviSkina {
  std::vector<GameObject*> skinovi, rukaLeva, rukaDesna, dodaci;
};

// A monkey's look. `dy` places the body above (upper lane) or below (lower lane) the collider,
// so that the collider lies on the side the bananas come from.
DeloviSkina NapraviTelo(platform::Engine& engine, GameObject* telo, float dy) {
  DeloviSkina d;
  for (int k = 0; k < 10; ++k) {
    const std::string n = std::to_string(k);
    const Color krzno = kKrzno[k];
    GameObject* skin = Deo(engine, "Skin" + n, telo, {0, dy, 0}, SpriteShape::Ellipse, {2.4f, 1.8f}, krzno,
                           kSortPolje, 20);
    Deo(engine, "Glava", skin, {0, 1.25f, 0}, SpriteShape::Ellipse, {1.5f, 1.35f}, krzno, kSortPolje, 21);
    Deo(engine, "Lice", skin, {0, 1.15f, 0}, SpriteShape::Ellipse, {1.0f, 0.85f}, kLice, kSortPolje, 22);
    Deo(engine, "Stomak", skin, {0, -0.1f, 0}, SpriteShape::Ellipse, {1.4f, 1.1f}, kLice, kSortPolje, 21);
    for (float s : {-1.0f, 1.0f}) {
      Deo(engine, s < 0 ? "OkoLevo" : "OkoDesno", skin, {s * 0.22f, 1.3f, 0}, SpriteShape::Ellipse, {0.16f, 0.2f},
          Color::Black(), kSortPolje, 23);
      Deo(engine, s < 0 ? "UvoLevo" : "UvoDesno", skin, {s * 0.85f, 1.4f, 0}, SpriteShape::Ellipse,
          {0.45f, 0.45f}, kLice, kSortPolje, 19);
    }
    d.skinovi.push_back(skin);

    GameObject* levaRuka = Deo(engine, "RukaLeva" + n, telo, {-1.35f, dy + 0.35f, 0}, SpriteShape::Rectangle,
                               {0.35f, 1.3f}, krzno, kSortPolje, 18);
    levaRuka->GetTransform().SetLocalEulerAngles({0, 0, -30});
    GameObject* desnaRuka = Deo(engine, "RukaDesna" + n, telo, {1.35f, dy + 0.35f, 0}, SpriteShape::Rectangle,
                                {0.35f, 1.3f}, krzno, kSortPolje, 18);
    desnaRuka->GetTransform().SetLocalEulerAngles({0, 0, 30});
    d.rukaLeva.push_back(levaRuka);
    d.rukaDesna.push_back(desnaRuka);

    // Accessories: hats, bows and glasses in turn, each skin its own colour.
    GameObject* dodatak = Objekat(engine, "Dodatak" + n, telo, {0, dy, 0}, kSlojPolja);
    const Color boja = Color::Rgb(60 + 19 * k, 200 - 15 * k, 90 + 16 * k);
    switch (k % 3) {
      case 0:
        Deo(engine, "Sesir", dodatak, {0, 2.0f, 0}, SpriteShape::Rectangle, {0.9f, 0.55f}, boja, kSortPolje, 24);
        Deo(engine, "Obod", dodatak, {0, 1.75f, 0}, SpriteShape::Rectangle, {1.4f, 0.12f}, boja, kSortPolje, 24);
        break;
      case 1:
        Deo(engine, "MasnaLevo", dodatak, {-0.25f, 1.95f, 0}, SpriteShape::Ellipse, {0.45f, 0.3f}, boja,
            kSortPolje, 24);
        Deo(engine, "MasnaDesno", dodatak, {0.25f, 1.95f, 0}, SpriteShape::Ellipse, {0.45f, 0.3f}, boja,
            kSortPolje, 24);
        break;
      default:
        Deo(engine, "Naocare", dodatak, {0, 1.3f, 0}, SpriteShape::Rectangle, {0.85f, 0.22f}, boja, kSortPolje, 24);
        break;
    }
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
  const Color boja = dim ? Color::Rgb(90, 90, 90, 220) : Color::Rgb(255, 240, 90, 230);
  if (dim) {
    for (int k = 0; k < 3; ++k) {
      Deo(engine, "Oblak" + std::to_string(k), e, {-0.7f + 0.7f * k, 0.2f * (k % 2), 0}, SpriteShape::Ellipse,
          {1.1f, 0.9f}, boja, kSortPolje, 30);
    }
  } else {
    GameObject* zrak1 = Deo(engine, "Zrak1", e, {}, SpriteShape::Rectangle, {3.2f, 0.4f}, boja, kSortPolje, 30);
    zrak1->GetTransform().SetLocalEulerAngles({0, 0, 45});
    GameObject* zrak2 = Deo(engine, "Zrak2", e, {}, SpriteShape::Rectangle, {3.2f, 0.4f}, boja, kSortPolje, 30);
    zrak2->GetTransform().SetLocalEulerAngles({0, 0, -45});
    Deo(engine, "Srce", e, {}, SpriteShape::Ellipse, {1.2f, 1.2f}, Color::Rgb(255, 255, 255, 230), kSortPolje, 31);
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
  platform::AnimationClip promasen("MajmunPromasen", 0.6f);
  promasen.Track("Telo", AnimatedProperty::PositionY, {{0, 0}, {0.15f, 0.5f}, {0.3f, 0}, {0.45f, 0.3f}, {0.6f, 0}});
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
  DeloviSkina delovi = NapraviTelo(engine, telo, dy);
  GameObject* znak = Deo(engine, "BombaZnak", telo, {0, dy + 0.6f, -0.1f}, SpriteShape::Ellipse, {2.6f, 3.2f},
                         Color::Rgb(30, 25, 25, 0), kSortPolje, 28);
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
  m.stazaGore = NapraviMajmuna<kretanjeMajmunaGore>(engine, "MajmunGore", m.animacija, polje::kLinijaGore, 0.95f,
                                                   true, m.gore, m.efekatGore, m.dimGore);
  m.stazaDole = NapraviMajmuna<kretanjeMajmunaDole>(engine, "MajmunDole", m.animacija, polje::kLinijaDole, -1.6f,
                                                   false, m.dole, m.efekatDole, m.dimDole);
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
