#include "play/LjudskiIgrac.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/engine/Engine.hpp"
#include "platform/core/Time.hpp"
#include "platform/physics/Collider2D.hpp"
#include "platform/physics/Physics2D.hpp"
#include "play/KretanjeBanana.hpp"
#include "play/Susret.hpp"
#include "play/kontrola.hpp"

using namespace platform;

// Where the limits come from. The figures are those of young, rested adults in the laboratory;
// where a study gives a range we take a value inside it, and say "about" where the literature
// varies more than one number shows.
//
// - Simple visual reaction time: a mean of about 200-250 ms with a standard deviation of about
//   30-50 ms and a right-skewed distribution (Welford, "Reaction Times", 1980; Luce, "Response
//   Times", 1986; Kosinski's review "A literature review on reaction time", 2008). The skew is
//   well described by an ex-Gaussian, a normal part plus an exponential tail (Ratcliff 1979,
//   Psychological Bulletin 86; Luce 1986). We draw mu 190 ms, sigma 25 ms, tau 45 ms: a mean of
//   235 ms and a standard deviation of about 51 ms.
// - Responses faster than 100 ms are counted as anticipations, not reactions, in vigilance work
//   (the psychomotor vigilance test, Dinges & Powell 1985, Behavior Research Methods,
//   Instruments & Computers 17; Basner & Dinges 2011, Sleep 34): no reaction here is faster.
// - Choice reaction time grows with the information of the choice, about 150 ms per bit in
//   Hick's and Hyman's data (Hick 1952, Quarterly Journal of Experimental Psychology 4; Hyman
//   1953, Journal of Experimental Psychology 45); the slope differs between people and tasks.
//   Telling what the sphere has loaded is a choice among the kinds the world has: 1, 2 or 3.
// - Lapses of attention: in the psychomotor vigilance test a lapse is a response of 500 ms or
//   more (Dinges & Powell 1985). Rested adults have only a few in a 10-minute test of about 100
//   stimuli (Basner & Dinges 2011), so about 1-2 % of responses; we take 1.5 %. How long a lapse
//   lasts is not one figure in that literature; we draw 500 ms plus an exponential tail of
//   300 ms mean (an assumption).
// - Tap timing: pressing a button when a moving light reaches a mark (coincidence-anticipation
//   timing, the Bassin anticipation timer) is done by non-athletes with absolute errors of some
//   tens of milliseconds and a small constant error (Belisle 1963, Research Quarterly 34); the
//   same order holds for tapping in time with a beat, where non-musicians' asynchronies vary
//   with a standard deviation of about 20-40 ms (Repp 2005, Psychonomic Bulletin & Review 12).
//   Skilled hitters reach about +-10 ms (Tresilian 2004, Exercise and Sport Sciences Reviews
//   32), which a casual player is not. We take an unbiased error (the player has learnt the
//   game's own delay) with a standard deviation of 35 ms, and commit to the tap about one
//   reaction time before it, after which a change seen can no longer stop it (stopping an
//   action takes about 200 ms: Logan & Cowan 1984, Psychological Review 91).
// - Seen speed: speed discrimination has a Weber fraction of about 5-10 % (McKee 1981, Vision
//   Research 21; De Bruyn & Orban 1988, Vision Research 28); we take 7 %.
// - Slips: errors in choice reaction tasks run at a few percent and rise with haste (the
//   speed-accuracy trade-off, Wickelgren 1977, Acta Psychologica 41); an unhurried player is at
//   the low end: 1 % of the decisions whose cue changed since the last shot.
// - The strategy of waiting for a window wide enough: people choose where to aim with their own
//   motor variability taken into account, close to the best choice (Trommershaeuser, Maloney &
//   Landy 2003, Journal of the Optical Society of America A 20). A miss loses the attempt and,
//   without a clock, waiting costs only time, so the player waits for a window of two SDs
//   (a miss in about 5 % of shots at the least), and over ten seconds of waiting comes down to
//   one; with the clock short, one at once. Hurried, it takes narrower windows but aims in a wide
//   one as unhurried. These numbers are ours, not a study's.
// - Where a monkey will be: the player sees where the lanes end (the monkeys walk behind the
//   pillars to turn) but cannot know whether a monkey will turn there or wait for the other one,
//   nor when a standing one walks off; it counts on a monkey only where a shot meets it in every
//   such case. Also ours.

