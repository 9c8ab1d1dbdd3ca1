// Eight launches of the application through its loading scene, as a player makes them: the
// launch counter, the one-time rating prompt over the map, and the choices that outlive a
// launch.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Harness.hpp"
#include "kljucevi/Kljucevi.hpp"
#include "platform/core/GameObject.hpp"

namespace {

bool Vidljivo(harness::Game& game, const std::string& ime) {
  platform::GameObject* o = game.Find(ime);
  return o != nullptr && o->ActiveInHierarchy();
}

TEST(PokretanjaTest, TheRatingPromptOpensOverTheMapOnTheFourthLaunchOnly) {
  harness::Game game;
  std::vector<std::int32_t> brojevi;
  std::vector<bool> ocena;
  for (int pokretanje = 1; pokretanje <= 8; ++pokretanje) {
    if (pokretanje > 1) game.Relaunch();
    ASSERT_TRUE(game.ContinueFromLoading()) << "launch " << pokretanje;
    ASSERT_TRUE(game.StepUntil([&] { return Vidljivo(game, "PocetniEkran"); }, 10))
        << "launch " << pokretanje;
    game.Step();
    brojevi.push_back(kljucevi::Procitaj(game.Store(), kljucevi::BrojSesija));
    ocena.push_back(Vidljivo(game, "Rate1Ekran"));
    if (pokretanje == 4) {
      // The map's back key closes the prompt and does not quit.
      game.Back();
      game.Step();
      EXPECT_FALSE(Vidljivo(game, "Rate1Ekran"));
      EXPECT_FALSE(game.Engine().QuitRequested());
    }
  }
  // The switcher stores 5 when it shows the prompt; the next start counts on to 6 and stays.
  EXPECT_EQ(brojevi, (std::vector<std::int32_t>{1, 2, 3, 5, 6, 6, 6, 6}));
  EXPECT_EQ(ocena, (std::vector<bool>{false, false, false, true, false, false, false, false}));
}

TEST(PokretanjaTest, APlayersSwitchesAndLanguageOutliveTheNextLaunch) {
  harness::Game game;
  ASSERT_TRUE(game.ContinueFromLoading());
  EXPECT_EQ(kljucevi::Procitaj(game.Store(), kljucevi::Music), "da") << "first-run default";
  kljucevi::Upisi(game.Store(), kljucevi::Music, std::string("ne"));
  kljucevi::Upisi(game.Store(), kljucevi::jezik, std::string("Poljski"));
  game.Relaunch();
  ASSERT_TRUE(game.ContinueFromLoading());
  EXPECT_EQ(kljucevi::Procitaj(game.Store(), kljucevi::Music), "ne");
  EXPECT_EQ(kljucevi::Procitaj(game.Store(), kljucevi::jezik), "Poljski");
}

}  // namespace
