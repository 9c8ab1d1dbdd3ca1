#pragma once

namespace platform {
class Engine;
}

namespace scenes {

// The loading scene (build index 1): the coordinator "Komunikacija", a loading indicator for a
// few seconds, then the continue button "NastaviDugme" that loads the game scene.
void NapraviUcitavanje(platform::Engine& engine);

}  // namespace scenes
