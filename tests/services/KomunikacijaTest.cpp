// The application coordinator: its start-up in the loading scene, the interstitial time rule,
// background and foreground, and the operations other objects reach by message.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "Harness.hpp"
#include "consent/MiscellaneousHelper.hpp"
#include "consent/MiscellaneousLibraryDesktop.hpp"
#include "kljucevi/Kljucevi.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/core/Time.hpp"
#include "platform/sdk/AndroidBridge.hpp"
#include "platform/sdk/LocalNotifications.hpp"
#include "services/BrojeviScena.hpp"
#include "services/GPlaySkripta.hpp"
#include "services/Komunikacija.hpp"

namespace {

using platform::AndroidBridge;
using platform::AndroidJavaObject;
using platform::AndroidValue;
using platform::GameObject;

// Each case decides what the native utility library answers (device language, network) and
// gets the desktop library back afterwards.
class KomunikacijaTest : public ::testing::Test {
 protected:
  void SetUp() override { UredjajKaze("Engleski", false); }
  void TearDown() override {
    AndroidBridge::Unregister(MiscellaneousHelper::pluginName);
    RegisterDesktopMiscellaneousLibrary();
  }

  static void UredjajKaze(std::string jezik, bool mreza) {
    const std::string klasa(MiscellaneousHelper::pluginName);
    AndroidBridge::RegisterInstance(
        klasa, "ReturnDeviceLocalizationFullNameOnDaviridEreVadov",
        [jezik](const AndroidJavaObject&, std::span<const AndroidValue>) -> AndroidValue { return jezik; });
    AndroidBridge::RegisterInstance(
        klasa, "IsNetworkAvailable",
        [mreza](const AndroidJavaObject&, std::span<const AndroidValue>) -> AndroidValue { return mreza; });
  }

  // Steps until the coordinator of the loading scene has finished its start-up.
  static void DoKrajaStarta(harness::Game& game) {
    ASSERT_TRUE(game.StepUntil(
        [] { return Komunikacija::instance != nullptr && Komunikacija::instance->onPauze; }, 10))
        << "the coordinator started";
  }

