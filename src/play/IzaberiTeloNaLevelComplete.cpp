#include "play/IzaberiTeloNaLevelComplete.hpp"

#include <cstddef>
#include <vector>

#include "platform/core/GameObject.hpp"
#include "platform/core/Random.hpp"

using namespace platform;

// Every child goes off before one goes on, so an earlier pick never stays beside the new one.
void IzaberiTeloNaLevelComplete::OnEnable() {
  const int izbor = Random::Range(0, kBrojTela);
  const std::vector<GameObject*> deca = GetGameObject().Children();
  for (GameObject* dete : deca) dete->SetActive(false);
  // With 4 children a draw of 7 has no match, and none is shown.
  if (static_cast<std::size_t>(izbor) < deca.size()) deca[static_cast<std::size_t>(izbor)]->SetActive(true);
}
