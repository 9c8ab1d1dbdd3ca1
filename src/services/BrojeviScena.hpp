#pragma once

// The game's scenes by their place in the build table (scenes/BuildTable.cpp registers them in
// this order). They live here, below the scenes, because the coordinator that loads the game
// after start-up (Komunikacija) names the game scene too.
namespace scena {

inline constexpr int kPocetna = 0;     // start-up, with the consent flow
inline constexpr int kUcitavanje = 1;  // loading screen
inline constexpr int kIgra = 2;        // the game: world map, play and every screen
inline constexpr int kBrojScena = 3;

}  // namespace scena
