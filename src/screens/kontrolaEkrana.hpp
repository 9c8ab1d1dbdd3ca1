#pragma once

#include <vector>

#include "platform/core/Behaviour.hpp"
#include "platform/core/ObjectRef.hpp"
#include "platform/core/Routine.hpp"
#include "play/PrekidacEkrana.hpp"

namespace platform {
class GameObject;
}

class kontrola;
class kontrolaZvuka;

// The screen switcher on "Ekrani". It owns the game scene's screens and switches between them by
// index, and it runs the flow that belongs to no single screen: the start of each load of the
// game scene (attempt state reset, music, the world map or a new attempt), the first-time
// tutorial overlay of a world, and the end of an attempt (lost or world passed), which opens the
// end-of-attempt screen two seconds of game time later.
//
// Screen indices of `ekraniSvi`:
//   0 pause screen (an overlay: opening it leaves the other screens as they are)
//   1 end-of-attempt screen      2 world map        3 play screen     4 settings
//   5 language picker            6 tutorial screen  7 unused          8 credits
// A slot may be left empty (null); switching skips it.
class kontrolaEkrana : public platform::BehaviourOf<kontrolaEkrana>, public PrekidacEkrana {
 public:
  // kPauza (0), kIzgubio and kProsao come from PrekidacEkrana.
  static constexpr int kKrajIgre = 1;
  static constexpr int kMapa = 2;
  static constexpr int kIgra = 3;
  static constexpr int kPodesavanja = 4;
  static constexpr int kJezici = 5;
  static constexpr int kTutorijal = 6;
  static constexpr int kKrediti = 8;
  static constexpr int kBrojEkrana = 9;  // slots of `ekraniSvi`, 7 among them empty
  // Game seconds between the end of an attempt and the end-of-attempt screen.
  static constexpr float kKasnjenjeKraja = 2.0f;

  std::vector<platform::GameObject*> ekraniSvi;
  // Element N - 1 is the tutorial overlay of world N.
  std::vector<platform::GameObject*> tutorijaliEkrani;
  platform::GameObject* Rate1Ekran = nullptr;
  kontrola* glavnaKontrola = nullptr;
  // The coordinator's and the achievement counter's objects; their operations are sent by
  // message name, and each is skipped when its object is absent.
  platform::ObjectRef<platform::GameObject> kom;
  platform::ObjectRef<platform::GameObject> ach;
  kontrolaZvuka* pustiZvuk = nullptr;
  // Shown only when the world was passed; of elements 0 and 1 one is hidden at random.
  std::vector<platform::GameObject*> objektiPobedio;
  // Shown only when the attempt was lost.
  std::vector<platform::GameObject*> objektiIzgubio;
  // The end of this attempt has begun; a later end trigger is ignored.
  bool podesiEkran = false;

  kontrolaEkrana() = default;
  kontrolaEkrana(const kontrolaEkrana& other) = default;

  void Awake() override;
  void Start() override;

  // Switches screen `arg` on and every other one off (index 0 leaves the others as they are; an
  // index that matches no slot switches every screen off).
  void UpaliEkran(int arg) override;
  // Ends the attempt: 1 lost, 4 world passed; any other value and every call after the first
  // in a load of the scene are ignored.
  void UpaliNoviEkran(int arg) override;
  // Shows the current world's tutorial overlay if it was never shown; `arg` is not used.
  void UpaliTutorijal(int arg);
  platform::Routine UpaliEkranSaKasnjenjem(float arg, int kojiEkran);
  platform::Routine ProsaoSvet(float arg);
  // Records the passing of the current world: its "Svet" key, analytics event and achievement.
  void ProsaoSvet1();

 private:
  void ZavrsiPokusaj();
  static void PostaviAktivno(platform::GameObject* objekat, bool aktivno);
};
