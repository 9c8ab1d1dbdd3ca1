#include <string>

#include "platform/core/Engine.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "play/PokreniTajmerSvet6PosleTut.hpp"
#include "play/UpaljeUgasenTutorijal.hpp"
#include "scenes/IgraDelovi.hpp"
#include "scenes/Oblici.hpp"

namespace scenes {
namespace {

using platform::Color;
using platform::GameObject;
using platform::SpriteShape;

// What each world brings that the player has not met before.
constexpr std::array<const char*, 9> kUputstva = {
    "Tap to fire a banana\nwhere the sphere points.\nHit a monkey with every one!",
    "The monkeys walk now.\nLead them a little,\nand fire bombs away from them.",
    "A second, coloured sphere turns.\nIts colour under the barrel\nis the banana you fire.",
    "Green bananas shrink a monkey.\nA small monkey is\nharder to hit.",
    "The monkeys stop and go.\nWait for them to move on.",
    "Beat the clock:\n90 seconds for the world.",
    "Alternate your targets:\nnever the same monkey\ntwice in a row.",
    "Everything at once.\nGood luck!",
    "Endless play: how many\nbananas can you land?",
};

GameObject* Tutorijal(platform::Engine& engine, GameObject* roditelj, int svet, const Kamere& kamere,
                      kontrola* glavnaKontrola) {
  const std::string n = std::to_string(svet);
  GameObject* t = Objekat(engine, "TutorijalSvet" + n, roditelj, {}, kSlojHud);
  // The veil takes taps beside the buttons: they click without closing the overlay, and never
  // reach the pause button underneath.
  GameObject* zastor = Deo(engine, "TutorijalZastor", t, {0, 0, 0.2f}, SpriteShape::Rectangle, {6.2f, 10.4f},
                           Color::Rgb(0, 0, 0, 140), kSortTutorijal, 0);
  zastor->AddComponent<platform::BoxCollider>()->SetSize({6.2f, 10.4f, 0.2f});
  GameObject* panel = Deo(engine, "TutorijalPanel", t, {}, SpriteShape::Rectangle, {4.6f, 5.0f},
                          Color::Rgb(250, 245, 225), kSortTutorijal, 1);
  Tekst(engine, "TutorijalNaslov", panel, {0, 1.9f, -0.1f}, "World " + n, 0.6f, Color::Rgb(60, 90, 40),
        kSortTutorijal, 2);
  Tekst(engine, "TutorijalTekst", panel, {0, 0.4f, -0.1f}, kUputstva[svet - 1], 0.3f, Color::Rgb(40, 40, 40),
        kSortTutorijal, 2);
  Dugme(engine, "xDugmeSviTutorijali", panel, {2.0f, 2.2f, -0.2f}, {0.6f, 0.6f}, Color::Rgb(200, 70, 70), "x",
        kSortTutorijal);
  Dugme(engine, "IgrajSvetDugme", panel, {0, -1.7f, -0.2f}, {2.6f, 0.8f}, Color::Rgb(60, 170, 90), "Play",
        kSortTutorijal);

  auto* tut = t->AddComponent<UpaljeUgasenTutorijal>();
  tut->HudCamera = kamere.hud;
  tut->GlavnaKontrola = glavnaKontrola;
  // The timer world's countdown waits for its overlay to close.
  if (svet == 6) t->AddComponent<PokreniTajmerSvet6PosleTut>()->glavnaKontrola = glavnaKontrola;
  t->SetActive(false);
  return t;
}

}  // namespace

std::vector<GameObject*> NapraviTutorijale(platform::Engine& engine, const Kamere& kamere, kontrola* glavnaKontrola) {
  GameObject* koren = Objekat(engine, "Tutorijali", nullptr, {0, 0, -4}, kSlojHud);
  std::vector<GameObject*> tutorijali;
  for (int svet = 1; svet <= 9; ++svet) tutorijali.push_back(Tutorijal(engine, koren, svet, kamere, glavnaKontrola));
  return tutorijali;
}

}  // namespace scenes
