/*
 * Loads the saved switches when the screen opens, then runs one method per setting that brings the
 * scene in line with it. A tap flips the setting and runs the same method again, so opening and
 * tapping share one path. The music and sound fields are the working copy between the store and
 * the scene, and must be loaded before those methods run, because they write the fields back. The
 * remaining buttons hand over to the screen switcher or to outside services.
 */
#include "screens/SettingsEkran.hpp"

#include "services/ManjePokreta.hpp"

#include "consent/GDPRController.hpp"
#include "kljucevi/Kljucevi.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/log/Log.hpp"
#include "platform/render/TextMesh.hpp"
#include "screens/ExternalLinksHalper.hpp"
#include "screens/kontrolaEkrana.hpp"
#include "services/Komunikacija.hpp"
#include "services/kontrolaZvuka.hpp"

using namespace platform;

namespace {

void Postavi(GameObject* objekat, bool aktivno) {
  if (objekat != nullptr) objekat->SetActive(aktivno);
}

const char* DaNe(bool b) { return b ? "true" : "false"; }

}  // namespace

// Both arrays are filled by each entry's own position, not by loop order, so one index serves the
// key, the name and the flag.
SettingsEkran::SettingsEkran() {
  for (const lokalizacija::Jezik& j : lokalizacija::SviJezici()) {
    ImenaLok[j.pozicija] = std::string(j.kljuc);
    Imena[j.pozicija] = std::string(j.prikaz);
  }
}

void SettingsEkran::Awake() { zvuci = kontrolaZvuka::Nadji(); }

void SettingsEkran::OnEnable() {
  // A key not stored yet reads as kDa, so both switches start on; without a store the fields keep
  // their present values.
  if (Store* store = kljucevi::Skladiste()) {
    music = kljucevi::Procitaj(*store, kljucevi::Music, kljucevi::kDa) == kljucevi::kDa;
    sound = kljucevi::Procitaj(*store, kljucevi::Sound, kljucevi::kDa) == kljucevi::kDa;
  }
  // These calls save the fields again, so running them before the reads above would overwrite the
  // player's stored choice.
  PodesiMusic();
  PodesiSound();
  PodesiManjePokreta();
  SrediJezik();
  Log::Info(std::string("SettingsEkran isFormAvailable ") + DaNe(GDPRController::isFormAvailable) +
            " revoke_consent_settings_required " + DaNe(Komunikacija::revoke_consent_settings_required));
  Postavi(ConsentDugme, GDPRController::isFormAvailable && Komunikacija::revoke_consent_settings_required);
}

void SettingsEkran::Update() {
  ObradiPokazivac([this](const std::string& ime) { KlikNaObjekat(ime); });
  ObradiNazad([this] {
    if (upaliEkran != nullptr) upaliEkran->UpaliEkran(kontrolaEkrana::kMapa);
  });
}

void SettingsEkran::KlikNaObjekat(const std::string& imeObjekta) {
  // Asked for before the branches, so a tap on SoundDugme requests its click while the old setting
  // is still stored.
  if (zvuci != nullptr) zvuci->PustiZvuk(kontrolaZvuka::kKlik);
  if (imeObjekta == "xDugmeSettings") {
    if (upaliEkran != nullptr) upaliEkran->UpaliEkran(kontrolaEkrana::kMapa);
  } else if (imeObjekta == "MusicDugme") {
    music = !music;
    PodesiMusic();
  } else if (imeObjekta == "SoundDugme") {
    sound = !sound;
    PodesiSound();
  } else if (imeObjekta == "ManjePokretaDugme") {
    ManjePokreta::Postavi(!ManjePokreta::Ukljuceno());
    PodesiManjePokreta();
  } else if (imeObjekta == "MoreGamesDugme") {
    ExternalLinksHalper::MoreAppsGPlay();
  } else if (imeObjekta == "TutorialDugme") {
    if (upaliEkran != nullptr) upaliEkran->UpaliEkran(kontrolaEkrana::kTutorijal);
  } else if (imeObjekta == "ChangeLanguageDugme") {
    if (upaliEkran != nullptr) upaliEkran->UpaliEkran(kontrolaEkrana::kJezici);
  } else if (imeObjekta == "CreditsDugme") {
    if (upaliEkran != nullptr) upaliEkran->UpaliEkran(kontrolaEkrana::kKrediti);
  } else if (imeObjekta == "PrivacyDugme") {
    ExternalLinksHalper::OtvoriAdresu(ExternalLinksHalper::kPrivatnost);
  } else if (imeObjekta == "ConsentDugme") {
    if (GDPRController::instance != nullptr) GDPRController::instance->ShowFormFromSettings();
  }
  // "ContactUSDugme" and every other name: the click is all.
}

void SettingsEkran::PodesiMusic() {
  Store* store = kljucevi::Skladiste();
  Postavi(MusicOn, music);
  Postavi(MusicOff, !music);
  if (store != nullptr) kljucevi::Upisi(*store, kljucevi::Music, music ? kljucevi::kDa : kljucevi::kNe);
  // Without the sound controller the choice is still shown and stored; only the loop is left
  // alone.
  if (zvuci == nullptr) return;
  if (music) {
    zvuci->PustiLoop(kontrolaZvuka::kMuzika);
  } else {
    zvuci->ZaustaviLoop(kontrolaZvuka::kMuzika);
  }
}

void SettingsEkran::PodesiSound() {
  Postavi(SoundOn, sound);
  Postavi(SoundOff, !sound);
  if (Store* store = kljucevi::Skladiste()) {
    kljucevi::Upisi(*store, kljucevi::Sound, sound ? kljucevi::kDa : kljucevi::kNe);
  }
}

void SettingsEkran::PodesiManjePokreta() {
  // No field mirrors this setting: it is asked for anew each time, so a tap must change it before
  // calling here.
  const bool manje = ManjePokreta::Ukljuceno();
  Postavi(ManjePokretaOn, manje);
  Postavi(ManjePokretaOff, !manje);
}

void SettingsEkran::SrediJezik() {
  Store* store = kljucevi::Skladiste();
  const std::string kljuc =
      store != nullptr ? kljucevi::Procitaj(*store, kljucevi::jezik, lokalizacija::kPodrazumevaniJezik)
                       : std::string(lokalizacija::kPodrazumevaniJezik);
  const int broj = static_cast<int>(zastaveDrzava.size());
  int nadjen = -1;
  // Bounded by both the flags and the table: with 5 flags, a key at position 7 is not found.
  for (int i = 0; i < broj && i < lokalizacija::kBrojJezika; ++i) {
    if (ImenaLok[i] == kljuc) {
      nadjen = i;
      break;
    }
  }
  for (int i = 0; i < broj; ++i) Postavi(zastaveDrzava[i], i == nadjen);
  // An unknown key leaves all flags off and the name texts as they were.
  if (nadjen < 0) return;
  // The name is in its own script, which the regular font may not cover.
  const std::string_view font = lokalizacija::FontZaPismo(lokalizacija::SviJezici()[nadjen].pismo);
  for (TextMesh* t : {imeJezika, imeJezikaSenka}) {
    if (t == nullptr) continue;
    // Imena is indexed by position but the font came from the table's own order, so the two must
    // agree for name and font to match.
    t->SetText(Imena[nadjen]);
    t->SetFont(std::string(font));
  }
}
