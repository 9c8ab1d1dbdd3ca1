#pragma once

#include "kljucevi/Kljucevi.hpp"

// The achievements by their place in the game-services console's list (the "achievements" block
// of assets/config.json, and assets/GameServices/achievements.json). Passing a world unlocks the
// next one's achievement, from world 1 to the one before the last (the last world has no next);
// the shot and monkey rules follow them.
namespace dostignuca {

// The achievement of passing world `svet` (1 .. kBrojSvetova - 1), which unlocks world svet + 1.
constexpr int ProsaoSvet(int svet) { return svet - 1; }
// The same, for the world it unlocks (2 .. kBrojSvetova).
constexpr int OtkljucanSvet(int svet) { return ProsaoSvet(svet - 1); }

enum : int {
  kIspali50Banana = ProsaoSvet(kljucevi::kBrojSvetova),
  kIspali100Banana,
  kIspali150Banana,
  kIspali200Banana,
  kIspali300Banana,
  kIspali500Banana,
  kPogodiMajmunaBombom,
  kSmanjiMajmuna50Puta,
  kBroj,  // how many the console holds
};

}  // namespace dostignuca
