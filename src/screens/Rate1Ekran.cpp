#include "screens/Rate1Ekran.hpp"

#include "platform/core/GameObject.hpp"
#include "play/kontrola.hpp"
#include "services/kontrolaZvuka.hpp"

using namespace platform;

void Rate1Ekran::Awake() {
  pustiZvuk = kontrolaZvuka::Nadji();
}

void Rate1Ekran::OnEnable() { kontrola::rateEkran = true; }

void Rate1Ekran::OnDisable() { kontrola::rateEkran = false; }

void Rate1Ekran::Update() {
  ObradiPokazivac([this](const std::string& ime) { KlikNaObjekat(ime); });
  ObradiNazad([this] { GetGameObject().SetActive(false); });
}

void Rate1Ekran::KlikNaObjekat(const std::string& imeObjekta) {
  if (pustiZvuk != nullptr) pustiZvuk->PustiZvuk(kontrolaZvuka::kKlik);
  if (imeObjekta == "xDugmeRate1Ekran" || imeObjekta == "SadDugme" || imeObjekta == "NormalDugme") {
    GetGameObject().SetActive(false);
  } else if (imeObjekta == "HappyDugme") {
    if (rate2Ekran != nullptr) rate2Ekran->SetActive(true);
    GetGameObject().SetActive(false);
  }
}
