#pragma once

#include <vector>

#include "platform/sdk/HouseAd.hpp"

// What the house card may advertise, as the game tells the ads stand-in: the worlds the player
// can enter now (world 1, and each world whose key "SvetN" is stored), without the world whose
// attempt was just lost; a world passed before, or one without an end, is offered for a better
// score. Its "Play now!" starts the world it shows, as the end screen's restart does.
namespace PonudaKuce {

// Installs the offers and the card's button; `beskonacni[N - 1]` says whether world N has no
// end. Called by the game scene's screen switcher.
void Postavi(std::vector<bool> beskonacni);
// An attempt at world `svet` ended, lost or passed.
void Ishod(int svet, bool izgubio);
std::vector<platform::sdk::ads::HouseOffer> Ponude();
// Starts world `svet` from the card.
void Igraj(int svet);

void ResetStatics();

}  // namespace PonudaKuce
