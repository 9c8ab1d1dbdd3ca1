// The game-services wrapper and the achievement rules over the local game-services platform:
// the first sign-in offered by the platform's window, unlocks and scores only while signed in,
// the start-up pass, the silent sign-in and sign-out, the platform's views and its database.
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Harness.hpp"
#include "consent/MiscellaneousHelper.hpp"
#include "consent/MiscellaneousLibraryDesktop.hpp"
#include "kljucevi/Kljucevi.hpp"
#include "localization/Jezici.hpp"
#include "platform/backend/sdl/SdlText.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/input/Input.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/render/TextMesh.hpp"
#include "platform/resources/Resources.hpp"
#include "platform/sdk/AndroidBridge.hpp"
#include "platform/sdk/DesktopDialog.hpp"
#include "platform/sdk/GameServices.hpp"
#include "platform/sdk/GameServicesDatabase.hpp"
#include "platform/sdk/ServiceWindows.hpp"
#include "platform/sdk/StandIns.hpp"
#include "play/kontrola.hpp"
#include "services/AchCounter.hpp"
#include "services/BrojeviScena.hpp"
#include "services/GPlaySkripta.hpp"
#include "services/Komunikacija.hpp"

namespace {

using platform::AndroidBridge;
using platform::AndroidJavaObject;
using platform::AndroidValue;
using platform::GameObject;
using platform::sdk::GameServices;
using platform::sdk::GameServicesDatabase;
using platform::sdk::PlatformDump;

// An upper bound for StepUntil. It is multiplied where more has to happen than one answer, such as
// a new start or the gate's check of the network.
constexpr int kOdgovor = 60;  // frames enough for any answer of the platform (0.35 s each)

// Returns a marker with the object's name when there is nothing to read, so a failed comparison
// says which object is missing and whether the object or its text component was absent.
std::string Tekst(harness::Game& game, const std::string& ime) {
  GameObject* o = game.Find(ime);
  if (o == nullptr) return "<" + ime + " not on screen>";
  auto* t = o->GetComponent<platform::TextMesh>();
  return t != nullptr ? t->Text() : "<" + ime + " has no text>";
}

// Takes a new snapshot on each call; a value read before a step says nothing about the state after
// it. A missing section makes at() throw and so fails the test.
nlohmann::json Stanje() { return PlatformDump::Dump().at("gameServices"); }

// One flag for each achievement, in the order in which the platform lists them. The indexes used
// in the tests are positions in this list.
std::vector<bool> Otkljucani() {
  std::vector<bool> out;
  // The snapshot needs a name of its own: looping over Stanje().at("achievements") directly could
  // leave the loop with a reference into a temporary that is already destroyed.
  const nlohmann::json stanje = Stanje();
  for (const auto& a : stanje.at("achievements")) out.push_back(a.at("unlocked").get<bool>());
  return out;
}

// The expected list for comparison with Otkljucani(): SamoPrvih(4) has indexes 0 to 3 set and the
// other twelve clear, so an unlock too many fails as surely as a missing one. n must lie between 0
// and 16, as the index is not checked.
std::vector<bool> SamoPrvih(int n) {
  std::vector<bool> out(16, false);
  for (int i = 0; i < n; ++i) out[static_cast<std::size_t>(i)] = true;
  return out;
}

// Into the game scene from the start, as a player; the first entry to the map asks for a sign-in.
void DoMape(harness::Game& game) {
  ASSERT_TRUE(game.ContinueFromLoading());
  game.Step(2);  // the switcher's start, which makes the request
  // The tests dereference this pointer afterwards. An ASSERT here ends the helper only, not the
  // test that called it.
  ASSERT_NE(GPlaySkripta::instance, nullptr);
}

// Needs a sign-in request already under way, made by the first entry to the map or by a tapped
// button. It ends on the game's own flag and not on the platform's state, so after it the game's
// unlocks and scores are let through.
void PrijaviSe(harness::Game& game) {
  ASSERT_TRUE(game.StepUntil([&] { return game.Find("SignInButton") != nullptr; }, kOdgovor))
      << "the sign-in window";
  ASSERT_TRUE(game.TapObject("SignInButton"));
  ASSERT_TRUE(game.StepUntil([] { return GPlaySkripta::instance->Logovan; }, kOdgovor));
}

// The device is online unless a case says otherwise (the connectivity gate in front of the
// platform's screens asks), whatever network the test machine has.
class GameServicesTest : public ::testing::Test {
 protected:
  void SetUp() override { Mreza(true); }
  // The registration is global and would outlast the test, so the replacement is removed and the
  // desktop library is registered again for whatever test runs next.
  void TearDown() override {
    AndroidBridge::Unregister(MiscellaneousHelper::pluginName);
    RegisterDesktopMiscellaneousLibrary();
  }
  // Answers the game's question about the network with a fixed value. A test may call it again
  // halfway to cut or restore the connection. The value is captured by copy because the lambda
  // lives on after this call returns.
  static void Mreza(bool ima) {
    AndroidBridge::RegisterInstance(
        std::string(MiscellaneousHelper::pluginName), "IsNetworkAvailable",
        [ima](const AndroidJavaObject&, std::span<const AndroidValue>) -> AndroidValue { return ima; });
  }
};

// One long story in order: the offer is declined, the leaderboard button brings it back and it is
// accepted, a world is passed, and a new start signs in without asking. Each part rests on the
// state the one before it left, so the parts cannot be moved.
TEST_F(GameServicesTest, TheFirstGameSceneOffersSignInWithTheDesktopNameAndASignInIsRemembered) {
  harness::Game game;
  DoMape(game);
  // The key records that the first request was made. It is there even though the player has not
  // answered yet.
  EXPECT_TRUE(kljucevi::Postoji(game.Store(), kljucevi::GoogleSignIn));
  ASSERT_TRUE(game.StepUntil([&] { return game.Find("SignInWindow") != nullptr; }, kOdgovor));
  EXPECT_EQ(Tekst(game, "SignInName"), GameServices::DesktopUserName());
  EXPECT_FALSE(GameServices::DesktopUserName().empty());

  // The window has the input: the map underneath sees neither the back key nor a tap.
  game.Back();
  EXPECT_FALSE(game.LogContains("Izlazim iz Igre"));
  EXPECT_FALSE(game.Engine().QuitRequested());
  ASSERT_TRUE(game.Find("SignInWindow") == nullptr) << "the back key closed it";
  // Gives a late answer time to arrive, so the checks below see that declining really left the
  // flag, the marker and the platform's player unset.
  game.StepSeconds(1);
  EXPECT_FALSE(GPlaySkripta::instance->Logovan);
  EXPECT_FALSE(kljucevi::Postoji(game.Store(), kljucevi::LogovanSaGoogle));
  EXPECT_TRUE(Stanje().at("signedIn").is_null());

  // The leaderboard button asks again and, once signed in, shows the leaderboard. That sign-in
  // signs the game in like any other: the flag, and the marker of the silent sign-in.
  ASSERT_TRUE(game.TapObject("LeaderBoardDugme"));
  // The line is logged at the tap, before anyone is signed in; the view itself comes only after
  // the sign-in.
  EXPECT_TRUE(game.LogContains(" Prikazuje se LeaderBoard sa id: CgkIrOrB4LoVEAIQAQ"));
  PrijaviSe(game);
  EXPECT_TRUE(kljucevi::Postoji(game.Store(), kljucevi::LogovanSaGoogle));
  EXPECT_EQ(Stanje().at("signedIn"), GameServices::DesktopUserName());
  // The tap is not repeated: the request made before the sign-in has to open the view by itself
  // once the player is in.
  ASSERT_TRUE(game.StepUntil([&] { return game.Find("LeaderboardWindow") != nullptr; }, kOdgovor));
  EXPECT_EQ(Tekst(game, "LeaderboardEmpty"), "No scores yet");
  game.Back();
  game.Step();
  EXPECT_EQ(game.Find("LeaderboardWindow"), nullptr);
  EXPECT_FALSE(game.Engine().QuitRequested()) << "the back key closed the view, not the game";

  // A world passed in this run reports its score and its achievement.
  ASSERT_TRUE(game.TapObject("PlayDugme"));
  ASSERT_EQ(game.PlayAttempt(600), harness::Game::Outcome::Passed);
  ASSERT_TRUE(game.StepUntil([&] { return game.LogContains("reported to the leaderboard"); }, 400));
  // The bool return type is needed: operator[] of a vector<bool> gives a proxy object, and without
  // a conversion inside the lambda it would refer to a vector already destroyed.
  ASSERT_TRUE(game.StepUntil([]() -> bool { return Otkljucani()[0]; }, 400)) << "the achievement of world 1";

  // The next start signs in silently, without a window, and the views open at once.
  game.Relaunch();
  ASSERT_TRUE(game.ContinueFromLoading());
  // The pointer is tested first because the condition is asked from the first frames of the new
  // run, when the object may not have been made yet.
  ASSERT_TRUE(game.StepUntil([] { return GPlaySkripta::instance && GPlaySkripta::instance->Logovan; },
                             2 * kOdgovor));
  EXPECT_TRUE(game.LogContains("PALIM SIGN IN"));
  EXPECT_EQ(game.Find("SignInWindow"), nullptr);
  ASSERT_TRUE(game.StepUntil([&] { return game.Find("PrikaziAchDugme") != nullptr; }, 10)) << "the map";
  ASSERT_TRUE(game.TapObject("PrikaziAchDugme"));
  ASSERT_TRUE(game.StepUntil([&] { return game.Find("AchievementsWindow") != nullptr; }, 2 * kOdgovor));
  // A single line: opening the view uses the silent sign-in already made and does not start
  // another.
  EXPECT_EQ(game.LogCount("GameServices: signed in as"), 1u);
  EXPECT_TRUE(std::filesystem::exists(game.DataDir() / GameServicesDatabase::kFileName));
  EXPECT_FALSE(game.Store().HasKey("signed_in")) << "the platform keeps its state apart from the game's";
}

TEST_F(GameServicesTest, PassingWorldOneShowsTheToastTheAchievementAndTheLeaderboardSum) {
  harness::Game game;
  DoMape(game);
  PrijaviSe(game);
  // With 40 from another world in the store, the sum differs from the score of world 1 alone: a 25
  // there has to be reported as 65.
  kljucevi::Upisi(game.Store(), kljucevi::ScoreSvet(5), 40);  // an earlier best of another world
  ASSERT_TRUE(game.TapObject("PlayDugme"));
  ASSERT_EQ(game.PlayAttempt(600), harness::Game::Outcome::Passed);
  // The toast is looked for first, since it goes by itself and would be missed after the longer
  // waits below.
  ASSERT_TRUE(game.StepUntil([&] { return game.Find("AchievementToast") != nullptr; }, 400));
  EXPECT_TRUE(game.LogContains("Ako je logovan Otkljucavam ACH 0"));
  EXPECT_EQ(Tekst(game, "AchievementToastTitle"), "World 1 conquered");
  EXPECT_EQ(Otkljucani(), SamoPrvih(1));
  EXPECT_FALSE(Stanje().at("achievements")[0].at("time").is_null());
  game.StepSeconds(GameServices::kToastSeconds + 0.1);
  EXPECT_EQ(game.Find("AchievementToast"), nullptr) << "the toast goes by itself";

  ASSERT_TRUE(game.StepUntil([&] { return game.LogContains("reported to the leaderboard"); }, 200));
  // Computed only after the report has been logged, when the score of world 1 is already in the
  // store.
  const int suma = game.Store().GetInt("ScoreSvet1") + 40;
  EXPECT_TRUE(
      game.LogContains("GPlaySkripta: score " + std::to_string(suma) + " reported to the leaderboard"));
  // A short pause for the end screen's buttons to come alive; a tap made too early would not be
  // answered.
  game.StepSeconds(0.4);
  ASSERT_TRUE(game.TapObject("LeaderBoardDugme"));
  ASSERT_TRUE(game.StepUntil([&] { return game.Find("LeaderboardWindow") != nullptr; }, kOdgovor));
  // Objects are numbered from 0 while the rank shown counts from 1.
  EXPECT_EQ(Tekst(game, "LeaderboardRank0"), "1");
  EXPECT_EQ(Tekst(game, "LeaderboardName0"), GameServices::DesktopUserName());
  EXPECT_EQ(Tekst(game, "LeaderboardScore0"), std::to_string(suma));
  EXPECT_NE(game.Find("LeaderboardOwnRow"), nullptr) << "the player's own row is marked";
  ASSERT_TRUE(game.TapObject("LeaderboardWindowCloseButton"));
  game.Step();

  ASSERT_TRUE(game.TapObject("AchivementDugme"));
  ASSERT_TRUE(game.StepUntil([&] { return game.Find("AchievementsWindow") != nullptr; }, kOdgovor));
  // A date has ten characters with a four-digit year, two digits each for month and day, and two
  // separators. The length is checked because the day depends on the clock, and the markers of
  // Tekst() are longer, so a missing object cannot pass.
  EXPECT_EQ(Tekst(game, "AchievementTitle0"), "World 1 conquered");
  EXPECT_EQ(Tekst(game, "AchievementState0").size(), 10u)
      << "the date of unlock: " << Tekst(game, "AchievementState0");
  EXPECT_EQ(Tekst(game, "AchievementState1"), "Locked");
  EXPECT_EQ(Tekst(game, "AchievementsCount"), "1 / 16");
  // Reads the board from the platform's state as well, so the sum is proved in the data and not
  // only in the drawn row.
  const auto dump = Stanje().at("leaderboards").at("CgkIrOrB4LoVEAIQAQ");
  ASSERT_EQ(dump.size(), 1u);
  EXPECT_EQ(dump[0].at("score"), suma);
}

TEST_F(GameServicesTest, WithoutSignInUnlocksScoresAndTheStartUpPassAreDropped) {
  harness::Game game;
  DoMape(game);
  ASSERT_TRUE(game.StepUntil([&] { return game.Find("NotNowButton") != nullptr; }, kOdgovor));
  ASSERT_TRUE(game.TapObject("NotNowButton"));
  game.StepSeconds(1);
  // Signed out, the game is tried by each way to the platform in turn: a direct unlock, a score,
  // the message sent at 50 bananas, and the start-up pass.
  GPlaySkripta& g = *GPlaySkripta::instance;
  ASSERT_FALSE(g.Logovan);
  g.OtkljucajAch(0);
  g.PublishScore(77);
  GameObject::Find("AchCounter")->SendMessage("Ispali50Banana");
  // World 2 open means world 1 passed, which gives the start-up pass called next something it
  // would grant to a signed-in player. Without it the empty result would prove nothing about that
  // pass.
  kljucevi::Obelezi(game.Store(), kljucevi::Svet(2));
  GameObject::Find("AchCounter")->GetComponent<AchCounter>()->OtkljucajAchivemnte();
  game.StepSeconds(1);
  // The line is absent for every index, so the calls were dropped in the game itself, before the
  // platform was asked.
  EXPECT_FALSE(game.LogContains("Ako je logovan Otkljucavam ACH"));
  EXPECT_EQ(Otkljucani(), SamoPrvih(0));
  EXPECT_TRUE(Stanje().at("leaderboards").at("CgkIrOrB4LoVEAIQAQ").empty());

  // The platform itself refuses what a signed-out game might still send.
  bool odgovor = true;
  // The answer starts as true, so only a callback that really came with false lets the check pass.
  // The lambda writes to a local variable, which stays alive over the second of waiting below.
  GameServices::ReportProgress(g.AchIDs[0], 100, [&](bool ok) { odgovor = ok; });
  game.StepSeconds(1);
  EXPECT_FALSE(odgovor);
  EXPECT_EQ(Otkljucani(), SamoPrvih(0));
}

TEST_F(GameServicesTest, WorldsPassedBeforeSigningInAreGrantedAtTheNextStart) {
  harness::Game game;
  // An open world n means that world n-1 was passed: worlds 2 to 5 open stand for worlds 1 to 4
  // passed, which are achievements 0 to 3.
  for (int svet = 2; svet <= 5; ++svet) kljucevi::Obelezi(game.Store(), kljucevi::Svet(svet));
  // One short of the 50 that earns the shrinking achievement, so that a threshold compared wrongly
  // shows up.
  kljucevi::Upisi(game.Store(), kljucevi::brojSmanjivanja, 49);
  DoMape(game);
  PrijaviSe(game);
  game.StepSeconds(1);
  EXPECT_EQ(Otkljucani(), SamoPrvih(0)) << "the pass ran before this run's sign-in and did not wait for it";

  // The marker's value is checked as well here; the other tests ask only whether the key exists.
  EXPECT_EQ(game.Store().GetString("LogovanSaGoogle"), "aaa");

  game.Relaunch();
  ASSERT_TRUE(game.ContinueFromLoading());
  EXPECT_TRUE(
      game.LogContains("*********** PALIM SIGN IN IZ GPLAY SKRIPTE AKO JE VEC BIO LOGOVAN ************* "));
  EXPECT_EQ(game.Find("SignInWindow"), nullptr) << "signed in silently";
  game.StepSeconds(1);
  EXPECT_EQ(Otkljucani(), SamoPrvih(4))
      << "worlds 1 to 4 passed: achievements 0 to 3, nothing for 49 shrinks";

  // Both counters are now past a threshold without having met it during play: 55 shrinks for 50,
  // and 120 bananas for both 50 and 100. Only the start-up pass can grant them.
  kljucevi::Upisi(game.Store(), kljucevi::brojSmanjivanja, 55);
  kljucevi::Upisi(game.Store(), kljucevi::BrojIspaljeniBanana, 120);
  game.Relaunch();
  ASSERT_TRUE(game.ContinueFromLoading());
  game.StepSeconds(1);
  std::vector<bool> ocekivano = SamoPrvih(4);
  ocekivano[8] = true;   // 50 bananas
  ocekivano[15] = true;  // 50 shrinks
  EXPECT_EQ(Otkljucani(), ocekivano) << "the 100-banana achievement is never caught up";
  // The time is kept as text and compared after one more start, whose pass goes over the same
  // worlds again and must leave the stored unlock alone.
  const std::string vreme = Stanje().at("achievements")[0].at("time");
  game.Relaunch();
  ASSERT_TRUE(game.ContinueFromLoading());
  game.StepSeconds(1);
  EXPECT_EQ(Stanje().at("achievements")[0].at("time"), vreme) << "an unlock keeps its first time";
  EXPECT_EQ(game.LogCount("GameServices: achievement unlocked"), 0u)
      << "no toast for what was unlocked before";
}

TEST_F(GameServicesTest, SignOutStopsTheSilentSignIn) {
  // Signing out through the game deletes the marker: the next start does not sign in at all.
  {
    harness::Game game;
    DoMape(game);
    PrijaviSe(game);
    // The sign-out takes effect within the call: the flag and the marker are checked without a
    // step in between.
    Komunikacija::instance->IzlogujSe();
    EXPECT_FALSE(GPlaySkripta::instance->Logovan);
    EXPECT_FALSE(kljucevi::Postoji(game.Store(), kljucevi::LogovanSaGoogle));
    EXPECT_FALSE(GPlaySkripta::instance->JelLogovan());
    game.Relaunch();
    ASSERT_TRUE(game.ContinueFromLoading());
    game.StepSeconds(1);
    EXPECT_FALSE(game.LogContains("PALIM SIGN IN"));
    EXPECT_FALSE(GPlaySkripta::instance->Logovan);
    EXPECT_EQ(game.Find("SignInWindow"), nullptr) << "the first-entry request was made once, long ago";
  }
  // Signing out in the platform's own view is the same sign-out: the game's flag and marker go
  // with the platform's player, the leaderboard button asks for a sign-in again (rather than
  // opening nothing), and the next start neither signs in nor shows the window.
  for (const char* pogled : {"PrikaziAchDugme", "LeaderBoardDugme"}) {
    // Names the view in each failure message, since both passes of the loop run the same checks.
    SCOPED_TRACE(pogled);
    harness::Game game;
    DoMape(game);
    PrijaviSe(game);
    ASSERT_TRUE(game.TapObject(pogled));
    ASSERT_TRUE(game.StepUntil([&] { return game.Find("SignOutButton") != nullptr; }, kOdgovor));
    ASSERT_TRUE(game.TapObject("SignOutButton"));
    game.Step();
    EXPECT_EQ(game.Find("AchievementsWindow"), nullptr);
    EXPECT_EQ(game.Find("LeaderboardWindow"), nullptr);
    EXPECT_FALSE(GPlaySkripta::instance->JelLogovan());
    EXPECT_FALSE(GPlaySkripta::instance->Logovan);
    EXPECT_FALSE(kljucevi::Postoji(game.Store(), kljucevi::LogovanSaGoogle));
    EXPECT_TRUE(Stanje().at("signedIn").is_null());
    // The platform keeps its own note that it may sign in silently. It has to fall with the game's
    // marker, or the two would disagree at the next start.
    EXPECT_FALSE(Stanje().at("silentSignIn").get<bool>());

    game.StepSeconds(0.5);
    ASSERT_TRUE(game.TapObject("LeaderBoardDugme"));
    EXPECT_TRUE(game.StepUntil([&] { return game.Find("SignInWindow") != nullptr; }, kOdgovor))
        << "the leaderboard button asks for a sign-in";
    // Declining leaves the player signed out, so the new start below still tests the sign-out and
    // not a new sign-in.
    ASSERT_TRUE(game.TapObject("NotNowButton"));

    game.Relaunch();
    ASSERT_TRUE(game.ContinueFromLoading());
    game.StepSeconds(1);
    EXPECT_FALSE(game.LogContains("PALIM SIGN IN"));
    EXPECT_EQ(game.Find("SignInWindow"), nullptr);
    EXPECT_FALSE(GPlaySkripta::instance->Logovan);
  }
}

TEST_F(GameServicesTest, AFailingPlatformLeavesTheGameSignedOut) {
  harness::Game::Options o;
  // The options are passed to the game's constructor, so the failure has to be set before the game
  // is made; the very first request already meets it.
  o.standIns.gameServicesUnavailable = true;
  harness::Game game(o);
  DoMape(game);
  game.StepSeconds(1);
  EXPECT_EQ(game.Find("SignInWindow"), nullptr);
  EXPECT_TRUE(game.LogContains("GameServices: the platform cannot be reached"));
  EXPECT_FALSE(GPlaySkripta::instance->Logovan);
  EXPECT_FALSE(kljucevi::Postoji(game.Store(), kljucevi::LogovanSaGoogle));
  // The button makes a second request, which fails like the first; the view that was to follow it
  // must not open.
  ASSERT_TRUE(game.TapObject("PrikaziAchDugme"));
  game.StepSeconds(1);
  EXPECT_EQ(game.Find("AchievementsWindow"), nullptr) << "a failed sign-in shows nothing";
}

TEST_F(GameServicesTest, OfflineTheConnectivityGateStandsInFrontOfTheViews) {
  harness::Game game;
  DoMape(game);
  PrijaviSe(game);
  // The network is cut only after the sign-in, so what is tested is the gate in front of the views
  // and not the sign-in.
  Mreza(false);
  ASSERT_TRUE(game.TapObject("LeaderBoardDugme"));
  ASSERT_TRUE(game.StepUntil([&] { return game.Find("DialogConfirmButton") != nullptr; }, kOdgovor))
      << "the gate's dialog";
  // Longer than the gate's interval of one second, so at least one check has run while offline and
  // opened nothing.
  game.StepSeconds(1.5);
  EXPECT_EQ(game.Find("LeaderboardWindow"), nullptr) << "no view while offline";
  // The gate's object stays in the scene while it waits; it is what opens the view when the
  // connection returns.
  EXPECT_NE(game.Find("LeaderboardViewGate"), nullptr);

  Mreza(true);  // the network comes back: the gate checks every second
  // The wait has to cover the rest of the gate's second as well as the platform's answer, hence
  // the larger bound.
  ASSERT_TRUE(game.StepUntil([&] { return game.Find("LeaderboardWindow") != nullptr; }, 3 * kOdgovor));
  game.Step(2);
  EXPECT_EQ(game.Find("DialogConfirmButton"), nullptr) << "the dialog went";
  EXPECT_EQ(game.Find("LeaderboardViewGate"), nullptr) << "the gate went with it";
  ASSERT_TRUE(game.TapObject("LeaderboardWindowCloseButton"));
  game.Step();

  // Online from the start, the view opens at once behind its gate.
  ASSERT_TRUE(game.TapObject("PrikaziAchDugme"));
  ASSERT_TRUE(game.StepUntil([&] { return game.Find("AchievementsWindow") != nullptr; }, kOdgovor));
  EXPECT_EQ(game.Find("DialogConfirmButton"), nullptr);
}

TEST_F(GameServicesTest, OfflineTheBackKeyClosesTheGatesDialogAndLeavesThePlayerOnTheMap) {
  harness::Game game;
  DoMape(game);
  PrijaviSe(game);
  Mreza(false);
  // Both buttons are tried in the same game, so the second pass also shows that the first gate
  // left nothing behind that blocks the map.
  for (const char* dugme : {"LeaderBoardDugme", "PrikaziAchDugme"}) {
    SCOPED_TRACE(dugme);
    ASSERT_TRUE(game.TapObject(dugme));
    ASSERT_TRUE(game.StepUntil([&] { return game.Find("DialogConfirmButton") != nullptr; }, kOdgovor));
    game.Back();
    game.Step();
    EXPECT_EQ(game.Find("DialogConfirmButton"), nullptr) << "the back key closed the dialog";
    EXPECT_FALSE(game.Engine().QuitRequested()) << "and did not reach the map, whose back key quits";
    EXPECT_FALSE(game.LogContains("Izlazim iz Igre"));
    // The dialog's press reaches the gate later than the dialog leaves the screen. Until no press
    // is pending the gate has not heard of it, and looking for its absence would be too early.
    ASSERT_TRUE(game.StepUntil([] { return platform::sdk::DesktopDialog::PressesPending() == 0; }, kOdgovor));
    game.Step(2);
    EXPECT_EQ(game.Find("LeaderboardViewGate"), nullptr) << "the gate gave up";
    EXPECT_EQ(game.Find("AchievementsViewGate"), nullptr);
    ASSERT_NE(game.Find("PlayDugme"), nullptr) << "the map is there and live";
  }
  // Back online, nothing the player turned away from pops up later.
  Mreza(true);
  // Covers at least two of the gate's one-second checks, so a gate that had survived would open
  // its view within this time.
  game.StepSeconds(2.5);
  EXPECT_EQ(game.Find("LeaderboardWindow"), nullptr);
  EXPECT_EQ(game.Find("AchievementsWindow"), nullptr);
  // The map's buttons answer again: the leaderboard opens at once now.
  ASSERT_TRUE(game.TapObject("LeaderBoardDugme"));
  ASSERT_TRUE(game.StepUntil([&] { return game.Find("LeaderboardWindow") != nullptr; }, kOdgovor));
}

// Bananas fired in world 9 count only while online, and each threshold unlocks once.
TEST_F(GameServicesTest, WorldNineBananasCountOnlyOnlineAndEachThresholdUnlocksOnce) {
  harness::Game game;
  DoMape(game);
  PrijaviSe(game);
  // World 9 is opened and chosen in the store and the static fields before its scene is loaded,
  // because the scene starts from what it finds there.
  kljucevi::Obelezi(game.Store(), kljucevi::Svet(9));
  // Three below the threshold of 50, so the offline shots below would reach it exactly if they
  // were counted.
  kljucevi::Upisi(game.Store(), kljucevi::BrojIspaljeniBanana, 47);
  kontrola::KojiSvet = 9;
  kontrola::restart = true;
  game.Engine().LoadScene(scena::kIgra);
  game.Step(2);
  ASSERT_TRUE(game.ReadyToFire());

  // The counting asks this static flag, so the test sets it directly and leaves the answer given
  // by Mreza() as it is.
  Komunikacija::imaInternet = false;
  // Three shots would turn 47 into 50; the unchanged number therefore also keeps the unlock for
  // the online part.
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(game.FireAt(AutoIgrac::Cilj::Gore));
  EXPECT_EQ(game.Store().GetInt("BrojIspaljeniBanana"), 47) << "offline shots are not counted";

  Komunikacija::imaInternet = true;
  // Six counted shots are enough to go from 47 to 53. The limit of 12 leaves room for shots that
  // do not count and keeps the loop finite if none do.
  for (int i = 0; i < 12 && game.Store().GetInt("BrojIspaljeniBanana") < 53; ++i) {
    // Once the attempt is decided no further shot can be fired, so the loop stops here and leaves
    // the verdict to the count below.
    if (game.LastOutcome() != harness::Game::Outcome::Unfinished) break;
    ASSERT_TRUE(game.FireAt(AutoIgrac::Cilj::Gore));
  }
  // At least 51, because only a shot after the fiftieth can show that the unlock is not repeated.
  ASSERT_GE(game.Store().GetInt("BrojIspaljeniBanana"), 51) << "the ordinary bananas fired online count";
  game.StepSeconds(1);
  EXPECT_EQ(game.LogCount("Ako je logovan Otkljucavam ACH 8"), 1u) << "exactly once, at 50";
  // The shorter text matches an unlock of any index. As its count is also 1, the line for index 8
  // is the only one.
  EXPECT_EQ(game.LogCount("Ako je logovan Otkljucavam ACH"), 1u) << "nothing between thresholds";
  EXPECT_TRUE(Otkljucani()[8]);
}

// ---- The platform's database ----------------------------------------------------------

TEST(GameServicesDatabaseTest, KeepsTheBestScoreAndTheFirstUnlockAndSetsADamagedFileAside) {
  // The folder outlives the three blocks below. Each of them opens the database again after the
  // one before has closed it, as separate runs of the game would.
  harness::TempDir dir;
  {
    auto db = GameServicesDatabase::Open(dir.Path());
    ASSERT_NE(db, nullptr);
    const auto ana = db->PlayerNamed("Ana");
    // The quote and the SQL in the name must be stored as plain text. The same name is read back
    // whole from the scores below, and the later calls show that the players are still there.
    const auto bo = db->PlayerNamed("Bo'; DROP TABLE players; --");
    // 0 stands for no player, so a real one must have another number.
    ASSERT_NE(ana, 0);
    ASSERT_NE(bo, 0);
    EXPECT_EQ(db->PlayerNamed("Ana"), ana);
    struct Slucaj {
      std::int64_t igrac;
      std::int64_t skor;
    };
    // Ana reports 50, then a lower 30, then a higher 60, with 70 from the other player in between.
    // The board must end with 70 and 60: one row for each player, the highest first.
    for (const Slucaj& s : {Slucaj{ana, 50}, Slucaj{ana, 30}, Slucaj{bo, 70}, Slucaj{ana, 60}}) {
      ASSERT_TRUE(db->ReportScore(s.igrac, "L", s.skor, "t"));
    }
    const auto skorovi = db->Scores("L");
    ASSERT_EQ(skorovi.size(), 2u);
    EXPECT_EQ(skorovi[0].player, "Bo'; DROP TABLE players; --");
    EXPECT_EQ(skorovi[0].score, 70);
    EXPECT_EQ(skorovi[1].score, 60) << "the best per player, never a lower one";

    bool novo = false;
    // The last argument tells whether this very report unlocked the achievement. At 40 it stays
    // false, the first 100 sets it, and a second 100 clears it again and leaves the stored time as
    // it was.
    ASSERT_TRUE(db->ReportProgress(ana, "A", 40, "2026-01-01T00:00:00Z", novo));
    EXPECT_FALSE(novo);
    ASSERT_TRUE(db->ReportProgress(ana, "A", 100, "2026-01-02T00:00:00Z", novo));
    EXPECT_TRUE(novo);
    ASSERT_TRUE(db->ReportProgress(ana, "A", 100, "2026-01-03T00:00:00Z", novo));
    EXPECT_FALSE(novo) << "unlocked once";
    ASSERT_EQ(db->Achievements(ana).size(), 1u);
    EXPECT_EQ(db->Achievements(ana)[0].unlockedAt, "2026-01-02T00:00:00Z");
    EXPECT_TRUE(db->Achievements(bo).empty());
    // The second argument is read back as Remembered() in the next block, after the database has
    // been closed and opened again.
    ASSERT_TRUE(db->SetSignedIn(ana, true));
  }
  {
    auto db = GameServicesDatabase::Open(dir.Path());
    ASSERT_NE(db, nullptr);
    EXPECT_EQ(db->SignedInPlayer(), db->PlayerNamed("Ana")) << "kept across runs";
    EXPECT_TRUE(db->Remembered());
  }
  {
    // Plain text over the whole file is no database, so opening has to set it aside and begin with
    // a new one.
    std::ofstream(dir.Path() / GameServicesDatabase::kFileName, std::ios::trunc)
        << "not a database at all, " << std::string(4096, 'x');
    // These are SQLite's companion files. One left from the former database would still belong to
    // it and not to the text just written. Removing a file that is not there is no error.
    for (const char* c : {"-wal", "-shm"})
      std::filesystem::remove(dir.Path() / (std::string(GameServicesDatabase::kFileName) + c));
    auto db = GameServicesDatabase::Open(dir.Path());
    ASSERT_NE(db, nullptr);
    // The new database knows no player: the sign-in went aside with the old file.
    EXPECT_EQ(db->SignedInPlayer(), 0);
    bool aside = false;
    for (const auto& e : std::filesystem::directory_iterator(dir.Path())) {
      aside = aside || e.path().filename().string().find(".damaged-") != std::string::npos;
    }
    EXPECT_TRUE(aside) << "the damaged file is kept beside";
  }
}

// Each damaged file is a copy of its own: a second one found in the same second does not take the
// first one's name and so replace it.
TEST(GameServicesDatabaseTest, DamagedFilesFoundOneAfterTheOtherAreAllKept) {
  harness::TempDir dir;
  const std::filesystem::path file = dir.Path() / GameServicesDatabase::kFileName;
  std::vector<std::string> kept;
  // Two different openings make the copies distinguishable afterwards; with equal contents it
  // could not be seen which of them survived.
  for (const char* damage : {"the first damage, ", "the second damage, "}) {
    // On the second pass this writes over the database that the first Open has just created, so
    // the same path is damaged twice in quick succession.
    std::ofstream(file, std::ios::trunc) << damage << std::string(4096, 'x');
    for (const char* c : {"-wal", "-shm"}) std::filesystem::remove(file.string() + c);
    // The opened database is only a temporary and is closed at the end of the statement, before
    // the next pass overwrites its file.
    ASSERT_NE(GameServicesDatabase::Open(dir.Path()), nullptr) << damage;
  }
  for (const auto& e : std::filesystem::directory_iterator(dir.Path())) {
    if (e.path().filename().string().find(".damaged-") == std::string::npos) continue;
    std::ifstream in(e.path());
    kept.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // A directory is listed in no fixed order, so the contents are sorted; "the first" comes before
  // "the second".
  std::sort(kept.begin(), kept.end());
  ASSERT_EQ(kept.size(), 2u);
  EXPECT_TRUE(kept[0].starts_with("the first damage, "));
  EXPECT_TRUE(kept[1].starts_with("the second damage, "));
}

// A file the player cannot read or write (its permissions, not its contents) is no damaged file:
// the game goes on without the platform's state, says what to do, and leaves the file exactly as
// it was, so that the sign-in and the unlocks are there again once the permissions are mended.
// Tests run as root, whom file permissions do not stop: the open is then made by a child process
// that has become the user "nobody" (uid 65534), for whom the permissions really hold.
TEST(GameServicesDatabaseTest, FileThatCannotBeReadOrWrittenIsLeftAsItIs) {
  // The two cases fail at different points: one file cannot be read at all, while the other can be
  // read but not written, and both must count as not usable.
  struct Slucaj {
    const char* ime;
    std::filesystem::perms dozvole;
  };
  using std::filesystem::perms;
  for (const Slucaj& slucaj :
       {Slucaj{"unreadable", perms::none},
        Slucaj{"read-only", perms::owner_read | perms::group_read | perms::others_read}}) {
    SCOPED_TRACE(slucaj.ime);
    harness::TempDir dir;
    const auto fajl = dir.Path() / GameServicesDatabase::kFileName;
    {
      // Makes a real database with a signed-in player and closes it at the end of the block, so
      // there is something to lose and to find again.
      auto db = GameServicesDatabase::Open(dir.Path());
      ASSERT_NE(db, nullptr);
      ASSERT_TRUE(db->SetSignedIn(db->PlayerNamed("Ana"), true));
    }
    std::ifstream pre(fajl, std::ios::binary);
    const std::string pre_sadrzaj((std::istreambuf_iterator<char>(pre)), std::istreambuf_iterator<char>());
    // Two empty strings would compare equal at the end, so an empty file must not get that far.
    ASSERT_FALSE(pre_sadrzaj.empty());
    const bool root = geteuid() == 0;
    // "nobody" reaches the folder through its "others" bits.
    if (root) std::filesystem::permissions(dir.Path(), perms::all);
    // Set only now, after the contents were read for the later comparison.
    std::filesystem::permissions(fajl, slucaj.dozvole);

    // The identity is changed in a child process, because a process that has given up root cannot
    // take it back and the tests after this one need it. The child leaves by _exit, so it runs no
    // destructors and does not remove the folder the parent still uses.
    const pid_t dete = fork();
    ASSERT_GE(dete, 0);
    if (dete == 0) {
      // The order matters: groups first, then the group, the user last, because after setuid the
      // process may no longer change the others. Code 100 reports a failure.
      if (root && (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0)) _exit(100);
      // Asks the system whether this user is really stopped, for reading or for writing according
      // to the case. If not, the open would succeed for a good reason, and code 101 says so.
      if (access(fajl.c_str(), slucaj.dozvole == perms::none ? R_OK : W_OK) == 0) _exit(101);
      // The expected error line stays out of the test's output, and clearing the log makes the
      // search below see only what this one open has written.
      platform::Log::SetStderrEnabled(false);
      platform::Log::Clear();
      const bool bez = GameServicesDatabase::Open(dir.Path()) == nullptr;
      const bool rekao = platform::Log::Contains("leaves the file as it is") &&
                         platform::Log::Contains(fajl.string()) &&
                         platform::Log::Contains("readable and writable");
      // The child's memory is not shared with the parent, so both results travel in the exit code:
      // bit 1 for no database returned, bit 2 for the right message. Success is 3.
      _exit((bez ? 1 : 0) | (rekao ? 2 : 0));
    }
    int status = 0;
    ASSERT_EQ(waitpid(dete, &status, 0), dete);
    // The exit code means something only if the child ended by itself and not by a signal.
    ASSERT_TRUE(WIFEXITED(status)) << status;
    ASSERT_NE(WEXITSTATUS(status), 100) << "could not become nobody";
    // Both special codes are ruled out before the bits are read: 101 is odd and would otherwise
    // pass for a database rightly refused.
    ASSERT_NE(WEXITSTATUS(status), 101) << "the permissions do not stop this user; the case tests nothing";
    EXPECT_TRUE(WEXITSTATUS(status) & 1) << "the platform goes on without its database";
    EXPECT_TRUE(WEXITSTATUS(status) & 2) << "an error line names the file and says what to do";

    for (const auto& e : std::filesystem::directory_iterator(dir.Path())) {
      EXPECT_EQ(e.path().filename().string().find(".damaged-"), std::string::npos) << e.path();
    }
    // The permissions are mended for the owner, so that the parent can read the file and open it
    // even when it does not run as root.
    std::filesystem::permissions(fajl, perms::owner_read | perms::owner_write);
    std::ifstream posle(fajl, std::ios::binary);
    const std::string posle_sadrzaj((std::istreambuf_iterator<char>(posle)),
                                    std::istreambuf_iterator<char>());
    // Compared inside EXPECT_TRUE, so a failure prints the message and not two binary files.
    EXPECT_TRUE(posle_sadrzaj == pre_sadrzaj) << "the file is untouched";
    auto db = GameServicesDatabase::Open(dir.Path());
    ASSERT_NE(db, nullptr);
    EXPECT_EQ(db->SignedInPlayer(), db->PlayerNamed("Ana")) << "the sign-in is there again";
  }
}

// ---- The console's texts --------------------------------------------------------------

TEST_F(GameServicesTest, SixteenAchievementsWithTheConfiguredIdentifiersSpeakEveryLanguageAndFit) {
  harness::Game game;
  DoMape(game);
  PrijaviSe(game);
  const GPlaySkripta& g = *GPlaySkripta::instance;
  EXPECT_EQ(g.LeaderBoardId.size(), 18u);
  const auto dump = Stanje().at("achievements");
  ASSERT_EQ(dump.size(), 16u);
  // The order matters beyond this test: Otkljucani() and the object names on screen go by
  // position, and the game goes by the index in AchIDs.
  for (std::size_t i = 0; i < 16; ++i) {
    EXPECT_EQ(g.AchIDs[i].size(), 18u);
    EXPECT_EQ(dump[i].at("id"), g.AchIDs[i]) << "the console lists the game's identifiers in order";
  }

  platform::SdlText merac(nullptr);
  // The window's full height is drawn on 960 pixels. With a half height of 5 units that would be
  // 96 pixels a unit. Font sizes and widths must use the same factor to be comparable.
  const float pikselaPoJedinici = 960.0f / (2 * platform::sdk::ServiceWindows::kHalfHeight);
  for (const lokalizacija::Jezik& jezik : lokalizacija::SviJezici()) {
    // The language is set before the view opens, and the view is closed at the end of each pass,
    // so its texts are made anew for the next language.
    GameServices::SetLanguage(std::string(jezik.kljuc));
    GameServices::ShowAchievementsUI();
    // The title of the last row is awaited, so the rows before it are there too when they are
    // read.
    ASSERT_TRUE(game.StepUntil([&] { return game.Find("AchievementTitle15") != nullptr; }, kOdgovor));
    std::vector<std::string> naslovi;
    for (int i = 0; i < 16; ++i) {
      for (const std::string deo : {"AchievementTitle", "AchievementDescription"}) {
        const auto* t = game.Find(deo + std::to_string(i))->GetComponent<platform::TextMesh>();
        ASSERT_FALSE(t->Text().empty()) << jezik.kljuc << " " << deo << i;
        const auto m =
            merac.Measure(t->Text(), t->Font(), t->CharacterSize() * pikselaPoJedinici, 0, t->RightToLeft());
        // The text is measured on one line, and half a pixel is allowed for rounding.
        EXPECT_LE(m.width, t->PlaceWidth() * pikselaPoJedinici + 0.5f)
            << jezik.kljuc << " " << deo << i << " \"" << t->Text() << "\" does not fit";
        if (deo == "AchievementTitle") naslovi.push_back(t->Text());
      }
    }
    if (jezik.kljuc != "Engleski") {
      // A language without titles of its own would show the English one here; English itself is
      // left out of the comparison.
      EXPECT_NE(naslovi[14], "Bomb squad") << jezik.kljuc << " has its own titles";
    }
    game.Back();
    game.Step(2);
  }
}

// The achievements view at the reference size in every language: the rows lie inside the board's
// green between the header board and the sign-out button, nothing of one row touches another
// or its neighbours, and the descriptions are light and large enough to read.
TEST_F(GameServicesTest, TheAchievementsViewKeepsEveryRowInsideTheBoardAndNothingOverlaps) {
  harness::Game game;
  DoMape(game);
  PrijaviSe(game);
  // One unlocked, so that a row shows its date, the longest state.
  bool javljeno = false;
  // Reported straight to the platform, past the game's wrapper; the answer is awaited so that the
  // state is there before the first view is opened.
  GameServices::ReportProgress(GPlaySkripta::instance->AchIDs[13], 100.0, [&](bool) { javljeno = true; });
  ASSERT_TRUE(game.StepUntil([&] { return javljeno; }, kOdgovor));

  // The board's inner green, below its header board and above the sign-out button (world units
  // from the window's centre), as the board's drawing has them.
  constexpr float kLevo = -2.43f, kDesno = 2.43f, kGore = 3.52f, kDole = -4.0f;
  // A box relative to the window's centre, with y growing upwards: x0 and y0 are the left and
  // bottom edges, x1 and y1 the right and top ones. The name goes into the failure messages.
  struct Okvir {
    std::string ime;
    float x0, y0, x1, y1;
  };
  platform::SdlText merac(nullptr);
  const float pikselaPoJedinici = 960.0f / (2 * platform::sdk::ServiceWindows::kHalfHeight);
  for (const lokalizacija::Jezik& jezik : lokalizacija::SviJezici()) {
    SCOPED_TRACE(std::string(jezik.kljuc));
    GameServices::SetLanguage(std::string(jezik.kljuc));
    GameServices::ShowAchievementsUI();
    ASSERT_TRUE(game.StepUntil([&] { return game.Find("AchievementTitle15") != nullptr; }, kOdgovor));
    // Subtracted from each position below, so the limits hold wherever the window stands in the
    // world.
    const platform::Vec3 sredina = game.Find("AchievementsWindow")->GetTransform().Position();
    std::vector<Okvir> okviri;
    for (int i = 0; i < 16; ++i) {
      const std::string n = std::to_string(i);
      GameObject* ikona = game.Find("AchievementIcon" + n);
      ASSERT_NE(ikona, nullptr);
      const platform::Vec3 p = ikona->GetTransform().Position() - sredina;
      const platform::Vec2 v = ikona->GetComponent<platform::SpriteRenderer>()->Size();
      // An icon's position is its middle, so half its size goes to each side: at x -2 with a width
      // of 0.5 it reaches from -2.25 to -1.75.
      okviri.push_back({"AchievementIcon" + n, p.x - v.x / 2, p.y - v.y / 2, p.x + v.x / 2, p.y + v.y / 2});
      for (const std::string deo : {"AchievementTitle", "AchievementDescription", "AchievementState"}) {
        const auto* t = game.Find(deo + n)->GetComponent<platform::TextMesh>();
        const platform::Vec3 q = t->GetGameObject().GetTransform().Position() - sredina;
        const auto m =
            merac.Measure(t->Text(), t->Font(), t->CharacterSize() * pikselaPoJedinici, 0, t->RightToLeft());
        // A text that could not be laid out would give a box without width, which passes the
        // checks below without proving anything.
        ASSERT_GT(m.lines, 0) << deo << n << " cannot be laid out";
        const float sirina = m.width / pikselaPoJedinici;
        const bool desno = t->Anchor() == platform::TextAnchor::MiddleRight;
        // The box is worked out for these two anchors only; another one would put it in the wrong
        // place, so it stops the test.
        ASSERT_TRUE(desno || t->Anchor() == platform::TextAnchor::MiddleLeft) << deo << n;
        // A right-anchored text ends at its position and a left-anchored one begins there:
        // anchored right at 2.3 with a width of 1.1, it reaches from 1.2 to 2.3.
        const float x0 = desno ? q.x - sirina : q.x;
        // One line is taken to be as tall as its character size, half above its position and half
        // below.
        const float h = t->CharacterSize() / 2;
        okviri.push_back({deo + n + " \"" + t->Text() + "\"", x0, q.y - h, x0 + sirina, q.y + h});
        if (deo == "AchievementDescription") {
          EXPECT_GE(t->CharacterSize() * pikselaPoJedinici, 16.0f) << "readable at the reference size";
          const platform::Color c = t->GetColor();
          // The darkest of the three channels has to reach 0.9, which leaves only colours close to
          // white.
          EXPECT_GE(std::min({c.r, c.g, c.b}), 0.9f) << "light on the board's green";
        }
      }
    }
    for (const Okvir& o : okviri) {
      EXPECT_GE(o.x0, kLevo) << o.ime << " over the left of the frame";
      EXPECT_LE(o.x1, kDesno) << o.ime << " over the right of the frame";
      EXPECT_LE(o.y1, kGore) << o.ime << " under the header";
      EXPECT_GE(o.y0, kDole) << o.ime << " on the sign-out button";
    }
    for (std::size_t a = 0; a < okviri.size(); ++a) {
      // Starts behind a, so each pair is compared once and no box with itself. Four boxes in each
      // of 16 rows make 64 boxes and 2016 pairs for each language.
      for (std::size_t b = a + 1; b < okviri.size(); ++b) {
        const Okvir& p = okviri[a];
        const Okvir& q = okviri[b];
        // Two boxes overlap only when they do so both across and upwards. The comparisons are
        // strict, so boxes that share just an edge, such as 0 to 1 beside 1 to 2, are accepted.
        const bool preklapaju = p.x0 < q.x1 && q.x0 < p.x1 && p.y0 < q.y1 && q.y0 < p.y1;
        EXPECT_FALSE(preklapaju) << p.ime << " overlaps " << q.ime;
      }
    }
    // Closes the view before the next language; otherwise the wait for the last title could be met
    // by the rows of the old one.
    game.Back();
    game.Step(2);
  }
}

}  // namespace
