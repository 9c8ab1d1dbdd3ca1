#pragma once

#include "platform/core/Behaviour.hpp"
#include "platform/core/ObjectRef.hpp"
#include "services/GPlaySkripta.hpp"

// The achievement rules on the kept-alive object "AchCounter": one operation per rule, each
// unlocking its achievement through the wrapper `gPlay`, and the start-up pass
// (`OtkljucajAchivemnte`, when the object first becomes active) that unlocks again what stored
// progress already proves. Every operation is also answered as a message of its name, and so is
// "OtkljucajAch" with the index, which the screen switcher sends when a world is passed.
class AchCounter : public platform::BehaviourOf<AchCounter> {
 public:
  // The wrapper on "Google" (kept alive); null once it is gone.
  platform::ObjectRef<GPlaySkripta> gPlay;

  void Awake() override;
  void Start() override;

  void Ispali50Banana();
  void Ispali100Banana();
  void Ispali150Banana();
  void Ispali200Banana();
  void Ispali300Banana();
  void Ispali500Banana();
  void PogodiMajmunaBombom();
  void SmanjiMajmuna50Puta();
  void OtkljucajAchivemnte();

 private:
  void Otkljucaj(int ach);
};
