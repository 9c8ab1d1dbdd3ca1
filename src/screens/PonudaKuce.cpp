/*
 * Builds the list of worlds the house card offers, afresh from the store at each call, and starts
 * the one the player picks. Postavi hands the card two callbacks, Ponude and Igraj. Postavi and
 * Ishod also leave behind the endless flags and the last lost world, which Ponude reads.
 */
#include "screens/PonudaKuce.hpp"

#include <string>
#include <utility>

#include "kljucevi/Kljucevi.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/core/Statics.hpp"
#include "platform/log/Log.hpp"
#include "play/kontrola.hpp"
#include "services/BrojeviScena.hpp"

using platform::sdk::ads::HouseCard;
using platform::sdk::ads::HouseOffer;

namespace PonudaKuce {
namespace {

int izgubljenSvet = 0;
std::vector<bool> bezKraja;

const bool registered = platform::Statics::Register("PonudaKuce", &ResetStatics);

}  // namespace

void ResetStatics() {
  izgubljenSvet = 0;
  bezKraja.clear();
}

void Postavi(std::vector<bool> beskonacni) {
  bezKraja = std::move(beskonacni);
  HouseCard::SetOffers(&Ponude);
  HouseCard::SetPlay(&Igraj);
}

// A passed attempt writes 0, which matches no world from 1 up, so it also lifts an earlier
// exclusion.
void Ishod(int svet, bool izgubio) { izgubljenSvet = izgubio ? svet : 0; }

std::vector<HouseOffer> Ponude() {
  std::vector<HouseOffer> ponude;
  const platform::Store* store = kljucevi::Skladiste();
  if (store == nullptr) return ponude;
  for (int svet = 1; svet <= kljucevi::kBrojSvetova; ++svet) {
    const bool otvoren = svet == 1 || kljucevi::Postoji(*store, kljucevi::Svet(svet));
    if (!otvoren || svet == izgubljenSvet) continue;
    HouseOffer p;
    p.world = svet;
    p.passed = kljucevi::Postoji(*store, kljucevi::Svet(svet + 1));
    // World N sits at index N - 1; with three flags, world 4 finds no entry and counts as having
    // an end.
    p.endless = static_cast<std::size_t>(svet - 1) < bezKraja.size() && bezKraja[static_cast<std::size_t>(svet - 1)];
    ponude.push_back(p);
  }
  return ponude;
}

void Igraj(int svet) {
  if (svet < 1 || svet > kljucevi::kBrojSvetova) return;
  platform::Log::Info("PonudaKuce: world " + std::to_string(svet) + " from the house card");
  kontrola::KojiSvet = svet;
  kontrola::restart = true;
  platform::Engine::Current().LoadScene(scena::kIgra);
}

}  // namespace PonudaKuce
