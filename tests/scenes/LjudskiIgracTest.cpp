// The player with a person's limits: its draws follow the figures it is built on, it never taps
// sooner than a person could, a seed gives one run, without its limits it hits what it aims at
// (monkeys at the ends of their lanes too), and with them worlds 1 and 2 stay easy.
#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <string>
#include <tuple>
#include <vector>

#include "Harness.hpp"
#include "play/LjudskiIgrac.hpp"
#include "play/kontrola.hpp"

namespace {

struct Uzorak {
  double sredina = 0, sd = 0, najmanje = 1e9;
};

Uzorak Opisi(const std::vector<double>& x) {
  Uzorak u;
  u.sredina = std::accumulate(x.begin(), x.end(), 0.0) / static_cast<double>(x.size());
  double s = 0;
  for (double v : x) {
    s += (v - u.sredina) * (v - u.sredina);
    u.najmanje = std::min(u.najmanje, v);
  }
  u.sd = std::sqrt(s / static_cast<double>(x.size() - 1));
  return u;
}

constexpr int kUzoraka = 40000;

TEST(LjudskiIgracTest, ReactionTimesFollowTheExGaussianAndHicksLaw) {
  LjudskiIgrac igrac;
  igrac.Seme(3);
  igrac.osobine.verovatnocaLapsusa = 0;
  const auto& o = igrac.osobine;
  struct Slucaj {
    int izbora;
    double dodatak;  // Hick: log2 of the choices times the slope
  };
  for (const Slucaj c : {Slucaj{1, 0.0}, Slucaj{2, o.hickPoBitu}, Slucaj{3, o.hickPoBitu * std::log2(3.0)}}) {
    std::vector<double> x;
    for (int i = 0; i < kUzoraka; ++i) x.push_back(igrac.VremeReakcije(c.izbora));
    const Uzorak u = Opisi(x);
    // Mean mu + tau (the floor at 100 ms cuts off almost nothing), SD sqrt(sigma^2 + tau^2).
    EXPECT_NEAR(u.sredina, o.reakcijaMu + o.reakcijaTau + c.dodatak, 0.003) << c.izbora << " kinds";
    EXPECT_NEAR(u.sd, std::hypot(o.reakcijaSigma, o.reakcijaTau), 0.003) << c.izbora << " kinds";
    EXPECT_GE(u.najmanje, o.najbrzaReakcija) << c.izbora << " kinds";
  }
}

TEST(LjudskiIgracTest, LapsesComeAtTheirRateAndLastAtLeastTheThreshold) {
  LjudskiIgrac igrac;
  igrac.Seme(4);
  const auto& o = igrac.osobine;
  int lapsusa = 0;
  std::vector<double> duzine;
  for (int i = 0; i < kUzoraka; ++i) {
    bool lapsus = false;
    const double t = igrac.VremeReakcije(1, &lapsus);
    if (lapsus) {
      ++lapsusa;
      duzine.push_back(t);
    } else {
      EXPECT_LT(t, 2.0) << "an ordinary reaction";
    }
  }
  // 1.5 % of 40000 is 600, with a binomial SD of about 24.
  EXPECT_NEAR(lapsusa, o.verovatnocaLapsusa * kUzoraka, 100);
  ASSERT_FALSE(duzine.empty());
  const Uzorak u = Opisi(duzine);
  EXPECT_GE(u.najmanje, o.lapsusPrag);
  EXPECT_NEAR(u.sredina, o.lapsusPrag + o.lapsusRep, 0.03);
}

TEST(LjudskiIgracTest, TapErrorsAreUnbiasedWithTheirStandardDeviation) {
  LjudskiIgrac igrac;
  igrac.Seme(5);
  std::vector<double> x;
  for (int i = 0; i < kUzoraka; ++i) x.push_back(igrac.GreskaTapa());
  const Uzorak u = Opisi(x);
  EXPECT_NEAR(u.sredina, 0, 0.001);
  EXPECT_NEAR(u.sd, igrac.osobine.greskaTapa, 0.001);
}

// The game with the player in it, a world started at once.
struct Partija {
  harness::Game game;
  LjudskiIgrac* igrac = nullptr;

