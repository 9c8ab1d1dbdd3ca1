/*
 * Checks how the kind of the next shot is decided: ordinary, bomb or shrinking. One half passes
 * angles straight to `IzaberiMetak`; the other builds a scene, supplies the random draw that
 * firing would make and calls `ProveriKojiJeSledeciMetak`. Both paths report through the same two
 * static flags, `aktivnaBomba` and `aktivnoSmanjivanje`, where neither flag up means an ordinary
 * shot. The scene half also covers what a choice does besides the flags: the look of the ball,
 * camera shake, sounds, and the modes that endless play switches by its counter.
 */
#include "KontrolaFixture.hpp"
#include "kljucevi/Kljucevi.hpp"

namespace kontrola_test {
namespace {

// ---- Choice by aim ----

struct Nisan {
  // Degrees with a sign; the cases run from -359.9 to 359.9, so neither a negative angle nor one
  // near a full turn is reduced beforehand.
  float pom;
  bool bomba;
  bool smanjivanje;
};

class IzborPoNisanu : public ::testing::TestWithParam<Nisan> {
 protected:
  // `IzaberiMetak` raises flags but never lowers them. Without this reset a case such as 45, which
  // expects both flags down, would still see the bomb flag raised by an earlier 300.
  void SetUp() override { platform::Statics::ResetAll(); }
};

TEST_P(IzborPoNisanu, QuarterTurnDecidesTheKind) {
  kontrola k;
  k.IzaberiMetak(GetParam().pom);
  EXPECT_EQ(kontrola::aktivnaBomba, GetParam().bomba) << "pom " << GetParam().pom;
  EXPECT_EQ(kontrola::aktivnoSmanjivanje, GetParam().smanjivanje) << "pom " << GetParam().pom;
}

// The two signs are not interchangeable at the marks. 270 and -90 are the same direction, yet 270
// is ordinary and -90 is a bomb; likewise 180 shrinks while -180 is ordinary. Folding negative
// angles into 0..360 before the choice would therefore change results exactly on the marks.
INSTANTIATE_TEST_SUITE_P(Cetvrtine, IzborPoNisanu,
                         ::testing::Values(
                             // positive side: the mark belongs to the quarter below it
                             Nisan{0, false, false}, Nisan{0.5f, false, false}, Nisan{45, false, false},
                             Nisan{90, false, false}, Nisan{90.5f, false, true}, Nisan{100, false, true},
                             Nisan{180, false, true}, Nisan{180.5f, false, false}, Nisan{200, false, false},
                             Nisan{270, false, false}, Nisan{270.5f, true, false}, Nisan{300, true, false},
                             Nisan{359.9f, true, false},
                             // negative side: the mark belongs to the quarter above it
                             Nisan{-0.5f, true, false}, Nisan{-45, true, false}, Nisan{-90, true, false},
                             Nisan{-90.5f, false, false}, Nisan{-180, false, false},
                             Nisan{-180.5f, false, true}, Nisan{-200, false, true}, Nisan{-270, false, true},
                             Nisan{-270.5f, false, false}, Nisan{-359.9f, false, false}));

TEST(IzborPoNisanuZastavice, OnlySetsNeverClears) {
  platform::Statics::ResetAll();
  kontrola k;
  kontrola::aktivnaBomba = true;
  // 45 lies in an ordinary quarter, so nothing is written and the old bomb flag survives. The 100
  // that follows adds the shrink flag on top, leaving both up: flags have to be cleared before a
  // new aim is chosen.
  k.IzaberiMetak(45);
  EXPECT_TRUE(kontrola::aktivnaBomba);
  k.IzaberiMetak(100);
  EXPECT_TRUE(kontrola::aktivnaBomba);
  EXPECT_TRUE(kontrola::aktivnoSmanjivanje);
}

// ---- Choice by chance ----

class IzborPoSansi : public KontrolaScena {
 protected:
  struct Brojac {
    int bombe = 0, smanjivanja = 0, obicne = 0;
    int Ukupno() const { return bombe + smanjivanja + obicne; }
  };

