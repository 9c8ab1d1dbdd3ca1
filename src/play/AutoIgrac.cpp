#include "play/AutoIgrac.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "platform/engine/Engine.hpp"
#include "platform/core/Time.hpp"
#include "platform/log/Log.hpp"
#include "platform/physics/Collider2D.hpp"
#include "platform/physics/Physics2D.hpp"
#include "platform/physics/Picking.hpp"
#include "platform/sdk/AdOnScreen.hpp"
#include "play/KretanjeBanana.hpp"
#include "play/Susret.hpp"
#include "play/kontrola.hpp"

using namespace platform;

namespace {

// How far ahead a shot is followed: a banana leaves the field well within this.
constexpr float kHorizont = 3.0f;

// The kind the multicoloured sphere gives at `pom` = its angle minus the main sphere's.
enum class Vrsta { Obicna, Smanjivanje, Bomba };
Vrsta VrstaPoUglu(float pom) {
  if (pom > 0 && pom <= 90) return Vrsta::Obicna;
  if (pom > 90 && pom <= 180) return Vrsta::Smanjivanje;
  if (pom > 180 && pom <= 270) return Vrsta::Obicna;
  if (pom > 270) return Vrsta::Bomba;
  if (pom == 0) return Vrsta::Obicna;
  if (pom >= -90) return Vrsta::Bomba;
  if (pom >= -180) return Vrsta::Obicna;
  if (pom >= -270) return Vrsta::Smanjivanje;
  return Vrsta::Obicna;
}

// A shot is taken only with room to spare: the banana moves in whole fixed steps and would
// slip past a corner that a finer look just touches.
constexpr float kSredina = 0.6f;
// A monkey turns (or waits) once its middle is this far out; a shot that would only meet it
// beyond this is not taken, as the monkey may have turned by then.
constexpr float kKrajTrake = 1.9f;
constexpr double kMozdaStaje = 1.05;
constexpr float kRazmak = 1.6f;
// Patience, in game seconds during which a shot could have been fired but none was taken. Late
// in the endless world the sphere and the monkeys are so fast, and the rules (alternating
// targets, stop-and-go) so many, that no shot may ever pass every check: the player then drops
// its caution step by step, as a person would, and in the end simply fires, so that an attempt
// always ends.
constexpr double kBezOpreza = 3;      // no waiting out stop-and-go, no check against other speeds
constexpr double kCeloTelo = 8;       // aims at the whole monkey, wherever it may walk
constexpr double kPucaBiloKako = 15;  // fires whatever it expects

bool SigurnaMeta(float x, float brzina) {
  if (std::fabs(x) > kKrajTrake) return false;
  return !kontrola::KretanjeMajmuna || std::fabs(brzina) > 0.05f;
}

}  // namespace

void AutoIgrac::PucajJednom(Cilj c) {
  zatrazenHitac_ = true;
  zatrazeniCilj_ = c;
}

kontrola* AutoIgrac::Kontrola() {
  // The controller dies with every reload of the game scene, and a pointer kept from before
  // cannot tell: the new scene's objects may be given the old ones' memory. So it is looked up
  // afresh each time.
  GameObject* objekat = GameObject::Find("GamePlay");
  kontrola_ = objekat ? objekat->GetComponent<kontrola>() : nullptr;
  return kontrola_;
}

bool AutoIgrac::MozePucati() const {
  return kontrola::gamePlay && !kontrola::pauza && !kontrola::krajIgre && !kontrola::pocetniEkran &&
         !kontrola::blokirajPucanje && !kontrola::upaljenTut && !GameObject::Find("PauzaEkran");
}

std::optional<AutoIgrac::Cilj> AutoIgrac::Zeljeno() const {
  const Cilj c = igraSam && !zatrazenHitac_ ? cilj : zatrazeniCilj_;
  if (!igraSam && !zatrazenHitac_) return std::nullopt;
  if (c != Cilj::Najbolji) return c;
  if (kontrola::aktivnaBomba) return Cilj::Mimo;
  if (kontrola::naizmenicniMod) {
    if (kontrola::brojacPogodakaMGore > 0) return Cilj::Dole;
    if (kontrola::brojacPogodakaMDole > 0) return Cilj::Gore;
  }
  return Cilj::Najbolji;
}

