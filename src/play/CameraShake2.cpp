#include "play/CameraShake2.hpp"

#include <cmath>

#include "platform/core/GameObject.hpp"
#include "platform/core/Random.hpp"
#include "platform/core/Transform.hpp"
#include "services/ManjePokreta.hpp"

using namespace platform;

namespace {
constexpr float kUdeoRotacije = 0.2f;
constexpr float kKasnijeOpadanje = 0.01f;
constexpr float kPocetniIntenzitet = 0.1f;

CameraShake2::Quaternion Proizvod(CameraShake2::Quaternion a, CameraShake2::Quaternion b) {
  return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
          a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}
}  // namespace

CameraShake2::Quaternion CameraShake2::IzEulera(Vec3 e) {
  // The engine applies Z first, then X, then Y: q = qY * qX * qZ.
  const float hx = e.x * kDeg2Rad * 0.5f, hy = e.y * kDeg2Rad * 0.5f, hz = e.z * kDeg2Rad * 0.5f;
  const Quaternion qx{std::sin(hx), 0, 0, std::cos(hx)};
  const Quaternion qy{0, std::sin(hy), 0, std::cos(hy)};
  const Quaternion qz{0, 0, std::sin(hz), std::cos(hz)};
  return Proizvod(Proizvod(qy, qx), qz);
}

Vec3 CameraShake2::UEuler(Quaternion q) {
  // An offset quaternion is no longer of unit length; it stands for its normalised rotation.
  const float n = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
  if (n <= 0) return {};
  q = {q.x / n, q.y / n, q.z / n, q.w / n};
  const float m02 = 2 * (q.x * q.z + q.y * q.w);
  const float m10 = 2 * (q.x * q.y + q.z * q.w);
  const float m11 = 1 - 2 * (q.x * q.x + q.z * q.z);
  const float m12 = 2 * (q.y * q.z - q.x * q.w);
  const float m22 = 1 - 2 * (q.x * q.x + q.y * q.y);
  const float x = std::asin(Clamp(-m12, -1, 1));
  const float y = std::atan2(m02, m22);
  const float z = std::atan2(m10, m11);
  return {x * kRad2Deg, y * kRad2Deg, z * kRad2Deg};
}

void CameraShake2::OnEnable() { DoShake(); }

void CameraShake2::OnDisable() {
  // The play controller switches the shake off 0.03 s after a shot, mostly in the middle of it.
  // Left where the last frame put it, the camera would drift and tilt a little further with each
  // bomb, and the next shake would take that place as its rest; so it goes back now.
  if (Shaking) Smiri();
}

void CameraShake2::DoShake() {
  // With less motion the camera stays still: the bomb's look and warning sound tell of it.
  if (ManjePokreta::Ukljuceno()) {
    mirno_ = !Shaking;
    return;
  }
  // A shake started while one runs keeps the rest place of the first, not a shaken one.
  if (camTransform != nullptr && !Shaking) {
    OriginalPos = camTransform->Position();
    OriginalRot = IzEulera(camTransform->EulerAngles());
  }
  Shaking = true;
}

void CameraShake2::Smiri() {
  Shaking = false;
  ShakeDecay = kKasnijeOpadanje;
  ShakeIntensity = kPocetniIntenzitet;
  if (camTransform != nullptr) {
    camTransform->SetPosition(OriginalPos);
    camTransform->SetEulerAngles(UEuler(OriginalRot));
  }
}

void CameraShake2::Update() {
  if (mirno_) {
    mirno_ = false;
    GetGameObject().SetActive(false);
    return;
  }
  if (ShakeIntensity > 0) {
    const Vec3 pomak = Random::InsideUnitSphere() * ShakeIntensity;
    Quaternion r = OriginalRot;
    r.x += Random::Range(-ShakeIntensity, ShakeIntensity) * kUdeoRotacije;
    r.y += Random::Range(-ShakeIntensity, ShakeIntensity) * kUdeoRotacije;
    r.z += Random::Range(-ShakeIntensity, ShakeIntensity) * kUdeoRotacije;
    r.w += Random::Range(-ShakeIntensity, ShakeIntensity) * kUdeoRotacije;
    if (camTransform != nullptr) {
      camTransform->SetPosition(OriginalPos + pomak);
      camTransform->SetEulerAngles(UEuler(r));
    }
    ShakeIntensity -= ShakeDecay;
  } else if (Shaking) {
    Smiri();
    GetGameObject().SetActive(false);
  }
}