namespace {

// The same kinds by the angle between the spheres as the controller's choice.
enum class Vrsta { Obicna, Smanjivanje, Bomba };
Vrsta VrstaPoUglu(float pom) {
  if (pom > 0) {
    if (pom > 90 && pom <= 180) return Vrsta::Smanjivanje;
    if (pom > 270) return Vrsta::Bomba;
    return Vrsta::Obicna;
  }
  if (pom < 0) {
    if (pom >= -90) return Vrsta::Bomba;
    if (pom >= -270 && pom < -180) return Vrsta::Smanjivanje;
  }
  return Vrsta::Obicna;
}

// How far ahead a shot is followed: a banana leaves the field well within this.
constexpr float kLet = 3.0f;
// How far ahead the player looks for a moment to shoot, and how finely.
constexpr double kPogled = 2.5;
constexpr double kKorakPogleda = 1.0 / 240;
constexpr double kPogledNazad = 0.5;

float UgaoUKrugu(float ugao) {
  float u = std::fmod(ugao, 360.0f);
  if (u < 0) u += 360.0f;
  if (u >= 360.0f) u = 0;
  return u;
}

}  // namespace

double LjudskiIgrac::Uniformno() {
  // 53 random bits: the same numbers on every standard library.
  return static_cast<double>(gen_() >> 11) * (1.0 / 9007199254740992.0);
}

double LjudskiIgrac::Normalno() {
  double u = Uniformno();
  while (u <= 0) u = Uniformno();
  const double v = Uniformno();
  return std::sqrt(-2.0 * std::log(u)) * std::cos(2.0 * 3.14159265358979323846 * v);
}

double LjudskiIgrac::VremeReakcije(int izbora, bool* lapsus, bool bezLapsusa) {
  const Osobine& o = osobine;
  const bool jeste = Uniformno() < o.verovatnocaLapsusa && !bezLapsusa;
  if (lapsus) *lapsus = jeste;
  if (jeste) return o.lapsusPrag - o.lapsusRep * std::log(1.0 - Uniformno());
  const double normalno = o.reakcijaMu + o.reakcijaSigma * Normalno();
  const double rep = -o.reakcijaTau * std::log(1.0 - Uniformno());
  const double izbor = izbora > 1 ? o.hickPoBitu * std::log2(static_cast<double>(izbora)) : 0.0;
  return std::max(o.najbrzaReakcija, normalno + rep + izbor);
}

double LjudskiIgrac::GreskaTapa() { return osobine.greskaTapa * Normalno(); }

kontrola* LjudskiIgrac::Kontrola() {
  // Looked up afresh every time: the controller dies with every reload of the game scene.
  GameObject* objekat = GameObject::Find("GamePlay");
  return objekat ? objekat->GetComponent<kontrola>() : nullptr;
}

bool LjudskiIgrac::MozePucati() const {
  return kontrola::gamePlay && !kontrola::pauza && !kontrola::krajIgre && !kontrola::pocetniEkran &&
         !kontrola::blokirajPucanje && !kontrola::upaljenTut && !GameObject::Find("PauzaEkran");
}

int LjudskiIgrac::BrojVrsta(const kontrola& k) const {
  if (k.sarenaSferaTreciNivo) return 3;
  return 1 + (k.verovatnocaPojavljivaljaBombe > 0 ? 1 : 0) + (k.verovatnocaSmanjivanja > 0 ? 1 : 0);
}

