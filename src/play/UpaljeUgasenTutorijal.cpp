#include "play/UpaljeUgasenTutorijal.hpp"

#include "platform/engine/Engine.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/input/Input.hpp"
#include "play/kontrola.hpp"
#include "services/kontrolaZvuka.hpp"

using namespace platform;

void UpaljeUgasenTutorijal::OnEnable() {
  podrazumevanoDugme = "IgrajSvetDugme";
  pustiZvuk = kontrolaZvuka::Nadji();
  if (GlavnaKontrola != nullptr) objekatKontrole_ = &GlavnaKontrola->GetGameObject();
  kontrola::upaljenTut = true;
}

void UpaljeUgasenTutorijal::OnDisable() {
  // Also called while the scene is unloaded, when the controller may already be gone.
  if (GlavnaKontrola == nullptr || objekatKontrole_ == nullptr) return;
  GlavnaKontrola->UgasiTut();
}

void UpaljeUgasenTutorijal::Update() {
  ObradiPokazivac([this](const std::string& ime) { KlikNaObjekat(ime); });
  // The overlay closes on the back key even while an advertisement holds it elsewhere.
  if (Input::BackKeyDown()) GetGameObject().SetActive(false);
}

void UpaljeUgasenTutorijal::KlikNaObjekat(const std::string& imeObjekta) {
  if (pustiZvuk) pustiZvuk->PustiZvuk(kontrolaZvuka::kKlik);
  if (imeObjekta.find("xDugmeSviTutorijali") != std::string::npos ||
      imeObjekta.find("Svet") != std::string::npos) {
    GetGameObject().SetActive(false);
  }
}
