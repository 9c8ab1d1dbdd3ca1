/*
 * Holds the attempt state that outlives the scene and turns the current world's level record into
 * a running attempt. Start loads the lifetime counters and finds the services, then
 * PodesiNaPocetku copies the record into fields and statics that later play code changes freely,
 * while the record itself stays as loaded. Two resets serve different moments: one restores the
 * program-start values, the other clears an attempt but keeps the chosen world. The small helpers
 * at the end tolerate null, so a scene may leave references empty.
 */
#include <string>

#include "kljucevi/Kljucevi.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Random.hpp"
#include "platform/core/Statics.hpp"
#include "platform/log/Log.hpp"
#include "platform/render/Animation.hpp"
#include "platform/render/TextMesh.hpp"
#include "platform/store/Store.hpp"
#include "play/kontrola.hpp"
#include "play/kretanjeMajmunaDole.hpp"
#include "play/kretanjeMajmunaGore.hpp"
#include "services/kontrolaZvuka.hpp"

using namespace platform;

bool kontrola::pauza = false;
bool kontrola::krajIgre = false;
bool kontrola::pocetniEkran = false;
bool kontrola::restart = false;
bool kontrola::gamePlay = false;
bool kontrola::rateEkran = false;
bool kontrola::rateEkran2 = false;
bool kontrola::KretanjeMajmuna = false;
bool kontrola::aktivnaBomba = false;
bool kontrola::aktivnoSmanjivanje = false;
bool kontrola::blokirajPucanje = false;
bool kontrola::prviUdario = false;
bool kontrola::StartStopNivo = false;
bool kontrola::zastaniStartStop = false;
bool kontrola::naizmenicniMod = false;
bool kontrola::animacijaZaKrajIgre = false;
bool kontrola::upaljenTut = false;
std::int32_t kontrola::KojiSvet = 1;
std::int32_t kontrola::scoreBroj = 0;
std::int32_t kontrola::brojacPogodakaMDole = 0;
std::int32_t kontrola::brojacPogodakaMGore = 0;
kontrola::RazlogKraja kontrola::razlogKraja = kontrola::RazlogKraja::Nepoznat;

namespace {
// Only the call matters: initialising this constant hands ResetStatics to Statics.
const bool registered = Statics::Register("kontrola", &kontrola::ResetStatics);

}  // namespace

// Repeats the initial values of the definitions above, so a new static needs its line here as well
// as there.
void kontrola::ResetStatics() {
  pauza = false;
  krajIgre = false;
  pocetniEkran = false;
  restart = false;
  gamePlay = false;
  rateEkran = false;
  rateEkran2 = false;
  KretanjeMajmuna = false;
  aktivnaBomba = false;
  aktivnoSmanjivanje = false;
  blokirajPucanje = false;
  prviUdario = false;
  StartStopNivo = false;
  zastaniStartStop = false;
  naizmenicniMod = false;
  animacijaZaKrajIgre = false;
  upaljenTut = false;
  KojiSvet = 1;
  scoreBroj = 0;
  brojacPogodakaMDole = 0;
  brojacPogodakaMGore = 0;
  razlogKraja = RazlogKraja::Nepoznat;
}

// Has to run before a tutorial overlay is enabled: clearing upaljenTut afterwards would let
// PodesiNaPocetku start the countdown under the open overlay.
void kontrola::ResetZaPocetakScene() {
  pauza = false;
  krajIgre = false;
  pocetniEkran = true;
  gamePlay = false;
  rateEkran = false;
  rateEkran2 = false;
  scoreBroj = 0;
  brojacPogodakaMDole = 0;
  brojacPogodakaMGore = 0;
  razlogKraja = RazlogKraja::Nepoznat;
  aktivnaBomba = false;
  aktivnoSmanjivanje = false;
  blokirajPucanje = false;
  prviUdario = false;
  zastaniStartStop = false;
  naizmenicniMod = false;
  animacijaZaKrajIgre = false;
  upaljenTut = false;
}

void kontrola::OnEnable() { gamePlay = true; }

void kontrola::OnDisable() { gamePlay = false; }

void kontrola::Start() {
  dozvoljenaPauza = true;
  Log::Info("Biram Svet " + std::to_string(KojiSvet));
  if (const Store* store = kljucevi::Skladiste()) {
    brojBanana = kljucevi::Procitaj(*store, kljucevi::BrojIspaljeniBanana);
    // SmanjiMajmuna adds one to this field and writes it back, so without this read the stored
    // total would be overwritten by a count from zero.
    brojSmanjivanjaMajmuna = kljucevi::Procitaj(*store, kljucevi::brojSmanjivanja);
  }
  ach = GameObject::Find("AchCounter");
  pustiZvuk = kontrolaZvuka::Nadji();
  PodesiNaPocetku();
}

const kontrola::Nivoi& kontrola::Nivo() const {
  // The screens only ever choose worlds 1 to 9; an unknown world plays a level left at defaults
  // (standing monkeys, no modes, no bananas) instead of reading past the table.
  static const Nivoi prazan{};
  // With nine entries, world 9 passes (9 > 9 is false) and takes index 8, while 0 and 10 get the
  // default level.
  if (KojiSvet < 1 || static_cast<std::size_t>(KojiSvet) > nizNivoa.size()) return prazan;
  return nizNivoa[static_cast<std::size_t>(KojiSvet - 1)];
}