LjudskiIgrac::Meta LjudskiIgrac::IzaberiMetu(const kontrola& k, bool omaska) const {
  (void)k;
  if (kontrola::aktivnaBomba && !omaska) return Meta::Mimo;
  if (kontrola::naizmenicniMod && !omaska) {
    if (kontrola::brojacPogodakaMGore > 0) return Meta::Dole;
    if (kontrola::brojacPogodakaMDole > 0) return Meta::Gore;
  }
  return Meta::Majmun;
}

void LjudskiIgrac::MeriMajmune(kontrola& k) {
  Engine& e = GetGameObject().GetEngine();
  const Vec3 gore = k.MajmunGore->GetTransform().Position();
  const Vec3 dole = k.MajmunDole->GetTransform().Position();
  if (brzina_.Izmeri(e.FixedStepsThisFrame(), gore, dole)) {
    if (std::fabs(brzina_.Gore().x) > 0.05f) poslednjaGore_ = std::fabs(brzina_.Gore().x);
    if (std::fabs(brzina_.Dole().x) > 0.05f) poslednjaDole_ = std::fabs(brzina_.Dole().x);
  }
}

LjudskiIgrac::Slika LjudskiIgrac::Pogledaj(const kontrola& k) const {
  Slika s;
  s.ugao = k.sfera->GetTransform().EulerAngles().z;
  s.brzina = k.brzinaOkretanja * static_cast<float>(k.smer);
  s.sarena = k.sarenaSferaTreciNivo && k.sarenaSfera;
  if (s.sarena) {
    s.ugaoSarene = k.sarenaSfera->GetTransform().EulerAngles().z;
    s.brzinaSarene = -k.brzinaOkretanjaSarene * static_cast<float>(k.smer);
  }
  s.centar = k.sfera->GetTransform().Position().xy();
  s.nisan = (k.pozNisana->Position() - k.sfera->GetTransform().Position()).xy();
  if (k.metakPrefab) {
    if (auto* c = k.metakPrefab->GetComponent<Collider2D>()) {
      const Bounds2D b = c->WorldShape().Bounds();
      s.polaBanane = (b.max - b.min) * 0.5f;
    }
  }
  for (const Collider2D* c : GetGameObject().GetEngine().Physics2D().Colliders()) {
    if (c->IsLive() && c->GetGameObject().Name().find("Granica") != std::string::npos) {
      s.granice.push_back(c->WorldShape().Bounds());
    }
  }
  // Where a monkey turns: the inner edge of the turning triggers behind the pillars, which the
  // player sees the monkeys walk into.
  float okret = 1e9f;
  for (const Collider2D* c : GetGameObject().GetEngine().Physics2D().Colliders()) {
    if (c->GetGameObject().Name().find("KolGranica") == std::string::npos) continue;
    const Bounds2D b = c->WorldShape().Bounds();
    okret = std::min(okret, std::min(std::fabs(b.min.x), std::fabs(b.max.x)));
  }
  auto Majmun = [okret](GameObject* objekat, Vec3 izmereno, float poslednja, float vidjeno,
                        Slika::Majmun& m) {
    auto* c = objekat ? objekat->GetComponent<Collider2D>() : nullptr;
    m.ziv = c && c->IsLive();
    if (!m.ziv) return;
    const Bounds2D b = c->WorldShape().Bounds();
    m.sredina = (b.min + b.max) * 0.5f;
    m.pola = (b.max - b.min) * 0.5f;
    m.kretanje = izmereno.xy() * vidjeno;
    // One that stands in a world of walking monkeys may walk off either way at any moment.
    m.stoji = kontrola::KretanjeMajmuna && std::fabs(izmereno.x) <= 0.05f;
    m.poslednjaBrzina = poslednja * vidjeno;
    m.kraj = okret < 1e8f ? std::max(0.0f, okret - m.pola.x) : 1e9f;
  };
  Majmun(k.MajmunGore, brzina_.Gore(), poslednjaGore_, vidjenaBrzinaGore_, s.gore);
  Majmun(k.MajmunDole, brzina_.Dole(), poslednjaDole_, vidjenaBrzinaDole_, s.dole);
  return s;
}

