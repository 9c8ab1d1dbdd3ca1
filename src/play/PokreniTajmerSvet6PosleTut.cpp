#include "play/PokreniTajmerSvet6PosleTut.hpp"

#include "platform/engine/Engine.hpp"
#include "platform/core/GameObject.hpp"
#include "play/kontrola.hpp"

using namespace platform;

void PokreniTajmerSvet6PosleTut::Awake() {
  if (glavnaKontrola != nullptr) objekatKontrole_ = &glavnaKontrola->GetGameObject();
}

void PokreniTajmerSvet6PosleTut::OnDisable() {
  // The overlay is also switched off when the scene is unloaded; by then the controller may be
  // gone or on its way out, and a countdown must not start on it.
  GameObject* objekat = objekatKontrole_.Get();
  if (objekat == nullptr || objekat->IsDestroyed() || !objekat->ActiveInHierarchy()) return;
  // Every world's card carries this behaviour; only a level with the countdown starts it.
  if (glavnaKontrola->Nivo().timerMod != kontrola::TimerMod::da) return;
  glavnaKontrola->PokreniTajmer();
}
