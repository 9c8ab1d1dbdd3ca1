#pragma once

#include <string_view>
#include <vector>

#include "platform/core/Behaviour.hpp"
#include "platform/core/Routine.hpp"

namespace platform {
class BoxCollider2D;
class Collider2D;
class GameObject;
class SpriteRenderer;
}  // namespace platform

// The upper monkey's lane, on the object "MajmunGore". Each fixed step it pins the monkey to the
// lane's height, walks `majmun` at the lane's base speed times its own correction while play
// allows, lets it run off after the end of the attempt and fades in the bomb mark. It turns at
// "KolGranicaLevo" / "KolGranicaDesno", shrinks and grows with the hits, shows the skin the hits
// chose, and owns the stop-and-go halts of both monkeys. The lower lane is its twin.
class kretanjeMajmunaGore : public platform::BehaviourOf<kretanjeMajmunaGore> {
 public:
  // Base walking speed of the upper lane (units per second); written by set-up and the ramp.
  static float brzinaMajmunaGore;
  static void ResetStatics();

  platform::GameObject* majmun = nullptr;
  bool levo = false;
  bool desno = true;
  bool DrugaVarijanta = false;  // ignores shrinking and growing, never waits at a lane end
  bool bombaPogodak = false;
  int smer = 1;
  float alpha = 0;
  float korigovanjeBrzine = 1;
  platform::BoxCollider2D* kolMajmun = nullptr;
  std::vector<platform::GameObject*> skinovi;
  std::vector<platform::GameObject*> RukaLeva;
  std::vector<platform::GameObject*> RukaDesna;
  std::vector<platform::GameObject*> Dodaci;
  platform::SpriteRenderer* bomba = nullptr;
  float pozY = 0;
  bool stani = false;
  bool smanjen = false;

  void Awake() override;        // creation: remembers the lane height
  void Start() override;        // first activation: bomb mark hidden, starting direction
  void FixedUpdate() override;
  void OnTriggerEnter2D(platform::Collider2D& other) override;

  // "smanji" shrinks the monkey; anything else grows it back.
  void PodesiBrzinuGore(std::string_view arg);
  void PodesiSkin(int i);
  void PodesiSkinBombu();
  void Stopiraj();
  void NastaviKretnju();

  // Stop-and-go, started on a turn at the left end while StartStopNivo is on.
  platform::Routine Zaustavi();
  void StartStopSistem();
  platform::Routine NastaviKretanje();
};
