/*
 * Flies a fired banana in a straight line and settles what it meets. KreciSe stores the angle and
 * starts the motion, FixedUpdate moves the banana each physics step, and a trigger contact stops
 * it and hands the collider's name to Razresi. That keeps the alternation counters and calls the
 * controller and the screen switcher, both looked up in Start; calls to one that was not found are
 * skipped.
 */
#include "play/KretanjeBanana.hpp"

#include <cmath>

#include "platform/core/GameObject.hpp"
#include "platform/core/Time.hpp"
#include "platform/core/Transform.hpp"
#include "platform/physics/Collider2D.hpp"
#include "play/PrekidacEkrana.hpp"
#include "play/kontrola.hpp"

using namespace platform;

namespace {
bool Sadrzi(std::string_view ime, std::string_view deo) { return ime.find(deo) != std::string_view::npos; }
}  // namespace

void KretanjeBanana::Start() {
  if (GameObject* ekrani = GameObject::Find("Ekrani")) upaliEkran = ekrani->GetComponent<PrekidacEkrana>();
  if (GameObject* gamePlay = GameObject::Find("GamePlay"))
    glavnaKontrola = gamePlay->GetComponent<kontrola>();
  Speed = kBrzina;
}

void KretanjeBanana::KreciSe(float a) {
  ugao = a;
  kreni = true;
}

void KretanjeBanana::FixedUpdate() {
  if (!kreni) return;
  // The angle is in degrees: at 0 the whole step goes along x, at 90 along y, and in between the
  // two moves together still cover Speed * dt.
  const float theta = ugao * kDeg2Rad;
  const float dt = Time::FixedDeltaTime();
  // Two moves on the banana's own axes: the template's rotation stays, so an unrotated banana
  // travels along the screen axes.
  GetTransform().Translate({Speed * std::cos(theta) * dt, 0, 0}, Space::Self);
  GetTransform().Translate({0, Speed * std::sin(theta) * dt, 0}, Space::Self);
}

void KretanjeBanana::OnTriggerEnter2D(Collider2D& other) {
  kreni = false;
  // A banana already resolved waits only for its removal at the end of the frame.
  if (GetGameObject().IsDestroyed()) return;
  const std::string ime = other.GetGameObject().Name();
  if (!Razresi(ime)) return;
  if (glavnaKontrola) glavnaKontrola->ProveriKojiJeSledeciMetak();
  GameObject::Destroy(&GetGameObject());
}

// False for a name that is neither a boundary nor a monkey; the caller then neither destroys the
// banana nor asks for the next one.
bool KretanjeBanana::Razresi(std::string_view ime) {
  if (Sadrzi(ime, "Granica")) {
    // A bomb belongs at the boundary and passes the level there if no bananas are left; any other
    // banana loses there.
    if (kontrola::aktivnaBomba) {
      if (glavnaKontrola) {
        glavnaKontrola->IspaljenaBomba();
        if (glavnaKontrola->brojMetkova == 0) PrijaviKraj(PrekidacEkrana::kProsao);
      }
    } else {
      if (glavnaKontrola) glavnaKontrola->Promasen();
      kontrola::ZapamtiRazlogKraja(kontrola::RazlogKraja::Promasaj);
      PrijaviKraj(PrekidacEkrana::kIzgubio);
    }
    return true;
  }
  const bool gore = Sadrzi(ime, "MajmunGore");
  if (!gore && !Sadrzi(ime, "MajmunDole")) return false;

  if (kontrola::naizmenicniMod) {
    // Each hit clears the other monkey's counter, so a counter is the length of the current run:
    // upper then lower gives 1 and 0, then 0 and 1, while upper twice gives 2 and loses below.
    if (gore) {
      kontrola::brojacPogodakaMGore += 1;
      kontrola::brojacPogodakaMDole = 0;
    } else {
      kontrola::brojacPogodakaMDole += 1;
      kontrola::brojacPogodakaMGore = 0;
    }
    if (glavnaKontrola) {
      if (kontrola::brojacPogodakaMDole == 0) {
        glavnaKontrola->DonjiIndikator();
      } else if (kontrola::brojacPogodakaMGore == 0) {
        glavnaKontrola->GornjiIndikator();
      }
    }
    // The same monkey twice in a row: the loss is reported before the hit is resolved, so a
    // last banana that hits out of turn loses rather than passes.
    if (kontrola::brojacPogodakaMDole > 1 || kontrola::brojacPogodakaMGore > 1) {
      kontrola::ZapamtiRazlogKraja(kontrola::RazlogKraja::PogresanMajmun);
      PrijaviKraj(PrekidacEkrana::kIzgubio);
    }
  }

  // A bomb on a monkey loses even as the last banana, since this branch never reports a pass.
  if (kontrola::aktivnaBomba) {
    if (glavnaKontrola) glavnaKontrola->PogodjenMajmun(ime);
    kontrola::ZapamtiRazlogKraja(kontrola::RazlogKraja::Bomba);
    PrijaviKraj(PrekidacEkrana::kIzgubio);
  } else {
    if (glavnaKontrola) {
      if (kontrola::aktivnoSmanjivanje) {
        glavnaKontrola->SmanjiMajmuna(ime);
      } else {
        glavnaKontrola->PogodjenMajmun(ime);
      }
      if (glavnaKontrola->brojMetkova == 0) PrijaviKraj(PrekidacEkrana::kProsao);
    }
  }
  return true;
}

void KretanjeBanana::PrijaviKraj(int kod) {
  if (upaliEkran) upaliEkran->UpaliNoviEkran(kod);
}

void KretanjeBanana::PromasenMajmun() {
  if (glavnaKontrola) glavnaKontrola->Promasen();
}

void KretanjeBanana::UpaliEkran(int arg) { PrijaviKraj(arg); }

void KretanjeBanana::PogodjenMajmun(const std::string& arg) {
  if (glavnaKontrola) glavnaKontrola->PogodjenMajmun(arg);
}

void KretanjeBanana::SmanjiMajmuna(const std::string& arg) {
  if (glavnaKontrola) glavnaKontrola->SmanjiMajmuna(arg);
}
