// The connectivity gate in front of a test scene's start object, with the dialog library's desktop
// form answering from its own thread, and the utility bridge's other desktop answers.
#include "consent/OnlineConnectionController.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <string>

#include "Harness.hpp"
#include "TempDir.hpp"
#include "consent/CustomDialogBridge.hpp"
#include "consent/CustomDialogController.hpp"
#include "consent/LocalizationManager.hpp"
#include "consent/MiscellaneousHelper.hpp"
#include "consent/MiscellaneousLibraryDesktop.hpp"
#include "platform/render/TextMesh.hpp"
#include "platform/sdk/AndroidBridge.hpp"
#include "platform/sdk/ConsentTexts.hpp"
#include "platform/sdk/DesktopDialog.hpp"
#include "platform/sdk/DesktopToast.hpp"
#include "platform/sdk/SdkThread.hpp"

using namespace platform;

namespace {

// The stubbed network check returns this value, so a test brings the network up or down by
// assigning it. SetUp resets it to false, so a test that wants to start online must set it before
// it builds its Game.
std::atomic<bool> online{false};

class OnlineConnectionControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    online = false;
    // The stub reads the flag at each call instead of capturing a value, so a change made in the
    // middle of a test is seen by the gate's next check.
    AndroidBridge::RegisterInstance(
        MiscellaneousHelper::pluginName, "IsNetworkAvailable",
        [](const AndroidJavaObject&, std::span<const AndroidValue>) -> AndroidValue {
          return online.load();
        });
    // The tests compare the dialog and toast with the "de" texts, so the locale has to be set
    // before the Game starts.
    setenv("LC_ALL", "de_DE.UTF-8", 1);
  }
  void TearDown() override {
    unsetenv("LC_ALL");
    // The registration made in SetUp outlives the fixture, so the desktop library is registered
    // again for whatever test runs next.
    RegisterDesktopMiscellaneousLibrary();
  }

  // Wrapping "Leaderboard" puts a second object, "LeaderboardGate", in the scene. The tests treat
  // a null Find("Leaderboard") as "not released yet" and look at the gate object to see whether
  // the gate itself still exists.
  static harness::Game::Options GateScene() {
    harness::Game::Options o;
    o.buildTable = [](Engine& engine) {
      engine.AddScene("Gate", [](Engine& e) {
        GameObject* target = e.CreateObject("Leaderboard");
        OnlineConnectionController::Wrap(e, target);
      });
    };
    return o;
  }

  // Text may sit on the named object itself, as for a title, or on a child with "Label" appended:
  // "DialogConfirmButton" leads to "DialogConfirmButtonLabel". An object that is not there gives
  // an empty string, so a comparison with a real text fails instead of crashing.
  static std::string DialogText(const char* name) {
    GameObject* o = GameObject::Find(name);
    if (o == nullptr) return {};
    if (auto* t = o->GetComponent<TextMesh>()) return t->Text();
    GameObject* label = o->FindChild(std::string(name) + "Label");
    return label ? label->GetComponent<TextMesh>()->Text() : std::string();
  }
};

TEST_F(OnlineConnectionControllerTest, OnlineAtStartTheTargetComesOnAtOnceWithoutADialog) {
  online = true;
  harness::Game game(GateScene());
  game.Step();
  EXPECT_NE(game.Find("Leaderboard"), nullptr);
  EXPECT_EQ(sdk::DesktopDialog::Current(), nullptr);
}

TEST_F(OnlineConnectionControllerTest, OfflineTheDialogShowsTheDeviceLanguagesTextsUntilTheNetworkComes) {
  harness::Game game(GateScene());
  game.Step();
  EXPECT_EQ(game.Find("Leaderboard"), nullptr) << "nothing that needs the network before it is there";
  ASSERT_NE(sdk::DesktopDialog::Current(), nullptr);
  const std::vector<std::string> german = sdk::LoadConsentTexts("de");
  EXPECT_EQ(DialogText("DialogTitle"), german[7]);
  EXPECT_EQ(DialogText("DialogConfirmButton"), german[8]);
  EXPECT_EQ(DialogText("DialogDeclineButton"), german[9]);
  // Five seconds spans several of the gate's checks, which come about once a second, so this shows
  // that a repeated offline answer neither releases the target nor drops the dialog.
  game.StepSeconds(5);
  EXPECT_EQ(game.Find("Leaderboard"), nullptr);
  ASSERT_NE(sdk::DesktopDialog::Current(), nullptr) << "the dialog stays while offline";

  online = true;
  // Slightly more than one second, so that one check is certain to fall after the network came up.
  game.StepSeconds(1.1);
  EXPECT_NE(game.Find("Leaderboard"), nullptr) << "released within about a second";
  EXPECT_EQ(sdk::DesktopDialog::Current(), nullptr);
}

