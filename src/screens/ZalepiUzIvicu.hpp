#pragma once

#include "platform/core/Behaviour.hpp"

namespace platform {
class Camera;
}

// Keeps an element on one edge of the screen, the logic of zalepiLevo and zalepiDesno: at start,
// moves its own object to the world x of that screen edge as the behaviour's camera sees it
// (world y and z unchanged). Without a camera it stays where it is, with a warning.
class ZalepiUzIvicu : public platform::Behaviour {
 public:
  enum class Ivica { Leva, Desna };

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