bool LjudskiIgrac::Dobar(const Slika& s, Meta meta, double tau) {
  const float t = static_cast<float>(tau);
  const float ugao = s.ugao + s.brzina * t;
  if (s.sarena && meta != Meta::Mimo) {
    // A bomb is of no use against a monkey.
    const float sarena = s.ugaoSarene + s.brzinaSarene * t;
    if (VrstaPoUglu(UgaoUKrugu(sarena) - UgaoUKrugu(ugao)) == Vrsta::Bomba) return false;
  }
  // The muzzle turns with the sphere until the shot.
  const float d = (ugao - s.ugao) * kDeg2Rad;
  const Vec2 pocetak = s.centar + Vec2{s.nisan.x * std::cos(d) - s.nisan.y * std::sin(d),
                                       s.nisan.x * std::sin(d) + s.nisan.y * std::cos(d)};
  const Vec2 brzina = Vec2{std::cos(ugao * kDeg2Rad), std::sin(ugao * kDeg2Rad)} * KretanjeBanana::kBrzina;

  // When the banana's box first overlaps a box that is at `sredina` when the banana leaves and
  // moves at `kretanje`: the entry time of one moving point into the boxes' sum.
  auto Susret = [&](Vec2 sredina, Vec2 pola, Vec2 kretanje) {
    pola = pola + s.polaBanane;
    return VremeSusreta(pocetak - sredina, brzina - kretanje, pola, kLet);
  };

  float granica = kLet;
  for (const Bounds2D& b : s.granice)
    granica = std::min(granica, Susret((b.min + b.max) * 0.5f, (b.max - b.min) * 0.5f, {}));
  // A monkey's walk as the player can foresee it: on at its seen speed until the end of its lane,
  // where it turns or waits for the other one; one that stands may stay or walk off either way.
  // The first and the last moment the banana would meet it over every such walk.
  struct Susretanje {
    float prvi = kLet + 1, poslednji = kLet + 1;
  };
  auto Sretni = [&](const Slika::Majmun& m) {
    Susretanje r;
    if (!m.ziv) return r;
    r.prvi = kLet + 1;
    r.poslednji = 0;
    // One walk: speed `v` until the lane's end (if it gets there), then `posle`.
    auto Hod = [&](float v, float posle) {
      float doKraja = 1e9f;
      if (v > 0) doKraja = std::max(0.0f, (m.kraj - m.sredina.x) / v);
      if (v < 0) doKraja = std::max(0.0f, (-m.kraj - m.sredina.x) / v);
      // Where it is when the banana leaves, and for how much longer it walks on.
      Vec2 sredina = m.sredina;
      float dalje = doKraja - t, brzinaSada = v;
      if (dalje > 0) {
        sredina.x += v * t;
      } else {
        sredina.x += v * doKraja + posle * (-dalje);
        brzinaSada = posle;
        dalje = 0;
      }
      float susret = kLet + 1;
      if (dalje > 0) {
        const float s1 = VremeSusreta(pocetak - sredina, brzina - Vec2{brzinaSada, 0}, m.pola + s.polaBanane,
                                      std::min(dalje, kLet));
        if (s1 <= std::min(dalje, kLet)) susret = s1;
      }
      if (susret > kLet && dalje < kLet) {
        const Vec2 banana = pocetak + brzina * dalje;
        const Vec2 majmun = sredina + Vec2{brzinaSada * dalje, 0};
        const float s2 =
            VremeSusreta(banana - majmun, brzina - Vec2{posle, 0}, m.pola + s.polaBanane, kLet - dalje);
        if (s2 <= kLet - dalje) susret = dalje + s2;
      }
      r.prvi = std::min(r.prvi, susret);
      r.poslednji = std::max(r.poslednji, susret);
    };
    if (!m.stoji) {
      const float v = m.kretanje.x;
      Hod(v, -v);
      Hod(v, 0);
    } else {
      const float v = m.poslednjaBrzina;
      Hod(0, 0);
      Hod(v, -v);
      Hod(v, 0);
      Hod(-v, v);
      Hod(-v, 0);
    }
    return r;
  };
  const Susretanje gore = Sretni(s.gore);
  const Susretanje dole = Sretni(s.dole);
  // Aimed at a monkey: met on every walk it may take, before the banana leaves the field and
  // before the other monkey could be met. Sent away: met on none.
  const bool goreSigurno = gore.poslednji < granica && gore.poslednji <= dole.prvi;
  const bool doleSigurno = dole.poslednji < granica && dole.poslednji <= gore.prvi;
  const bool nikoga = gore.prvi >= granica && dole.prvi >= granica;
  switch (meta) {
    case Meta::Mimo: return nikoga;
    case Meta::Gore: return goreSigurno;
    case Meta::Dole: return doleSigurno;
    case Meta::Majmun: return goreSigurno || doleSigurno;
  }
  return false;
}

