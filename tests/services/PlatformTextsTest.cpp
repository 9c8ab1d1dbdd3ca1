// The platform's own screens in every language the game speaks: the sign-in window, the
// leaderboard and achievements views, the unlock toast, the house card and the share sheet with
// its toasts are built in each language, and every text on them is measured with the fonts the
// window draws it with, against the place its screen gives it (a width and a number of lines),
// as the game's own texts are. No character may be drawn as a box.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "Harness.hpp"
#include "kljucevi/Kljucevi.hpp"
#include "platform/backend/sdl/SdlText.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/render/TextMesh.hpp"
#include "platform/sdk/GameServices.hpp"
#include "platform/sdk/HouseAd.hpp"
#include "platform/sdk/InterstitialAds.hpp"
#include "platform/sdk/ShareSheet.hpp"
#include "platform/sdk/StandInTexts.hpp"
#include "services/GPlaySkripta.hpp"
#include "services/Komunikacija.hpp"

namespace {

using platform::GameObject;
using platform::TextMesh;
using platform::sdk::GameServices;
using platform::sdk::StandInText;
using platform::sdk::StandInTexts;

constexpr int kOdgovor = 60;
// The windows' and the card's cameras show 10 world units over the screen's 960 pixels.
constexpr float kPikselaPoJedinici = 960.0f / 10.0f;

class Merac {
 public:
  // Measures every text with a place under the platform's roots that is on screen now.
  void Izmeri(harness::Game& game, const std::string& jezik, const std::string& gde) {
    for (const char* koren : {"ServiceWindows", platform::sdk::ads::HouseAdScreen::kObjectName}) {
      if (const GameObject* r = game.Find(koren)) Obidji(*r, jezik, gde);
    }
  }
  // Measures `tekst` as `mesh` would draw it in `jezik`.
  void IzmeriKao(const TextMesh& mesh, const std::string& tekst, const std::string& jezik, const std::string& gde) {
    Jedan(mesh, StandInTexts::ForDisplay(tekst, jezik), StandInTexts::Font(jezik), jezik, gde);
  }
  int Izmereno() const { return izmereno_; }
  std::string NeStaje() const { return neStaje_.str(); }

 private:
  void Obidji(const GameObject& o, const std::string& jezik, const std::string& gde) {
    if (!o.ActiveInHierarchy()) return;
    if (const auto* t = o.GetComponent<TextMesh>(); t != nullptr && t->PlaceWidth() > 0 && !t->Text().empty()) {
      Jedan(*t, t->Text(), t->Font(), jezik, gde);
    }
    for (const GameObject* dete : o.Children()) Obidji(*dete, jezik, gde);
  }
  void Jedan(const TextMesh& t, const std::string& tekst, const std::string& font, const std::string& jezik,
             const std::string& gde) {
    const float skala = std::abs(t.GetTransform().LossyScale().y);
    const GameObject* roditelj = t.GetGameObject().Parent();
    const float skalaMesta = roditelj != nullptr ? std::abs(roditelj->GetTransform().LossyScale().x) : 1.0f;
    const float visinaReda = t.CharacterSize() * skala * kPikselaPoJedinici;
    const float prelom = t.WrapWidth() * skala * kPikselaPoJedinici;
    const float mesto = t.PlaceWidth() * skalaMesta * kPikselaPoJedinici;
    const auto m = merac_.Measure(tekst, font, visinaReda, prelom, t.RightToLeft());
    ++izmereno_;
    const bool sirina = m.width <= mesto + 0.5f;
    const bool redovi = t.PlaceLines() == 0 || m.lines <= t.PlaceLines();
    if (m.lines == 0 || !sirina || !redovi || m.missing > 0) {
      neStaje_ << "\n  " << jezik << ", " << gde << " (" << t.GetGameObject().Name() << "): \"" << tekst
               << "\" is " << std::lround(m.width) << " px in " << m.lines << " lines with " << m.missing
               << " boxes; its place is " << std::lround(mesto) << " px in " << t.PlaceLines() << " lines";
    }
  }

