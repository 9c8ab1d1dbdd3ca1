// The settings screens inside the game as the harness boots it: reached through the switcher,
// tapped where the HUD camera shows them, with the shipped language files and links.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Harness.hpp"
#include "kljucevi/Kljucevi.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/render/TextMesh.hpp"
#include "platform/sdk/OpenUrl.hpp"
#include "play/kontrola.hpp"
#include "screens/kontrolaEkrana.hpp"
#include "services/kontrolaZvuka.hpp"

namespace {

// Boots a whole game for each test, in world 1 and past the tutorial, with opened addresses
// recorded in place of a browser. Tests open a first screen by index through the switcher, then
// move on by taps or the back key, and judge the result by screen state, stored keys and played
// sounds.
class PodesavanjaIgra : public ::testing::Test {
 protected:
  PodesavanjaIgra() : game_(Opcije()) {
    // The opener is process-wide and captures this fixture, so the destructor has to replace it
    // before the members it writes to are gone.
    platform::SetUrlOpener([this](const std::string& a) {
      otvoreno_.push_back(a);
      return true;
    });
    // EXPECT rather than ASSERT, because a fatal assertion returns from its function and won't
    // compile in a constructor.
    EXPECT_TRUE(game_.StepUntil([&] { return game_.Find("GamePlay") != nullptr; }, 10));
    // The first attempt's tutorial overlay would lie over every screen.
    EXPECT_TRUE(game_.ReadyToFire());
    ekrani_ = game_.Find("Ekrani")->GetComponent<kontrolaEkrana>();
  }
  ~PodesavanjaIgra() override { platform::SetUrlOpener({}); }

  static harness::Game::Options Opcije() {
    harness::Game::Options o;
    o.world = 1;
    return o;
  }
  void Otvori(int ekran) {
    ekrani_->UpaliEkran(ekran);
    game_.Step();
  }
  bool Otvoren(int ekran) const { return ekrani_->ekraniSvi[ekran]->ActiveSelf(); }
  // The "?" fallback keeps a key that was never stored apart from a stored "da" or "ne".
  std::string Sacuvano(const kljucevi::Kljuc<std::string>& k) {
    return kljucevi::Procitaj(game_.Store(), k, "?");
  }
  // Counts plays by clip name over the whole run so far, so tests compare it with an earlier count
  // rather than with zero.
  int Klikovi() {
    const std::string klik = game_.Find("Zvuci")->GetComponent<kontrolaZvuka>()->Zvuci[1]->Clip()->name;
    const auto p = game_.SoundsPlayed();
    return static_cast<int>(std::count(p.begin(), p.end(), klik));
  }

  harness::Game game_;
  kontrolaEkrana* ekrani_ = nullptr;
  std::vector<std::string> otvoreno_;
};

TEST_F(PodesavanjaIgra, SoundAndMusicSwitchesWorkInTheGame) {
  Otvori(4);
  ASSERT_TRUE(Otvoren(4));
  EXPECT_FALSE(Otvoren(3));
  const int klikovi = Klikovi();
  ASSERT_TRUE(game_.TapObject("SoundDugme"));
  EXPECT_EQ(Klikovi(), klikovi + 1);
  EXPECT_EQ(Sacuvano(kljucevi::Sound), "ne");
  ASSERT_TRUE(game_.TapObject("MusicDugme"));
  // Still one click more than at the start: the tap that turned sound off was heard, the music tap
  // after it is silent.
  EXPECT_EQ(Klikovi(), klikovi + 1);
  EXPECT_EQ(Sacuvano(kljucevi::Music), "ne");
  EXPECT_FALSE(game_.Find("Zvuci")->GetComponent<kontrolaZvuka>()->Zvuci[0]->IsPlaying());
}

TEST_F(PodesavanjaIgra, FromSettingsToThePickerAndBackWithANewLanguage) {
  Otvori(4);
  ASSERT_TRUE(game_.TapObject("ChangeLanguageDugme"));
  ASSERT_TRUE(Otvoren(5));
  ASSERT_TRUE(game_.TapObject("JezikDugme10"));
  // The 10 in the button's name is the language's position, and the flag on the settings screen
  // carries the same number.
  EXPECT_EQ(Sacuvano(kljucevi::jezik), "Italijanski");
  ASSERT_TRUE(game_.TapObject("xDugmeChangeLang"));
  ASSERT_TRUE(Otvoren(4));
  EXPECT_EQ(game_.Find("ImeJezika")->GetComponent<platform::TextMesh>()->Text(), "ITALIANO");
  ASSERT_NE(game_.Find("Zastava10"), nullptr);
  EXPECT_EQ(game_.Find("Zastava0"), nullptr) << "only the current flag is shown";
}

TEST_F(PodesavanjaIgra, TutorialAndCreditsLeadBackToSettings) {
  Otvori(4);
  ASSERT_TRUE(game_.TapObject("TutorialDugme"));
  ASSERT_TRUE(Otvoren(6));
  // The tutorial is left by the back key and the credits by their own close button, so both ways
  // back to screen 4 are covered.
  game_.Back();
  ASSERT_TRUE(Otvoren(4));
  ASSERT_TRUE(game_.TapObject("CreditsDugme"));
  ASSERT_TRUE(Otvoren(8));
  // The flag has to hold only while the credits are open; it is checked again after they close.
  EXPECT_TRUE(kontrola::rateEkran2);
  ASSERT_TRUE(game_.TapObject("link1Dugme"));
  EXPECT_EQ(otvoreno_, std::vector<std::string>{"https://openfontlicense.org/"});
  ASSERT_TRUE(game_.TapObject("xDugmeCreditsEkran"));
  EXPECT_TRUE(Otvoren(4));
  EXPECT_FALSE(kontrola::rateEkran2);
}

}  // namespace
