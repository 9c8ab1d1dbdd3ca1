#include "play/unisti.hpp"

#include "platform/core/GameObject.hpp"

using namespace platform;

void unisti::Start() {
  prviPut_ = false;
  if (UnistiUgasi) {
    // A destroy due at a fixed game time outlives a switch-off, which would end a waiting
    // routine: the object goes `vreme` after its first appearance whatever happens meanwhile.
    GameObject::Destroy(&GetGameObject(), vreme);
  } else {
    StartCoroutine(Unisti());
  }
}

void unisti::OnEnable() {
  // The first appearance is handled by Start, which follows this call.
  if (prviPut_ || UnistiUgasi) return;
  StartCoroutine(Unisti());
}

Routine unisti::Unisti() {
  co_await Wait(vreme);
  if (UnistiUgasi) {
    GameObject::Destroy(&GetGameObject());
  } else {
    GetGameObject().SetActive(false);
  }
}
