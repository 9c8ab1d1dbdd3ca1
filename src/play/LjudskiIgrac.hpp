#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "platform/core/Behaviour.hpp"
#include "platform/core/Math.hpp"
#include "platform/physics/Shape2D.hpp"
#include "play/BrzinaMajmuna.hpp"

class kontrola;

// A player with a person's limits, for measuring how hard each world is (bench/balance) and for
// tests that need a player who can fail. Where the aiming player (AutoIgrac) taps in the frame
// its sums say, this one:
//   - notices what the sphere has loaded only a reaction time after it is loaded (a choice
//     reaction when the world has more than one kind of banana), now and then after an attention
//     lapse;
//   - watches the sphere and the monkeys, with their speeds seen only roughly, picks the next
//     moment at which a shot would meet what it wants and which is wide enough for its own
//     timing (the more so the less it has waited), and commits to it about one reaction time
//     ahead, after which nothing it sees changes the tap; it counts on a monkey only where a
//     shot meets it whether the monkey walks on, turns or waits at the end of its lane, or, when
//     it stands, stays or walks off;
//   - taps with a timing error around that moment, in whole frames as the display shows them;
//   - now and then decides on what it saw before the last change (a bomb taken for a banana,
//     the monkey of the last hit taken again under alternating targets).
// Its draws come from its own seeded generator, so a seed and the game's seed give one run
// exactly, and the game's own random sequence is the same as with any other player.
// The figures and where they come from are in LjudskiIgrac.cpp.
class LjudskiIgrac : public platform::BehaviourOf<LjudskiIgrac> {
 public:
  // The limits, in seconds unless said otherwise.
  struct Osobine {
    // Simple visual reaction time, drawn ex-Gaussian: a normal part and an exponential tail.
    double reakcijaMu = 0.190;
    double reakcijaSigma = 0.025;
    double reakcijaTau = 0.045;
    // No reaction is faster than this; a quicker response would be a guess.
    double najbrzaReakcija = 0.100;
    // A choice among n kinds adds this much per bit (log2 n).
    double hickPoBitu = 0.150;
    // An attention lapse: the chance that a reaction is one, and its length (at least the
    // threshold, plus an exponential tail of this mean).
    double verovatnocaLapsusa = 0.015;
    double lapsusPrag = 0.500;
    double lapsusRep = 0.300;
    // Standard deviation of the tap's moment around the moment aimed at.
    double greskaTapa = 0.035;
    // Weber fraction of a seen walking speed (standard deviation of the ratio seen/true).
    double greskaBrzine = 0.07;
    // The chance that a decision that needed a changed cue is made on the cue before it.
    double verovatnocaOmaske = 0.01;
    // Strategy, not a limit: a window is taken when it spans `sigurnost` tap-error SDs on each
    // side of its middle (a miss loses the attempt, and waiting costs only time); the demand
    // falls to `najmanjaSigurnost` over `strpljenje` seconds of waiting, and is one SD at once
    // when the clock leaves under `zurba` seconds a banana.
    double sigurnost = 2.0;
    double najmanjaSigurnost = 1.0;
    double strpljenje = 10.0;
    double zurba = 1.6;
  };

  // One shot as the player took it (game seconds).
  struct Hitac {
    double spreman = 0;   // the banana was ready to fire
    double uocio = 0;     // the player had seen what was loaded
    double odluka = 0;    // it committed to the tap
    double ciljano = 0;   // the moment of the shot it aimed at
    double tap = 0;       // the moment of the shot it made
    double polovina = 0;  // half the width of the window it aimed at
    bool lapsus = false;
    bool omaska = false;
    bool bomba = false;     // the banana was a bomb
    int meta = 0;           // what it aimed at: 0 either monkey, 1 the upper, 2 the lower, 3 away
    float brzinaSfere = 0;  // the sphere's turning speed when it was seen, degrees a second
  };

  Osobine osobine;

  // Seeds the player's own generator (before its first frame).
  void Seme(std::uint64_t seme) { gen_.seed(seme); }

  const std::vector<Hitac>& Hici() const { return hici_; }
  // Game time at which the attempt first became playable, or a negative number.
  double PrviPut() const { return prviPut_; }

  void LateUpdate() override;

  // Draws, exposed for tests of their distributions: a reaction time for a choice among `izbora`
  // kinds (a lapse with its chance unless `bezLapsusa`; `lapsus` says whether it was one), and a
  // tap's timing error.
  double VremeReakcije(int izbora, bool* lapsus = nullptr, bool bezLapsusa = false);
  double GreskaTapa();

 private:
  enum class Meta { Majmun, Gore, Dole, Mimo };
  struct Prozor {
    double sredina = 0;  // seconds from now
    double polovina = 0;
  };

  double Uniformno();
  double Normalno();
  kontrola* Kontrola();
  bool MozePucati() const;
  void MeriMajmune(kontrola& k);
  Meta IzaberiMetu(const kontrola& k, bool omaska) const;
  int BrojVrsta(const kontrola& k) const;
  // What the player sees in one frame, as far as aiming needs it.
  struct Slika {
    float ugao = 0, brzina = 0;  // the sphere's angle and turning, degrees and degrees a second
    bool sarena = false;
    float ugaoSarene = 0, brzinaSarene = 0;
    platform::Vec2 centar{}, nisan{};  // the sphere's centre and the muzzle from it
    platform::Vec2 polaBanane{0.15f, 0.15f};
    std::vector<platform::Bounds2D> granice;
    struct Majmun {
      bool ziv = false, stoji = false;
      platform::Vec2 sredina{}, pola{}, kretanje{};  // kretanje: the speed as the player sees it
      float poslednjaBrzina = 0;  // its walking speed when last seen walking, units a second
      float kraj = 1e9f;          // how far from the middle its centre gets before it turns
    } gore, dole;
  };
  Slika Pogledaj(const kontrola& k) const;
  // Whether a shot fired `tau` seconds from now would meet what the player wants.
  static bool Dobar(const Slika& s, Meta meta, double tau);
  // The first window of good moments whose middle is at least `odKada` seconds away and whose
  // half-width is at least `zahtev` seconds; in a window wider than it needs, the aim is `udobno`
  // seconds in from its start (or its middle, when that comes first).
  static bool SledeciProzor(const Slika& s, Meta meta, double odKada, double zahtev, double udobno,
                            Prozor& p);
  void Tapni();

  std::mt19937_64 gen_{1};
  std::vector<Hitac> hici_;
  double prviPut_ = -1;

  // The shot being prepared.
  bool bioSpreman_ = false;
  Hitac tekuci_{};
  double predpriprema_ = 0;  // the lead with which it commits, drawn per shot
  Meta meta_ = Meta::Majmun;
  float vidjenaBrzinaGore_ = 1, vidjenaBrzinaDole_ = 1;  // seen speed / true speed
  bool odlucio_ = false;
  double vremeTapa_ = 0;
  bool pustiPrst_ = false;
  platform::Vec2 mestoPrsta_{};
  bool poslednjaBomba_ = false;

  // The overlay of a world's first attempt: closed with the back key a reaction after it shows.
  double tutViden_ = -1;
  bool pustiNazad_ = false;

  // The monkeys' speed, measured as AutoIgrac measures it.
  BrzinaMajmuna brzina_;
  // The walking speed each monkey had when last seen walking (for one that stands now).
  float poslednjaGore_ = 1.5f, poslednjaDole_ = 1.5f;
};
