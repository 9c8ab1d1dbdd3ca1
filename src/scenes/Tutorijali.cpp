#include <array>
#include <string>

#include "kljucevi/Kljucevi.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "platform/render/TextMesh.hpp"
#include "play/PokreniTajmerSvet6PosleTut.hpp"
#include "play/UpaljeUgasenTutorijal.hpp"
#include "scenes/IgraDelovi.hpp"
#include "scenes/Oblici.hpp"

namespace scenes {
namespace {

using platform::Color;
using platform::GameObject;
using platform::SpriteShape;

// The slot of each world's text, world N at element N - 1; world 7's text has a shadow copy.
constexpr auto kSlotUputstva = std::to_array<int>({
    slot::kTutorijalSvet1, slot::kTutorijalSvet2, slot::kTutorijalSvet3,
    slot::kTutorijalSvet4, slot::kTutorijalSvet5, slot::kTutorijalSvet6,
    slot::kTutorijalSvet7, slot::kTutorijalSvet8, slot::kTutorijalSvet9,
});
static_assert(kSlotUputstva.size() == kljucevi::kBrojSvetova, "one tutorial text slot per world");
// The English texts until the loader puts the player's language on them.
constexpr auto kUputstva = std::to_array<const char*>({
    "Tap to fire a banana and hit the monkeys.",
    "The monkeys walk now. Make sure your bombs miss them!",
    "Fire when the sphere points at yellow. Green shrinks, red is a bomb!",
    "The bananas shrink. Aim carefully!",
    "The monkeys stop now and then. Time your shot!",
    "You have 90 seconds. Hurry up!",
    "Hit the monkeys in turn.",
    "All the rules together!",
    "An endless world. How long can you last?",
});
static_assert(kUputstva.size() == kljucevi::kBrojSvetova, "one tutorial text per world");
// Width of a line of the text (world units, as its character size), inside the card's frame, and
// the place the card has for it: three lines.
constexpr float kSirinaTeksta = 4.0f;
constexpr float kMestoTeksta = 4.2f;

GameObject* Tutorijal(platform::Engine& engine, GameObject* roditelj, int svet, const Kamere& kamere,
                      kontrola* glavnaKontrola, TekstoviIgre& tekstovi) {
  const std::string n = std::to_string(svet);
  GameObject* t = Objekat(engine, "TutorijalSvet" + n, roditelj, {}, kSlojHud);
  // The veil takes taps beside the buttons: they click without closing the overlay, and never
  // reach the pause button underneath.
  GameObject* zastor = Deo(engine, "TutorijalZastor", t, {0, 0, 0.2f}, SpriteShape::Rectangle, {6.2f, 10.4f},
                           Color::Rgb(0, 0, 0, 140), kSortTutorijal, 0);
  zastor->AddComponent<platform::BoxCollider>()->SetSize({6.2f, 10.4f, 0.2f});
  // The card, top to bottom: the world's number on a leaf badge (the same in every language),
  // the world's rule in a picture, the rule in words and the play button.
  GameObject* panel =
      DeoSlika(engine, "TutorijalPanel", t, {}, "tutorijalPanel", {4.8f, 6.4f}, kSortTutorijal, 1);
  GameObject* znacka = DeoSlika(engine, "TutorijalZnacka", panel, {0, 2.55f, -0.1f}, "znacka", {1.0f, 1.0f},
                                kSortTutorijal, 2);
  Tekst(engine, "TutorijalBroj", znacka, {0, 0, -0.01f}, n, 0.6f, Color::White(), kSortTutorijal, 3);
  DeoSlika(engine, "TutorijalSlika", panel, {0, 0.9f, -0.1f}, "tutorijal" + n, {4.0f, 2.2f}, kSortTutorijal,
           2);
  const std::size_t i = static_cast<std::size_t>(svet - 1);
  platform::TextMesh* tekst = Tekst(engine, "TutorijalTekst", panel, {0, -0.95f, -0.1f}, kUputstva[i], 0.32f,
                                    Color::Rgb(74, 44, 23), kSortTutorijal, 3);
  tekst->SetWrapWidth(kSirinaTeksta);
  tekst->SetPlace(kMestoTeksta, 3);
  tekstovi.slotovi[static_cast<std::size_t>(kSlotUputstva[i])] = tekst;
  if (svet == 7) {
    // A faint light edge under the dark letters, as every dark text's shadow (a dark one would
    // read as the words written twice).
    platform::TextMesh* senka = Tekst(engine, "TutorijalTekstSenka", panel, {0.011f, -0.961f, -0.09f},
                                      kUputstva[i], 0.32f, Color{1, 1, 1, 0.35f}, kSortTutorijal, 2);
    senka->SetWrapWidth(kSirinaTeksta);
    senka->SetPlace(kMestoTeksta, 3);
    tekstovi.slotovi[slot::kTutorijalSvet7Senka] = senka;
  }
  DugmeZatvori(engine, "xDugmeSviTutorijali", panel, {2.05f, 2.85f, -0.2f}, kSortTutorijal);
  GameObject* igraj = DugmeUi(engine, "IgrajSvetDugme", panel, {0, -2.3f, -0.2f}, {2.6f, 0.8f}, "dugmeZeleno",
                              "", kSortTutorijal);
  DeoUi(engine, "IgrajSvetZnak", igraj, {0.03f, 0, -0.01f}, "ikonaIgraj", {0.5f, 0.5f}, kSortTutorijal, 12);

  auto* tut = t->AddComponent<UpaljeUgasenTutorijal>();
  tut->HudCamera = kamere.hud;
  tut->GlavnaKontrola = glavnaKontrola;
  // A timer world's countdown waits for its overlay to close; the behaviour looks at the level.
  t->AddComponent<PokreniTajmerSvet6PosleTut>()->glavnaKontrola = glavnaKontrola;
  t->SetActive(false);
  return t;
}

}  // namespace

std::vector<GameObject*> NapraviTutorijale(platform::Engine& engine, const Kamere& kamere,
                                           kontrola* glavnaKontrola, TekstoviIgre& tekstovi) {
  GameObject* koren = Objekat(engine, "Tutorijali", nullptr, {0, 0, -4}, kSlojHud);
  std::vector<GameObject*> tutorijali;
  for (int svet = 1; svet <= kljucevi::kBrojSvetova; ++svet)
    tutorijali.push_back(Tutorijal(engine, koren, svet, kamere, glavnaKontrola, tekstovi));
  return tutorijali;
}

}  // namespace scenes
