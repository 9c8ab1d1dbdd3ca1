// The monkey lanes: walking, turning, waiting for each other, stop-and-go, shrinking, skins,
// the bomb mark and the run-off after the end of the attempt.
#include <cmath>
#include <string>
#include <vector>

#include "IgraScena.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "play/GranicaDesno.hpp"
#include "play/GranicaLevo.hpp"

namespace igra::test {
namespace {

using platform::Engine;
using platform::GameObject;

// Both monkeys at the centre of their lanes, turning triggers at x = -4 and 4 across both lanes;
// with `krajevi`, lane-end triggers at x = -3.8 and 3.8 as well.
class TrakaTest : public IgraScena {
 protected:
  // The monkeys' x positions are parameters because the shrinking factor depends on where a monkey
  // stands.
  void Napravi(bool krajevi, float xGore = 0, float xDole = 0) {
    Izgradi([=, this](Engine& e) {
      gore_ = NapraviMajmuna<kretanjeMajmunaGore>(e, "MajmunGore", {xGore, 3});
      dole_ = NapraviMajmuna<kretanjeMajmunaDole>(e, "MajmunDole", {xDole, -3});
      // The mark is made fully opaque here, so that a hidden mark later on is the upper monkey's
      // own doing.
      gore_->bomba =
          e.CreateObject("BombaGore", &gore_->GetGameObject())
              ->AddComponent<platform::SpriteRenderer>(platform::SpriteShape::Ellipse, platform::Vec2{1, 1},
                                                       platform::Color{1, 0, 0, 1});
      NapraviOkidac(e, "KolGranicaLevo", {-4, 0}, {0.2f, 8});
      NapraviOkidac(e, "KolGranicaDesno", {4, 0}, {0.2f, 8});
      if (krajevi) {
        auto* levo = NapraviOkidac(e, "KrajTrakeLevo", {-3.8f, 0}, {0.2f, 8})->AddComponent<GranicaLevo>();
        auto* desno = NapraviOkidac(e, "KrajTrakeDesno", {3.8f, 0}, {0.2f, 8})->AddComponent<GranicaDesno>();
        // Each lane-end trigger knows both monkeys, since the arrival of one may have to release
        // the other.
        levo->majmunGore = desno->majmunGore = gore_;
        levo->majmunDole = desno->majmunDole = dole_;
      }
    });
    kontrola::gamePlay = true;
    kontrola::KretanjeMajmuna = true;
  }
  float XGore() const { return gore_->GetTransform().Position().x; }
  float XDole() const { return dole_->GetTransform().Position().x; }

