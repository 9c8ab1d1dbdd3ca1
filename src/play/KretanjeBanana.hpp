#pragma once

#include <string>
#include <string_view>

#include "platform/core/Behaviour.hpp"

class kontrola;
class PrekidacEkrana;

namespace platform {
class Collider2D;
}

// One flying banana. Every banana template (ordinary, shrink, bomb) carries it with a 2D trigger
// collider; the play controller copies a template at the muzzle and calls KreciSe. The banana
// flies straight in fixed steps until its first trigger contact, which decides the shot: a field
// or lane boundary (a name containing "Granica") or a monkey ("MajmunGore", "MajmunDole"). The
// kind of the banana is the controller's static aktivnaBomba / aktivnoSmanjivanje, unchanged
// while it flies.
class KretanjeBanana : public platform::BehaviourOf<KretanjeBanana> {
 public:
  static constexpr float kBrzina = 8.0f;  // units per second, from the first activation on

  bool kreni = false;
  float Speed = 0;
  float ugao = 0;                        // degrees, counter-clockwise from the rightward axis
  PrekidacEkrana* upaliEkran = nullptr;  // found by the name "Ekrani"
  kontrola* glavnaKontrola = nullptr;    // found by the name "GamePlay"

  // First activation: looks up the screen switcher and the play controller, sets Speed.
  void Start() override;
  // Each fixed step while kreni: moves Speed x dt along ugao on the banana's own axes.
  void FixedUpdate() override;
  // The first boundary or monkey contact resolves the shot and removes the banana.
  void OnTriggerEnter2D(platform::Collider2D& other) override;

  // Launch in direction `a` (degrees); called by the play controller right after creating it.
  void KreciSe(float a);

  // Forwarders to the play controller and the screen switcher, for scene hooks.
  void PromasenMajmun();
  void UpaliEkran(int arg);
  void PogodjenMajmun(const std::string& arg);
  void SmanjiMajmuna(const std::string& arg);

 private:
  // The outcome of a contact with an object of this name; false when the name is neither a
  // boundary nor a monkey (the banana then only stops).
  bool Razresi(std::string_view ime);
  void PrijaviKraj(int kod);
};
