#pragma once

#include <string>

#include "platform/core/Behaviour.hpp"
#include "ui/TapDugmad.hpp"

class kontrolaEkrana;
class kontrolaZvuka;

// The credits screen (screen 8): who made the game and its music, with buttons that open the
// music's licence, its composer's page and the track's page. While it is open the world map's
// back key does not quit (kontrola::rateEkran2). Back key: the settings screen.
class CreditsEkran : public platform::BehaviourOf<CreditsEkran>, public TapDugmad {
 public:
  // HudCamera, rez2dKamera and pom come from TapDugmad.
  kontrolaEkrana* upaliEkran = nullptr;
  kontrolaZvuka* pustiZvuk = nullptr;

  CreditsEkran() = default;
  CreditsEkran(const CreditsEkran& other) = default;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  void KlikNaObjekat(const std::string& imeObjekta);
};