  static std::string Tekst(harness::Game& game, const kljucevi::Kljuc<std::string>& kljuc) {
    return kljucevi::Postoji(game.Store(), kljuc) ? kljucevi::Procitaj(game.Store(), kljuc) : "<absent>";
  }
};

// A scene holding only the coordinator (no native utility bridge), at a frame time that real
// time adds up exactly with.
harness::Game::Options SamoKoordinator() {
  harness::Game::Options o;
  o.frameTime = 1.0 / 64.0;
  o.buildTable = [](platform::Engine& engine) {
    engine.AddScene("Koordinator", [](platform::Engine& e) {
      e.CreateObject("Komunikacija")->AddComponent<Komunikacija>();
    });
  };
  return o;
}

// ---- Start-up ---------------------------------------------------------------------------

TEST_F(KomunikacijaTest, FirstStartWritesTheDefaultsAndLaterStartsKeepThePlayersChoices) {
  UredjajKaze("Srpski", true);
  harness::Game game;
  DoKrajaStarta(game);
  EXPECT_EQ(game.Engine().ActiveSceneIndex(), scena::kUcitavanje)
      << "the start-up scene hands over to the loading scene";
  EXPECT_EQ(Tekst(game, kljucevi::Music), "da");
  EXPECT_EQ(Tekst(game, kljucevi::Sound), "da");
  EXPECT_TRUE(kljucevi::Postoji(game.Store(), kljucevi::PrvoPaljenje));
  EXPECT_EQ(game.Store().GetString("PrvoPaljenje"), "sss");
  EXPECT_EQ(Tekst(game, kljucevi::jezik), "Srpski") << "the device language on the first start";
  EXPECT_TRUE(Komunikacija::imaInternet);
  EXPECT_EQ(platform::Screen::SleepTimeout(), platform::Screen::kNeverSleep) << "the display stays on";
  EXPECT_TRUE(game.LogContains("Komunikacija : PodesiJezik Srpski"));
  EXPECT_EQ(game.LogCount("Komunikacija : ObrisiNotifikacije"), 1u) << "pending reminders are cancelled";

  // The player switches both off and the phone's language changes; neither the defaults nor the
  // device language come back.
  kljucevi::Upisi(game.Store(), kljucevi::Music, kljucevi::kNe);
  kljucevi::Upisi(game.Store(), kljucevi::Sound, kljucevi::kNe);
  UredjajKaze("Nemacki", false);
  game.Relaunch();
  DoKrajaStarta(game);
  EXPECT_EQ(Tekst(game, kljucevi::Music), "ne");
  EXPECT_EQ(Tekst(game, kljucevi::Sound), "ne");
  EXPECT_EQ(Tekst(game, kljucevi::jezik), "Srpski") << "the stored language wins over the device's";
  EXPECT_TRUE(game.LogContains("Komunikacija : PodesiJezik Nemacki")) << "the device's is still reported";
  EXPECT_FALSE(Komunikacija::imaInternet) << "no network this time";
  EXPECT_TRUE(game.LogContains("Komunikacija : nema interneta"));
}

TEST_F(KomunikacijaTest, TheLaunchCounterCountsToSixAndStaysThere) {
  harness::Game game;
  std::vector<int> procitano;
  for (int start = 0; start < 8; ++start) {
    if (start > 0) game.Relaunch();
    DoKrajaStarta(game);
    procitano.push_back(kljucevi::Procitaj(game.Store(), kljucevi::BrojSesija));
  }
  EXPECT_EQ(procitano, (std::vector<int>{1, 2, 3, 4, 5, 6, 6, 6}));

  // The screen switcher stores 5 after the first rating prompt; the next start makes it 6.
  kljucevi::Upisi(game.Store(), kljucevi::BrojSesija, 5);
  game.Relaunch();
  DoKrajaStarta(game);
  EXPECT_EQ(kljucevi::Procitaj(game.Store(), kljucevi::BrojSesija), 6);
}

// The store may hold any int under the key (an older build, a hand-edited file): counting the
// launch must not overflow at the top of the range, and a count already past 6 stays as it is.
TEST_F(KomunikacijaTest, ALaunchCounterStoredAtAnyIntIsCountedWithoutOverflow) {
  struct Slucaj {
    std::int32_t upisano, posle;
  };
  const Slucaj slucajevi[] = {
      {std::numeric_limits<std::int32_t>::max(), std::numeric_limits<std::int32_t>::max()},
      {7, 7},
      {std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::min() + 1},
  };
  for (const Slucaj& c : slucajevi) {
    harness::Game game;
    kljucevi::Upisi(game.Store(), kljucevi::BrojSesija, c.upisano);
    game.Relaunch();
    DoKrajaStarta(game);
    EXPECT_EQ(kljucevi::Procitaj(game.Store(), kljucevi::BrojSesija), c.posle) << c.upisano;
  }
}

TEST_F(KomunikacijaTest, TallScreensAreThoseNarrowerThanFiftySixHundredths) {
  struct Slucaj {
    int sirina, visina;
    bool visok;
    const char* linija;
  };
  const Slucaj slucajevi[] = {
      {1080, 1920, false, "windowaspect: 0.5625 width : 1080 height : 1920"},
      {1080, 2340, true, "windowaspect: 0.461538 width : 1080 height : 2340"},
      {560, 1000, false, "windowaspect: 0.56 width : 560 height : 1000"},  // exactly 0.56
      {559, 1000, true, "windowaspect: 0.559 width : 559 height : 1000"},
  };
  for (const Slucaj& s : slucajevi) {
    harness::Game::Options o;
    o.width = s.sirina;
    o.height = s.visina;
    harness::Game game(o);
    EXPECT_TRUE(Komunikacija::iphoneX) << "tall until the check has run";
    DoKrajaStarta(game);
    EXPECT_EQ(Komunikacija::iphoneX, s.visok) << s.sirina << "x" << s.visina;
    EXPECT_TRUE(game.LogContains(s.linija)) << s.linija;
  }
}

TEST_F(KomunikacijaTest, OnlyLanguagesOfTheGameAreStoredAndTheFallbackStoresEnglish) {
  // Without the native bridge the language is never settled; three seconds later English is
  // stored, unless a language already is.
  {
    harness::Game game(SamoKoordinator());
    game.Step();
    EXPECT_FALSE(Komunikacija::instance->poceoUcitavanjeScene);
    game.StepSeconds(2.9);
    EXPECT_FALSE(kljucevi::Postoji(game.Store(), kljucevi::jezik));
    game.StepSeconds(0.2);
    EXPECT_EQ(Tekst(game, kljucevi::jezik), "Engleski");
    kljucevi::Upisi(game.Store(), kljucevi::jezik, "Turski");
    game.Relaunch();
    game.StepSeconds(3.5);
    EXPECT_EQ(Tekst(game, kljucevi::jezik), "Turski");
  }
  // A key the game has no texts for names no file to load: it is refused, and the fallback
  // does its work.
  {
    harness::Game game(SamoKoordinator());
    game.Step();
    ASSERT_TRUE(game.Find("Komunikacija")->SendMessage("PodesiJezik", "../../etc/passwd"));
    EXPECT_FALSE(kljucevi::Postoji(game.Store(), kljucevi::jezik));
    EXPECT_FALSE(Komunikacija::instance->poceoUcitavanjeScene);
    game.StepSeconds(3.1);
    EXPECT_EQ(Tekst(game, kljucevi::jezik), "Engleski");
  }
  // With the bridge present the language is settled at once and the fallback does nothing.
  {
    UredjajKaze("Danski", false);
    harness::Game game;
    DoKrajaStarta(game);
    EXPECT_TRUE(Komunikacija::instance->poceoUcitavanjeScene);
    game.StepSeconds(3.5);
    EXPECT_EQ(Tekst(game, kljucevi::jezik), "Danski");
    EXPECT_FALSE(game.LogContains("not settled"));
  }
}

// ---- Interstitial requests --------------------------------------------------------------

TEST_F(KomunikacijaTest, InterstitialsAreAskedForAtMostOnceEveryThirtySecondsAfterOneShowed) {
  harness::Game game(SamoKoordinator());
  game.Step();
  GameObject* kom = game.Find("Komunikacija");
  const auto odbijeno = [&] { return game.LogCount("Zabranjen poziv reklame 30 sek"); };
  const auto zatrazeno = [&] { return game.LogCount("Komunikacija : Reklame, interstitial"); };

  // The stamp starts a minute in the past; a request that showed nothing leaves it there.
  ASSERT_TRUE(kom->SendMessage("Reklame", "GameOver"));
  ASSERT_TRUE(kom->SendMessage("Reklame", "GameOver"));
  EXPECT_EQ(odbijeno(), 0u);
  EXPECT_EQ(zatrazeno(), 2u);
  EXPECT_TRUE(game.LogContains("vremePrikazaReklame: -60"));
  EXPECT_TRUE(game.LogContains("Komunikacija : Reklame skipped, there is no ad manager"));
  EXPECT_FALSE(game.LogContains("Prikazana Interstitial Reklama")) << "nothing claims an ad was shown";

  // An interstitial closes; the next request must wait 30 s of real time.
  game.StepSeconds(1);
  ASSERT_TRUE(kom->SendMessage("PrikazanaInterstitialReklama", ""));
  const double zatvorena = game.Engine().RealTime();
  EXPECT_FLOAT_EQ(Komunikacija::vremePrikazaReklame, static_cast<float>(zatvorena));
  EXPECT_TRUE(game.LogContains("vremePrikazaReklame2: "));

  struct Korak {
    double posle;  // seconds after the close
    bool prolazi;
  };
  for (const Korak k :
       {Korak{29.90625, false}, Korak{29.984375, false}, Korak{30.0, true}, Korak{41.0, true}}) {
    game.StepSeconds(zatvorena + k.posle - game.Engine().RealTime());
    ASSERT_DOUBLE_EQ(game.Engine().RealTime() - zatvorena, k.posle);
    const auto pre = odbijeno();
    kom->SendMessage("Reklame", "GameOver");
    EXPECT_EQ(odbijeno() == pre, k.prolazi) << k.posle << " s after the close";
  }

  // Game time standing still does not stop the clock of the rule.
  ASSERT_TRUE(kom->SendMessage("PrikazanaInterstitialReklama", ""));
  platform::Time::SetTimeScale(0);
  game.StepSeconds(30);
  const auto pre = odbijeno();
  kom->SendMessage("Reklame", "GameOver");
  EXPECT_EQ(odbijeno(), pre) << "30 s of real time passed while the game was frozen";
}

// ---- Background and foreground -----------------------------------------------------------

TEST_F(KomunikacijaTest, BackgroundCountsOnlyOnceTheStartUpHasFinished) {
  harness::Game::Options o;
  o.startScene = scena::kUcitavanje;  // so that the first frame's events come before its start
  harness::Game game(o);
  ASSERT_NE(Komunikacija::instance, nullptr);
  EXPECT_FALSE(Komunikacija::instance->onPauze);
  game.Background();  // delivered in the first frame, before the coordinator's start
  EXPECT_TRUE(Komunikacija::instance->onPauze) << "the start-up ran later in that frame";
  EXPECT_EQ(game.LogCount("Komunikacija : ZakaziNotifikacije"), 0u) << "nothing scheduled before start-up";

  UredjajKaze("Engleski", true);
  game.Foreground();
  EXPECT_EQ(game.LogCount("Komunikacija : ObrisiNotifikacije"), 2u) << "at start-up and on return";
  EXPECT_TRUE(Komunikacija::imaInternet) << "the network is checked again on return";
  game.Background();
  EXPECT_EQ(game.LogCount("Komunikacija : ZakaziNotifikacije"), 1u);
  EXPECT_EQ(platform::sdk::LocalNotifications::Pending().size(), 1u) << "the loading scene's manager took it";
}

// ---- Messages and forwarding -------------------------------------------------------------

TEST_F(KomunikacijaTest, EveryOperationAnswersAsAMessage) {
  harness::Game game(SamoKoordinator());
  game.Step();
  GameObject* kom = game.Find("Komunikacija");
  ASSERT_NE(kom, nullptr);
  for (const char* poruka :
       {"PodesiJezik", "UpaliIgru", "Reklame", "PrikazanaInterstitialReklama", "PosaljiSkor",
        "PrikaziLeaderBoard", "PrikaziAchivmente", "LogujSe", "IzlogujSe", "LogujDogadjaj",
        "ZakaziNotifikacije", "ObrisiNotifikacije", "ShareSlikeKrajEkran", "ProveriInternet1",
        "ChartboostPrikazan", "ChartboostSklonjen", "SkloniChartboost"}) {
    EXPECT_TRUE(kom->SendMessage(poruka, "1")) << poruka;
  }

  kom->SendMessage("ChartboostPrikazan", "");
  EXPECT_TRUE(Komunikacija::Chartboost);
  kom->SendMessage("SkloniChartboost");
  EXPECT_TRUE(Komunikacija::Chartboost) << "taking the overlay away is the platform side's business";
  kom->SendMessage("ChartboostSklonjen", "");
  EXPECT_FALSE(Komunikacija::Chartboost);

  kom->SendMessage("PosaljiSkor", "twelve");
  EXPECT_TRUE(game.LogContains("PosaljiSkor needs a whole number, not \"twelve\""));
  EXPECT_FALSE(game.LogContains("Komunikacija : PosaljiSkor twelve"));
}

TEST_F(KomunikacijaTest, GameServicesRequestsGoToTheWrapperOnlyWhenItIsThere) {
  harness::Game game(SamoKoordinator());
  game.Step();
  Komunikacija& kom = *Komunikacija::instance;
  kom.PosaljiSkor(231);
  EXPECT_TRUE(game.LogContains("Komunikacija : PosaljiSkor 231"));
  EXPECT_TRUE(game.LogContains("PublishScore skipped, there are no game services (\"Google\")"));

  game.Engine().CreateObject("Google")->AddComponent<GPlaySkripta>();
  game.Step();
  kom.PrikaziLeaderBoard();
  kom.PrikaziAchivmente();
  EXPECT_TRUE(game.LogContains(" Prikazuje se LeaderBoard sa id: CgkIrOrB4LoVEAIQAQ"));
  EXPECT_TRUE(game.LogContains(" Prikazuje se Achivmente "));
  EXPECT_EQ(game.LogCount("skipped, there are no game services"), 1u) << "only the call before it existed";
}

}  // namespace
