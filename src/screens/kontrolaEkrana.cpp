/*
 * Start clears the attempt state on each load, then goes straight into play on a restart or opens
 * the map with its one-time prompts. The first loss or pass reported to UpaliNoviEkran closes the
 * attempt: it swaps the result objects, changes the sound and starts a coroutine that switches the
 * screen later, after recording the progress if the world was passed. Static fields of kontrola
 * hold the current world and the flags shared with other classes, while podesiEkran guards a
 * single load.
 */
#include "screens/kontrolaEkrana.hpp"

#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "kljucevi/Kljucevi.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Random.hpp"
#include "platform/core/Time.hpp"
#include "platform/log/Log.hpp"
#include "play/kontrola.hpp"
#include "screens/PonudaKuce.hpp"
#include "services/Dostignuca.hpp"
#include "services/kontrolaZvuka.hpp"

using namespace platform;

namespace {

constexpr int kBrojSesijeZaOcenu = 4;

// Analytics events of the worlds passed but the last; world N is element N - 1.
constexpr auto kDogadjajProsao = std::to_array<std::string_view>({
    "Prosao Prvi Svet", "Prosao Drugi Svet", "Prosao Treci Svet", "Prosao Cetvrti Svet",
    "Prosao Peti Svet", "Prosao Sesti Svet", "Prosao Sedmi Svet", "Prosao Osmi Svet",
});
static_assert(kDogadjajProsao.size() == kljucevi::kBrojSvetova - 1, "one passed event per world but the last");

}  // namespace

void kontrolaEkrana::PostaviAktivno(GameObject* objekat, bool aktivno) {
  if (objekat != nullptr) objekat->SetActive(aktivno);
}

// The delay before the end screen counts game time, so a time scale left over from before the load
// must not carry on.
void kontrolaEkrana::Awake() { Time::SetTimeScale(1); }

void kontrolaEkrana::Start() {
  kom = GameObject::Find("Komunikacija");
  ach = GameObject::Find("AchCounter");
  pustiZvuk = kontrolaZvuka::Nadji();

  kontrola::ResetZaPocetakScene();
  // Reopens UpaliNoviEkran, which ignores every end trigger while this is set.
  podesiEkran = false;

  // One flag per entry of nizNivoa, in the same order; without glavnaKontrola the list is handed
  // over empty.
  std::vector<bool> beskonacni;
  if (glavnaKontrola != nullptr) {
    for (const kontrola::Nivoi& n : glavnaKontrola->nizNivoa) {
      beskonacni.push_back(n.beskonacniMod == kontrola::BeskonacniMod::da);
    }
  }
  PonudaKuce::Postavi(std::move(beskonacni));

  if (pustiZvuk != nullptr) {
    pustiZvuk->ZaustaviZvuk(kontrolaZvuka::kIzgubio);
    pustiZvuk->ZaustaviZvuk(kontrolaZvuka::kProsao);
    pustiZvuk->ZaustaviLoop(kontrolaZvuka::kOdbrojavanje);
    if (AudioSource* muzika = pustiZvuk->Izvor(kontrolaZvuka::kMuzika)) {
      muzika->SetPitch(1);
      // UpaliNoviEkran mutes the music at the end of an attempt instead of stopping it, so the
      // volume has to be raised again here.
      muzika->SetVolume(1);
    }
    pustiZvuk->PustiLoop(kontrolaZvuka::kMuzika);
  }

  if (kontrola::restart) {
    kontrola::pauza = false;
    kontrola::krajIgre = false;
    kontrola::pocetniEkran = false;
    // The request is used up here; left set, it would make the next load skip the map too.
    kontrola::restart = false;
    kontrola::gamePlay = true;
    UpaliTutorijal(0);
    UpaliEkran(kIgra);
    return;
  }

  UpaliEkran(kMapa);
  Store* store = kljucevi::Skladiste();
  if (store == nullptr) return;
  if (kljucevi::Procitaj(*store, kljucevi::BrojSesija) == kBrojSesijeZaOcenu) {
    // Moving the stored count off 4 keeps the prompt from opening again on the next load.
    kljucevi::Upisi(*store, kljucevi::BrojSesija, std::int32_t{5});
    PostaviAktivno(Rate1Ekran, true);
    return;
  }
  if (!kljucevi::Postoji(*store, kljucevi::GoogleSignIn)) {
    // Marked before the message is sent, so the sign-in is not asked for again even if no "Google"
    // object was found.
    kljucevi::Obelezi(*store, kljucevi::GoogleSignIn);
    if (GameObject* google = GameObject::Find("Google")) google->SendMessage("LogujSenaLeaderBord");
  }
}

void kontrolaEkrana::UpaliEkran(int arg) {
  for (int i = 0; i < static_cast<int>(ekraniSvi.size()); ++i) {
    GameObject* ekran = ekraniSvi[i];
    if (ekran == nullptr) continue;
    if (i == arg) {
      ekran->SetActive(true);
    } else if (arg != kPauza) {
      ekran->SetActive(false);
    }
  }
}

