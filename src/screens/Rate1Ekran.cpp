/*
 * Matches the tapped object's name to an answer; the happy one activates the second step, if one
 * is set, before this closes.
 */
#include "screens/Rate1Ekran.hpp"

#include "platform/core/GameObject.hpp"
#include "play/kontrola.hpp"

Rate1Ekran::Rate1Ekran() : BehaviourOf(kontrola::rateEkran) {}

void Rate1Ekran::Odgovori(const std::string& imeObjekta) {
  if (imeObjekta == "xDugmeRate1Ekran" || imeObjekta == "SadDugme" || imeObjekta == "NormalDugme") {
    Zatvori();
  } else if (imeObjekta == "HappyDugme") {
    if (rate2Ekran != nullptr) rate2Ekran->SetActive(true);
    Zatvori();
  }
}
