#pragma once

#include <string>

#include "platform/core/Behaviour.hpp"
#include "platform/core/Routine.hpp"
#include "ui/TapDugmad.hpp"

namespace platform {
class GameObject;
}

class kontrolaEkrana;
class kontrolaZvuka;

// The pause screen (screen 0), an overlay over the play screen on an object that must be named
// "PauzaEkran". Opening plays "PauzaEkran" and freezes the game half a second later; closing
// unfreezes at once, plays "PauzaEkranReverse" and hands back to the play screen half a second
// later. It also offers a restart, the world map and quitting.
class PauzaEkran : public platform::BehaviourOf<PauzaEkran>, public TapDugmad {
 public:
  static constexpr float kTrajanjeAnimacije = 0.5f;

  // HudCamera, rez2dKamera and pom come from TapDugmad.
  kontrolaEkrana* upaliEkran = nullptr;
  kontrolaZvuka* zvuci = nullptr;
  bool gasiSePauza = false;
  bool paliSePauza = false;
  platform::GameObject* shakeEfekat = nullptr;

  PauzaEkran() = default;
  PauzaEkran(const PauzaEkran& other) = default;

  void Awake() override;
  void OnEnable() override;
  void Update() override;

  void KlikNaObjekat(const std::string& imeObjekta);
  // Closes the screen: unfreezes, plays the closing clip and hands back half a second later.
  void UgasiPauzu();
  platform::Routine UpaliPauzu();
  platform::Routine UpaliPauzureverse();

 private:
  void UcitajPonovo();
  platform::RoutineId otvaranje_{};
};