  kretanjeMajmunaGore* gore_ = nullptr;
  kretanjeMajmunaDole* dole_ = nullptr;
};

TEST_F(TrakaTest, LaneSpeedsStartAtOneAndTheLaneHeightIsKept) {
  // The speeds are static and are read before a scene exists, so this checks the values a test
  // begins with.
  EXPECT_FLOAT_EQ(kretanjeMajmunaGore::brzinaMajmunaGore, 1.0f);
  EXPECT_FLOAT_EQ(kretanjeMajmunaDole::brzinaMajmunaDole, 1.0f);
  Napravi(false);
  // Moved a unit below its lane, the monkey must be put back to the height it was built at, which
  // pozY keeps.
  gore_->GetTransform().SetPosition({0.5f, 2.0f});
  Step(3);
  EXPECT_FLOAT_EQ(gore_->GetTransform().Position().y, 3.0f) << "pinned to the lane";
  EXPECT_FLOAT_EQ(gore_->pozY, 3.0f);
}

struct Pocetak {
  bool levo, desno;
  int smer;
};
class PocetniSmerTest : public TrakaTest, public ::testing::WithParamInterface<Pocetak> {};

TEST_P(PocetniSmerTest, LevoAloneStartsLeftOtherwiseRight) {
  const Pocetak& p = GetParam();
  // The scene is built here rather than with Napravi() because levo and desno must be set while it
  // is being built; smer already holds its result before the first Step().
  Izgradi([&](Engine& e) {
    gore_ = NapraviMajmuna<kretanjeMajmunaGore>(e, "MajmunGore", {0, 3});
    gore_->levo = p.levo;
    gore_->desno = p.desno;
  });
  kontrola::gamePlay = kontrola::KretanjeMajmuna = true;
  EXPECT_EQ(gore_->smer, p.smer);
  StepSeconds(0.5);
  // Multiplying by the direction makes one check serve both ways: half a second at speed 1 gives
  // -0.5 going left, and times -1 that is 0.5.
  EXPECT_GT(XGore() * static_cast<float>(p.smer), 0.3f);
}

// Both flags or neither count as right; only levo on its own gives -1.
INSTANTIATE_TEST_SUITE_P(Smerovi, PocetniSmerTest,
                         ::testing::Values(Pocetak{true, false, -1}, Pocetak{false, true, 1},
                                           Pocetak{true, true, 1}, Pocetak{false, false, 1}));

TEST_F(TrakaTest, MonkeysTurnAtTheLaneEndsAndStayBetweenThem) {
  Napravi(false);
  kretanjeMajmunaGore::brzinaMajmunaGore = 3;
  kretanjeMajmunaDole::brzinaMajmunaDole = 2;
  float najmanje = 0, najvece = 0;
  int okretiGore = 0;
  int smer = gore_->smer;
  // Twenty seconds at speed 3 over a path 4.65 long give about 13 turns, comfortably more than the
  // 10 asked for. A frame is 0.05 units, so overshoot stays within the 0.1 allowed on the
  // extremes.
  for (int i = 0; i < 20 * 60; ++i) {
    Step();
    najmanje = std::min(najmanje, XGore());
    najvece = std::max(najvece, XGore());
    if (gore_->smer != smer) ++okretiGore;
    smer = gore_->smer;
  }
  // The full-size collider (3.15 wide) meets a turning trigger when its centre is 2.325 from 0.
  EXPECT_NEAR(najvece, 2.325f, 0.1f);
  EXPECT_NEAR(najmanje, -2.325f, 0.1f);
  EXPECT_GE(okretiGore, 10);
  EXPECT_LT(std::abs(XDole()), 2.45f);
}

TEST_F(TrakaTest, ThePausedOrUnstartedPlayFreezesBothMonkeys) {
  Napravi(false);
  kretanjeMajmunaGore::brzinaMajmunaGore = 2;
  kontrola::pauza = true;
  StepSeconds(0.5);
  EXPECT_FLOAT_EQ(XGore(), 0);
  EXPECT_FLOAT_EQ(XDole(), 0);
  kontrola::pauza = false;
  kontrola::gamePlay = false;
  StepSeconds(0.5);
  EXPECT_FLOAT_EQ(XGore(), 0);
  kontrola::gamePlay = true;
  kontrola::KretanjeMajmuna = false;
  StepSeconds(0.5);
  EXPECT_FLOAT_EQ(XGore(), 0) << "standing monkeys";
  kontrola::KretanjeMajmuna = true;
  StepSeconds(0.5);
  // Half a second at speed 2 makes 1 unit from 0, so the three frozen stretches are not caught up.
  EXPECT_NEAR(XGore(), 1.0f, 0.05f) << "walks on from where it stood";
}

// The rule keeps the monkeys together: the first to arrive sets prviUdario and stands, and the
// second arrival frees it.
TEST_F(TrakaTest, TheFirstMonkeyAtALaneEndWaitsForTheOther) {
  Napravi(true);
  kretanjeMajmunaGore::brzinaMajmunaGore = 3;
  kretanjeMajmunaDole::brzinaMajmunaDole = 1;
  // The upper monkey reaches the right lane end (centre at 2.125) after about 0.7 s.
  StepSeconds(1.5);
  EXPECT_TRUE(gore_->stani);
  EXPECT_TRUE(kontrola::prviUdario);
  EXPECT_NEAR(XGore(), 2.125f, 0.07f);
  EXPECT_FALSE(dole_->stani);
  // Read at 1.5 s, when the lower monkey at speed 1 is still on its way to 2.125.
  const float dole = XDole();
  StepSeconds(0.3);
  EXPECT_NEAR(XGore(), 2.125f, 0.07f) << "still waiting";
  EXPECT_GT(XDole(), dole) << "the other walks on";
  // The lower monkey reaches its end after about 2.1 s and releases the upper one.
  StepSeconds(0.7);
  EXPECT_FALSE(gore_->stani);
  EXPECT_FALSE(dole_->stani) << "the second arrival does not wait";
  // Back across the centre the upper monkey arms the rule again.
  bool razoruzano = false;
  // At speed 3 the way back from 2.125 to the centre takes about 0.7 s; the 3 s limit only keeps a
  // failure from looping forever.
  for (int i = 0; i < 3 * 60 && !razoruzano; ++i) {
    Step();
    razoruzano = !kontrola::prviUdario;
  }
  EXPECT_TRUE(razoruzano);
  EXPECT_EQ(gore_->smer, -1);
}

TEST_F(TrakaTest, TheLowerMonkeyWaitsWhenItArrivesFirstAndDrugaVarijantaNeverWaits) {
  Napravi(true);
  kretanjeMajmunaGore::brzinaMajmunaGore = 1;
  kretanjeMajmunaDole::brzinaMajmunaDole = 3;
  StepSeconds(1.5);
  EXPECT_TRUE(dole_->stani);
  EXPECT_FALSE(gore_->stani);
  // That makes 2.5 s in all, and the upper monkey at speed 1 needs about 2.1 s to reach its end.
  StepSeconds(1.0);
  EXPECT_FALSE(dole_->stani) << "released when the upper monkey arrives";

  dole_->DrugaVarijanta = true;
  // Stopiraj() is called directly, so the refusal is shown to lie in the method itself and not in
  // the trigger.
  dole_->Stopiraj();
  EXPECT_FALSE(dole_->stani);
}

TEST_F(TrakaTest, StopAndGoHaltsOneDrawInTen) {
  Napravi(false);
  // A fixed seed makes the draws repeatable. For 2000 draws at one in ten, 200 halts are expected
  // with a deviation of about 13, so the band of 40 is some three deviations wide.
  platform::Random::Seed(7);
  int zastoja = 0;
  constexpr int kDraws = 2000;
  for (int i = 0; i < kDraws; ++i) {
    gore_->StartStopSistem();
    // The count works only because every draw writes the flag, clearing it when no halt is drawn;
    // otherwise one halt would be counted again and again.
    if (kontrola::zastaniStartStop) ++zastoja;
  }
  EXPECT_GT(zastoja, kDraws / 10 - 40);
  EXPECT_LT(zastoja, kDraws / 10 + 40);
}

TEST_F(TrakaTest, AHaltStartsWithinASecondOfTheTurnLastsOneAndAHalfAndFreezesBoth) {
  Napravi(false);
  platform::Random::Seed(3);
  kretanjeMajmunaGore::brzinaMajmunaGore = 1;
  kretanjeMajmunaDole::brzinaMajmunaDole = 1;
  int zastoja = 0;
  for (int pokusaj = 0; pokusaj < 200; ++pokusaj) {
    const double pocetak = Vreme();
    // Zaustavi() waits 0.4 to 1 s and then draws. StartStopNivo is off here, so turning at the
    // lane ends starts no halts of its own and each one seen belongs to this call.
    gore_->StartCoroutine(gore_->Zaustavi());
    while (!kontrola::zastaniStartStop && Vreme() - pocetak < 1.1) Step();
    // No halt within 1.1 s means that the draw, due after 1 s at the latest, went against it. That
    // is the usual case, and the attempt is simply over.
    if (!kontrola::zastaniStartStop) continue;
    ++zastoja;
    const double kasnjenje = Vreme() - pocetak;
    EXPECT_GE(kasnjenje, 0.4 - 1e-6);
    EXPECT_LE(kasnjenje, 1.0 + kFrame + 1e-6);
    const double zastao = Vreme();
    const float g = XGore(), d = XDole();
    while (kontrola::zastaniStartStop && Vreme() - zastao < 2) Step();
    EXPECT_NEAR(Vreme() - zastao, 1.5, kFrame + 1e-6);
    EXPECT_NEAR(XGore(), g, 1.0f / 60 + 1e-4) << "both stand (up to the frame the halt ends in)";
    EXPECT_NEAR(XDole(), d, 1.0f / 60 + 1e-4);
  }
  // 200 attempts at one in ten give about 20 halts; the bounds mainly make sure that the timing
  // checks above really ran.
  EXPECT_GT(zastoja, 5);
  EXPECT_LT(zastoja, 40);
}

TEST_F(TrakaTest, LeftTurnsOfTheUpperMonkeyStartStopAndGoOnlyInAStopAndGoLevel) {
  Napravi(false);
  kretanjeMajmunaGore::brzinaMajmunaGore = 8;
  kretanjeMajmunaDole::brzinaMajmunaDole = 8;
  // Steps the scene and notes the times of turns at the left end (smer from -1 to 1) and of halts
  // beginning. bio remembers the previous frame, so a halt lasting many frames is noted once.
  auto zastojiZa = [this](double sekundi, std::vector<double>* okreti, std::vector<double>* zastoji) {
    bool bio = false;
    int smer = gore_->smer;
    for (int i = 0; i < static_cast<int>(sekundi * 60); ++i) {
      Step();
      if (smer == -1 && gore_->smer == 1) okreti->push_back(Vreme());
      smer = gore_->smer;
      if (kontrola::zastaniStartStop && !bio) zastoji->push_back(Vreme());
      bio = kontrola::zastaniStartStop;
    }
  };
  std::vector<double> okreti, zastoji;
  // The control run: many left turns, but without StartStopNivo not one halt.
  zastojiZa(60, &okreti, &zastoji);
  EXPECT_GT(okreti.size(), 20u);
  EXPECT_TRUE(zastoji.empty());

  kontrola::StartStopNivo = true;
  okreti.clear();
  zastojiZa(300, &okreti, &zastoji);
  ASSERT_FALSE(zastoji.empty());
  for (double z : zastoji) {
    bool posleOkreta = false;
    // A halt may follow any of the recorded turns. The 0.03 s on both sides allows for times being
    // read once a frame.
    for (double o : okreti) posleOkreta |= z - o >= 0.4 - 0.03 && z - o <= 1.0 + 0.03;
    EXPECT_TRUE(posleOkreta) << "a halt at " << z << " s follows a left turn by 0.4 to 1 s";
  }
}

// One row of the factor table: which monkey, in which world, standing where, heading which way,
// and the speed factor expected.
struct Smanjenje {
  bool gornja;
  int svet;
  float x;
  int smer;
  float faktor;
};
class SmanjenjeTest : public TrakaTest, public ::testing::WithParamInterface<Smanjenje> {};

TEST_P(SmanjenjeTest, ShrinkingNarrowsTheColliderAndCorrectsTheSpeed) {
  const Smanjenje& s = GetParam();
  Napravi(false, s.x, s.x);
  kontrola::KojiSvet = s.svet;
  kretanjeMajmunaGore::brzinaMajmunaGore = 0.5f;
  kretanjeMajmunaDole::brzinaMajmunaDole = 0.5f;
  // The monkeys are held still until the factor has been read, so that it is worked out for
  // exactly the x given in the row.
  kontrola::KretanjeMajmuna = false;
  gore_->smer = dole_->smer = s.smer;
  if (s.gornja) {
    gore_->PodesiBrzinuGore("smanji");
  } else {
    dole_->PodesiBrzinuDole("smanji");
  }
  const float faktor = s.gornja ? gore_->korigovanjeBrzine : dole_->korigovanjeBrzine;
  platform::BoxCollider2D* box = s.gornja ? gore_->kolMajmun : dole_->kolMajmun;
  EXPECT_FLOAT_EQ(faktor, s.faktor);
  EXPECT_FLOAT_EQ(box->Size().x, 1.6f);
  EXPECT_FLOAT_EQ(box->Size().y, 0.35f);
  EXPECT_TRUE(s.gornja ? gore_->smanjen : dole_->smanjen);

  kontrola::KretanjeMajmuna = true;
  const float od = s.gornja ? XGore() : XDole();
  StepSeconds(0.4);
  const float predjeno = std::abs((s.gornja ? XGore() : XDole()) - od);
  // For a factor of 1.46 the way is 0.5 * 1.46 * 0.4 = 0.292 units. The slow speed keeps the
  // monkey clear of the turning triggers, where the factor would change.
  EXPECT_NEAR(predjeno, 0.5f * s.faktor * 0.4f, 0.5f * s.faktor * 0.02f + 1e-3);

  if (s.gornja) {
    gore_->PodesiBrzinuGore("povecaj");
  } else {
    dole_->PodesiBrzinuDole("povecaj");
  }
  EXPECT_FLOAT_EQ(s.gornja ? gore_->korigovanjeBrzine : dole_->korigovanjeBrzine, 1.0f);
  EXPECT_FLOAT_EQ(box->Size().x, 3.15f);
  EXPECT_FALSE(s.gornja ? gore_->smanjen : dole_->smanjen);
}

// In world 4 the factor depends on place and direction. At x = 1.5 both monkeys get 1.75 going
// right and 1.3 going left. At x = -1.5 the upper one keeps that pairing while the lower one has
// it reversed, 1.3 going right and 1.75 going left. The rows for worlds 1, 3, 5 and 9 expect 1.46.
INSTANTIATE_TEST_SUITE_P(
    Tablica, SmanjenjeTest,
    ::testing::Values(Smanjenje{true, 1, 1.5f, 1, 1.46f}, Smanjenje{false, 3, -1.5f, -1, 1.46f},
                      Smanjenje{true, 4, 0.0f, 1, 1.46f}, Smanjenje{false, 5, 0.0f, -1, 1.46f},
                      Smanjenje{true, 4, 0.3f, -1, 1.4f}, Smanjenje{false, 4, 0.3f, 1, 1.4f},
                      Smanjenje{true, 4, -0.3f, 1, 1.4f}, Smanjenje{false, 4, -0.3f, 1, 1.3f},
                      Smanjenje{false, 4, -0.3f, -1, 1.75f}, Smanjenje{true, 6, -0.7f, -1, 1.46f},
                      Smanjenje{false, 6, -0.7f, -1, 1.75f}, Smanjenje{true, 4, -1.5f, 1, 1.75f},
                      Smanjenje{true, 4, -1.5f, -1, 1.3f}, Smanjenje{false, 4, -1.5f, 1, 1.3f},
                      Smanjenje{false, 4, -1.5f, -1, 1.75f}, Smanjenje{true, 4, 0.7f, -1, 1.46f},
                      Smanjenje{false, 4, 0.5f, 1, 1.46f}, Smanjenje{true, 4, 1.5f, 1, 1.75f},
                      Smanjenje{true, 4, 1.5f, -1, 1.3f}, Smanjenje{false, 4, 1.5f, 1, 1.75f},
                      Smanjenje{false, 4, 1.5f, -1, 1.3f}, Smanjenje{true, 9, -1.0f, 1, 1.46f},
                      Smanjenje{true, 9, -0.5f, 1, 1.46f}));

TEST_F(TrakaTest, AShrunkenMonkeyTakesTheTurnFactorAndDrugaVarijantaIgnoresShrinking) {
  Napravi(false);
  kontrola::KojiSvet = 4;
  kretanjeMajmunaGore::brzinaMajmunaGore = 3;
  gore_->GetTransform().SetPosition({0.3f, 3});
  gore_->PodesiBrzinuGore("smanji");
  ASSERT_FLOAT_EQ(gore_->korigovanjeBrzine, 1.4f);
  // The narrow collider meets the right trigger at centre 4 - 0.1 - 0.8 = 3.1.
  StepSeconds(1.5);
  // At 3 * 1.4 = 4.2 units a second the 2.8 units from 0.3 to 3.1 take about 0.67 s. The rest of
  // the 1.5 s is too short to reach the left end, so this is the state after exactly one turn.
  EXPECT_EQ(gore_->smer, -1);
  EXPECT_FLOAT_EQ(gore_->korigovanjeBrzine, 1.46f);

  dole_->DrugaVarijanta = true;
  dole_->PodesiBrzinuDole("smanji");
  // With DrugaVarijanta set the request changes nothing: flag, collider width and factor all keep
  // their full-size values.
  EXPECT_FALSE(dole_->smanjen);
  EXPECT_FLOAT_EQ(dole_->kolMajmun->Size().x, 3.15f);
  EXPECT_FLOAT_EQ(dole_->korigovanjeBrzine, 1.0f);
}

TEST_F(TrakaTest, SkinsSwitchTheMatchingBodyArmsAndAccessoryOn) {
  Napravi(false);
  gore_->PodesiSkin(3);
  // The four lists run in parallel, and one index picks the same skin in each; everything else
  // must be off.
  for (int k = 0; k < 10; ++k) {
    const bool on = k == 3;
    const auto i = static_cast<std::size_t>(k);
    EXPECT_EQ(gore_->skinovi[i]->ActiveSelf(), on) << k;
    EXPECT_EQ(gore_->RukaLeva[i]->ActiveSelf(), on) << k;
    EXPECT_EQ(gore_->RukaDesna[i]->ActiveSelf(), on) << k;
    EXPECT_EQ(gore_->Dodaci[i]->ActiveSelf(), on) << k;
  }
  // A second choice must also switch the earlier skin off, not just the new one on.
  gore_->PodesiSkin(0);
  EXPECT_TRUE(gore_->skinovi[0]->ActiveSelf());
  EXPECT_FALSE(gore_->skinovi[3]->ActiveSelf());
}

TEST_F(TrakaTest, AfterTheEndBothStandThenRunOffAtSixWhileTheBombMarkFadesIn) {
  Napravi(true);
  EXPECT_FLOAT_EQ(gore_->bomba->GetColor().a, 0.0f) << "hidden at the start";
  EXPECT_FLOAT_EQ(gore_->bomba->GetColor().r, 1.0f) << "its colour kept";
  kretanjeMajmunaGore::brzinaMajmunaGore = 1;
  kretanjeMajmunaDole::brzinaMajmunaDole = 1;
  // Sent the other way, so that the run-off has to follow each monkey's own direction.
  dole_->smer = -1;
  StepSeconds(0.5);
  kontrola::krajIgre = true;
  gore_->PodesiSkinBombu();
  const float g = XGore(), d = XDole();
  StepSeconds(0.5);
  EXPECT_FLOAT_EQ(XGore(), g) << "standing after the end";
  EXPECT_FLOAT_EQ(XDole(), d);
  // Half the opacity after half a second: the fade takes one second, and alpha stops at 1 however
  // long it runs on.
  EXPECT_NEAR(gore_->alpha, 0.5f, 0.03f);
  EXPECT_NEAR(gore_->bomba->GetColor().a, gore_->alpha, 1e-6);

  // The run-off ignores waiting and pause; the colliders are off by then.
  gore_->kolMajmun->SetEnabled(false);
  dole_->kolMajmun->SetEnabled(false);
  gore_->stani = true;
  kontrola::pauza = true;
  kontrola::animacijaZaKrajIgre = true;
  // One second at speed 6 replaces the playing speed of 1 and carries the upper monkey from 0.5 to
  // about 6.5, past the lane-end and turning triggers at 3.8 and 4. With its collider on it would
  // meet them on the way.
  StepSeconds(1.0);
  EXPECT_NEAR(XGore() - g, 6.0f, 0.15f);
  EXPECT_NEAR(XDole() - d, -6.0f, 0.15f);
  EXPECT_FLOAT_EQ(gore_->alpha, 1.0f);
  EXPECT_FLOAT_EQ(gore_->bomba->GetColor().a, 1.0f);
}

}  // namespace
}  // namespace igra::test
