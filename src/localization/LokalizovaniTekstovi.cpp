/*
 * Puts the chosen language on a list of text meshes. The stored key names the language file, which
 * is loaded, parsed and checked against the slots' positions before the first mesh changes, so a
 * bad file leaves the displayed texts whole. Then the font is chosen, the slots get their strings
 * and scales, and Arabic texts are shaped last. Meshes and positions are paired by slot index.
 */
#include "localization/LokalizovaniTekstovi.hpp"

#include <optional>

#include "kljucevi/Kljucevi.hpp"
#include "localization/ArapskiOblikovac.hpp"
#include "localization/JezickiFajl.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Transform.hpp"
#include "platform/log/Log.hpp"
#include "platform/render/TextMesh.hpp"
#include "platform/resources/Documents.hpp"
#include "platform/resources/Resources.hpp"

using namespace platform;

namespace {

constexpr int kPozicijaImenaJezika = 4;

void PostaviSkalu(TextMesh* mesh, float s) { mesh->GetTransform().SetLocalScale({s, s, s}); }

}  // namespace

// Null stands in for a missing mesh instead of being left out, so that element i still belongs to
// brojkeZaTekstove[i]. With 3 positions and 2 meshes the result is {m0, m1, null} and the log
// names slot 2; callers must test each pointer.
std::vector<TextMesh*> LokalizovaniTekstovi::Slotovi() const {
  std::vector<TextMesh*> out;
  bool prijavljeno = false;
  for (std::size_t i = 0; i < brojkeZaTekstove.size(); ++i) {
    TextMesh* mesh = i < Tekstovi.size() ? Tekstovi[i] : nullptr;
    if (mesh == nullptr && !prijavljeno) {
      Log::Error("Lokalizacija: slot " + std::to_string(i) + " has no text mesh (" +
                 std::to_string(Tekstovi.size()) + " meshes for " + std::to_string(brojkeZaTekstove.size()) +
                 " slots); such slots are skipped");
      prijavljeno = true;
    }
    out.push_back(mesh);
  }
  return out;
}

// Collects the positions the slots need, plus entry 4 when there are meshes that borrow its scale,
// and stops at the first that fails. A file of 50 entries fails on position 50, since its
// positions run from 0 to 49.
bool LokalizovaniTekstovi::Proveri(const lokalizacija::JezickiFajl& fajl, const std::string& kljuc) const {
  std::vector<int> potrebne = brojkeZaTekstove;
  if (!SkaliraSeKaoUnos4().empty()) potrebne.push_back(kPozicijaImenaJezika);
  for (int pozicija : potrebne) {
    if (fajl.Ispravan(pozicija) != nullptr) continue;
    std::string razlog;
    // The range test comes first because the next branch indexes unosi with this position; a
    // negative one would wrap to a huge index.
    if (pozicija < 0 || pozicija >= static_cast<int>(fajl.unosi.size())) {
      razlog = "has no entry at position " + std::to_string(pozicija) + " (it holds " +
               std::to_string(fajl.unosi.size()) + ")";
    } else if (!fajl.unosi[static_cast<std::size_t>(pozicija)].element) {
      razlog = "has a node that is no entry element at position " + std::to_string(pozicija);
    } else {
      razlog = "has no numeric scale in the first attribute of entry " + std::to_string(pozicija);
    }
    Log::Error("Lokalizacija: \"" + std::string(lokalizacija::kFolderJezika) + kljuc + "\" " + razlog +
               "; the texts keep what they show");
    return false;
  }
  return true;
}

void LokalizovaniTekstovi::PromeniJezik() {
  Store* store = kljucevi::Skladiste();
  const std::string kljuc =
      store != nullptr ? kljucevi::Procitaj(*store, kljucevi::jezik) : kljucevi::jezik.podrazumevano;
  Log::Info("Podesava se jeizk na  " + kljuc);

  const std::string ime = std::string(lokalizacija::kFolderJezika) + kljuc;
  std::optional<std::string> tekst = Resources::LoadText(ime, kLanguageFileLimits.maxBytes);
  if (!tekst) {
    Log::Error("Lokalizacija: no language file \"" + ime + "\"; the texts keep what they show");
    return;
  }
  aset = std::move(*tekst);
  lokalizacija::RezultatCitanja citanje = lokalizacija::ProcitajJezickiFajl(aset);
  if (!citanje.fajl) {
    Log::Error("Lokalizacija: \"" + ime + "\" is " + citanje.greska + "; the texts keep what they show");
    return;
  }
  const lokalizacija::JezickiFajl& fajl = *citanje.fajl;
  if (!Proveri(fajl, kljuc)) return;

  const lokalizacija::Jezik* jezik = lokalizacija::NadjiJezik(kljuc);
  // Thai is recognised by its key, Chinese, Japanese and Korean by the script in their row. A key
  // without a row gives null and ends with the regular font.
  if (kljuc == lokalizacija::kTajlandski) {
    PromeniFontZaTai();
  } else if (jezik != nullptr && jezik->pismo == lokalizacija::PosebnoPismo::IstocnoAzijsko) {
    PromeniFontZaCjk();
  } else {
    VartiObicanFont();
  }
  const std::vector<TextMesh*> slotovi = Slotovi();
  for (std::size_t i = 0; i < slotovi.size(); ++i) {
    if (slotovi[i] == nullptr) continue;
    // Both dereferences rely on Proveri having accepted every position in brojkeZaTekstove.
    const lokalizacija::Unos& unos = *fajl.Ispravan(brojkeZaTekstove[i]);
    slotovi[i]->SetText(unos.tekst);
    PostaviSkalu(slotovi[i], *unos.skala);
  }
  for (TextMesh* mesh : SkaliraSeKaoUnos4()) {
    if (mesh != nullptr) PostaviSkalu(mesh, *fajl.Ispravan(kPozicijaImenaJezika)->skala);
  }
  if (kljuc == lokalizacija::kArapski) SrediArapskiObicni();
}

// Right-to-left is cleared here and in the other two font methods, because a switch from Arabic
// would otherwise leave it on.
void LokalizovaniTekstovi::PromeniFontZaTai() {
  for (TextMesh* mesh : Slotovi()) {
    if (mesh == nullptr) continue;
    mesh->SetFont(taiFont);
    mesh->SetRightToLeft(false);
  }
}

void LokalizovaniTekstovi::VartiObicanFont() {
  for (TextMesh* mesh : Slotovi()) {
    if (mesh == nullptr) continue;
    mesh->SetFont(ObicanFont);
    mesh->SetRightToLeft(false);
  }
}

void LokalizovaniTekstovi::PromeniFontZaCjk() {
  for (TextMesh* mesh : Slotovi()) {
    if (mesh == nullptr) continue;
    mesh->SetFont(cjkFont);
    mesh->SetRightToLeft(false);
  }
}

// Shapes the string the mesh holds now, so it has to run after PromeniJezik has set the plain
// text; a second run would shape text already in display order.
void LokalizovaniTekstovi::SrediArapskiObicni() {
  for (TextMesh* mesh : Slotovi()) {
    if (mesh == nullptr) continue;
    Log::Info("ARAPSKI");
    mesh->SetText(lokalizacija::OblikujArapski(mesh->Text()));
    // The regular family has no Arabic letters.
    mesh->SetFont(arapskiFont);
    // The shaped text is in display order; a long one is broken into lines from its right end.
    mesh->SetRightToLeft(true);
  }
}