AutoIgrac::Ishod AutoIgrac::Predvidi(float ugaoPucanja, float skala, float faktorBrzine) const {
  const kontrola* k = kontrola_;
  if (!k || !k->sfera || !k->pozNisana || !k->MajmunGore || !k->MajmunDole) return Ishod::Mimo;
  // The muzzle turns with the sphere until the shot.
  const Vec3 centar = k->sfera->GetTransform().Position();
  const Vec3 r = k->pozNisana->Position() - centar;
  const float sada = k->sfera->GetTransform().EulerAngles().z;
  const float d = (ugaoPucanja - sada) * kDeg2Rad;
  const Vec2 pocetak =
      (centar + Vec3{r.x * std::cos(d) - r.y * std::sin(d), r.x * std::sin(d) + r.y * std::cos(d), 0}).xy();
  const Vec2 brzina =
      Vec2{std::cos(ugaoPucanja * kDeg2Rad), std::sin(ugaoPucanja * kDeg2Rad)} * KretanjeBanana::kBrzina;

  Vec2 polaTela{0.15f, 0.15f};
  if (k->metakPrefab) {
    if (auto* c = k->metakPrefab->GetComponent<Collider2D>()) {
      const Bounds2D b = c->WorldShape().Bounds();
      polaTela = (b.max - b.min) * 0.5f;
    }
  }
  const float kasnjenje = Time::DeltaTime() > 0 ? Time::DeltaTime() : 1.0f / 60;

  // When the banana's box first overlaps a box moving at `kretanje`: both move in straight
  // lines, so this is the entry time of one moving point into the boxes' sum.
  auto Susret = [&](const Collider2D& c, Vec2 kretanje, float razmera) {
    const Bounds2D b = c.WorldShape().Bounds();
    const Vec2 pola = (b.max - b.min) * (0.5f * razmera) + polaTela;
    const Vec2 sredina = (b.min + b.max) * 0.5f + kretanje * kasnjenje;
    return VremeSusreta(pocetak - sredina, brzina - kretanje, pola, kHorizont);
  };

  float prvaGranica = kHorizont;
  for (const Collider2D* c : GetGameObject().GetEngine().Physics2D().Colliders()) {
    if (c->IsLive() && c->GetGameObject().Name().find("Granica") != std::string::npos) {
      prvaGranica = std::min(prvaGranica, Susret(*c, {}, 1));
    }
  }
  auto* gore = k->MajmunGore->GetComponent<Collider2D>();
  auto* dole = k->MajmunDole->GetComponent<Collider2D>();
  const Vec2 kretanjeGore = brzina_.Gore().xy() * faktorBrzine;
  const Vec2 kretanjeDole = brzina_.Dole().xy() * faktorBrzine;
  const float tGore = gore && gore->IsLive() ? Susret(*gore, kretanjeGore, skala) : kHorizont + 1;
  const float tDole = dole && dole->IsLive() ? Susret(*dole, kretanjeDole, skala) : kHorizont + 1;
  if (tGore < prvaGranica && tGore <= tDole) {
    // Met beyond the turning point, or standing in a level where monkeys walk, the monkey may
    // no longer be there: no sure hit.
    if (skala < 1 &&
        !SigurnaMeta(gore->WorldCenter().x + kretanjeGore.x * (tGore + kasnjenje), brzina_.Gore().x)) {
      return Ishod::Mimo;
    }
    return Ishod::Gore;
  }
  if (tDole < prvaGranica) {
    if (skala < 1 &&
        !SigurnaMeta(dole->WorldCenter().x + kretanjeDole.x * (tDole + kasnjenje), brzina_.Dole().x)) {
      return Ishod::Mimo;
    }
    return Ishod::Dole;
  }
  return Ishod::Mimo;
}

void AutoIgrac::Tapni() {
  Engine& e = GetGameObject().GetEngine();
  mestoPrsta_ = {e.ScreenWidth() * 0.5f, e.ScreenHeight() * 0.5f};
  e.QueueInput({InputEvent::Type::PointerDown, mestoPrsta_, KeyCode::None});
  pustiPrst_ = true;
  mozeOd_ = -1;
  ++ispaljeno;
}

void AutoIgrac::TapniNa(const char* imeDugmeta, bool zatvaraProzor) {
  if (const GameObject* dugme = GameObject::Find(imeDugmeta)) TapniNa(*dugme, zatvaraProzor);
}

void AutoIgrac::TapniNa(const GameObject& dugme, bool zatvaraProzor) {
  const auto mesto = ButtonScreenPosition(dugme);
  if (!mesto) return;
  mestoPrsta_ = *mesto;
  GetGameObject().GetEngine().QueueInput({InputEvent::Type::PointerDown, mestoPrsta_, KeyCode::None});
  pustiPrst_ = true;
  prozorSeZatvara_ = zatvaraProzor;
}

