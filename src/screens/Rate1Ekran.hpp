#pragma once

#include <string>

#include "screens/KorakOcene.hpp"

namespace platform {
class GameObject;
}

// The first step of the rating prompt, shown once over the world map: how does the player like
// the game? Only the happy answer leads on to the second step (rate2Ekran); every other answer
// and the back key close the prompt. kontrola::rateEkran is set exactly while it is open.
class Rate1Ekran : public platform::BehaviourOf<Rate1Ekran, KorakOcene> {
 public:
  platform::GameObject* rate2Ekran = nullptr;

  Rate1Ekran();
  Rate1Ekran(const Rate1Ekran& other) = default;

 private:
  void Odgovori(const std::string& imeObjekta) override;
};
