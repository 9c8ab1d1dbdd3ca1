// The house card as the player meets it: it pauses an attempt it comes over (a timed world's
// clock stops under it), it advertises only a world the player can enter now, in the player's
// language, and its "Play now!" starts that world.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Harness.hpp"
#include "kljucevi/Kljucevi.hpp"
#include "platform/render/TextMesh.hpp"
#include "platform/sdk/HouseAd.hpp"
#include "platform/sdk/InterstitialAds.hpp"
#include "play/kontrola.hpp"
#include "screens/PonudaKuce.hpp"

namespace {

using platform::sdk::ads::HouseAdBridge;
using platform::sdk::ads::HouseAdScreen;
using platform::sdk::ads::InterstitialAd;

std::string Tekst(harness::Game& game, const std::string& ime) {
  platform::GameObject* o = game.Find(ime);
  if (o == nullptr) return "<none>";
  auto* t = o->GetComponent<platform::TextMesh>();
  return t != nullptr ? t->Text() : "<no text>";
}

kontrola& Igra(harness::Game& game) { return *game.Engine().Find("GamePlay")->GetComponent<kontrola>(); }

// Shows a card as the SDK does for its `n`-th ad (the stand-in turns through the offers by it).
void Kartica(int n) { std::make_shared<InterstitialAd>("house-card-test", n)->Show(); }

void ZatvoriKarticu(harness::Game& game) {
  ASSERT_TRUE(game.StepUntil([&] { return game.Find(HouseAdScreen::kCloseButtonName) != nullptr; }, 60 * 10));
  ASSERT_TRUE(game.TapObject(HouseAdScreen::kCloseButtonName));
  game.Step(3);
  ASSERT_EQ(HouseAdBridge::Current(), nullptr);
}

TEST(HouseCardTest, TheCardOverATimedAttemptPausesItAndItsClockUntilThePlayerResumes) {
  harness::Game::Options o;
  o.world = 6;
  harness::Game game(o);
  ASSERT_TRUE(game.ReadyToFire());
  game.StepSeconds(2.5);
  const int pre = Igra(game).vrednostTimer;
  ASSERT_LT(pre, kontrola::kPocetnoVremeTajmera) << "the clock of world 6 runs";

  Kartica(1);
  ASSERT_NE(HouseAdBridge::Current(), nullptr);
  game.StepSeconds(10);
  // The pause screen's own opening lets at most one second tick, as when the player pauses.
  EXPECT_GE(Igra(game).vrednostTimer, pre - 1) << "the clock ran under the card";
  EXPECT_NE(game.Find("PauzaEkran"), nullptr) << "the attempt is paused under the card";

  ZatvoriKarticu(game);
  const int posle = Igra(game).vrednostTimer;
  game.StepSeconds(3);
  EXPECT_EQ(Igra(game).vrednostTimer, posle) << "still paused: the player comes back to the pause screen";
  ASSERT_NE(game.Find("PauzaEkran"), nullptr);
  EXPECT_EQ(game.LastOutcome(), harness::Game::Outcome::Unfinished);

  ASSERT_TRUE(game.TapObject("ResumeDugme"));
  game.StepSeconds(3);
  EXPECT_LT(Igra(game).vrednostTimer, posle) << "the clock goes on once the player resumes";
}

struct Ponuda {
  const char* slucaj;
  std::vector<int> otkljucani;  // worlds N whose "SvetN" is stored (2 to 10)
  int izgubljen;                // the world whose attempt was just lost, 0 for none
  std::string jezik;
  // What the cards show in turn: "World N|tagline"; empty when there is nothing to offer.
  std::set<std::string> kartice;
};

TEST(HouseCardTest, TheCardOffersOnlyWorldsThePlayerCanEnterWithTheRightWordsInTheirLanguage) {
  const std::string proci = "Can you pass it?";
  const std::string rekord = "Beat your best score!";
  const std::vector<Ponuda> slucajevi = {
      {"a new player", {}, 0, "Engleski", {"World 1|" + proci}},
      {"world 1 passed, world 2 locked", {2}, 0, "Engleski", {"World 1|" + rekord, "World 2|" + proci}},
      {"world 2 just lost", {2}, 2, "Engleski", {"World 1|" + rekord}},
      {"the only world just lost", {}, 1, "Engleski", {}},
      {"the endless world is never a world to pass",
       {2, 3, 4, 5, 6, 7, 8, 9},
       0,
       "Engleski",
       {"World 1|" + rekord, "World 2|" + rekord, "World 3|" + rekord, "World 4|" + rekord,
        "World 5|" + rekord, "World 6|" + rekord, "World 7|" + rekord, "World 8|" + rekord,
        "World 9|" + rekord}},
      {"in German", {2}, 0, "Nemacki", {"Welt 1|Knack deinen Rekord!", "Welt 2|Schaffst du es?"}},
  };
  for (const Ponuda& p : slucajevi) {
    SCOPED_TRACE(p.slucaj);
    harness::Game::Options o;
    o.world = 1;
    harness::Game game(o);
    game.Step(2);
    for (int svet : p.otkljucani) kljucevi::Obelezi(game.Store(), kljucevi::Svet(svet));
    kljucevi::Upisi(game.Store(), kljucevi::jezik, p.jezik);
    if (p.izgubljen != 0) PonudaKuce::Ishod(p.izgubljen, true);

    std::set<std::string> vidjene;
    for (int n = 1; n <= 10; ++n) {
      Kartica(n);
      ASSERT_NE(HouseAdBridge::Current(), nullptr);
      if (game.Find("HouseAdWorld") != nullptr) {
        vidjene.insert(Tekst(game, "HouseAdWorld") + "|" + Tekst(game, "HouseAdTagline"));
        EXPECT_NE(game.Find(HouseAdScreen::kPlayButtonName), nullptr);
      } else {
        EXPECT_EQ(game.Find(HouseAdScreen::kPlayButtonName), nullptr) << "no world, no button";
      }
      HouseAdBridge::Current()->Close();
      game.Step(2);
    }
    EXPECT_EQ(vidjene, p.kartice);
  }
}

// Lost world 1 with worlds 1 to 3 open: the card after "Restart" offers world 2 or 3, and its
// button starts the world it shows.
TEST(HouseCardTest, AfterALossTheCardsPlayNowStartsTheWorldItShows) {
  harness::Game game;
  ASSERT_TRUE(game.ContinueFromLoading());
  ASSERT_TRUE(game.StepUntil([&] { return game.Find("NotNowButton") != nullptr; }, 120)) << "the sign-in";
  ASSERT_TRUE(game.TapObject("NotNowButton"));
  game.Step(2);
  kljucevi::Obelezi(game.Store(), kljucevi::Svet(2));
  kljucevi::Obelezi(game.Store(), kljucevi::Svet(3));
  ASSERT_TRUE(game.TapObject("PlayDugme"));
  ASSERT_TRUE(game.ReadyToFire());
  ASSERT_EQ(kontrola::KojiSvet, 1) << "the map chose its world before worlds 2 and 3 were open";
  ASSERT_TRUE(game.FireAt(AutoIgrac::Cilj::Mimo));
  ASSERT_EQ(game.LastOutcome(), harness::Game::Outcome::Lost);
  ASSERT_TRUE(game.StepUntil([&] { return game.Find("RestartDugme") != nullptr; }, 60 * 5));
  game.StepSeconds(1);
  ASSERT_TRUE(game.TapObject("RestartDugme"));
  ASSERT_TRUE(game.StepUntil([] { return HouseAdBridge::Current() != nullptr; }, 60)) << "the card";
  const std::string svet = Tekst(game, "HouseAdWorld");
  ASSERT_TRUE(svet == "World 2" || svet == "World 3") << svet;
  EXPECT_EQ(Tekst(game, "HouseAdPlayLabel"), "Play now!");

  ASSERT_TRUE(game.TapObject(HouseAdScreen::kPlayButtonName));
  game.Step(3);
  EXPECT_EQ(HouseAdBridge::Current(), nullptr) << "the card went as closed";
  EXPECT_TRUE(game.LogContains("house ad: closed by the player"));
  const int broj = svet.back() - '0';
  ASSERT_TRUE(game.StepUntil([&] { return kontrola::KojiSvet == broj && kontrola::gamePlay; }, 60));
  EXPECT_TRUE(game.ReadyToFire()) << "the world shown is played";
  EXPECT_EQ(game.Find("PauzaEkran"), nullptr);
}

}  // namespace
