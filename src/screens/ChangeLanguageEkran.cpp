/*
 * Keeps the highlighted flag, the marker and the stored language key in step. Each time the screen
 * is enabled, the stored key is looked up in ImenaLok and its index goes to PromeniJezik; a tapped
 * flag reaches the same method through the number in its name. That index serves both ImenaLok and
 * zastaveDrzava, so the two must keep the same order.
 */
#include "screens/ChangeLanguageEkran.hpp"

#include <charconv>

#include "kljucevi/Kljucevi.hpp"
#include "localization/xmlParser.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Transform.hpp"
#include "platform/log/Log.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "screens/kontrolaEkrana.hpp"
#include "services/kontrolaZvuka.hpp"

using namespace platform;

ChangeLanguageEkran::ChangeLanguageEkran() {
  // Filed by table position rather than loop order, so an index here is also a flag's number.
  for (const lokalizacija::Jezik& j : lokalizacija::SviJezici()) ImenaLok[j.pozicija] = std::string(j.kljuc);
}

void ChangeLanguageEkran::Awake() { pustiZvuk = kontrolaZvuka::Nadji(); }

void ChangeLanguageEkran::OnEnable() { SrediJezik(); }

void ChangeLanguageEkran::Update() {
  ObradiPokazivac([this](const std::string& ime) { KlikNaObjekat(ime); });
  ObradiNazad([this] {
    if (upaliEkran != nullptr) upaliEkran->UpaliEkran(kontrolaEkrana::kPodesavanja);
  });
}

void ChangeLanguageEkran::SrediJezik() {
  Store* store = kljucevi::Skladiste();
  const std::string kljuc =
      store != nullptr ? kljucevi::Procitaj(*store, kljucevi::jezik, lokalizacija::kPodrazumevaniJezik)
                       : std::string(lokalizacija::kPodrazumevaniJezik);
  // Stays -1 when no flag matches the stored key; PromeniJezik then tints every flag faint and
  // leaves the store as it was.
  int nadjen = -1;
  for (int i = 0; i < static_cast<int>(zastaveDrzava.size()) && i < lokalizacija::kBrojJezika; ++i) {
    if (ImenaLok[i] == kljuc) {
      nadjen = i;
      break;
    }
  }
  PromeniJezik(nadjen);
}

void ChangeLanguageEkran::PromeniJezik(int jezikBroj) {
  for (int i = 0; i < static_cast<int>(zastaveDrzava.size()); ++i) {
    GameObject* zastava = zastaveDrzava[i];
    if (zastava == nullptr) continue;
    auto* slika = zastava->GetComponent<SpriteRenderer>();
    if (i != jezikBroj) {
      if (slika != nullptr) slika->SetColor(Providna);
      continue;
    }
    if (slika != nullptr) slika->SetColor(Neprovidna);
    if (Obelezivac != nullptr) {
      // Parent first: the local scale set next is relative to the new parent.
      Obelezivac->GetGameObject().SetParent(zastava->Parent());
      Obelezivac->SetLocalScale({1, 1, 1});
      Obelezivac->SetPosition(zastava->GetTransform().Position());
    }
  }
  if (jezikBroj < 0 || jezikBroj >= lokalizacija::kBrojJezika) return;
  if (Store* store = kljucevi::Skladiste()) kljucevi::Upisi(*store, kljucevi::jezik, ImenaLok[jezikBroj]);
}

std::optional<int> ChangeLanguageEkran::BrojIzImena(std::string_view imeObjekta) {
  if (imeObjekta.size() <= kImeZastave.size()) return std::nullopt;
  const std::string_view cifre = imeObjekta.substr(kImeZastave.size());
  // from_chars would accept a minus sign, so the first character must be a digit; the result is
  // then never negative.
  if (cifre.front() < '0' || cifre.front() > '9') return std::nullopt;
  int broj = 0;
  const auto [kraj, greska] = std::from_chars(cifre.data(), cifre.data() + cifre.size(), broj);
  // "JezikDugme12" gives 12; "JezikDugme3a" stops before the end and a number too large for int
  // sets the error, so both give nothing.
  if (greska != std::errc() || kraj != cifre.data() + cifre.size()) return std::nullopt;
  return broj;
}

void ChangeLanguageEkran::KlikNaObjekat(const std::string& imeObjekta) {
  if (pustiZvuk != nullptr) pustiZvuk->PustiZvuk(kontrolaZvuka::kKlik);
  if (imeObjekta == "xDugmeChangeLang") {
    if (upaliEkran != nullptr) upaliEkran->UpaliEkran(kontrolaEkrana::kPodesavanja);
    return;
  }
  if (imeObjekta.find(kImeZastave) == std::string::npos) return;
  const std::optional<int> broj = BrojIzImena(imeObjekta);
  if (!broj || *broj >= lokalizacija::kBrojJezika) {
    Log::Warning("ChangeLanguageEkran: \"" + imeObjekta + "\" names no language, ignored");
    return;
  }
  // Stores the key before the text loader is called, as that call passes no language.
  PromeniJezik(*broj);
  if (JezikSkripta != nullptr) JezikSkripta->PromeniJezik();
}
