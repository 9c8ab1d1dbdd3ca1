#include "kljucevi/Kljucevi.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/store/Store.hpp"
#include "play/kontrola.hpp"
#include "play/kretanjeMajmunaDole.hpp"
#include "play/kretanjeMajmunaGore.hpp"
#include "services/Komunikacija.hpp"
#include "services/ManjePokreta.hpp"
#include "services/kontrolaZvuka.hpp"

using namespace platform;

namespace {
constexpr std::string_view kGore = "MajmunGore";
constexpr std::string_view kDole = "MajmunDole";
constexpr int kBrojSkinova = 10;
// The lifetime shrink counter is written only while it is at most this, so it stops at 55.
constexpr int kNajviseSmanjivanja = 54;
// How far from the field's centre the miss mark may sit and stay whole on screen.
constexpr float kPromasajX = 1.9f;
constexpr float kPromasajY = 3.5f;

// Switches an effect on, drawn softer when less motion is wanted.
void Blic(GameObject* efekat) {
  if (efekat == nullptr) return;
  efekat->SetActive(true);
  if (auto* slika = efekat->GetComponent<SpriteRenderer>()) slika->SetOpacity(ManjePokreta::JacinaBlica());
}

// Both lanes have the same hit-facing operations; this lets one body serve either monkey.
template <class Traka>
Traka* TrakaOd(GameObject* majmun) {
  return majmun ? majmun->GetComponent<Traka>() : nullptr;
}
}  // namespace

// The score drops before the name is checked, so a name that fits neither monkey still costs one
// and changes nothing else.
void kontrola::PogodjenMajmun(std::string_view arg) {
  scoreBroj -= 1;
  const bool gore = arg == kGore;
  if (!gore && arg != kDole) return;

  GameObject* majmun = gore ? MajmunGore : MajmunDole;
  bool& smanjen = gore ? smanjenMajmunGore : smanjenMajmunDole;
  auto* trakaGore = gore ? TrakaOd<kretanjeMajmunaGore>(majmun) : nullptr;
  auto* trakaDole = gore ? nullptr : TrakaOd<kretanjeMajmunaDole>(majmun);

  if (!aktivnaBomba) {
    // An ordinary hit grows a shrunken monkey back. Flag, clip and lane speed must change
    // together, or the next hit would treat it as the wrong size.
    if (smanjen) {
      smanjen = false;
      PustiAnimaciju(majmun, "MajmunPovecanje");
      if (trakaGore) trakaGore->PodesiBrzinuGore("povecaj");
      if (trakaDole) trakaDole->PodesiBrzinuDole("povecaj");
      PustiZvukBanke(kontrolaZvuka::kPovecan);
    } else {
      PustiAnimaciju(majmun, "MajmunEfekat");
      PustiZvukBanke(kontrolaZvuka::kPogodak);
    }
    std::int32_t& skin = gore ? brojPogodakaMajmunGore : brojPogodakaMajmunDole;
    // This is the index of the current skin, not a total of hits: it wraps after 9, as (9 + 1) %
    // 10 gives 0.
    skin = (skin + 1) % kBrojSkinova;
    if (trakaGore) trakaGore->PodesiSkin(skin);
    if (trakaDole) trakaDole->PodesiSkin(skin);
    Blic(gore ? efekatGore : efekatDole);
  } else {
    // A bomb leaves the size and the skin counter alone, so the next ordinary hit carries on from
    // the skin before it.
    PustiAnimaciju(majmun, smanjen ? "MajmunEfekatMali" : "MajmunEfekat");
    if (trakaGore) trakaGore->PodesiSkinBombu();
    if (trakaDole) trakaDole->PodesiSkinBombu();
    Blic(gore ? dimGoreEfekat : dimDoleEfekat);
    if (Komunikacija::imaInternet && ach) ach->SendMessage("PogodiMajmunaBombom");
  }
}

