/*
 * Feeds taps and the back key from Update to one destination, the settings screen, with a click
 * sound for taps.
 */
#include "screens/TutorijalEkran.hpp"

#include "platform/core/GameObject.hpp"
#include "screens/kontrolaEkrana.hpp"
#include "services/kontrolaZvuka.hpp"

using namespace platform;

void TutorijalEkran::Awake() { pustiZvuk = kontrolaZvuka::Nadji(); }

void TutorijalEkran::Update() {
  ObradiPokazivac([this](const std::string& ime) { KlikNaObjekat(ime); });
  ObradiNazad([this] {
    if (upaliEkran != nullptr) upaliEkran->UpaliEkran(kontrolaEkrana::kPodesavanja);
  });
}

void TutorijalEkran::KlikNaObjekat(const std::string& imeObjekta) {
  // Sounds before the name is tested, so a tap reported for another object clicks too.
  if (pustiZvuk != nullptr) pustiZvuk->PustiZvuk(kontrolaZvuka::kKlik);
  if (imeObjekta == "xDugmeTutEkran" && upaliEkran != nullptr)
    upaliEkran->UpaliEkran(kontrolaEkrana::kPodesavanja);
}