void AutoIgrac::PosleKraja() {
  // Give the player a moment to see the end screen, then go on.
  if (!GameObject::Find("KrajIgreEkran")) {
    krajViden_ = -1;
    return;
  }
  const double sada = Time::RealtimeSinceStartup();
  if (krajViden_ < 0) krajViden_ = sada;
  if (sada - krajViden_ < 2.0) return;
  krajViden_ = -1;
  if (GameObject::Find("NextLevelDugme")) {
    TapniNa("NextLevelDugme");
  } else {
    TapniNa("RestartDugme");
  }
}

bool AutoIgrac::PustiDrzano(Engine& e) {
  if (pustiPrst_) {
    e.QueueInput({InputEvent::Type::PointerUp, mestoPrsta_, KeyCode::None});
    pustiPrst_ = false;
    sacekajKadar_ = std::exchange(prozorSeZatvara_, false);
    return true;
  }
  if (sacekajKadar_) {
    sacekajKadar_ = false;
    return true;
  }
  if (pustiNazad_) {
    e.QueueInput({InputEvent::Type::KeyUp, {}, KeyCode::Back});
    pustiNazad_ = false;
    return true;
  }
  return false;
}

bool AutoIgrac::VodiDemo() {
  if (!nastaviPosleKraja) return false;
  if (!nastavioUcitavanje_ && GameObject::Find("NastaviDugme")) {
    nastavioUcitavanje_ = true;
    TapniNa("NastaviDugme");
    return true;
  }
  if (GameObject::Find("ConfirmBtn")) {
    // The year-of-birth question of a first start: one step up from the empty line gives an
    // adult's year; once the drum has turned to it, confirm (and start over if that did not take).
    const double sada = Time::GameTime();
    if (godinaOd_ < 0 || sada - godinaOd_ > 2.0) {
      godinaOd_ = sada;
      TapniNa("DownArrow");
    } else if (sada - godinaOd_ > 1.0 && !potvrdioGodinu_) {
      potvrdioGodinu_ = true;
      TapniNa("ConfirmBtn");
    }
    if (sada - godinaOd_ > 2.0) potvrdioGodinu_ = false;
    return true;
  }
  if (const auto reklama = platform::sdk::ads::ShownAd(); reklama.showing) {
    // An advertisement between worlds holds every tap and key: the demo waits for its close
    // button and taps it.
    if (reklama.closeButton != nullptr) TapniNa(*reklama.closeButton, true);
    return true;
  }
  if (GameObject::Find("DoNotConsentButton")) {
    // The demo gives no consent to personalised ads or analytics.
    TapniNa("DoNotConsentButton", true);
    return true;
  }
  if (GameObject::Find("NotNowButton")) {
    // The demo does not sign in to the game services; their window would hold every tap.
    TapniNa("NotNowButton", true);
    return true;
  }
  if (kontrola::krajIgre) {
    PosleKraja();
    return true;
  }
  if (kontrola::pocetniEkran) {
    // The demo opened on the world map: a rating prompt over it is declined, then the highest
    // unlocked world is started.
    for (const char* zatvori : {"xDugmeRate2Ekran", "xDugmeRate1Ekran"}) {
      if (GameObject::Find(zatvori)) {
        TapniNa(zatvori);
        return true;
      }
    }
    TapniNa("PlayDugme");
    return true;
  }
  return false;
}

void AutoIgrac::IzmeriMajmune(Engine& e, Vec3 gore, Vec3 dole) {
  const float bilaGore = brzina_.Gore().x;
  if (brzina_.Izmeri(e.FixedStepsThisFrame(), gore, dole)) {
    if (bilaGore < 0 && brzina_.Gore().x > 0 && gore.x < 0) okretLevo_ = Time::GameTime();
  }
}

bool AutoIgrac::ZatvoriTutorijal(Engine& e) {
  if (!igraSam || !kontrola::upaljenTut || kontrola::pauza) return false;
  // The overlay holds play a moment after it closes; one back key is enough.
  const double sada = Time::RealtimeSinceStartup();
  if (nazadPoslat_ < 0 || sada - nazadPoslat_ > 0.5) {
    e.QueueInput({InputEvent::Type::KeyDown, {}, KeyCode::Back});
    pustiNazad_ = true;
    nazadPoslat_ = sada;
  }
  return true;
}

