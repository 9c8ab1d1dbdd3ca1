#pragma once

#include <string>

#include "platform/core/Behaviour.hpp"
#include "ui/TapDugmad.hpp"

class kontrolaZvuka;

// The second step of the rating prompt, reached from a happy answer: an offer to rate the game
// in the app store. The yes button opens the game's store page; it, the no button and the back
// key close the prompt. kontrola::rateEkran2 is set exactly while it is open.
class Rate2Ekran : public platform::BehaviourOf<Rate2Ekran>, public TapDugmad {
 public:
  // HudCamera, rez2dKamera and pom come from TapDugmad.
  kontrolaZvuka* pustiZvuk = nullptr;

  Rate2Ekran() = default;
  Rate2Ekran(const Rate2Ekran& other) = default;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  void KlikNaObjekat(const std::string& imeObjekta);
};
