/*
 * Protresi finds or adds the behaviour and calls Pocni, which saves the resting state and restarts
 * the clock; Update then moves the lock or waits out the time, and Smiri puts the saved state
 * back. While trese_ is set the object may be displaced or red, so its place and colour must not
 * be saved again.
 */
#include "screens/TresenjeBrave.hpp"

#include <cmath>

#include "platform/core/GameObject.hpp"
#include "platform/core/Time.hpp"
#include "platform/core/Transform.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "services/ManjePokreta.hpp"

using namespace platform;

namespace {
const Color kCrvenilo{1.0f, 0.55f, 0.5f, 1.0f};
}

void TresenjeBrave::Protresi(GameObject& brava) {
  auto* t = brava.GetComponent<TresenjeBrave>();
  if (t == nullptr) t = brava.AddComponent<TresenjeBrave>();
  t->Pocni();
}

void TresenjeBrave::Pocni() {
  // A tap during the answer starts it again from the place it rests at, not from mid-shake.
  if (!trese_) {
    mesto_ = GetTransform().LocalPosition();
    if (auto* s = GetGameObject().GetComponent<SpriteRenderer>()) boja_ = s->GetColor();
  }
  trese_ = true;
  proteklo_ = 0;
  mirno_ = ManjePokreta::Ukljuceno();
  if (mirno_) {
    if (auto* s = GetGameObject().GetComponent<SpriteRenderer>()) s->SetColor(kCrvenilo);
  }
}

void TresenjeBrave::Update() {
  if (!trese_) return;
  proteklo_ += Time::UnscaledDeltaTime();
  if (proteklo_ >= kTrajanje) {
    Smiri();
    return;
  }
  if (mirno_) return;
  const float slabi = 1.0f - proteklo_ / kTrajanje;
  // The fade is linear: at 0.2 s slabi is 0.5, so the swing is at most 0.04 units.
  const float pomak = kAmplituda * slabi * std::sin(proteklo_ * kTitrajaUSekundi * 2.0f * kPi);
  GetTransform().SetLocalPosition({mesto_.x + pomak, mesto_.y, mesto_.z});
}

void TresenjeBrave::OnDisable() {
  // Update will not finish the answer on a disabled object, so the lock is put back here.
  if (trese_) Smiri();
}

void TresenjeBrave::Smiri() {
  trese_ = false;
  GetTransform().SetLocalPosition(mesto_);
  if (mirno_) {
    if (auto* s = GetGameObject().GetComponent<SpriteRenderer>()) s->SetColor(boja_);
  }
}
