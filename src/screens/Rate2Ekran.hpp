#pragma once

#include <string>

#include "screens/KorakOcene.hpp"

// The second step of the rating prompt, reached from a happy answer: an offer to rate the game
// in the app store. The yes button opens the game's store page; it, the no button and the back
// key close the prompt. kontrola::rateEkran2 is set exactly while it is open.
class Rate2Ekran : public platform::BehaviourOf<Rate2Ekran, KorakOcene> {
 public:
  Rate2Ekran();
  Rate2Ekran(const Rate2Ekran& other) = default;

 private:
  void Odgovori(const std::string& imeObjekta) override;
};