void kontrolaEkrana::UpaliNoviEkran(int arg) {
  if (arg != kIzgubio && arg != kProsao) return;
  if (podesiEkran) return;
  // Set before the rest so that a pass reported right after a loss can neither swap the result
  // objects nor start a second coroutine.
  podesiEkran = true;
  PonudaKuce::Ishod(kontrola::KojiSvet, arg == kIzgubio);

  if (arg == kIzgubio) {
    Log::Info("******** Kraj Igre ******** ");
    for (GameObject* o : objektiPobedio) PostaviAktivno(o, false);
    for (GameObject* o : objektiIzgubio) PostaviAktivno(o, true);
  } else {
    Log::Info("********Prosao Svet - Kraj Igre ******** ");
    for (GameObject* o : objektiIzgubio) PostaviAktivno(o, false);
    for (GameObject* o : objektiPobedio) PostaviAktivno(o, true);
    const int izvuceno = Random::Range(0, 100);
    // A draw of 10 hides element 0 and a draw of 73 element 1; if the list has no such element,
    // nothing is hidden.
    const std::size_t skriven = izvuceno < 50 ? 0 : 1;
    if (skriven < objektiPobedio.size()) PostaviAktivno(objektiPobedio[skriven], false);
  }

  ZavrsiPokusaj();

  if (arg == kIzgubio) {
    StartCoroutine(UpaliEkranSaKasnjenjem(kKasnjenjeKraja, kKrajIgre));
  } else {
    StartCoroutine(ProsaoSvet(kKasnjenjeKraja));
  }

  if (pustiZvuk != nullptr) {
    pustiZvuk->ZaustaviLoop(kontrolaZvuka::kOdbrojavanje);
    if (AudioSource* muzika = pustiZvuk->Izvor(kontrolaZvuka::kMuzika)) {
      muzika->SetVolume(0);
      muzika->SetPitch(1);
    }
    pustiZvuk->PustiZvuk(arg == kIzgubio ? kontrolaZvuka::kIzgubio : kontrolaZvuka::kProsao);
  }
}

void kontrolaEkrana::ZavrsiPokusaj() {
  kontrola::krajIgre = true;
  if (glavnaKontrola != nullptr) {
    glavnaKontrola->KretanjeMajmunaAnim(false);
    glavnaKontrola->KrajIgreAnimacija();
  }
}

void kontrolaEkrana::UpaliTutorijal(int /*arg*/) {
  // Done before the checks, so an overlay left on is cleared even when the world is out of range
  // or its tutorial was already seen.
  for (GameObject* o : tutorijaliEkrani) PostaviAktivno(o, false);
  const int svet = kontrola::KojiSvet;
  if (svet < 1 || svet > kljucevi::kBrojSvetova) {
    Log::Warning("Ekrani: no tutorial for world " + std::to_string(svet));
    return;
  }
  Store* store = kljucevi::Skladiste();
  const kljucevi::Marker kljuc = kljucevi::tutSvet(svet);
  if (store != nullptr && kljucevi::Postoji(*store, kljuc)) return;
  // The key is written even if the world has no overlay to show. Without a store nothing is
  // remembered, and the overlay comes up each time.
  if (store != nullptr) kljucevi::Obelezi(*store, kljuc);
  if (svet - 1 < static_cast<int>(tutorijaliEkrani.size())) {
    PostaviAktivno(tutorijaliEkrani[svet - 1], true);
  }
}

Routine kontrolaEkrana::UpaliEkranSaKasnjenjem(float arg, int kojiEkran) {
  co_await Wait(arg);
  UpaliEkran(kojiEkran);
}

Routine kontrolaEkrana::ProsaoSvet(float arg) {
  co_await Wait(arg);
  // Recorded before the switch, so whatever the end screen reads on being enabled already finds
  // the new key.
  ProsaoSvet1();
  UpaliEkran(kKrajIgre);
}

void kontrolaEkrana::ProsaoSvet1() {
  // Read only after the delay, so KojiSvet must still name the passed world by then.
  const int svet = kontrola::KojiSvet;
  if (svet < 1 || svet > kljucevi::kBrojSvetova) return;
  // Passing world 3 marks the key of world 4. Passing world 9, the last, marks key 10 and returns
  // below, because kDogadjajProsao ends at element 7, the event of world 8.
  if (Store* store = kljucevi::Skladiste()) kljucevi::Obelezi(*store, kljucevi::Svet(svet + 1));
  if (svet == kljucevi::kBrojSvetova) return;
  if (GameObject* koordinator = kom.Get()) {
    koordinator->SendMessage("LogujDogadjaj", kDogadjajProsao[static_cast<std::size_t>(svet - 1)]);
  }
  if (GameObject* brojac = ach.Get()) {
    brojac->SendMessage("OtkljucajAch", std::to_string(dostignuca::ProsaoSvet(svet)));
  }
}