std::optional<AutoIgrac::Ishod> AutoIgrac::SigurnoPogadja(float ugao, Cilj cilj, bool samoIzmerena,
                                                          float skalaMete) const {
  // The monkeys' speed changes as they walk (shrunk monkeys most of all) and with the ramp
  // that every shot runs: the shot must work for speeds a little off the measured one too.
  Ishod ishod = Ishod::Mimo;
  for (float faktor : {1.0f, 0.8f, 1.3f}) {
    if (samoIzmerena && faktor != 1.0f) break;
    const Ishod i = Predvidi(ugao, cilj == Cilj::Mimo ? kRazmak : skalaMete, faktor);
    const bool dobro = (cilj == Cilj::Mimo && i == Ishod::Mimo) || (cilj == Cilj::Gore && i == Ishod::Gore) ||
                       (cilj == Cilj::Dole && i == Ishod::Dole) ||
                       (cilj == Cilj::Najbolji && i != Ishod::Mimo);
    if (!dobro || (faktor != 1.0f && i != ishod)) return std::nullopt;
    ishod = i;
  }
  return ishod;
}

void AutoIgrac::LateUpdate() {
  Engine& e = GetGameObject().GetEngine();
  if (PustiDrzano(e)) return;
  if (VodiDemo()) return;
  kontrola* k = Kontrola();
  if (!k || !k->MajmunGore || !k->MajmunDole) return;

  // The monkeys' motion over the fixed steps of this frame.
  const Vec3 gore = k->MajmunGore->GetTransform().Position();
  const Vec3 dole = k->MajmunDole->GetTransform().Position();
  IzmeriMajmune(e, gore, dole);

  if (ZatvoriTutorijal(e)) return;
  if (!MozePucati()) {
    mozeOd_ = -1;
    return;
  }
  if (mozeOd_ < 0) mozeOd_ = Time::GameTime();
  // A shot the harness asked for keeps its aim however long it takes.
  const double strpljenje = igraSam && !zatrazenHitac_ ? Time::GameTime() - mozeOd_ : 0;
  if (strpljenje >= kPucaBiloKako) {
    Log::Debug("AutoIgrac: no shot passed its checks for " + std::to_string(strpljenje) + " s; fires anyway");
    zatrazenHitac_ = false;
    Tapni();
    return;
  }
  const bool oprezan = strpljenje < kBezOpreza;
  // In a level of walking monkeys, a halted or waiting one starts again at a moment nobody can
  // see coming: it is no target then.
  if (oprezan && kontrola::KretanjeMajmuna && kontrola::zastaniStartStop) return;
  // Against the clock, too much care loses as surely as a miss: with under 1.6 s left per
  // banana the player takes the shots a bolder player would.
  const bool zuri = k->tajmer && k->tajmer->ActiveInHierarchy() && k->brojMetkova > 0 &&
                    static_cast<float>(k->vrednostTimer) / static_cast<float>(k->brojMetkova) < 1.6f;
  // Nor is a shot taken while a stop-and-go halt may begin before the banana arrives.
  if (oprezan && !zuri && kontrola::StartStopNivo && Time::GameTime() - okretLevo_ < kMozdaStaje) return;
  const auto zeljeno = Zeljeno();
  if (!zeljeno) return;

  // The shot fires in the next frame, after the spheres have turned once more.
  const float korak = k->stani ? 0.0f : k->brzinaOkretanja * Time::DeltaTime() * static_cast<float>(k->smer);
  const float ugao = Repeat360(k->sfera->GetTransform().EulerAngles().z + korak);
  const Cilj cilj = *zeljeno;
  if (k->sarenaSferaTreciNivo && k->sarenaSfera) {
    const float korakSarene =
        k->stani ? 0.0f : k->brzinaOkretanjaSarene * Time::DeltaTime() * static_cast<float>(-k->smer);
    const float ugaoSarene = Repeat360(k->sarenaSfera->GetTransform().EulerAngles().z + korakSarene);
    const Vrsta vrsta = VrstaPoUglu(ugaoSarene - ugao);
    // A bomb is only of use sent away; wait for another kind when a monkey is the aim.
    if (vrsta == Vrsta::Bomba && cilj != Cilj::Mimo) return;
  }
  const float skalaMete = strpljenje < kCeloTelo ? kSredina : 1.0f;
  const std::optional<Ishod> ishod = SigurnoPogadja(ugao, cilj, zuri || !oprezan, skalaMete);
  if (!ishod) return;
  zatrazenHitac_ = false;
  Log::Debug("AutoIgrac: fires at " + std::to_string(ugao) + " degrees, expecting " +
             (*ishod == Ishod::Gore   ? "the upper monkey"
              : *ishod == Ishod::Dole ? "the lower monkey"
                                      : "a boundary") +
             " (monkeys at " + std::to_string(gore.x) + " moving " + std::to_string(brzina_.Gore().x) + ", " +
             std::to_string(dole.x) + " moving " + std::to_string(brzina_.Dole().x) + ")");
  Tapni();
}