  Partija(int svet, std::uint64_t semeIgre, std::uint64_t semeIgraca) : game(Opcije(svet, semeIgre)) {
    platform::GameObject* o = game.Engine().CreateObject("LjudskiIgrac");
    igrac = o->AddComponent<LjudskiIgrac>();
    igrac->Seme(semeIgraca);
    platform::GameObject::DontDestroyOnLoad(o);
  }
  static harness::Game::Options Opcije(int svet, std::uint64_t seme) {
    harness::Game::Options o;
    o.world = svet;
    o.seed = seme;
    return o;
  }
  harness::Game::Outcome Igraj(double sekundi) {
    const bool kraj = game.StepUntil([] { return kontrola::krajIgre; }, static_cast<int>(sekundi * 60));
    return kraj ? game.LastOutcome() : harness::Game::Outcome::Unfinished;
  }
};

TEST(LjudskiIgracTest, NeverShootsSoonerThanASeeingAndATappingReactionAfterTheBananaIsReady) {
  // Watched from outside: the first frame in which a shot could be fired, and the frame in
  // which the banana counter went down. Between them lie at least a reaction to see what is
  // loaded and a reaction from the commitment to the tap.
  Partija p(2, 3, 11);
  const double najmanje = 2 * p.igrac->osobine.najbrzaReakcija;
  ASSERT_TRUE(p.game.StepUntil([&] { return p.game.Find("GamePlay") != nullptr; }, 60));
  auto* gp = p.game.Find("GamePlay");
  double spreman = -1;
  int hitaca = 0;
  for (int i = 0; i < 60 * 120 && !kontrola::krajIgre; ++i) {
    const int pre = gp->GetComponent<kontrola>()->brojMetkova;
    p.game.Step();
    const double sada = p.game.Engine().GameTime();
    if (gp->GetComponent<kontrola>()->brojMetkova != pre) {
      ASSERT_GE(spreman, 0) << "a shot with no banana ready, at " << sada;
      EXPECT_GE(sada - spreman, najmanje - 1e-6) << "shot " << hitaca + 1 << " at " << sada;
      ++hitaca;
      spreman = -1;
    }
    const bool moze = kontrola::gamePlay && !kontrola::pauza && !kontrola::krajIgre &&
                      !kontrola::upaljenTut && !kontrola::blokirajPucanje;
    if (moze && spreman < 0) spreman = sada;
    if (!moze) spreman = -1;
  }
  EXPECT_GE(hitaca, 10) << "enough shots to tell";
  EXPECT_EQ(static_cast<std::size_t>(hitaca), p.igrac->Hici().size());
  for (const auto& h : p.igrac->Hici()) {
    EXPECT_GE(h.uocio - h.spreman, p.igrac->osobine.najbrzaReakcija - 1e-9);
    EXPECT_GE(h.tap - h.odluka, p.igrac->osobine.najbrzaReakcija - 1e-9);
  }
}

TEST(LjudskiIgracTest, TheSameSeedsPlayTheSameAttemptAndAnotherPlayerSeedAnother) {
  auto Tapovi = [](std::uint64_t semeIgraca, harness::Game::Outcome& ishod) {
    Partija p(2, 5, semeIgraca);
    ishod = p.Igraj(300);
    std::vector<double> t;
    for (const auto& h : p.igrac->Hici()) t.push_back(h.tap);
    return t;
  };
  harness::Game::Outcome a{}, b{}, c{};
  const std::vector<double> prvi = Tapovi(9, a);
  const std::vector<double> drugi = Tapovi(9, b);
  const std::vector<double> treci = Tapovi(10, c);
  ASSERT_GE(prvi.size(), 3u);
  EXPECT_EQ(prvi, drugi);
  EXPECT_EQ(a, b);
  EXPECT_NE(prvi, treci);
}

TEST(LjudskiIgracTest, WithoutItsLimitsItHitsWhatItAimsAt) {
  // No timing error, no lapses, no slips, speeds seen exactly: only its view of where a shot
  // goes is left, and in world 1 every shot it takes must hit.
  Partija p(1, 2, 3);
  auto& o = p.igrac->osobine;
  o.greskaTapa = 1e-4;
  o.verovatnocaLapsusa = 0;
  o.verovatnocaOmaske = 0;
  o.greskaBrzine = 0;
  EXPECT_EQ(p.Igraj(200), harness::Game::Outcome::Passed);
  EXPECT_EQ(p.igrac->Hici().size(), 30u);
}

TEST(LjudskiIgracTest, WithoutItsLimitsItAlsoHitsMonkeysAtTheEndsOfTheirLanes) {
  // Walking monkeys turn, and wait for each other, at the ends of their lanes. The player
  // foresees both, so it takes a monkey there when the banana meets it either way instead of
  // letting the sphere go round again; and every shot it takes still hits. Watched from outside:
  // where the monkey was when a banana hit it (its skin changes with every ordinary hit).
  Partija p(2, 2, 3);
  auto& o = p.igrac->osobine;
  o.greskaTapa = 1e-4;
  o.verovatnocaLapsusa = 0;
  o.verovatnocaOmaske = 0;
  o.greskaBrzine = 0;
  ASSERT_TRUE(p.game.StepUntil([&] { return p.game.Find("GamePlay") != nullptr; }, 60));
  const kontrola* k = p.game.Find("GamePlay")->GetComponent<kontrola>();
  float najdalje = 0;
  int pogodaka = 0;
  for (int i = 0; i < 60 * 200 && !kontrola::krajIgre; ++i) {
    const int gore = k->brojPogodakaMajmunGore, dole = k->brojPogodakaMajmunDole;
    p.game.Step();
    for (auto [ime, pre, posle] : {std::tuple{"MajmunGore", gore, k->brojPogodakaMajmunGore},
                                   std::tuple{"MajmunDole", dole, k->brojPogodakaMajmunDole}}) {
      if (pre == posle) continue;
      ++pogodaka;
      najdalje = std::max(najdalje, std::fabs(p.game.Find(ime)->GetTransform().Position().x));
    }
  }
  EXPECT_EQ(p.game.LastOutcome(), harness::Game::Outcome::Passed);
  EXPECT_EQ(p.igrac->Hici().size(), 30u);
  EXPECT_GT(pogodaka, 20);
  // The lane ends at 2.09 for a monkey's centre; earlier the player never counted on one met
  // past 1.9.
  EXPECT_GT(najdalje, 1.95f) << pogodaka << " hits";
}

// The first two worlds' feel, as the balance report measures it (README, "Balance"): a person
// passes world 1 nearly every time (98 % in 200 attempts) and world 2 at least 85 % of the time
// (88 %, interval 83-92 %). Seeded attempts, of which at least the given number pass: 17 of 20
// for world 1, 32 of 40 for world 2 (its level data before the last easing passed 27).
struct Lako {
  int svet;
  int pokusaja;
  int najmanje;
};

class LakiSvet : public ::testing::TestWithParam<Lako> {};

TEST_P(LakiSvet, StaysEasyForAPerson) {
  const Lako l = GetParam();
  int proslo = 0;
  for (std::uint64_t s = 1; s <= static_cast<std::uint64_t>(l.pokusaja); ++s) {
    Partija p(l.svet, s, s * 7 + 1);
    if (p.Igraj(200) == harness::Game::Outcome::Passed) ++proslo;
  }
  EXPECT_GE(proslo, l.najmanje) << "world " << l.svet << ": " << proslo << " of " << l.pokusaja;
}

INSTANTIATE_TEST_SUITE_P(Svetovi, LakiSvet, ::testing::Values(Lako{1, 20, 17}, Lako{2, 40, 32}),
                         [](const ::testing::TestParamInfo<Lako>& i) {
                           return "World" + std::to_string(i.param.svet);
                         });

}  // namespace