void kontrola::PodesiNaPocetku() {
  const Nivoi& nivo = Nivo();
  PostaviAktivno(sfera, true);

  const int pozadina = Random::Range(0, 80);
  // Bands of twenty: 19 gives background 0, 20 gives 1, 59 gives 2, and 60 or more gives 3.
  UpaliPozadinu(pozadina < 20 ? 0 : pozadina < 40 ? 1 : pozadina < 60 ? 2 : 3);

  PostaviAktivno(sarenaSfera, nivo.sarenaSfera == SarenaSfera::da);
  if (brojMetkovatxt) brojMetkovatxt->SetEnabled(true);
  PostaviAktivno(grafikaKuglaObicna, true);
  PostaviAktivno(grafikaKuglaBomba, false);

  brojMetkova = nivo.brojMetkova;
  // Starts equal to brojMetkova, but is lowered separately by the hit operations: from 50, three
  // hits leave 47.
  scoreBroj = nivo.brojMetkova;
  smer = nivo.smerKretanja;
  // The speed ramp multiplies this copy: in world 1 a speed of 100 becomes 114 at the first step.
  brzinaOkretanja = static_cast<float>(nivo.brzinaOkretanjaSfere);
  brzinaOkretanjaSarene = static_cast<float>(nivo.brzinaOkretanjaSarene);
  brojPogodakaMajmunGore = 0;
  brojPogodakaMajmunDole = 0;

  // The lane speeds are statics that the ramp raises, so without these two lines an attempt would
  // begin at the previous one's final speeds.
  kretanjeMajmunaDole::brzinaMajmunaDole = nivo.brzinaMajmunaDole;
  kretanjeMajmunaGore::brzinaMajmunaGore = nivo.brzinaMajmunaGore;

  KretanjeMajmuna = nivo.kretanjeMajmuna == Kretanje::da;
  KretanjeMajmunaAnim(KretanjeMajmuna);
  sarenaSferaTreciNivo = nivo.sarenaSfera == SarenaSfera::da;
  // The endless level can switch this on during play and ResetZaPocetakScene leaves it alone, so
  // it is this assignment that clears it for the next attempt.
  StartStopNivo = nivo.StopirajSe == UkociSe::da;

  if (nivo.timerMod != TimerMod::da) {
    PostaviAktivno(tajmer, false);
  } else {
    PostaviAktivno(tajmer, true);
    if (tajmerTXT) tajmerTXT->SetText(std::to_string(vrednostTimer));
    // With the overlay open the start is left to PokreniTajmerSvet6PosleTut, which calls
    // PokreniTajmer when the overlay closes.
    if (!upaljenTut) PokreniTajmer();
  }

  if (nivo.NaizmenicnoGadjanje != NaizmenicniPogodak::da) {
    PostaviAktivno(indikatori, false);
    naizmenicniMod = false;
  } else {
    PostaviAktivno(indikatori, true);
    naizmenicniMod = true;
    // Before the first hit either monkey counts: both arrows show, until a hit names the next.
    PostaviAktivno(indik[0], true);
    PostaviAktivno(indik[1], true);
  }

  verovatnocaSmanjivanja = nivo.verovatnocaMetkaSmanjivanje;
  verovatnocaPojavljivaljaBombe = nivo.verovatnocaBombe;
  if (brojMetkovatxt) brojMetkovatxt->SetText(std::to_string(brojMetkova));

  // The counter counts the bananas left, or in the endless level the shots: its label says which.
  const bool beskonacno = nivo.beskonacniMod == BeskonacniMod::da;
  for (GameObject* natpis : natpisiBanana) PostaviAktivno(natpis, !beskonacno);
  for (GameObject* natpis : natpisiHitaca) PostaviAktivno(natpis, beskonacno);
}

// Everything goes off first, so at most one background shows; an index outside the list leaves
// none on.
void kontrola::UpaliPozadinu(int arg) {
  for (GameObject* pozadina : pozadine) PostaviAktivno(pozadina, false);
  if (arg >= 0 && static_cast<std::size_t>(arg) < pozadine.size()) {
    PostaviAktivno(pozadine[static_cast<std::size_t>(arg)], true);
  }
}

// Enables or disables the Animation component, not its object. The speed ramp also calls it, when
// the endless level sets the monkeys walking at shot 20.
void kontrola::KretanjeMajmunaAnim(bool kretanje) {
  if (!MajmuniAnimacija) return;
  if (auto* animacija = MajmuniAnimacija->GetComponent<Animation>()) animacija->SetEnabled(kretanje);
}

void kontrola::PostaviAktivno(GameObject* objekat, bool aktivno) {
  if (objekat) objekat->SetActive(aktivno);
}

void kontrola::PustiAnimaciju(GameObject* majmun, std::string_view klip) {
  if (!majmun) return;
  if (auto* animacija = majmun->GetComponent<Animation>()) animacija->Play(klip);
}

// Without a store the answer is false, which keeps bombs, shrink bananas and alternating targets
// out of the endless level.
bool kontrola::ImaMarker(int svet) {
  const Store* store = kljucevi::Skladiste();
  return store && kljucevi::Postoji(*store, kljucevi::Svet(svet));
}

// Silent until Start has found the sound service.
void kontrola::PustiZvukBanke(int indeks) {
  if (pustiZvuk) pustiZvuk->PustiZvuk(indeks);
}

void kontrola::ZaustaviZvukBanke(int indeks) {
  if (pustiZvuk) pustiZvuk->ZaustaviZvuk(indeks);
}
