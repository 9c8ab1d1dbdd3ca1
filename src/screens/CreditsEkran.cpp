/*
 * Turns taps and the back key on the credits screen into actions, both polled from Update. A tap
 * is answered by the name of the object it hit: leaving goes through `upaliEkran` to the settings
 * screen, while the two link buttons pass a configured name, not an address, to
 * ExternalLinksHalper.
 */
#include "screens/CreditsEkran.hpp"

#include "platform/core/GameObject.hpp"
#include "play/kontrola.hpp"
#include "screens/ExternalLinksHalper.hpp"
#include "screens/kontrolaEkrana.hpp"
#include "services/kontrolaZvuka.hpp"

using namespace platform;

void CreditsEkran::Awake() { pustiZvuk = kontrolaZvuka::Nadji(); }

void CreditsEkran::OnEnable() { kontrola::rateEkran2 = true; }

void CreditsEkran::OnDisable() { kontrola::rateEkran2 = false; }

void CreditsEkran::Update() {
  ObradiPokazivac([this](const std::string& ime) { KlikNaObjekat(ime); });
  ObradiNazad([this] {
    if (upaliEkran != nullptr) upaliEkran->UpaliEkran(kontrolaEkrana::kPodesavanja);
  });
}

void CreditsEkran::KlikNaObjekat(const std::string& imeObjekta) {
  // Runs before the name is compared, so a name with no branch below clicks too.
  if (pustiZvuk != nullptr) pustiZvuk->PustiZvuk(kontrolaZvuka::kKlik);
  if (imeObjekta == "xDugmeCreditsEkran") {
    if (upaliEkran != nullptr) upaliEkran->UpaliEkran(kontrolaEkrana::kPodesavanja);
  } else if (imeObjekta == "link1Dugme") {
    ExternalLinksHalper::OtvoriAdresu(ExternalLinksHalper::kLicencaFontova);
  } else if (imeObjekta == "link2Dugme") {
    ExternalLinksHalper::OtvoriAdresu(ExternalLinksHalper::kProjekatFontova);
  }
}
