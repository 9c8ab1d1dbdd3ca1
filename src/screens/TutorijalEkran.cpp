#include "screens/TutorijalEkran.hpp"

#include "platform/core/GameObject.hpp"
#include "screens/kontrolaEkrana.hpp"
#include "services/kontrolaZvuka.hpp"

using namespace platform;

namespace {
constexpr int kPodesavanja = 4;
}  // namespace

void TutorijalEkran::Awake() {
  GameObject* banka = GameObject::Find("Zvuci");
  pustiZvuk = banka != nullptr ? banka->GetComponent<kontrolaZvuka>() : nullptr;
}

void TutorijalEkran::Update() {
  ObradiPokazivac([this](const std::string& ime) { KlikNaObjekat(ime); });
  ObradiNazad([this] {
    if (upaliEkran != nullptr) upaliEkran->UpaliEkran(kPodesavanja);
  });
}

void TutorijalEkran::KlikNaObjekat(const std::string& imeObjekta) {
  if (pustiZvuk != nullptr) pustiZvuk->PustiZvuk(1);
  if (imeObjekta == "xDugmeTutEkran" && upaliEkran != nullptr) upaliEkran->UpaliEkran(kPodesavanja);
}
