#pragma once

#include "platform/core/Behaviour.hpp"

namespace platform {
class Camera;
}

// Keeps an element on one edge of the screen, the logic of zalepiLevo and zalepiDesno: at start,
// moves its own object to the world x of that screen edge as the behaviour's camera sees it
// (world y and z unchanged), but never farther from the camera's middle than the reference
// screen's edge. Without a camera it stays where it is, with a warning.
class ZalepiUzIvicu : public platform::Behaviour {
 public:
  enum class Ivica { Leva, Desna };

  // Half the reference screen's width (5.625 units on 9:16): how far from the middle the
  // edges are taken, so that on a wider screen nothing lands beside the scene's pictures.
  static constexpr float kNajdaljeOdSredine = 2.8125f;

  void Start() override;

 protected:
  // `ime` names the behaviour in the log.
  ZalepiUzIvicu(Ivica ivica, const char* ime) : ivica_(ivica), ime_(ime) {}
  ZalepiUzIvicu(const ZalepiUzIvicu& other) = default;

 private:
  // The camera the edge is seen by, a field of the behaviour's own.
  virtual platform::Camera* Kamera() const = 0;

  Ivica ivica_;
  const char* ime_;
};
