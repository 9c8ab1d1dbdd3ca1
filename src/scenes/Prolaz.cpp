/*
 * Hands over to another scene from the Start of a single object.
 */
#include "scenes/Prolaz.hpp"

#include "platform/engine/Engine.hpp"

namespace scenes {

void Prolaz::Start() { GetGameObject().GetEngine().LoadScene(sledeca_); }

void NapraviProlaz(platform::Engine& engine, int sledeca) {
  // Passed through the constructor, so the index is set before Start reads it.
  engine.CreateObject("Prolaz")->AddComponent<Prolaz>(sledeca);
}

}  // namespace scenes
