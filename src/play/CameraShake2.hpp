#pragma once

#include "platform/core/Behaviour.hpp"
#include "platform/core/Math.hpp"

namespace platform {
class Transform;
}

// Shakes the camera for a few frames each time its object is switched on (the play controller
// switches it on when a bomb is loaded), then puts the camera back and switches itself off.
// Switched off in the middle of a shake, it puts the camera back at once: every shake ends where
// the camera was at rest. The intensity falls per frame, not per second.
class CameraShake2 : public platform::BehaviourOf<CameraShake2> {
 public:
  // A rotation as the four components a shake offsets one by one.
  struct Quaternion {
    float x = 0, y = 0, z = 0, w = 1;
  };

  bool Shaking = false;
  float ShakeDecay = 0.05f;
  float ShakeIntensity = 0.1f;
  platform::Vec3 OriginalPos;
  Quaternion OriginalRot;
  platform::Transform* camTransform = nullptr;

  void OnEnable() override;   // DoShake
  void OnDisable() override;  // back to rest if a shake was running
  void Update() override;

  void DoShake();

 private:
  // Ends the shake: the camera back at its rest place, the later shakes' values set.
  void Smiri();
  // Switched on with less motion wanted: no shake, only switching itself off again.
  bool mirno_ = false;

 public:
  // Conversions between the engine's Euler angles and quaternions.
  static Quaternion IzEulera(platform::Vec3 eulerDegrees);
  static platform::Vec3 UEuler(Quaternion q);
};
