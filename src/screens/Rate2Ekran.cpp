/*
 * Chooses by the tapped object's name; yes asks for the store page before closing, and unknown
 * names do nothing.
 */
#include "screens/Rate2Ekran.hpp"

#include "play/kontrola.hpp"
#include "screens/ExternalLinksHalper.hpp"

Rate2Ekran::Rate2Ekran() : BehaviourOf(kontrola::rateEkran2) {}

void Rate2Ekran::Odgovori(const std::string& imeObjekta) {
  if (imeObjekta == "xDugmeRate2Ekran" || imeObjekta == "NoDugme") {
    Zatvori();
  } else if (imeObjekta == "YesDugme") {
    ExternalLinksHalper::RateAppGPlay();
    Zatvori();
  }
}
