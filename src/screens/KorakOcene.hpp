#pragma once

#include <string>

#include "platform/core/Behaviour.hpp"
#include "ui/TapDugmad.hpp"

class kontrolaZvuka;

// One step of the rating prompt, the logic both steps share (Rate1Ekran, Rate2Ekran): its flag
// in kontrola is set exactly while it is open, every completed tap clicks and is then answered
// by the step, and the back key closes it.
class KorakOcene : public platform::Behaviour, public TapDugmad {
 public:
  // HudCamera, rez2dKamera and pom come from TapDugmad.
  kontrolaZvuka* pustiZvuk = nullptr;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  void KlikNaObjekat(const std::string& imeObjekta);

 protected:
  // `otvoren`: the kontrola flag that says this step is open.
  explicit KorakOcene(bool& otvoren) : otvoren_(&otvoren) {}
  KorakOcene(const KorakOcene& other) = default;

  // Switches the step's object off.
  void Zatvori();

 private:
  // The step's answer to a click on the button `imeObjekta`, after the click sound.
  virtual void Odgovori(const std::string& imeObjekta) = 0;

  bool* otvoren_;
};