  platform::SdlText merac_{nullptr};
  std::ostringstream neStaje_;
  int izmereno_ = 0;
};

TEST(PlatformTextsTest, EveryScreenOfThePlatformFitsAndDrawsInEveryLanguage) {
  Merac merac;
  for (const std::string_view kljuc : StandInTexts::Languages()) {
    const std::string jezik(kljuc);
    SCOPED_TRACE(jezik);
    harness::Game game;
    kljucevi::Upisi(game.Store(), kljucevi::jezik, jezik);
    ASSERT_TRUE(game.ContinueFromLoading());

    // The first entry to the map asks for a sign-in.
    ASSERT_TRUE(game.StepUntil([&] { return game.Find("SignInWindow") != nullptr; }, kOdgovor));
    EXPECT_EQ(game.Find("SignInButtonLabel")->GetComponent<TextMesh>()->Text(),
              StandInTexts::ForDisplay(StandInTexts::Get(StandInText::SignIn, jezik), jezik));
    merac.Izmeri(game, jezik, "sign-in");
    ASSERT_TRUE(game.TapObject("SignInButton"));
    ASSERT_TRUE(game.StepUntil([] { return GPlaySkripta::instance->Logovan; }, kOdgovor));

    ASSERT_TRUE(game.TapObject("LeaderBoardDugme"));
    ASSERT_TRUE(game.StepUntil([&] { return game.Find("LeaderboardWindow") != nullptr; }, 2 * kOdgovor));
    merac.Izmeri(game, jezik, "leaderboard");
    ASSERT_TRUE(game.TapObject("LeaderboardWindowCloseButton"));
    game.Step(2);
    ASSERT_TRUE(game.TapObject("PrikaziAchDugme"));
    ASSERT_TRUE(game.StepUntil([&] { return game.Find("AchievementsWindow") != nullptr; }, 2 * kOdgovor));
    merac.Izmeri(game, jezik, "achievements");
    ASSERT_TRUE(game.TapObject("AchievementsWindowCloseButton"));
    game.Step(2);
    GPlaySkripta::instance->OtkljucajAch(0);
    ASSERT_TRUE(game.StepUntil([&] { return game.Find("AchievementToast") != nullptr; }, kOdgovor));
    merac.Izmeri(game, jezik, "unlock toast");

    // The house card for a world to pass and for one passed before.
    kljucevi::Obelezi(game.Store(), kljucevi::Svet(2));
    for (int n = 1; n <= 2; ++n) {
      std::make_shared<platform::sdk::ads::InterstitialAd>("house-card-test", n)->Show();
      ASSERT_NE(game.Find("HouseAdWorld"), nullptr);
      merac.Izmeri(game, jezik, "house card");
      platform::sdk::ads::HouseAdBridge::Current()->Close();
      game.Step(2);
    }

    // The share sheet with the game's text in this language, and each of its toasts.
    platform::sdk::ShareSheet::Request zahtev;
    zahtev.text = Komunikacija::VratiTextZaShareSlike(jezik);
    platform::sdk::ShareSheet::Share(zahtev);
    game.Step();
    merac.Izmeri(game, jezik, "share sheet");
    ASSERT_TRUE(game.TapObject("SavePictureButton"));
    ASSERT_NE(game.Find("ShareToastText"), nullptr);
    const TextMesh& toast = *game.Find("ShareToastText")->GetComponent<TextMesh>();
    for (StandInText t :
         {StandInText::TextCopied, StandInText::PictureSaved, StandInText::CopyFailed, StandInText::SaveFailed}) {
      merac.IzmeriKao(toast, StandInTexts::Get(t, jezik), jezik, "share toast");
    }
    // Every count of the card's countdown, as it runs.
    std::make_shared<platform::sdk::ads::InterstitialAd>("house-card-test", 1)->Show();
    const TextMesh& odbrojavanje = *game.Find("HouseAdCountdown")->GetComponent<TextMesh>();
    for (int s = 1; s <= 9; ++s) {
      merac.IzmeriKao(odbrojavanje, StandInTexts::Get(StandInText::CloseIn, jezik, s), jezik, "countdown");
    }
  }
  EXPECT_GT(merac.Izmereno(), 21 * 40) << "the screens were built and measured";
  EXPECT_TRUE(merac.NeStaje().empty()) << "texts that do not fit:" << merac.NeStaje();
}

// The words themselves: every text of the table in every language, a translation where the
// language has its own word (some are the same in English, such as "Score" in French).
TEST(PlatformTextsTest, EveryLanguageHasItsOwnWordsAndTheNumberTakesItsPlace) {
  int sEngleskim = 0;
  for (const std::string_view jezik : StandInTexts::Languages()) {
    for (int i = 0; i < static_cast<int>(StandInText::kCount); ++i) {
      const auto id = static_cast<StandInText>(i);
      const std::string t = StandInTexts::Get(id, jezik);
      EXPECT_FALSE(t.empty()) << jezik << " text " << i;
      if (jezik != "Engleski" && t == StandInTexts::Get(id, "Engleski")) ++sEngleskim;
    }
    for (StandInText id : {StandInText::CloseIn, StandInText::World}) {
      const std::string t = StandInTexts::Get(id, jezik, 7);
      EXPECT_NE(t.find('7'), std::string::npos) << jezik << ": " << t;
      EXPECT_EQ(t.find("{n}"), std::string::npos) << jezik << ": " << t;
    }
  }
  EXPECT_LE(sEngleskim, 8) << "words left in English";
  EXPECT_EQ(StandInTexts::Get(StandInText::SignIn, "Klingonski"), "Sign in") << "an unknown key speaks English";
}

}  // namespace
