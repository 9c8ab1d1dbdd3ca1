/*
 * Runs the part of a rating step that does not depend on its buttons. Enabling and disabling drive
 * the flag behind `otvoren_`, so Zatvori only switches the object off and leaves the flag to
 * OnDisable.
 */
#include "screens/KorakOcene.hpp"

#include "platform/core/GameObject.hpp"
#include "services/kontrolaZvuka.hpp"

void KorakOcene::Awake() { pustiZvuk = kontrolaZvuka::Nadji(); }

void KorakOcene::OnEnable() { *otvoren_ = true; }

void KorakOcene::OnDisable() { *otvoren_ = false; }

void KorakOcene::Zatvori() { GetGameObject().SetActive(false); }

void KorakOcene::Update() {
  ObradiPokazivac([this](const std::string& ime) { KlikNaObjekat(ime); });
  ObradiNazad([this] { Zatvori(); });
}

void KorakOcene::KlikNaObjekat(const std::string& imeObjekta) {
  if (pustiZvuk != nullptr) pustiZvuk->PustiZvuk(kontrolaZvuka::kKlik);
  Odgovori(imeObjekta);
}
