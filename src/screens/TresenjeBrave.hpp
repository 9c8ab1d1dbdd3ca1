#pragma once

#include "platform/core/Behaviour.hpp"
#include "platform/core/Math.hpp"

namespace platform {
class GameObject;
}

// The answer of a locked world's button to a tap: its lock shakes side to side for a moment and
// settles back where it stood. With less motion wanted (ManjePokreta) it stays put and flushes
// red instead. Runs on real time, every frame until the answer is over.
class TresenjeBrave : public platform::BehaviourOf<TresenjeBrave> {
 public:
  static constexpr float kTrajanje = 0.4f;     // seconds
  static constexpr float kAmplituda = 0.08f;   // world units, at the start
  static constexpr float kTitrajaUSekundi = 11.0f;

  // Starts (or starts again) the answer on `brava`, which gets the behaviour the first time.
  static void Protresi(platform::GameObject& brava);

  bool Trese() const { return trese_; }
  void Update() override;
  void OnDisable() override;

 private:
  void Pocni();
  void Smiri();

  bool trese_ = false;
  bool mirno_ = false;
  float proteklo_ = 0;
  platform::Vec3 mesto_{};
  platform::Color boja_{};
};
