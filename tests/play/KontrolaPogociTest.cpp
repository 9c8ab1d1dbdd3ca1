/*
 * Checks how the play controller answers reports of hits, shrinks, bombs and misses, and how the
 * game speeds up as shots are fired. The hits are not played out by colliders: Pokreni builds the
 * scene and runs it for two frames, then the tests call the controller's methods directly and read
 * back score, skin, clip, collider, effect and sound. Score and bananas are separate counts: the
 * reports lower scoreBroj, while Pucaj lowers brojMetkova and drives the speed ramp.
 */
#include <cmath>

#include "KontrolaFixture.hpp"
#include "kljucevi/Kljucevi.hpp"
#include "services/Komunikacija.hpp"

namespace kontrola_test {
namespace {

class KontrolaPogoci : public KontrolaScena {
 protected:
  void Pokreni(const kontrola::Nivoi& nivo, int svet = 4) {
    Napravi(nivo, svet);
    Step(2);
  }
  float SirinaKolajdera(platform::GameObject* majmun) const {
    // The fixture sets no size, so 3.15 for a full-size monkey and 1.6 for a shrunk one come from
    // the play code.
    return majmun->GetComponent<platform::BoxCollider2D>()->Size().x;
  }
};

TEST_F(KontrolaPogoci, OrdinaryHitsAdvanceTheSkinAndCycleBackAfterTen) {
  Pokreni(ObicanNivo());
  ZaboraviZvuke();
  k->PogodjenMajmun("MajmunGore");
  EXPECT_EQ(kontrola::scoreBroj, 29);
  EXPECT_EQ(k->brojPogodakaMajmunGore, 1);
  EXPECT_EQ(UpaljenSkin(skinoviGore), 1);
  EXPECT_EQ(UpaljenSkin(skinoviDole), 0) << "the other monkey keeps its skin";
  EXPECT_EQ(Klip(k->MajmunGore), "MajmunEfekat");
  EXPECT_TRUE(k->efekatGore->ActiveSelf());
  EXPECT_FALSE(k->efekatDole->ActiveSelf());
  EXPECT_EQ(NoviZvuci(), std::vector<std::string>{"zvuk3"});

  // Nine more make ten: the hit count wraps from 9 to 0 and skin 0 returns, while the score goes
  // on falling, 29 - 9 = 20.
  for (int i = 0; i < 9; ++i) k->PogodjenMajmun("MajmunGore");
  EXPECT_EQ(k->brojPogodakaMajmunGore, 0);
  EXPECT_EQ(UpaljenSkin(skinoviGore), 0);
  EXPECT_EQ(kontrola::scoreBroj, 20);

  k->PogodjenMajmun("MajmunDole");
  EXPECT_EQ(UpaljenSkin(skinoviDole), 1);
  EXPECT_TRUE(k->efekatDole->ActiveSelf());
}

TEST_F(KontrolaPogoci, ShrinkThenOrdinaryHitGrowsBackAndOnlyThenAdvancesTheSkin) {
  Pokreni(ObicanNivo());
  const float puna = 3.15f;
  ZaboraviZvuke();
  k->SmanjiMajmuna("MajmunDole");
  EXPECT_TRUE(k->smanjenMajmunDole);
  EXPECT_EQ(Klip(k->MajmunDole), "MajmunSmanjivanje");
  EXPECT_NEAR(SirinaKolajdera(k->MajmunDole), 1.6f, 1e-5);
  EXPECT_TRUE(dole->smanjen);
  EXPECT_EQ(UpaljenSkin(skinoviDole), 0);
  EXPECT_FALSE(k->efekatDole->ActiveSelf()) << "a shrink switches no hit effect on";
  EXPECT_EQ(NoviZvuci(), std::vector<std::string>{"zvuk7"});

  ZaboraviZvuke();
  // A shrink of a monkey that is already small leaves it small and gives only the small hit clip
  // and the ordinary hit sound.
  k->SmanjiMajmuna("MajmunDole");
  EXPECT_EQ(Klip(k->MajmunDole), "MajmunEfekatMali");
  EXPECT_EQ(NoviZvuci(), std::vector<std::string>{"zvuk3"});
  EXPECT_TRUE(k->smanjenMajmunDole);

  ZaboraviZvuke();
  k->PogodjenMajmun("MajmunDole");
  EXPECT_FALSE(k->smanjenMajmunDole);
  EXPECT_EQ(Klip(k->MajmunDole), "MajmunPovecanje");
  EXPECT_NEAR(SirinaKolajdera(k->MajmunDole), puna, 1e-5);
  EXPECT_FLOAT_EQ(dole->korigovanjeBrzine, 1.0f);
  EXPECT_EQ(UpaljenSkin(skinoviDole), 1);
  EXPECT_EQ(NoviZvuci(), std::vector<std::string>{"zvuk10"});
  EXPECT_EQ(kontrola::scoreBroj, 27);
}

TEST_F(KontrolaPogoci, BombHitMarksTheMonkeyWithoutSkinSizeOrSound) {
  Pokreni(ObicanNivo());
  Komunikacija::imaInternet = false;
  k->SmanjiMajmuna("MajmunGore");
  // The hit report is the same call for both kinds; this static makes the next one count as a
  // bomb.
  kontrola::aktivnaBomba = true;
  ZaboraviZvuke();
  k->PogodjenMajmun("MajmunGore");
  EXPECT_EQ(Klip(k->MajmunGore), "MajmunEfekatMali");
  EXPECT_TRUE(gore->bombaPogodak);
  EXPECT_TRUE(k->dimGoreEfekat->ActiveSelf());
  EXPECT_FALSE(k->efekatGore->ActiveSelf());
  EXPECT_TRUE(k->smanjenMajmunGore) << "a bomb leaves the size";
  EXPECT_EQ(k->brojPogodakaMajmunGore, 0);
  EXPECT_TRUE(NoviZvuci().empty());
  EXPECT_EQ(kontrola::scoreBroj, 28);
}

TEST_F(KontrolaPogoci, ScoreCountsHitsShrinksAndEscapedBombsAlsoForUnknownNames) {
  Pokreni(ObicanNivo(50));
  // Twelve hits, three escaped bombs and one bomb hit take 16 off 50, leaving 34; the two unknown
  // names below still cost one each, leaving 32.
  for (int i = 0; i < 12; ++i) k->PogodjenMajmun(i % 2 ? "MajmunGore" : "MajmunDole");
  for (int i = 0; i < 3; ++i) k->IspaljenaBomba();
  kontrola::aktivnaBomba = true;
  k->PogodjenMajmun("MajmunGore");
  EXPECT_EQ(kontrola::scoreBroj, 50 - 16);
  k->PogodjenMajmun("KolGranicaLevo");
  k->SmanjiMajmuna("nesto");
  EXPECT_EQ(kontrola::scoreBroj, 50 - 18);
  k->Promasen();
  EXPECT_EQ(kontrola::scoreBroj, 50 - 18) << "a miss costs nothing";
  EXPECT_EQ(Klip(k->MajmunGore), "MajmunPromasen");
  EXPECT_EQ(Klip(k->MajmunDole), "MajmunPromasen");
}

TEST_F(KontrolaPogoci, LifetimeShrinkCounterOnlineOnlyAndStopsAt55) {
  Pokreni(ObicanNivo());
  Komunikacija::imaInternet = false;
  k->SmanjiMajmuna("MajmunGore");
  EXPECT_FALSE(store_->HasKey("brojSmanjivanja"));
  Komunikacija::imaInternet = true;
  // The flag is cleared by hand so that the next call meets a full-size monkey, and 49 puts the
  // count one short of the message.
  k->smanjenMajmunGore = false;
  k->brojSmanjivanjaMajmuna = 49;
  int poruke = 0;
  platform::GameObject* ach = platform::GameObject::Create("AchCounterProba");
  struct Brojac : platform::BehaviourOf<Brojac> {
    // Filled in after AddComponent has returned, which works because the handler reads it when the
    // message comes and not when it is registered.
    int* n = nullptr;
    void Awake() override {
      RegisterMessage("SmanjiMajmuna50Puta", [this] { ++*n; });
    }
  };
  ach->AddComponent<Brojac>()->n = &poruke;
  k->ach = ach;
  k->SmanjiMajmuna("MajmunGore");
  EXPECT_EQ(store_->GetInt("brojSmanjivanja"), 50);
  EXPECT_EQ(poruke, 1);
  // Only five of these ten are stored, 51 to 55, and none of them sends the message again.
  for (int i = 0; i < 10; ++i) {
    k->smanjenMajmunGore = false;
    k->SmanjiMajmuna("MajmunGore");
  }
  EXPECT_EQ(store_->GetInt("brojSmanjivanja"), 55);
  EXPECT_EQ(poruke, 1);
}

// ---- The speed ramp ----

struct Rampa {
  int svet;
  float sfera;  // factor at every fifth banana
  // Factor for both monkeys' speeds at the same shots; 1 leaves them as they are.
  float trake;
};

// WithParamInterface and not TestWithParam, since the scene fixture already derives from Test.
class BrzinaPoSvetu : public KontrolaPogoci, public ::testing::WithParamInterface<Rampa> {};

TEST_P(BrzinaPoSvetu, EveryFifthBananaMultipliesAndTheRampCompounds) {
  const Rampa r = GetParam();
  Pokreni(ObicanNivo(30), r.svet);
  ASSERT_FLOAT_EQ(k->brzinaOkretanja, 90);
  ASSERT_FLOAT_EQ(kretanjeMajmunaGore::brzinaMajmunaGore, 1.0f);
  ASSERT_FLOAT_EQ(kretanjeMajmunaDole::brzinaMajmunaDole, 1.5f);
  for (int i = 0; i < 30; ++i) {
    k->stani = true;
    kontrola::blokirajPucanje = false;
    k->Pucaj();
  }
  EXPECT_EQ(k->brojMetkova, 0);
  // 25, 20, 15, 10, 5 and 0 left: six steps
  EXPECT_NEAR(k->brzinaOkretanja, 90 * std::pow(r.sfera, 6.0f), 0.01);
  EXPECT_NEAR(kretanjeMajmunaGore::brzinaMajmunaGore, std::pow(r.trake, 6.0f), 1e-4);
  EXPECT_NEAR(kretanjeMajmunaDole::brzinaMajmunaDole, 1.5 * std::pow(r.trake, 6.0f), 1e-4);
  EXPECT_FLOAT_EQ(k->brzinaOkretanjaSarene, 40) << "the multicoloured sphere is never ramped";
}

INSTANTIATE_TEST_SUITE_P(Svetovi, BrzinaPoSvetu,
                         ::testing::Values(Rampa{1, 1.14f, 1}, Rampa{2, 1.14f, 1}, Rampa{3, 1.05f, 1.1f},
                                           Rampa{4, 1.12f, 1.14f}, Rampa{5, 1.12f, 1.14f},
                                           Rampa{6, 1.12f, 1.14f}, Rampa{7, 1.08f, 1.08f},
                                           Rampa{8, 1.12f, 1.1f}));

TEST_F(KontrolaPogoci, RampOnlyAtMultiplesOfFiveAndMusicPitchAtMultiplesOfTen) {
  Pokreni(ObicanNivo(30), 1);
  platform::AudioSource* muzika = zvuci->Zvuci[0];
  muzika->SetPitch(1);
  float brzina = 90;
  float visina = 1;
  // Here levo is what is left after the shot. From 29 to 26 the sphere stays at 90 and at 25 it
  // goes to 102.6; the pitch rises at 20, 10 and 0 and ends at 1.075.
  for (int levo = 29; levo >= 0; --levo) {
    k->stani = true;
    k->Pucaj();
    if (levo % 5 == 0) brzina *= 1.14f;
    if (levo % 10 == 0) visina += 0.025f;
    EXPECT_NEAR(k->brzinaOkretanja, brzina, 1e-3) << levo;
    EXPECT_NEAR(muzika->Pitch(), visina, 1e-5) << levo;
  }
}

class BrzinaSvet9 : public KontrolaPogoci, public ::testing::WithParamInterface<bool> {};

TEST_P(BrzinaSvet9, StandingMonkeysStartWalkingAt20OnlyWithWorld3Unlocked) {
  const bool svet3 = GetParam();
  if (svet3) kljucevi::Obelezi(*store_, kljucevi::Svet(3));
  kontrola::Nivoi nivo = ObicanNivo(0);
  nivo.beskonacniMod = kontrola::BeskonacniMod::da;
  Pokreni(nivo, 9);
  ASSERT_FALSE(kontrola::KretanjeMajmuna);
  float sfera = 90;
  // The common speed both monkeys take at shot 20, in place of the level's 1.0 and 1.5.
  float trake = 1.8f;
  for (int n = 1; n <= 40; ++n) {
    k->stani = true;
    k->Pucaj();
    if (n % 5 == 0) sfera *= 1.12f;
    ASSERT_NEAR(k->brzinaOkretanja, sfera, 0.01) << n;
    // Without world 3 the sphere still speeds up, but the monkeys stand and keep the level's
    // speeds for all 40 shots.
    if (!svet3) {
      ASSERT_FALSE(kontrola::KretanjeMajmuna) << n;
      ASSERT_FLOAT_EQ(kretanjeMajmunaGore::brzinaMajmunaGore, 1.0f) << n;
      ASSERT_FLOAT_EQ(kretanjeMajmunaDole::brzinaMajmunaDole, 1.5f) << n;
      continue;
    }
    if (n < 20) {
      ASSERT_FALSE(kontrola::KretanjeMajmuna) << n;
      ASSERT_FLOAT_EQ(kretanjeMajmunaGore::brzinaMajmunaGore, 1.0f) << n;
      continue;
    }
    // Shot 20 itself brings 1.8 unmultiplied; the ramp starts at shot 25 with 1.98 and reaches
    // about 2.635 at shot 40.
    if (n > 20 && n % 5 == 0) trake *= 1.1f;
    ASSERT_TRUE(kontrola::KretanjeMajmuna) << n;
    ASSERT_TRUE(majmuniHod->Enabled()) << n;
    ASSERT_NEAR(kretanjeMajmunaGore::brzinaMajmunaGore, trake, 1e-4) << n;
    ASSERT_NEAR(kretanjeMajmunaDole::brzinaMajmunaDole, trake, 1e-4) << n;
  }
}

INSTANTIATE_TEST_SUITE_P(SaISvet3, BrzinaSvet9, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& p) {
                           return std::string(p.param ? "SaSvet3" : "BezSvet3");
                         });

TEST_F(KontrolaPogoci, IndicatorsPointAtTheNextTarget) {
  Pokreni(ObicanNivo());
  // Each call switches its own indicator on and the other off, so exactly one is on after either.
  k->GornjiIndikator();
  EXPECT_TRUE(k->indik[0]->ActiveSelf());
  EXPECT_FALSE(k->indik[1]->ActiveSelf());
  k->DonjiIndikator();
  EXPECT_FALSE(k->indik[0]->ActiveSelf());
  EXPECT_TRUE(k->indik[1]->ActiveSelf());
}

}  // namespace
}  // namespace kontrola_test
