#pragma once

#include <string>

#include "platform/core/Behaviour.hpp"
#include "ui/TapDugmad.hpp"

namespace platform {
class GameObject;
}

class kontrolaZvuka;

// The first step of the rating prompt, shown once over the world map: how does the player like
// the game? Only the happy answer leads on to the second step (rate2Ekran); every other answer
// and the back key close the prompt. kontrola::rateEkran is set exactly while it is open.
class Rate1Ekran : public platform::BehaviourOf<Rate1Ekran>, public TapDugmad {
 public:
  // HudCamera, rez2dKamera and pom come from TapDugmad.
  platform::GameObject* rate2Ekran = nullptr;
  kontrolaZvuka* pustiZvuk = nullptr;

  Rate1Ekran() = default;
  Rate1Ekran(const Rate1Ekran& other) = default;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  void KlikNaObjekat(const std::string& imeObjekta);
};
