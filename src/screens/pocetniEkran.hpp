#pragma once

#include <array>
#include <string>
#include <vector>

#include "kljucevi/Kljucevi.hpp"
#include "platform/core/Behaviour.hpp"
#include "platform/core/Math.hpp"
#include "ui/TapDugmad.hpp"

namespace platform {
class GameObject;
class TextMesh;
class Transform;
}  // namespace platform

class Komunikacija;
class kontrolaEkrana;
class kontrolaZvuka;

// The world map (screen 2). Nine world buttons sit on a horizontal strip of three islands, three
// worlds to an island and one island per page; the player pages by swiping the strip or with two
// arrows. The highest unlocked world's button blinks and the marker figure stands by it. Tapping
// an unlocked world starts an attempt in it, a locked one plays the refusal sound. The bottom row
// starts the highest unlocked world, opens settings, the leaderboard and the achievements, and
// quits; it is spread evenly across the screen (never wider than the scene's pictures) at start. The back key quits the game.
//
// The start (unlocked worlds, page, marker, bottom row) runs once per load of the game scene;
// every later return to the map only sets the blinking button again.
class pocetniEkran : public platform::BehaviourOf<pocetniEkran>, public TapDugmad {
 public:
  // Pages lie this far apart along the strip: page 0 at x = 0, page 1 at -7, page 2 at -14.
  static constexpr float kRazmakStrana = 7.0f;
  // One island a page, three worlds on each (left, top, right).
  static constexpr int kBrojStrana = 3;
  static constexpr int kSvetovaNaStrani = 3;
  // A drag moves the strip at most this far per frame towards the finger.
  static constexpr float kKorakPrevlacenja = 0.2f;
  // At rest the strip covers this part of the remaining way to its page every frame.
  static constexpr float kUblazavanje = 0.1f;
  // A swipe longer than this part of the screen width changes the page.
  static constexpr float kDeoSirineZaSwipe = 5.0f;
  // The bottom row spreads at most this far either side of the camera's centre: half the width
  // of the reference screen, which the scene's pictures cover on every screen shape.
  static constexpr float kNajdaljeOdSredine = 2.8125f;
  // The collider of the swipe area behind the world buttons.
  static constexpr const char* kPovrsinaSwipe = "SliderCol";

  // ---- Set by the scene ----
  // HudCamera (buttons, rays and screen-to-world conversions), rez2dKamera and pom come from
  // TapDugmad.
  kontrolaEkrana* upaliEkran = nullptr;
  // Carries world 1's blinking animator (bool "treperiDugme").
  platform::GameObject* svet1Dugme = nullptr;
  // The islands of worlds 1-3, 4-6 and 7-9.
  platform::GameObject* Ostrvo1 = nullptr;
  platform::GameObject* Ostrvo2 = nullptr;
  platform::GameObject* Ostrvo3 = nullptr;
  // World N: element 0 shown while it is unlocked, element 1 while it is locked. The object two
  // levels above element 0 carries world N's blinking animator.
  std::array<platform::GameObject*, 2> svet2{};
  std::array<platform::GameObject*, 2> svet3{};
  std::array<platform::GameObject*, 2> svet4{};
  std::array<platform::GameObject*, 2> svet5{};
  std::array<platform::GameObject*, 2> svet6{};
  std::array<platform::GameObject*, 2> svet7{};
  std::array<platform::GameObject*, 2> svet8{};
  std::array<platform::GameObject*, 2> svet9{};
  // The strip that carries the islands; its x picks the page.
  platform::Transform* HolderSlider = nullptr;
  platform::GameObject* strelicaLevo = nullptr;
  platform::GameObject* strelicaDesno = nullptr;
  // The marker figure and its place for each world (index = world - 1), relative to the
  // marker's parent as the scene builds it.
  platform::Transform* majmun = nullptr;
  std::vector<platform::Vec3> pozMajmuna;
  // The bottom row of buttons, laid out by PodesiDugmice.
  std::vector<platform::Transform*> DugmiciDole;

  // ---- Kept by the map itself ----
  int aktivanSvet = 1;  // highest unlocked world
  // The world the keyboard or a controller has chosen (the highest unlocked one at start), and
  // the line that shows its best score: "Best score" over "N: 37PT".
  int izabranSvet = 1;
  platform::TextMesh* najboljiBroj = nullptr;
  platform::TextMesh* najboljiBrojSenka = nullptr;
  float PozicijaIdle = 0;  // the strip's rest x: 0, -7 or -14
  float granicaLevo = -14;
  float granicaDesno = 0;
  float Sirina = 0;                     // screen width in pixels, at start
  bool PoceoScroll = false;             // a drag of the strip is in progress
  platform::Vec3 PozicijaMisPocetna{};  // pointer (pixels) at the press of a drag
  platform::Vec3 PozicijaMisKrajnja{};  // ... and at its release
  float PocetnaMis = 0;                 // world x under the pointer at the press of a drag
  float PocetnaSlider = 0;              // the strip's local x at the press of a drag
  kontrolaZvuka* pustiZvuk = nullptr;
  Komunikacija* kom = nullptr;

  pocetniEkran() = default;
  pocetniEkran(const pocetniEkran& other) = default;

  void OnEnable() override;
  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void OnDisable() override;

  // Spreads the bottom row over the screen width (a centred square on a landscape screen), one
  // button at the centre of each equal cell.
  void PodesiDugmice();
  // Shows the left arrow when `arg` < 0 and the right one when `arg` > -14.
  void PodesiStrelice(float arg);
  // Makes exactly the active world's button blink.
  void PodesiAnimacijuDugmeta();
  void KlikNaObjekat(const std::string& imeObjekta);

  // The array of world `svet` (2..9); null for any other number.
  std::array<platform::GameObject*, 2>* NizSveta(int svet);
  // The islands' members, page by page.
  static constexpr auto Ostrva() {
    return std::to_array({&pocetniEkran::Ostrvo1, &pocetniEkran::Ostrvo2, &pocetniEkran::Ostrvo3});
  }

 private:
  // The keyboard's and a controller's step: arrows choose a world (and turn the page with it),
  // up and down turn a page, confirm plays the chosen world.
  void ObradiTastaturu();
  // Chooses world `svet` (1 to 9): its page shows, its button blinks, its best score is shown.
  void IzaberiSvet(int svet);
  void OsveziNajbolji();

  void PokreniSvet(int svet);
  void PocniPrevlacenje();
  void Prevlaci();
  void ZavrsiPrevlacenje();
  void Smiruj();
  void Nazad();
  void PustiKlik();
  Komunikacija* Koordinator() const;

  // Whether a rating prompt was open at the end of the previous frame: the back key that closes
  // a prompt must not also quit, whichever of the two sees the key first.
  bool ocenaBilaOtvorena_ = false;
};

static_assert(pocetniEkran::Ostrva().size() == pocetniEkran::kBrojStrana, "one island a page");
static_assert(pocetniEkran::kBrojStrana * pocetniEkran::kSvetovaNaStrani >= kljucevi::kBrojSvetova &&
                  (pocetniEkran::kBrojStrana - 1) * pocetniEkran::kSvetovaNaStrani < kljucevi::kBrojSvetova,
              "the islands hold every world, and the last holds at least one");