TEST_F(OnlineConnectionControllerTest, ConfirmOpensTheNetworkSettingsAndKeepsTheDialog) {
  // A settings program of our own on PATH, so that the desktop answer has one to start.
  harness::TempDir bin("gate-bin");
  const auto program = bin.Path() / "nm-connection-editor";
  // The temporary stream is closed at the end of this statement, so the script is complete on disk
  // before chmod makes it executable.
  std::ofstream(program) << "#!/bin/sh\n";
  chmod(program.c_str(), 0755);
  const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
  // Our folder goes first, so its program is found before one the machine may have, and the rest
  // of PATH stays usable.
  setenv("PATH", (bin.Path().string() + ":" + path).c_str(), 1);

  harness::Game game(GateScene());
  game.Step();
  ASSERT_TRUE(game.TapObject("DialogConfirmButton"));
  // The press is answered on the library's thread. PATH may be restored only after this wait,
  // because the settings program is looked up while the press is being handled.
  ASSERT_TRUE(game.AwaitDialogPresses());
  setenv("PATH", path.c_str(), 1);
  EXPECT_TRUE(game.LogContains("CustomDialogBridge ConfirmClicked"));
  EXPECT_TRUE(game.LogContains("OnlineConnectionController ConfirmClicked"));
  ASSERT_EQ(game.StartedPrograms().size(), 1u);
  EXPECT_EQ(game.StartedPrograms()[0], (std::vector<std::string>{"nm-connection-editor"}));
  EXPECT_NE(sdk::DesktopDialog::Current(), nullptr);
  online = true;
  game.StepSeconds(1.1);
  EXPECT_NE(game.Find("Leaderboard"), nullptr);
}

TEST_F(OnlineConnectionControllerTest, SettingsWithoutASettingsProgramSaysSoInTheDeviceLanguage) {
  // A PATH with no settings program in it.
  harness::TempDir bin("gate-empty-bin");
  const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
  // PATH is replaced here, not extended, so a settings program installed on the machine cannot be
  // found.
  setenv("PATH", bin.Path().c_str(), 1);
  harness::Game game(GateScene());
  game.Step();
  ASSERT_TRUE(game.TapObject("DialogConfirmButton"));
  ASSERT_TRUE(game.AwaitDialogPresses());
  game.Step();
  setenv("PATH", path.c_str(), 1);
  EXPECT_TRUE(game.StartedPrograms().empty());
  ASSERT_NE(sdk::DesktopToast::Current(), nullptr) << "the player is told on screen";
  const std::string expected = sdk::LoadConsentTexts("de")[sdk::kTextNoNetworkSettingsProgram];
  EXPECT_EQ(sdk::DesktopToast::Current()->Message(), expected);
  EXPECT_NE(expected, sdk::LoadConsentTexts("en")[sdk::kTextNoNetworkSettingsProgram]) << "in German";
  EXPECT_NE(sdk::DesktopDialog::Current(), nullptr) << "the dialog stays";
}

TEST_F(OnlineConnectionControllerTest, TheBackKeyClosesTheDialogAndTheGateGivesUp) {
  harness::Game game(GateScene());
  game.Step();
  ASSERT_NE(sdk::DesktopDialog::Current(), nullptr);
  game.Back();
  // The form closes within the key press, while the cancel callback still has to come through the
  // library's thread. That is why this check stands before the wait and the log check after it.
  EXPECT_EQ(sdk::DesktopDialog::Current(), nullptr) << "closed at once";
  ASSERT_TRUE(game.AwaitDialogPresses());
  game.Step(2);
  EXPECT_TRUE(game.LogContains("CustomDialogBridge DialogCancelled"));
  EXPECT_FALSE(game.Engine().QuitRequested());
  EXPECT_EQ(game.Find("LeaderboardGate"), nullptr) << "the gate went";
  online = true;
  // Long enough for two more checks at one a second, had the gate still been running.
  game.StepSeconds(2.5);
  EXPECT_EQ(game.Find("Leaderboard"), nullptr) << "its target never comes up by surprise";
  EXPECT_EQ(sdk::DesktopDialog::Current(), nullptr);
}

TEST_F(OnlineConnectionControllerTest, DeclineQuitsTheGame) {
  harness::Game game(GateScene());
  game.Step();
  ASSERT_TRUE(game.TapObject("DialogDeclineButton"));
  ASSERT_TRUE(game.AwaitDialogPresses());
  EXPECT_TRUE(game.LogContains("CustomDialogBridge DeclineClicked"));
  EXPECT_TRUE(game.Engine().QuitRequested());
  auto* gate = game.Find("LeaderboardGate")->GetComponent<OnlineConnectionController>();
  EXPECT_TRUE(gate->declined);
  EXPECT_TRUE(game.LogContains("OnlineConnectionController DeclineClicked, time scale 1"));
}

