#pragma once

#include <string>

#include "platform/core/Behaviour.hpp"
#include "ui/TapDugmad.hpp"

class kontrolaEkrana;
class kontrolaZvuka;

// The tutorial screen (screen 6), opened from the settings screen: how the game is played. Its
// pages are the screen object's own art and texts; its only control is the close button, which
// like the back key returns to the settings screen.
class TutorijalEkran : public platform::BehaviourOf<TutorijalEkran>, public TapDugmad {
 public:
  // HudCamera, rez2dKamera and pom come from TapDugmad.
  kontrolaEkrana* upaliEkran = nullptr;
  kontrolaZvuka* pustiZvuk = nullptr;

  TutorijalEkran() = default;
  TutorijalEkran(const TutorijalEkran& other) = default;

  void Awake() override;
  void Update() override;

  void KlikNaObjekat(const std::string& imeObjekta);
};