bool LjudskiIgrac::SledeciProzor(const Slika& s, Meta meta, double odKada, double zahtev, double udobno,
                                 Prozor& p) {
  // Moments a shot would be good, sampled finely from a little in the past to the look-ahead.
  // In a window no wider than it needs the player aims at the middle; in a wide one (a bomb
  // sent away has most of the turn) at the first moment that leaves it a comfortable margin.
  // A window still open at either end of the look is taken to end there.
  auto Proveri = [&](double a, double b) {
    const double sredina = (a + b) / 2;
    double c = std::max(odKada, std::min(sredina, a + udobno));
    const double polovina = std::min(c - a, b - c) + kKorakPogleda / 2;
    if (polovina >= zahtev) {
      p = {c, polovina};
      return true;
    }
    return false;
  };
  double pocetak = 0;
  bool uProzoru = false;
  for (double tau = -kPogledNazad; tau <= kPogled; tau += kKorakPogleda) {
    const bool dobar = Dobar(s, meta, tau);
    if (dobar && !uProzoru) {
      pocetak = tau;
      uProzoru = true;
    } else if (!dobar && uProzoru) {
      uProzoru = false;
      if (Proveri(pocetak, tau - kKorakPogleda)) return true;
    }
  }
  return uProzoru && Proveri(pocetak, kPogled);
}

void LjudskiIgrac::Tapni() {
  Engine& e = GetGameObject().GetEngine();
  mestoPrsta_ = {e.ScreenWidth() * 0.5f, e.ScreenHeight() * 0.5f};
  e.QueueInput({InputEvent::Type::PointerDown, mestoPrsta_, KeyCode::None});
  pustiPrst_ = true;
}