// A press already on its way when the gate goes (its scene unloaded, say) reaches nothing.
TEST_F(OnlineConnectionControllerTest, APressThatArrivesAfterTheGateIsGoneDoesNothing) {
  harness::Game game(GateScene());
  game.Step();
  // Order matters here: hold the thread, tap, destroy the gate, step so that the destruction takes
  // effect, and only then let the press through.
  sdk::SdkThread::SetHeld(true);  // the library's thread holds the press
  ASSERT_TRUE(game.TapObject("DialogDeclineButton"));
  GameObject::Destroy(game.Find("LeaderboardGate"));
  game.Step();
  ASSERT_EQ(game.Find("LeaderboardGate"), nullptr);
  sdk::SdkThread::SetHeld(false);
  ASSERT_TRUE(game.AwaitDialogPresses());
  game.Step();
  // Without this line the missing controller message below could simply mean that the press was
  // still pending.
  EXPECT_TRUE(game.LogContains("CustomDialogBridge DeclineClicked")) << "the press was delivered";
  EXPECT_FALSE(game.LogContains("OnlineConnectionController DeclineClicked"));
  EXPECT_FALSE(game.Engine().QuitRequested());
}

TEST_F(OnlineConnectionControllerTest, TheSampleDialogControllerHandsItsWorkToTheMainThread) {
  harness::Game::Options o;
  o.buildTable = [](Engine& engine) {
    engine.AddScene("Sample", [](Engine& e) {
      e.CreateObject("CustomDialogBridge")->AddComponent<CustomDialogBridge>();
      e.CreateObject("Sample")->AddComponent<CustomDialogController>();
    });
  };
  harness::Game game(o);
  game.Step();
  game.Find("Sample")->GetComponent<CustomDialogController>()->ShowDialog();
  game.Step();
  EXPECT_EQ(DialogText("DialogTitle"), "No net! Go to settings");
  EXPECT_EQ(DialogText("DialogConfirmButton"), "Go to setts");
  EXPECT_EQ(DialogText("DialogDeclineButton"), "Cancel");
  ASSERT_TRUE(game.TapObject("DialogConfirmButton"));
  // Stepping stops as soon as no press is pending. The callback has then run, but the frame that
  // carries out its queued work has not, which the two log checks below tell apart.
  ASSERT_TRUE(game.StepUntil([] { return sdk::DesktopDialog::PressesPending() == 0; }, 60));
  EXPECT_TRUE(game.LogContains("CustomDialogController confirm pressed"));
  EXPECT_FALSE(game.LogContains("confirm on the main thread")) << "not before the next frame";
  game.Step();
  EXPECT_TRUE(game.LogContains("CustomDialogController confirm on the main thread"));
  game.Find("Sample")->GetComponent<CustomDialogController>()->HideDialog();
  game.Step();
  EXPECT_EQ(sdk::DesktopDialog::Current(), nullptr);
}

TEST_F(OnlineConnectionControllerTest, TheOtherBridgesAnswerWithTheDesktopOrTheirFallbacks) {
  harness::Game game(GateScene());
  game.Step();
  MiscellaneousHelper& helper = *MiscellaneousHelper::_instance;
  helper.CopyTextToClipboard("Bananorbit 42");
  EXPECT_EQ(game.Video().ClipboardText(), "Bananorbit 42") << "the window's clipboard";
  helper.ShowToastMessage("Saved");
  game.Step();
  ASSERT_NE(sdk::DesktopToast::Current(), nullptr);
  EXPECT_EQ(sdk::DesktopToast::Current()->Message(), "Saved");
  EXPECT_EQ(DialogText("ToastText"), "Saved");
  // Just over the toast's two seconds.
  game.StepSeconds(2.1);
  EXPECT_EQ(sdk::DesktopToast::Current(), nullptr) << "a toast goes after two seconds";
  EXPECT_EQ(helper.ReturnDeviceVolumeLevel(), 0);
  EXPECT_FALSE(helper.IsPackageInstalled("com.example"));
  EXPECT_EQ(helper.EmojiDecoder("abc"), "abc");
  helper.OpenSettingsCamera();
  // Neither this call nor the camera settings call has a result to compare; the check is that they
  // return and do not make the game quit.
  helper.MoveAppToBackground("x");
  EXPECT_FALSE(game.Engine().QuitRequested());
}

}  // namespace
