#pragma once

#include <string>

#include "platform/core/Behaviour.hpp"
#include "platform/core/Math.hpp"

namespace platform {
class Collider2D;
class Engine;
class SpriteRenderer;
}  // namespace platform

namespace scenes {

// The tests' trial scene: a turning sphere, a button and a box that shuttles between two trigger
// walls. It proves the engine, the harness and the script runner end to end on a small, fixed
// scene that the game's own content does not change.
void NapraviProbnuScenu(platform::Engine& engine);

// The trial scene at index 2, behind start-up and loading scenes that both hand over at once.
void RegisterProbnaBuildTable(platform::Engine& engine);

// Turns its object at `brzina` degrees a second.
class OkretanjeSfere : public platform::BehaviourOf<OkretanjeSfere> {
 public:
  explicit OkretanjeSfere(float brzina) : brzina_(brzina) {}
  void Update() override;

 private:
  float brzina_;
};

// Reads the pointer every frame: a press and a release on the same button is a click, which
// counts, logs "Klik na <name>" and plays the object's click sound; the back key logs "Nazad".
class ProbniEkran : public platform::BehaviourOf<ProbniEkran> {
 public:
  void Update() override;
  int Klikova() const { return klikova_; }

 private:
  std::string NadjiDugme(platform::Vec3 ekran) const;
  std::string pritisnuto_;
  int klikova_ = 0;
};

// Moves its box along X at `brzina` units a second in fixed steps; touching a wall ("Zid...")
// turns it round, tints it and logs "Kutija dodirnula <wall>".
class KretanjeKutije : public platform::BehaviourOf<KretanjeKutije> {
 public:
  explicit KretanjeKutije(float brzina) : brzina_(brzina) {}
  void FixedUpdate() override;
  void OnTriggerEnter2D(platform::Collider2D& other) override;
  int Dodira() const { return dodira_; }

 private:
  float brzina_;
  int dodira_ = 0;
};

}  // namespace scenes