  // Runs `puta` choices with the counter at `brojMetkova`, each after a fresh 0..99 draw for the
  // bomb as firing makes it.
  Brojac Izaberi(int brojMetkova, int puta) {
    Brojac b;
    for (int i = 0; i < puta; ++i) {
      // Counter and draw are written anew on each pass, so every choice sees the same number left
      // and its own independent draw.
      k->brojMetkova = brojMetkova;
      k->rand = platform::Random::Range(0, 100);
      k->ProveriKojiJeSledeciMetak();
      // The outcomes of successive passes differ, so this also shows that each call lowers the
      // flag the previous one raised. A choice must not leave firing blocked either.
      EXPECT_FALSE(kontrola::aktivnaBomba && kontrola::aktivnoSmanjivanje);
      EXPECT_FALSE(kontrola::blokirajPucanje);
      if (kontrola::aktivnaBomba) {
        ++b.bombe;
      } else if (kontrola::aktivnoSmanjivanje) {
        ++b.smanjivanja;
      } else {
        ++b.obicne;
      }
    }
    return b;
  }
  void Pokreni(kontrola::Nivoi nivo, int svet = 4) {
    Napravi(nivo, svet);
    // Start-up work is done during these steps; the level's chances and modes have to be in place
    // before a choice is asked for.
    Step(2);
  }
};

TEST_F(IzborPoSansi, OnlyBombsWhileThirtyOrMoreAreLeftThenShrinks) {
  kontrola::Nivoi nivo = ObicanNivo(50);
  nivo.verovatnocaBombe = 10;
  nivo.verovatnocaMetkaSmanjivanje = 30;
  Pokreni(nivo);
  constexpr int kPuta = 4000;
  // 30 is the last count without shrinking shots and 29 the first with them. Of 4000 draws about
  // 400 are bombs; the tolerance of 80 is roughly four standard deviations, so chance alone rarely
  // fails the test.
  for (int levo : {50, 31, 30}) {
    const Brojac b = Izaberi(levo, kPuta);
    EXPECT_EQ(b.smanjivanja, 0) << levo << " left";
    EXPECT_NEAR(b.bombe, kPuta * 0.10, kPuta * 0.02) << levo << " left";
  }
  for (int levo : {29, 5, 1}) {
    const Brojac b = Izaberi(levo, kPuta);
    EXPECT_NEAR(b.bombe, kPuta * 0.10, kPuta * 0.02) << levo << " left";
    // 30 % of the 90 % that are not bombs
    EXPECT_NEAR(b.smanjivanja, kPuta * 0.27, kPuta * 0.03) << levo << " left";
  }
}

TEST_F(IzborPoSansi, ChanceEdgesNeverAndAlways) {
  kontrola::Nivoi nivo = ObicanNivo(50);
  // Draws run from 0 to 99, so a chance of 0 must fail even on a draw of 0 and a chance of 100
  // must succeed even on 99. A comparison that is off by one shows up here.
  nivo.verovatnocaBombe = 0;
  nivo.verovatnocaMetkaSmanjivanje = 100;
  Pokreni(nivo);
  Brojac b = Izaberi(10, 500);
  EXPECT_EQ(b.bombe, 0);
  EXPECT_EQ(b.smanjivanja, 500);
  // The shrink chance is still 100, so 500 bombs out of 500 prove that the bomb is decided first
  // and wins.
  k->verovatnocaPojavljivaljaBombe = 100;
  b = Izaberi(10, 500);
  EXPECT_EQ(b.bombe, 500);
}

TEST_F(IzborPoSansi, BombLoadsTheBombLookShakesAndWarns) {
  kontrola::Nivoi nivo = ObicanNivo(50);
  nivo.verovatnocaBombe = 100;
  Pokreni(nivo);
  k->brojMetkova = 20;
  // Drops the sounds noted so far, so that `NoviZvuci` returns just what the next call plays.
  ZaboraviZvuke();
  k->ProveriKojiJeSledeciMetak();
  EXPECT_TRUE(kontrola::aktivnaBomba);
  EXPECT_FALSE(k->grafikaKuglaObicna->ActiveSelf());
  EXPECT_TRUE(k->grafikaKuglaBomba->ActiveSelf());
  EXPECT_TRUE(k->shakeCamera->ActiveSelf());
  EXPECT_EQ(NoviZvuci(), std::vector<std::string>{"zvuk9"});

  // After a miss has ended the attempt the look still changes, without shake or warning.
  k->shakeCamera->SetActive(false);
  kontrola::krajIgre = true;
  ZaboraviZvuke();
  k->ProveriKojiJeSledeciMetak();
  EXPECT_TRUE(k->grafikaKuglaBomba->ActiveSelf());
  EXPECT_FALSE(k->shakeCamera->ActiveSelf());
  EXPECT_TRUE(NoviZvuci().empty());

  // With no banana left the look is not touched.
  kontrola::krajIgre = false;
  // With the bomb chance at 0 the next choice is ordinary and would bring the plain look back. The
  // bomb look staying on shows that a count of 0 skips the change; at 3 left the same choice does
  // swap it.
  k->verovatnocaPojavljivaljaBombe = 0;
  k->brojMetkova = 0;
  k->ProveriKojiJeSledeciMetak();
  EXPECT_TRUE(k->grafikaKuglaBomba->ActiveSelf());
  k->brojMetkova = 3;
  k->ProveriKojiJeSledeciMetak();
  EXPECT_TRUE(k->grafikaKuglaObicna->ActiveSelf());
  EXPECT_FALSE(k->grafikaKuglaBomba->ActiveSelf());
}

TEST_F(IzborPoSansi, MulticolouredSphereLeavesTheChoiceToTheAim) {
  kontrola::Nivoi nivo = ObicanNivo(50);
  nivo.sarenaSfera = kontrola::SarenaSfera::da;
  // Both chances are certain, so a single random choice getting through would show up among the
  // 200.
  nivo.verovatnocaBombe = 100;
  nivo.verovatnocaMetkaSmanjivanje = 100;
  Pokreni(nivo, 3);
  const Brojac b = Izaberi(10, 200);
  EXPECT_EQ(b.obicne, 200);
}

struct BeskonacniSlucaj {
  const char* ime;
  // Worlds whose unlock markers are stored before the scene is built.
  std::vector<int> markeri;
  bool bombe;
  bool smanjivanja;
};

// The scene fixture is already a gtest fixture, so only the parameter interface is added;
// `TestWithParam` would bring in a second `Test` base.
class IzborBeskonacno : public IzborPoSansi, public ::testing::WithParamInterface<BeskonacniSlucaj> {};

TEST_P(IzborBeskonacno, UnlockedWorldsSwitchTheKindsOn) {
  kontrola::Nivoi nivo = ObicanNivo(0);
  nivo.beskonacniMod = kontrola::BeskonacniMod::da;
  nivo.verovatnocaBombe = 20;
  nivo.verovatnocaMetkaSmanjivanje = 50;
  for (int m : GetParam().markeri) kljucevi::Obelezi(*store_, kljucevi::Svet(m));
  Pokreni(nivo, 9);
  // In endless play the counter goes up, so 40 means forty fired, not forty left. A bomb chance of
  // 20 % gives about 400 in 2000.
  const Brojac b = Izaberi(40, 2000);
  EXPECT_EQ(b.bombe > 0, GetParam().bombe);
  EXPECT_EQ(b.smanjivanja > 0, GetParam().smanjivanja);
  if (GetParam().bombe) {
    EXPECT_NEAR(b.bombe, 400, 80);
  }
  if (GetParam().smanjivanja) {
    EXPECT_EQ(Izaberi(25, 500).smanjivanja, 0) << "shrinks only while more than 25 have been fired";
  }
}

// World 2 turns bombs on. World 4 alone changes nothing: shrinking shots appear only in the row
// that has both markers.
INSTANTIATE_TEST_SUITE_P(Markeri, IzborBeskonacno,
                         ::testing::Values(BeskonacniSlucaj{"nijedan", {}, false, false},
                                           BeskonacniSlucaj{"samoSvet4", {4}, false, false},
                                           BeskonacniSlucaj{"Svet2", {2}, true, false},
                                           BeskonacniSlucaj{"Svet2i4", {2, 4}, true, true}),
                         [](const ::testing::TestParamInfo<BeskonacniSlucaj>& p) {
                           return std::string(p.param.ime);
                         });

TEST_F(IzborPoSansi, EndlessStopAndGoAndAlternatingTargetsByTheCounter) {
  kontrola::Nivoi nivo = ObicanNivo(0);
  nivo.beskonacniMod = kontrola::BeskonacniMod::da;
  nivo.verovatnocaBombe = 0;
  for (int m : {2, 4, 5, 7}) kljucevi::Obelezi(*store_, kljucevi::Svet(m));
  Pokreni(nivo, 9);
  EXPECT_FALSE(kontrola::StartStopNivo);

  struct Korak {
    int brojMetkova;
    bool naizmenicno;
  };
  // Alternating targets are on for 11 to 19, 31 to 39 and 71 to 79; the tens that bound each
  // stretch are already outside it.
  for (const Korak& korak : {Korak{10, false}, Korak{11, true}, Korak{19, true}, Korak{20, false},
                             Korak{31, true}, Korak{39, true}, Korak{40, false}, Korak{70, false},
                             Korak{71, true}, Korak{79, true}, Korak{80, false}}) {
    // Non-zero hit counts and a lit indicator are planted each time, so a clean-up outside the
    // stretches can be told from values that were zero anyway.
    kontrola::brojacPogodakaMGore = 1;
    kontrola::brojacPogodakaMDole = 1;
    k->indik[0]->SetActive(true);
    k->brojMetkova = korak.brojMetkova;
    k->rand = 50;
    k->ProveriKojiJeSledeciMetak();
    EXPECT_TRUE(kontrola::StartStopNivo);
    EXPECT_EQ(kontrola::naizmenicniMod, korak.naizmenicno) << korak.brojMetkova;
    EXPECT_EQ(k->indikatori->ActiveSelf(), korak.naizmenicno) << korak.brojMetkova;
    EXPECT_EQ(kontrola::brojacPogodakaMGore, korak.naizmenicno ? 1 : 0) << korak.brojMetkova;
    EXPECT_EQ(k->indik[0]->ActiveSelf(), korak.naizmenicno) << "indicators kept inside, off outside";
  }

  // A bomb skips that choice's updates.
  kontrola::naizmenicniMod = true;
  k->verovatnocaPojavljivaljaBombe = 100;
  // 50 lies between 40 and 70, both outside the alternating stretches, so the planted mode staying
  // on shows that the bomb left before that update.
  k->brojMetkova = 50;
  k->ProveriKojiJeSledeciMetak();
  EXPECT_TRUE(kontrola::aktivnaBomba);
  EXPECT_TRUE(kontrola::naizmenicniMod);
}

TEST_F(IzborPoSansi, ChoosingStopsTheBombWarning) {
  kontrola::Nivoi nivo = ObicanNivo(50);
  Pokreni(nivo);
  // Slot 9 is the sound a bomb choice starts. Played by hand here, it stands for a warning still
  // running from the shot before.
  zvuci->Zvuci[9]->Play();
  ASSERT_TRUE(zvuci->Zvuci[9]->IsPlaying());
  k->ProveriKojiJeSledeciMetak();
  EXPECT_FALSE(zvuci->Zvuci[9]->IsPlaying());
}

}  // namespace
}  // namespace kontrola_test
