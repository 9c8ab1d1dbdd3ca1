#include "screens/Rate2Ekran.hpp"

#include "screens/ExternalLinksHalper.hpp"
#include "platform/core/GameObject.hpp"
#include "play/kontrola.hpp"
#include "services/kontrolaZvuka.hpp"

using namespace platform;

void Rate2Ekran::Awake() {
  pustiZvuk = kontrolaZvuka::Nadji();
}

void Rate2Ekran::OnEnable() { kontrola::rateEkran2 = true; }

void Rate2Ekran::OnDisable() { kontrola::rateEkran2 = false; }

void Rate2Ekran::Update() {
  ObradiPokazivac([this](const std::string& ime) { KlikNaObjekat(ime); });
  ObradiNazad([this] { GetGameObject().SetActive(false); });
}

void Rate2Ekran::KlikNaObjekat(const std::string& imeObjekta) {
  if (pustiZvuk != nullptr) pustiZvuk->PustiZvuk(kontrolaZvuka::kKlik);
  if (imeObjekta == "xDugmeRate2Ekran" || imeObjekta == "NoDugme") {
    GetGameObject().SetActive(false);
  } else if (imeObjekta == "YesDugme") {
    ExternalLinksHalper::RateAppGPlay();
    GetGameObject().SetActive(false);
  }
}
