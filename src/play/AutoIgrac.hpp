#pragma once

#include <cstdint>
#include <optional>

#include "platform/core/Behaviour.hpp"
#include "platform/core/Math.hpp"
#include "play/BrzinaMajmuna.hpp"

class kontrola;

namespace platform {
class Collider2D;
class Engine;
class GameObject;
}  // namespace platform

// The aiming player. Every frame it works out what a banana fired now would meet first, from the
// sphere's angle and turning speed, the muzzle, the banana's speed and the monkeys' observed
// motion, and taps when that is what it wants. `cilj` says what it wants: a monkey (a good
// player's choice: either monkey, the one the indicators ask for under alternating targets, and
// away from both with a bomb), a chosen monkey, or away from both. In the multicoloured world it
// also waits until the angle between the spheres gives a kind it can use. It closes an in-attempt
// tutorial overlay with the back key. Used by `bananorbit --autoplay` and by the test harness.
class AutoIgrac : public platform::BehaviourOf<AutoIgrac> {
 public:
  enum class Cilj { Najbolji, Gore, Dole, Mimo };
  enum class Ishod { Gore, Dole, Mimo };

  Cilj cilj = Cilj::Najbolji;
  // False: it only aims when `PucajJednom` asked for one shot (the harness's use).
  bool igraSam = true;
  // The demo mode: in the loading scene, tap the continue button; on the world map, start the
  // highest unlocked world; after an end of attempt, on the end screen, go on to the next world
  // when the world was passed (and there is one), else play the world again.
  bool nastaviPosleKraja = false;
  // Shots fired so far.
  int ispaljeno = 0;

  // Fires one banana at `c` as soon as the aim allows.
  void PucajJednom(Cilj c);
  bool CekaHitac() const { return zatrazenHitac_; }

  void LateUpdate() override;

  // What a banana fired in the next frame would meet first, with the monkeys' boxes scaled by
  // `skala` (below 1 to aim at their middle, above 1 to keep well clear of them).
  // `faktorBrzine` scales their measured speed.
  Ishod Predvidi(float ugaoPucanja, float skala = 1.0f, float faktorBrzine = 1.0f) const;

 private:
  kontrola* Kontrola();
  bool MozePucati() const;
  std::optional<Cilj> Zeljeno() const;
  void Tapni();
  // Taps a button by name. `zatvaraProzor`: the button closes a window that holds the input (a
  // house advertisement, the sign-in window); the demo then keeps still for the frame in which
  // the release closes it.
  void TapniNa(const char* imeDugmeta, bool zatvaraProzor = false);
  void TapniNa(const platform::GameObject& dugme, bool zatvaraProzor = false);
  void PosleKraja();
  // The parts of LateUpdate, in its order. Each "bool" part returns true when it used the frame.
  // Releases a finger or a back key pressed in the last frame.
  bool PustiDrzano(platform::Engine& e);
  // The demo's taps outside play: the loading scene, the end of an attempt, the world map.
  bool VodiDemo();
  // The monkeys' speed, measured over the fixed steps since the last sample.
  void IzmeriMajmune(platform::Engine& e, platform::Vec3 gore, platform::Vec3 dole);
  // Closes an in-attempt tutorial overlay with the back key.
  bool ZatvoriTutorijal(platform::Engine& e);
  // What a shot at `ugao` meets, when it meets what `cilj` wants (a monkey's box scaled by
  // `skalaMete`) at the measured speed and, unless `samoIzmerena`, at speeds a little off it too;
  // otherwise nothing.
  std::optional<Ishod> SigurnoPogadja(float ugao, Cilj cilj, bool samoIzmerena, float skalaMete) const;

  kontrola* kontrola_ = nullptr;
  bool zatrazenHitac_ = false;
  Cilj zatrazeniCilj_ = Cilj::Najbolji;
  bool pustiPrst_ = false;
  bool pustiNazad_ = false;
  // A window's close button was tapped: its release is being sent (`prozorSeZatvara_`) and then
  // the demo waits out the frame that applies it (`sacekajKadar_`). The window's objects are
  // destroyed only at the end of that frame, so the demo would still find them and tap again,
  // and that second tap would reach the game underneath once the window is gone: on the pause
  // button under the advertisement's close button, or as a shot under the sign-in window's.
  bool prozorSeZatvara_ = false;
  bool sacekajKadar_ = false;
  bool nastavioUcitavanje_ = false;  // the loading scene's continue button was tapped
  double godinaOd_ = -1;             // game time of the last step on the year-of-birth drum
  bool potvrdioGodinu_ = false;      // the year shown was confirmed
  platform::Vec2 mestoPrsta_{};
  double krajViden_ = -1;    // real time at which the end screen was first seen
  double nazadPoslat_ = -1;  // real time of the last back key sent to close an overlay
  // The monkeys move in fixed steps, and some frames have none: their speed is measured per
  // fixed step, from their positions when the last steps had run.
  BrzinaMajmuna brzina_;
  // Game time at which the upper monkey last turned at the left end: in stop-and-go levels a
  // halt may come 0.4 to 1 s after that.
  double okretLevo_ = -100;
  // Game time since which a shot could have been fired without one being taken; -1 while none
  // can be (a banana in flight, a pause, an overlay, no attempt).
  double mozeOd_ = -1;
};
