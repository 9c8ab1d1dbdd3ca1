#pragma once

#include <vector>

#include "play/kontrola.hpp"

namespace platform {
class Engine;
}

namespace scenes {

// Builds the game scene (build index 2, "Igra"): the screen switcher on "Ekrani" with the pause
// screen (0), the end-of-attempt screen (1) and the play screen (3, with "GamePlay", the field,
// the monkeys and the HUD), the banana templates, the nine tutorial overlays, the two cameras,
// and the sound bank "Zvuci" when none survives from an earlier load.
void NapraviIgru(platform::Engine& engine);

// The level table of the game, read from "levels.json" in the assets folder the first time it
// is asked for (and again when the assets folder changes). Throws kontrola::GreskaNivoa, naming
// the file and the field, when the file cannot be used.
const std::vector<kontrola::Nivoi>& TabelaNivoa();

}  // namespace scenes
