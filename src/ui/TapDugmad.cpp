#include "ui/TapDugmad.hpp"

#include "platform/core/GameObject.hpp"
#include "platform/input/Input.hpp"
#include "platform/physics/Picking.hpp"
#include "platform/render/Animator.hpp"
#include "platform/render/Camera.hpp"
#include "services/Komunikacija.hpp"

using namespace platform;

namespace {
// The pointer is pushed this far along the world's forward axis before the ray is made; only its
// depth changes, which the camera's screen-point ray ignores.
constexpr float kDubinaPokazivaca = 4.71f;
constexpr float kDometZraka = 30.0f;
}  // namespace

std::string TapDugmad::RaycastFunct(Vec3 pointer) const {
  if (HudCamera == nullptr) return {};
  const Vec3 tacka = pointer + Vec3{0, 0, 1} * kDubinaPokazivaca;
  const Ray zrak = HudCamera->ScreenPointToRay(tacka);
  RaycastHit pogodak;
  if (Physics::Raycast(zrak, kDometZraka, pogodak) && pogodak.object != nullptr) {
    return pogodak.object->Name();
  }
  return {};
}

void TapDugmad::AnimacijaDugmeta(const std::string& arg, int on) {
  bool pritisnuto = false;
  if (on == 0) {
    pom = arg;
    pritisnuto = true;
  }
  if (pom.empty()) return;
  GameObject* dugme = GameObject::Find(pom);
  if (dugme == nullptr) return;
  if (auto* animator = dugme->GetComponent<Animator>()) {
    animator->SetBool("dugmePritisnuto", pritisnuto);
  }
}

TapDugmad::Dodir TapDugmad::ObradiPokazivac(const std::function<void(const std::string&)>& klik) {
  if (Input::GetMouseButtonDown(0)) {
    rez2dKamera = RaycastFunct(Input::MousePosition());
    AnimacijaDugmeta(rez2dKamera, 0);
    return Dodir::Pritisak;
  }
  if (Input::GetMouseButtonUp(0)) {
    const std::string ime = RaycastFunct(Input::MousePosition());
    if (ime == rez2dKamera && klik) klik(ime);
    AnimacijaDugmeta(rez2dKamera, 1);
    return Dodir::Pustanje;
  }
  return Dodir::Nista;
}

bool TapDugmad::NazadUzimaReklama() {
  if (!Input::BackKeyDown() || !Komunikacija::Chartboost) return false;
  if (GameObject* koordinator = GameObject::Find("Komunikacija")) {
    koordinator->SendMessage("SkloniChartboost");
  }
  return true;
}

bool TapDugmad::ObradiNazad(const std::function<void()>& nazad) {
  if (!Input::BackKeyDown()) return false;
  if (NazadUzimaReklama()) return true;
  if (nazad) nazad();
  return true;
}
