/*
 * Checks what is put back at the start of play and from where. The registered reset returns the
 * statics to their start values, `ResetZaPocetakScene` clears most of them but lets a few carry
 * over, and `PodesiNaPocetku` rewrites modes, counters and speeds from the level record. These
 * tests first plant wrong values, then run one of the three and compare. The remaining tests cover
 * the first start of a scene and the random background.
 */
#include <array>

#include "KontrolaFixture.hpp"

namespace kontrola_test {
namespace {

TEST(KontrolaNivoi, NewRecordHasEveryModeOffAndNothingToPlay) {
  const kontrola::Nivoi n;
  // `da` is 0, so a record that was merely zeroed would have walking switched on. The defaults
  // therefore have to name `ne` explicitly.
  EXPECT_EQ(static_cast<int>(kontrola::Kretanje::da), 0);
  EXPECT_EQ(static_cast<int>(kontrola::BeskonacniMod::ne), 1);
  EXPECT_EQ(n.kretanjeMajmuna, kontrola::Kretanje::ne);
  EXPECT_EQ(n.sarenaSfera, kontrola::SarenaSfera::ne);
  EXPECT_EQ(n.StopirajSe, kontrola::UkociSe::ne);
  EXPECT_EQ(n.timerMod, kontrola::TimerMod::ne);
  EXPECT_EQ(n.NaizmenicnoGadjanje, kontrola::NaizmenicniPogodak::ne);
  EXPECT_EQ(n.beskonacniMod, kontrola::BeskonacniMod::ne);
  EXPECT_EQ(n.brojMetkova, 0);
  // 0 is no valid direction, and the level reader refuses it; a fresh record is not playable until
  // it is filled in.
  EXPECT_EQ(n.smerKretanja, 0);
  EXPECT_TRUE(n.imeNivoa.empty());
}

// Every static away from its start value, so each reset has something to undo.
void PokvariStatike() {
  kontrola::pauza = kontrola::krajIgre = kontrola::pocetniEkran = kontrola::restart = true;
  kontrola::gamePlay = kontrola::rateEkran = kontrola::rateEkran2 = kontrola::KretanjeMajmuna = true;
  kontrola::aktivnaBomba = kontrola::aktivnoSmanjivanje = kontrola::blokirajPucanje = true;
  kontrola::prviUdario = kontrola::StartStopNivo = kontrola::zastaniStartStop = true;
  kontrola::naizmenicniMod = kontrola::animacijaZaKrajIgre = kontrola::upaljenTut = true;
  kontrola::KojiSvet = 7;
  kontrola::scoreBroj = -4;
  kontrola::brojacPogodakaMDole = kontrola::brojacPogodakaMGore = 2;
  // Ends up false, so the scene start test can tell that `ResetZaPocetakScene` raises this flag
  // itself.
  kontrola::pocetniEkran = false;
}

TEST(KontrolaStatike, ClassStartValuesComeBackWithTheRegisteredReset) {
  PokvariStatike();
  platform::Statics::ResetAll();
  for (bool b : {kontrola::pauza, kontrola::krajIgre, kontrola::pocetniEkran, kontrola::restart,
                 kontrola::gamePlay, kontrola::rateEkran, kontrola::rateEkran2, kontrola::KretanjeMajmuna,
                 kontrola::aktivnaBomba, kontrola::aktivnoSmanjivanje, kontrola::blokirajPucanje,
                 kontrola::prviUdario, kontrola::StartStopNivo, kontrola::zastaniStartStop,
                 kontrola::naizmenicniMod, kontrola::animacijaZaKrajIgre, kontrola::upaljenTut}) {
    EXPECT_FALSE(b);
  }
  // Worlds are counted from 1, so this is the one number here that does not return to 0.
  EXPECT_EQ(kontrola::KojiSvet, 1);
  EXPECT_EQ(kontrola::scoreBroj, 0);
  EXPECT_EQ(kontrola::brojacPogodakaMDole, 0);
  EXPECT_EQ(kontrola::brojacPogodakaMGore, 0);
}

TEST(KontrolaStatike, SceneStartResetKeepsOnlyWhatCarriesOver) {
  PokvariStatike();
  kontrola::ResetZaPocetakScene();
  // The planted restart flag, world number, walking flag and stop-and-go flag must survive.
  // `pocetniEkran` is different: it went in false and comes out true.
  EXPECT_TRUE(kontrola::restart);
  EXPECT_EQ(kontrola::KojiSvet, 7);
  EXPECT_TRUE(kontrola::KretanjeMajmuna);
  EXPECT_TRUE(kontrola::StartStopNivo);
  EXPECT_TRUE(kontrola::pocetniEkran);
  for (bool b : {kontrola::pauza, kontrola::krajIgre, kontrola::gamePlay, kontrola::rateEkran,
                 kontrola::rateEkran2, kontrola::aktivnaBomba, kontrola::aktivnoSmanjivanje,
                 kontrola::blokirajPucanje, kontrola::prviUdario, kontrola::zastaniStartStop,
                 kontrola::naizmenicniMod, kontrola::animacijaZaKrajIgre, kontrola::upaljenTut}) {
    EXPECT_FALSE(b);
  }
  EXPECT_EQ(kontrola::scoreBroj, 0);
  EXPECT_EQ(kontrola::brojacPogodakaMDole, 0);
  EXPECT_EQ(kontrola::brojacPogodakaMGore, 0);
  // The planted values that survived would otherwise leak into whichever test runs next in this
  // process.
  platform::Statics::ResetAll();
}

struct Postavka {
  const char* ime;
  bool sviModovi;
};

class KontrolaPostavka : public KontrolaScena, public ::testing::WithParamInterface<Postavka> {};

TEST_P(KontrolaPostavka, SetUpRewritesTheLeakedStateFromTheLevel) {
  const bool da = GetParam().sviModovi;
  // The count of 40, like the other numbers below, ends up in the controller's own fields, so each
  // one can be traced from record to scene.
  kontrola::Nivoi nivo = ObicanNivo(40);
  nivo.smerKretanja = -1;
  nivo.brzinaMajmunaGore = 2.5f;
  nivo.brzinaMajmunaDole = 0.75f;
  nivo.verovatnocaBombe = 11;
  nivo.verovatnocaMetkaSmanjivanje = 22;
  if (da) {
    nivo.kretanjeMajmuna = kontrola::Kretanje::da;
    nivo.sarenaSfera = kontrola::SarenaSfera::da;
    nivo.StopirajSe = kontrola::UkociSe::da;
    nivo.timerMod = kontrola::TimerMod::da;
    nivo.NaizmenicnoGadjanje = kontrola::NaizmenicniPogodak::da;
  }
  Napravi(nivo, 5);
  Step(2);
  // What a previous attempt left behind in the statics that outlive the scene.
  kontrola::KretanjeMajmuna = !da;
  kontrola::StartStopNivo = !da;
  kontrola::naizmenicniMod = !da;
  kontrola::scoreBroj = -3;
  // 9 matches neither level speed; 2.5 and 0.75 also differ from each other, so swapped lanes
  // would be noticed.
  kretanjeMajmunaGore::brzinaMajmunaGore = 9;
  kretanjeMajmunaDole::brzinaMajmunaDole = 9;
  k->brojPogodakaMajmunGore = k->brojPogodakaMajmunDole = 4;
  k->grafikaKuglaObicna->SetActive(false);
  k->grafikaKuglaBomba->SetActive(true);
  // Drops any countdown begun when the scene started. If one is pending afterwards, the call below
  // must have scheduled it.
  k->CancelInvoke();

  k->PodesiNaPocetku();
  EXPECT_EQ(kontrola::KretanjeMajmuna, da);
  EXPECT_EQ(majmuniHod->Enabled(), da);
  EXPECT_EQ(kontrola::StartStopNivo, da);
  EXPECT_EQ(kontrola::naizmenicniMod, da);
  EXPECT_EQ(k->sarenaSferaTreciNivo, da);
  EXPECT_EQ(k->sarenaSfera->ActiveSelf(), da);
  EXPECT_EQ(k->tajmer->ActiveSelf(), da);
  EXPECT_EQ(k->indikatori->ActiveSelf(), da);
  EXPECT_EQ(k->IsInvoking("Odbrojavanje"), da);
  // The score starts at the number of bananas and counts down with the hits, so the planted -3
  // must not survive.
  EXPECT_EQ(kontrola::scoreBroj, 40);
  EXPECT_EQ(k->brojMetkova, 40);
  EXPECT_EQ(k->brojMetkovatxt->Text(), "40");
  EXPECT_EQ(k->smer, -1);
  EXPECT_FLOAT_EQ(k->brzinaOkretanja, 90);
  EXPECT_FLOAT_EQ(k->brzinaOkretanjaSarene, 40);
  EXPECT_FLOAT_EQ(kretanjeMajmunaGore::brzinaMajmunaGore, 2.5f);
  EXPECT_FLOAT_EQ(kretanjeMajmunaDole::brzinaMajmunaDole, 0.75f);
  EXPECT_EQ(k->verovatnocaPojavljivaljaBombe, 11);
  EXPECT_EQ(k->verovatnocaSmanjivanja, 22);
  EXPECT_EQ(k->brojPogodakaMajmunGore, 0);
  EXPECT_EQ(k->brojPogodakaMajmunDole, 0);
  EXPECT_TRUE(k->grafikaKuglaObicna->ActiveSelf());
  EXPECT_FALSE(k->grafikaKuglaBomba->ActiveSelf());
  EXPECT_TRUE(k->sfera->ActiveSelf());
}

INSTANTIATE_TEST_SUITE_P(Modovi, KontrolaPostavka,
                         ::testing::Values(Postavka{"sviUkljuceni", true}, Postavka{"sviIskljuceni", false}),
                         [](const ::testing::TestParamInfo<Postavka>& p) {
                           return std::string(p.param.ime);
                         });

class KontrolaPrvoPokretanje : public KontrolaScena {};

TEST_F(KontrolaPrvoPokretanje, LoadsTheLifetimeCountersFindsTheBankAndLogsTheWorld) {
  // Stored before the scene is built, because start-up is what copies them into the controller.
  store_->SetInt("BrojIspaljeniBanana", 123);
  store_->SetInt("brojSmanjivanja", 17);
  Napravi(ObicanNivo(), 4);
  // Pausing is not allowed until start-up has run; after the two steps it is.
  EXPECT_FALSE(k->dozvoljenaPauza);
  Step(2);
  EXPECT_TRUE(k->dozvoljenaPauza);
  EXPECT_EQ(k->brojBanana, 123);
  EXPECT_EQ(k->brojSmanjivanjaMajmuna, 17);
  EXPECT_EQ(k->pustiZvuk, zvuci);
  EXPECT_EQ(k->ach, nullptr);
  // Exactly one entry, so the world is logged once and not on every step.
  EXPECT_EQ(platform::Log::Count("Biram Svet 4"), 1u);
  EXPECT_TRUE(kontrola::gamePlay);
  // `gamePlay` follows whether the game object is active, so switching it off must lower the flag.
  igra->SetActive(false);
  EXPECT_FALSE(kontrola::gamePlay);
}

TEST_F(KontrolaPrvoPokretanje, EachBackgroundComesAQuarterOfTheTimeAndOnlyOneIsOn) {
  Napravi(ObicanNivo(), 1);
  Step(2);
  std::array<int, 4> puta{};
  constexpr int kPuta = 4000;
  for (int i = 0; i < kPuta; ++i) {
    // Each call draws a background again in the same scene, so it also has to switch off the one
    // from the call before.
    k->PodesiNaPocetku();
    int upaljena = -1;
    for (int p = 0; p < 4; ++p) {
      if (!k->pozadine[static_cast<std::size_t>(p)]->ActiveSelf()) continue;
      ASSERT_EQ(upaljena, -1) << "two backgrounds on";
      upaljena = p;
    }
    // Still -1 means that no background is on; the check inside the loop catches two.
    ASSERT_NE(upaljena, -1);
    ++puta[static_cast<std::size_t>(upaljena)];
  }
  // About 1000 each, give or take 120. That is more than four standard deviations, so an even draw
  // rarely fails, while a background that is never drawn always does.
  for (int n : puta) EXPECT_NEAR(n, kPuta / 4, kPuta * 0.03);
}

}  // namespace
}  // namespace kontrola_test