void kontrola::SmanjiMajmuna(std::string_view arg) {
  scoreBroj -= 1;
  const bool gore = arg == kGore;
  if (!gore && arg != kDole) return;

  GameObject* majmun = gore ? MajmunGore : MajmunDole;
  bool& smanjen = gore ? smanjenMajmunGore : smanjenMajmunDole;
  // A monkey that is already small just shows the hit: its lane speed is not changed twice and the
  // shrink counter does not rise.
  if (smanjen) {
    PustiAnimaciju(majmun, "MajmunEfekatMali");
    PustiZvukBanke(kontrolaZvuka::kPogodak);
    return;
  }
  PustiAnimaciju(majmun, "MajmunSmanjivanje");
  smanjen = true;
  if (gore) {
    if (auto* traka = TrakaOd<kretanjeMajmunaGore>(majmun)) traka->PodesiBrzinuGore("smanji");
  } else {
    if (auto* traka = TrakaOd<kretanjeMajmunaDole>(majmun)) traka->PodesiBrzinuDole("smanji");
  }
  // Counted only while online. The message goes out on the step from 49 to 50, before the counter
  // stops.
  if (brojSmanjivanjaMajmuna <= kNajviseSmanjivanja && Komunikacija::imaInternet) {
    brojSmanjivanjaMajmuna += 1;
    if (Store* store = kljucevi::Skladiste()) {
      kljucevi::Upisi(*store, kljucevi::brojSmanjivanja, brojSmanjivanjaMajmuna);
    }
    if (brojSmanjivanjaMajmuna == 50 && ach) ach->SendMessage("SmanjiMajmuna50Puta");
  }
  PustiZvukBanke(kontrolaZvuka::kSmanjen);
}

void kontrola::Promasen() {
  PustiAnimaciju(MajmunDole, "MajmunPromasen");
  PustiAnimaciju(MajmunGore, "MajmunPromasen");
  // The banana is at the boundary it met, just outside what the camera shows; the mark goes
  // inside, where the player sees it.
  if (GameObject* banana = metak.Get(); promasajZnak && banana) {
    const Vec3 gde = banana->GetTransform().Position();
    // A banana at x 2.4, y 1 puts the mark at x 1.9, y 1; the mark keeps its own z, so its depth
    // does not change.
    promasajZnak->GetTransform().SetPosition({Clamp(gde.x, -kPromasajX, kPromasajX),
                                              Clamp(gde.y, -kPromasajY, kPromasajY),
                                              promasajZnak->GetTransform().Position().z});
    // Switched off first so that a mark still showing from an earlier miss appears anew.
    promasajZnak->SetActive(false);
    Blic(promasajZnak);
  }
}

void kontrola::IspaljenaBomba() { scoreBroj -= 1; }

void kontrola::GornjiIndikator() {
  PostaviAktivno(indik[0], true);
  PostaviAktivno(indik[1], false);
}

void kontrola::DonjiIndikator() {
  PostaviAktivno(indik[0], false);
  PostaviAktivno(indik[1], true);
}

void kontrola::PovecajBrzinuOkretanjaSfereiMajmuna() {
  const int n = brojMetkova;
  if (n % 10 == 0 && pustiZvuk) {
    if (AudioSource* muzika = pustiZvuk->Izvor(kontrolaZvuka::kMuzika))
      muzika->SetPitch(muzika->Pitch() + 0.025f);
  }

  float& gore = kretanjeMajmunaGore::brzinaMajmunaGore;
  float& dole = kretanjeMajmunaDole::brzinaMajmunaDole;
  if (n % 5 == 0) {
    float sfera = 1;
    float trake = 1;
    switch (KojiSvet) {
      case 1:
      case 2: sfera = 1.14f; break;
      // Worlds 3 and 7 ramp more gently than the others: the multicoloured sphere and the
      // alternating targets each make a shot wait for a second condition, so a sphere that
      // triples its speed over fifty bananas leaves windows too narrow to take and an attempt
      // drags on for minutes (the balance report in the README).
      case 3:
        sfera = 1.05f;
        trake = 1.1f;
        break;
      case 4:
      case 5:
      case 6:
        sfera = 1.12f;
        trake = 1.14f;
        break;
      case 7:
        sfera = 1.08f;
        trake = 1.08f;
        break;
      case 8:
        sfera = 1.12f;
        trake = 1.1f;
        break;
      case 9: sfera = 1.12f; break;
      default: break;
    }
    brzinaOkretanja *= sfera;
    gore *= trake;
    dole *= trake;
  }

  if (KojiSvet == 9 && ImaMarker(3)) {
    if (n == 20) {
      gore = 1.8f;
      dole = 1.8f;
      KretanjeMajmuna = true;
      KretanjeMajmunaAnim(true);
    } else if (n >= 21 && n % 5 == 0) {
      gore *= 1.1f;
      dole *= 1.1f;
    }
  }
}