void LjudskiIgrac::LateUpdate() {
  Engine& e = GetGameObject().GetEngine();
  if (pustiPrst_) {
    e.QueueInput({InputEvent::Type::PointerUp, mestoPrsta_, KeyCode::None});
    pustiPrst_ = false;
  }
  if (pustiNazad_) {
    e.QueueInput({InputEvent::Type::KeyUp, {}, KeyCode::Back});
    pustiNazad_ = false;
    return;
  }
  kontrola* k = Kontrola();
  if (!k || !k->MajmunGore || !k->MajmunDole || !k->sfera || !k->pozNisana) return;
  MeriMajmune(*k);
  const double sada = Time::GameTime();
  // Frames are shown a frame time apart: a shot queued now fires in the next frame.
  const double dt = Time::DeltaTime() > 0 ? Time::DeltaTime() : 1.0 / 60;

  if (kontrola::upaljenTut && !kontrola::pauza) {
    // The overlay of the world's first attempt: read, then closed with the back key.
    if (tutViden_ < 0) tutViden_ = sada + VremeReakcije(1);
    if (sada >= tutViden_) {
      e.QueueInput({InputEvent::Type::KeyDown, {}, KeyCode::Back});
      pustiNazad_ = true;
      tutViden_ = sada + 0.5;
    }
    return;
  }
  tutViden_ = -1;

  if (odlucio_) {
    // Committed: the tap comes in the frame nearest to its moment, whatever happens meanwhile,
    // and never sooner than a reaction after the commitment.
    if (sada + dt >= vremeTapa_ - dt / 2 && sada + dt >= tekuci_.odluka + osobine.najbrzaReakcija) {
      odlucio_ = false;
      bioSpreman_ = false;
      if (!MozePucati()) return;  // the attempt ended or paused under the finger: no shot counts
      tekuci_.tap = sada + dt;
      hici_.push_back(tekuci_);
      poslednjaBomba_ = kontrola::aktivnaBomba;
      Tapni();
    }
    return;
  }
  if (!MozePucati()) {
    bioSpreman_ = false;
    return;
  }
  if (prviPut_ < 0) prviPut_ = sada;
  if (!bioSpreman_) {
    // A new banana is loaded: it is seen a reaction time later, and the choice of what to aim
    // at is made then (on the old cue, now and then, when the cue has changed).
    bioSpreman_ = true;
    tekuci_ = Hitac{};
    tekuci_.spreman = sada;
    bool lapsus = false;
    tekuci_.uocio = sada + VremeReakcije(BrojVrsta(*k), &lapsus);
    tekuci_.lapsus = lapsus;
    const bool promena =
        (kontrola::aktivnaBomba && !poslednjaBomba_) ||
        (kontrola::naizmenicniMod && kontrola::brojacPogodakaMGore + kontrola::brojacPogodakaMDole > 0);
    tekuci_.omaska = promena && Uniformno() < osobine.verovatnocaOmaske;
    meta_ = IzaberiMetu(*k, tekuci_.omaska);
    tekuci_.bomba = kontrola::aktivnaBomba;
    tekuci_.meta = static_cast<int>(meta_);
    tekuci_.brzinaSfere = k->brzinaOkretanja;
    // The lead holds for every window of this shot, so it has no lapse in it: one there would
    // have the player plan each later window a second or more ahead, and with fast monkeys wait
    // for ever. Its lapses come in noticing what is loaded.
    predpriprema_ = VremeReakcije(1, nullptr, true);
    vidjenaBrzinaGore_ = static_cast<float>(1.0 + osobine.greskaBrzine * Normalno());
    vidjenaBrzinaDole_ = static_cast<float>(1.0 + osobine.greskaBrzine * Normalno());
  }
  if (sada < tekuci_.uocio) return;

  // How wide a window it waits for: less the longer it has waited, and one SD when the clock
  // is short.
  const Osobine& o = osobine;
  double z = o.sigurnost -
             (o.sigurnost - o.najmanjaSigurnost) * std::min(1.0, (sada - tekuci_.uocio) / o.strpljenje);
  if (k->tajmer && k->tajmer->ActiveInHierarchy() && k->brojMetkova > 0 &&
      static_cast<double>(k->vrednostTimer) / k->brojMetkova < o.zurba) {
    z = 1.0;
  }
  Prozor p;
  // The tap lands in a whole frame, which adds an even spread of one frame to its error.
  const double sigma = std::sqrt(o.greskaTapa * o.greskaTapa + dt * dt / 12);
  // Where it aims in a wide window does not come down with the demand: a hurried player takes a
  // narrower window, but in a wide one it still aims with its unhurried margin.
  if (!SledeciProzor(Pogledaj(*k), meta_, predpriprema_, z * sigma, 2 * o.sigurnost * sigma, p)) return;
  // Committed one lead before the window's middle (when that falls within this frame).
  if (p.sredina - predpriprema_ > dt) return;
  odlucio_ = true;
  tekuci_.odluka = sada;
  tekuci_.ciljano = sada + p.sredina;
  tekuci_.polovina = p.polovina;
  vremeTapa_ = std::max(tekuci_.ciljano + GreskaTapa(), sada + o.najbrzaReakcija);
}
