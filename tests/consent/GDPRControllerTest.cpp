// The start-up flow through the game harness: the year of birth question, the consent status
// request, the consent form of the desktop consent platform, the real-time time-out and the one
// load of the loading scene; then the form again from the settings.
#include "consent/GDPRController.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "Harness.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "consent/NeutralAgeScreenController.hpp"
#include "platform/sdk/ConsentFormView.hpp"
#include "platform/sdk/ConsentPlatform.hpp"
#include "platform/sdk/StandIns.hpp"
#include "screens/kontrolaEkrana.hpp"
#include "services/Komunikacija.hpp"

using platform::GameObject;
using platform::sdk::ConsentPlatform;

namespace {

// The tests below see three scene indices: 0 while the start-up scene waits, 1 for the loading
// scene and 2 once the game itself is running.
constexpr int kLoadingScene = 1;

// Options for a launch that runs the consent flow in a given region. The calendar year is pinned
// because the age is worked out from it: 2006 chosen in 2025 gives 2025 - 2006 - 1 = 18, whatever
// year the tests run in.
harness::Game::Options Start(const std::string& region) {
  harness::Game::Options o;
  o.consentFlow = true;
  o.calendarYear = 2025;
  o.standIns.consentRegion = region;
  return o;
}

// Asks the process-wide view, not a particular game, so the answer is about whichever form is open
// at the moment.
bool FormShown() { return platform::sdk::ConsentFormView::Open() != nullptr; }

// Steps until the form is on screen or the start-up scene has handed over.
bool StepUntilFormOrLoading(harness::Game& game, int frames = 900) {
  // Either outcome ends the wait, so a true result does not tell which one came; callers check
  // FormShown() or the scene index afterwards. False means that neither came within `frames`.
  return game.StepUntil([&] { return FormShown() || game.Engine().ActiveSceneIndex() == kLoadingScene; },
                        frames);
}

// The JSON value is converted to a string on return, and a value that is not text throws there
// instead of comparing unequal.
std::string Status() { return ConsentPlatform::Dump()["status"]; }

// How often the loading scene has started: its coordinator cancels the reminders once per start.
std::size_t LoadingStarts(const harness::Game& game) {
  // Counting the line, where LogContains would only find it, is what lets a test tell one load
  // from two.
  return game.LogCount("Komunikacija : ObrisiNotifikacije");
}

// Follows one player through two launches that share a data directory. The second half depends on
// what the first half stored: the age in the game's store and the consent state in the platform's
// own file.
TEST(GDPRControllerTest, FirstLaunchInTheEeaAsksTheYearThenTheFormThenLoadsAndTheSecondLaunchGoesStraightOn) {
  harness::Game game(Start("eea"));
  game.Step();
  EXPECT_TRUE(game.LogContains("GDPR_TAG PresentNeutralAgeScreenIfNeeded age still not defined"));
  ASSERT_NE(game.Find("NeutralAgeScreen"), nullptr) << "the year of birth question is on screen";
  // The question waits for the player without limit: no request, no time-out, no scene change.
  game.StepSeconds(8);
  // Eight seconds is longer than the 5 s time-out, so a time-out that started with the scene
  // instead of with the request would have changed the scene by now.
  EXPECT_FALSE(game.LogContains("gdpr RequestGdprStatus"));
  EXPECT_EQ(game.Engine().ActiveSceneIndex(), 0);
  EXPECT_EQ(game.Find("GdprLoader"), nullptr) << "no waiting indicator before the request";

  // The drum starts on the placeholder between 2006 and 2007, so one step down lands on 2006,
  // which gives the age 18 expected below.
  game.Key(platform::KeyCode::Down);  // one step towards earlier years: 2006
  // The drum moves over several frames; the wait lets the step end on 2006 before Return confirms
  // the year in the middle.
  game.StepSeconds(1);
  game.Key(platform::KeyCode::Return);
  EXPECT_TRUE(game.LogContains("User age is 18"));
  EXPECT_TRUE(game.LogContains("GDPR_TAG UserAgeChoosen---> 18"));
  EXPECT_EQ(game.Store().GetInt("userAgePrefsKey"), 18);
  EXPECT_EQ(game.Find("NeutralAgeScreen"), nullptr) << "the question is gone";
  EXPECT_TRUE(game.LogContains("gdpr RequestGdprStatus"));
  EXPECT_TRUE(game.LogContains("gdpr TagForUnderAgeOfConsent False"));
  EXPECT_NE(game.Find("GdprLoader"), nullptr) << "the waiting indicator shows while the platform answers";

  ASSERT_TRUE(StepUntilFormOrLoading(game));
  ASSERT_TRUE(FormShown()) << "consent is required in the EEA";
  EXPECT_TRUE(game.LogContains("gdpr OnConsentInfoUpdated IsConsentFormAvailable"));
  EXPECT_TRUE(game.LogContains("gdpr OnLoadConsentForm Show"));
  EXPECT_EQ(Status(), "Required");
  EXPECT_TRUE(GDPRController::isFormAvailable);
  // The open form holds the flow past the time-out.
  game.StepSeconds(7);
  // Seven seconds with the form open passes the 5 s limit as well, so staying in scene 0 shows
  // that an open form keeps the time-out from moving the flow on.
  EXPECT_EQ(game.Engine().ActiveSceneIndex(), 0);
  EXPECT_TRUE(FormShown());

  ASSERT_TRUE(game.TapObject("ConsentButton"));
  ASSERT_TRUE(game.StepUntil([&] { return game.Engine().ActiveSceneIndex() == kLoadingScene; }, 120));
  EXPECT_FALSE(FormShown());
  EXPECT_EQ(Status(), "Obtained");
  EXPECT_EQ(ConsentPlatform::Dump()["choices"],
            (nlohmann::json{{"personalisedAds", true}, {"analytics", true}}));
  // The extra time gives a second load the chance to happen before the starts are counted; a count
  // taken at once could miss it.
  game.StepSeconds(2);
  EXPECT_EQ(LoadingStarts(game), 1u) << "the loading scene is loaded exactly once";
  EXPECT_NE(GDPRController::instance, nullptr) << "the controller lives on after its scene";

  // The platform keeps its own state in its own file, not in the game's store.
  const auto file = game.DataDir() / ConsentPlatform::kStateFileName;
  ASSERT_TRUE(std::filesystem::exists(file));
  // Reads the status back from disk, because the relaunch below has to find it there.
  EXPECT_EQ(nlohmann::json::parse(std::ifstream(file))["status"], "Obtained");
  // The search is case-sensitive and looks at each key of the game's store, so a consent entry
  // written there under a lower-case name would fail the test.
  for (const auto& entry : game.Store().Entries()) EXPECT_EQ(entry.key.find("consent"), std::string::npos);

  // From here on the stored age must suppress the question and the stored consent must suppress
  // the form, though the region is still the EEA.
  game.Relaunch();
  game.Step();
  EXPECT_TRUE(
      game.LogContains("GDPR_TAG PresentNeutralAgeScreenIfNeeded age already defined, request gdor status"));
  EXPECT_EQ(game.Find("NeutralAgeScreen"), nullptr);
  ASSERT_TRUE(StepUntilFormOrLoading(game));
  EXPECT_FALSE(FormShown()) << "consent was given on the first launch";
  EXPECT_TRUE(game.LogContains("gdpr OnLoadConsentForm ContinueToApp2"));
  // StepUntilFormOrLoading also returns true for an open form, so the scene is checked on its own.
  EXPECT_EQ(game.Engine().ActiveSceneIndex(), kLoadingScene);
  EXPECT_TRUE(GDPRController::isFormAvailable) << "the settings may offer the form again";
}

TEST(GDPRControllerTest, OutsideTheEeaNoFormIsShown) {
  harness::Game game(Start("other"));
  // The age is stored before the first step, so the start-up flow finds it, skips the question and
  // goes straight to the request. Most tests below start this way.
  game.Store().SetInt("userAgePrefsKey", 30);
  ASSERT_TRUE(StepUntilFormOrLoading(game));
  EXPECT_FALSE(FormShown());
  EXPECT_EQ(game.Engine().ActiveSceneIndex(), kLoadingScene);
  EXPECT_TRUE(game.LogContains("gdpr OnConsentInfoUpdated ContinueToApp"));
  EXPECT_EQ(Status(), "NotRequired");
  EXPECT_FALSE(GDPRController::isFormAvailable);
}

// The under-age tag of the request follows the stored age (and test mode), and decides whether
// a child in the EEA is asked at all.
TEST(GDPRControllerTest, TheRequestTellsTheAgeOfConsentFromTheStoredAgeAndTestMode) {
  // The first fields set up the launch. `tag`, `debugEea` and `form` are what is expected: the
  // under-age tag of the request, whether it carries debug settings, and whether the form opens.
  struct Case {
    const char* what;
    std::optional<int> age;
    bool useNeutralAgeScreen;
    bool testGDPR;
    std::vector<std::string> testDevices;
    const char* region;
    bool tag;
    bool debugEea;
    bool form;
  };
  // Age 12 is tagged and 13 is not, so the limit lies between them, and a tagged user gets no form
  // even in the EEA. With no stored age the age reads as 19, hence no tag. Test mode changes the
  // request only when a device is listed: then the tag is off in spite of age 12, and the debug
  // geography makes the region "other" count as the EEA, so the form opens.
  const Case cases[] = {
      {"age 12", 12, true, false, {}, "eea", true, false, false},
      {"age 13", 13, true, false, {}, "eea", false, false, true},
      {"age -1 (born this year)", -1, true, false, {}, "eea", true, false, false},
      {"no age, question switched off", std::nullopt, false, false, {}, "eea", false, false, true},
      {"test mode without devices", 12, true, true, {}, "other", true, false, false},
      {"test mode with a device",
       12,
       true,
       true,
       {"33BE2250B43518CCDA7DE426D04EE231"},
       "other",
       false,
       true,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    harness::Game game(Start(c.region));
    // The case without an age leaves the key absent instead of storing a default, because absence
    // is what is being tested.
    if (c.age) game.Store().SetInt("userAgePrefsKey", *c.age);
    // The instance exists as soon as the game is constructed. Its switches have to be set here,
    // before the first step, since the flow reads them once it runs.
    GDPRController::instance->useNeutralAgeScreen = c.useNeutralAgeScreen;
    GDPRController::instance->testGDPR = c.testGDPR;
    GDPRController::instance->testDevices = c.testDevices;
    ASSERT_TRUE(StepUntilFormOrLoading(game));
    // With an age stored or the question switched off, the year is not asked for. An open question
    // would wait without limit and the step above would run out of frames.
    EXPECT_FALSE(game.LogContains("age still not defined"));
    const auto request = ConsentPlatform::LastRequest();
    // Must hold before the request is read through the optional below.
    ASSERT_TRUE(request.has_value());
    EXPECT_EQ(request->TagForUnderAgeOfConsent, c.tag);
    EXPECT_EQ(request->ConsentDebugSettings.has_value(), c.debugEea);
    EXPECT_EQ(game.LogContains("gdpr testGDPR"), c.debugEea);
    // The debug settings are an optional of their own and may be looked into only in the case that
    // expects them.
    if (c.debugEea) {
      EXPECT_EQ(request->ConsentDebugSettings->DebugGeography, platform::sdk::DebugGeography::EEA);
      EXPECT_EQ(request->ConsentDebugSettings->TestDeviceHashedIds, c.testDevices);
    }
    EXPECT_EQ(FormShown(), c.form);
    // The stored age alone decides here, not test mode: in the last case the user still counts as
    // under age although the request was not tagged. The first operand keeps an empty age from
    // being read, and -1 < 13 makes someone born this year under age.
    EXPECT_EQ(GDPRController::IsUserUnderAge(), c.age.has_value() && *c.age < 13);
  }
}

TEST(GDPRControllerTest, AnAnswerAfterTheTimeOutFindsTheNextSceneLoadingAndShowsNoForm) {
  harness::Game::Options o = Start("eea");
  // Each answer takes 6 s against a time-out of 5 s, so the time-out wins.
  o.standIns.consentAnswerMilliseconds = 6000;
  harness::Game game(o);
  game.Store().SetInt("userAgePrefsKey", 30);
  game.Step();
  // The two waits close in on the limit from both sides: 4.9 s is just short of 5 s, and 4.9 + 0.3
  // = 5.2 s is just past it.
  game.StepSeconds(4.9);
  EXPECT_EQ(game.Engine().ActiveSceneIndex(), 0) << "still waiting for the platform";
  game.StepSeconds(0.3);
  EXPECT_TRUE(game.LogContains("gdpr TimedOut"));
  EXPECT_EQ(game.Engine().ActiveSceneIndex(), kLoadingScene) << "5 s of real time, then the next scene";
  EXPECT_FALSE(game.LogContains("gdpr OnConsentInfoUpdated"));
  // Both answers (information, then form) come later; the form is not shown then.
  game.StepSeconds(13);
  EXPECT_TRUE(game.LogContains("gdpr OnLoadConsentForm Show"));
  EXPECT_TRUE(GDPRController::isFormAvailable);
  EXPECT_FALSE(FormShown());
  // The late answers also try to lead on to the next scene, and must not load it a second time.
  EXPECT_EQ(LoadingStarts(game), 1u);
}

TEST(GDPRControllerTest, TheTimeOutRunsOnRealTimeAndDoesNothingAfterTheAnswer) {
  {
    harness::Game::Options o = Start("other");
    // With a platform that stays silent, the time-out is the one way out of the start-up scene.
    o.standIns.consentNeverAnswers = true;
    harness::Game game(o);
    game.Store().SetInt("userAgePrefsKey", 30);
    game.Step();
    // Set after the first step, so the flow is already waiting when game time stops. A time-out
    // counted in scaled time would then never be reached.
    game.Engine().SetTimeScale(0);  // game time stands still; the time-out does not
    game.StepSeconds(5.1);
    EXPECT_TRUE(game.LogContains("gdpr TimedOut"));
    EXPECT_EQ(game.Engine().ActiveSceneIndex(), kLoadingScene);
    game.Engine().SetTimeScale(1);
  }
  {
    harness::Game game(Start("other"));
    game.Store().SetInt("userAgePrefsKey", 30);
    ASSERT_TRUE(StepUntilFormOrLoading(game));
    // Waits past the 5 s limit after the flow has moved on, so a time-out left running would show
    // up as a log line or as a second load.
    game.StepSeconds(6);
    EXPECT_FALSE(game.LogContains("gdpr TimedOut")) << "the answer came first";
    EXPECT_EQ(LoadingStarts(game), 1u);
  }
}

// Every platform error is logged and the flow goes on to the next scene without waiting out the
// time-out.
TEST(GDPRControllerTest, PlatformErrorsAreLoggedAndTheFlowGoesOn) {
  // Each case switches on exactly one of the three failures and names the log line that this stage
  // must write.
  struct Case {
    const char* what;
    bool update, load, show;
    const char* line;
  };
  const Case cases[] = {
      {"update", true, false, false, "gdpr OnConsentInfoUpdated error"},
      {"form load", false, true, false, "gdpr OnLoadConsentForm error"},
      {"form show", false, false, true, "gdpr OnShowForm error"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The region is the EEA because the later stages need it: the form is loaded and shown only
    // where consent is required.
    harness::Game::Options o = Start("eea");
    o.standIns.consentUpdateFails = c.update;
    o.standIns.consentFormLoadFails = c.load;
    o.standIns.consentFormShowFails = c.show;
    harness::Game game(o);
    game.Store().SetInt("userAgePrefsKey", 30);
    ASSERT_TRUE(game.StepUntil([&] { return game.Engine().ActiveSceneIndex() == kLoadingScene; }, 120));
    EXPECT_TRUE(game.LogContains(c.line));
    // This is what shows that the error itself moved the flow on, since the time-out would have
    // led to the same scene.
    EXPECT_FALSE(game.LogContains("gdpr TimedOut"));
    EXPECT_FALSE(FormShown());
    // Only "Obtained" is ruled out, because the remaining status depends on how far the flow got;
    // a failed update leaves "Unknown", as the settings test below expects.
    EXPECT_NE(Status(), "Obtained") << "no consent is collected in this launch";
  }
}

TEST(GDPRControllerTest, ManageOptionsKeepsTheSwitchesThePlayerSet) {
  struct Case {
    const char* what;
    std::vector<std::string> taps;
    bool ads, analytics;
  };
  // Both switches start off, so a switch that is not tapped stays false in the result. In the last
  // case the analytics switch is tapped three times, on, off, on, with the advertising switch
  // turned on in between, so both end up true and neither tap disturbs the other switch.
  const Case cases[] = {
      {"do not consent", {"DoNotConsentButton"}, false, false},
      {"analytics only", {"ManageOptionsButton", "AnalyticsSwitch", "ConfirmChoicesButton"}, false, true},
      {"both, one switched twice",
       {"ManageOptionsButton", "AnalyticsSwitch", "PersonalisedAdsSwitch", "AnalyticsSwitch",
        "AnalyticsSwitch", "ConfirmChoicesButton"},
       true,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    harness::Game game(Start("eea"));
    game.Store().SetInt("userAgePrefsKey", 30);
    ASSERT_TRUE(StepUntilFormOrLoading(game));
    ASSERT_TRUE(FormShown());
    // The taps run in order and the first one that fails ends the test, since later buttons exist
    // only after earlier taps have opened their page.
    for (const std::string& name : c.taps) ASSERT_TRUE(game.TapObject(name)) << name;
    game.Step(3);
    EXPECT_FALSE(FormShown());
    EXPECT_EQ(Status(), "Obtained");
    // Compares the whole object, so an additional choice in the platform's record would fail as
    // well as a wrong value.
    EXPECT_EQ(ConsentPlatform::Dump()["choices"],
              (nlohmann::json{{"personalisedAds", c.ads}, {"analytics", c.analytics}}));
  }
}

// "Manage options" shows switches as a phone draws them: a track with round ends, green when on,
// and a knob inside it at the side it is set to.
TEST(GDPRControllerTest, ManageOptionsShowsRoundSwitchesWhoseKnobAndColourFollowTheChoice) {
  harness::Game game(Start("eea"));
  game.Store().SetInt("userAgePrefsKey", 30);
  ASSERT_TRUE(StepUntilFormOrLoading(game));
  ASSERT_TRUE(game.TapObject("ManageOptionsButton"));
  // Measures a switch by the name of its track object. It uses EXPECT and not ASSERT because the
  // ASSERT macros return without a value, which a lambda returning a result cannot do.
  const auto look = [&](const char* name) {
    GameObject* track = game.Find(name);
    EXPECT_NE(track, nullptr) << name;
    // The knob's offset is measured from the middle of the track, so negative is left and positive
    // is right. `oneColour` starts true because each part can only turn it false; the other flags
    // have to be earned.
    struct Look {
      float knobX = 0, halfLength = 0;
      bool roundEnds = false, oneColour = true, knobInside = false;
      platform::Color colour{};
    } l;
    // The defaults go back when the track is not found, so the lines below do not follow a null
    // pointer; the failure has been recorded already.
    if (track == nullptr) return l;
    const float cx = track->GetTransform().Position().x;
    // The collider is taken as the track's full length, so the tappable area and the drawn parts
    // are held to the same ends.
    l.halfLength = track->GetComponent<platform::BoxCollider>()->Size().x / 2;
    l.colour = track->GetComponent<platform::SpriteRenderer>()->GetColor();
    int ends = 0;
    for (GameObject* part : track->Children()) {
      auto* s = part->GetComponent<platform::SpriteRenderer>();
      // Children without a sprite have no size or colour to compare.
      if (s == nullptr) continue;
      const float x = part->GetTransform().Position().x - cx;
      if (part->Name() == std::string(name) + "Knob") {
        l.knobX = x;
        // The knob's far edge is its distance from the middle plus half its width. On a track of
        // half length 0.5, a knob 0.4 wide may sit up to 0.3 from the middle. The small allowance
        // absorbs float rounding.
        l.knobInside = std::fabs(x) + s->Size().x / 2 <= l.halfLength + 1e-4f;
        // Leaves the knob out of the colour comparison, as it need not match the track.
        continue;
      }
      // A round end reaches the track's end.
      if (s->Shape() == platform::SpriteShape::Ellipse && std::fabs(std::fabs(x) + s->Size().x / 2 - l.halfLength) < 1e-4f)
        ++ends;
      // Covers each drawn part except the knob, round end or not, so a part left in the old colour
      // after a tap is noticed.
      l.oneColour = l.oneColour && s->GetColor() == l.colour;
    }
    l.roundEnds = ends == 2;
    return l;
  };
  auto ads = look("PersonalisedAdsSwitch");
  EXPECT_TRUE(ads.roundEnds);
  EXPECT_TRUE(ads.oneColour);
  EXPECT_TRUE(ads.knobInside);
  EXPECT_LT(ads.knobX, 0) << "off: the knob on the left";
  ASSERT_TRUE(game.TapObject("PersonalisedAdsSwitch"));
  // One frame passes before measuring, so the sprites have taken on the new state.
  game.Step();
  const auto on = look("PersonalisedAdsSwitch");
  EXPECT_GT(on.knobX, 0) << "on: the knob on the right";
  EXPECT_TRUE(on.oneColour) << "the round ends turn green with the track";
  EXPECT_TRUE(on.knobInside);
  EXPECT_GT(on.colour.g, on.colour.r) << "green when on";
  EXPECT_FALSE(on.colour == ads.colour);
}

// The settings screen's consent button, by the consent status at the time.
TEST(GDPRControllerTest, TheFormFromTheSettingsFollowsTheStatus) {
  // `status` is what the start-up flow must leave behind; `shown` and `available` are what asking
  // from the settings must then lead to.
  struct Case {
    const char* what;
    const char* region;
    int answerMilliseconds;
    bool updateFails;
    const char* status;
    bool shown;
    bool available;
  };
  const Case cases[] = {
      // The time-out came before the answer, so the form was never shown at start.
      {"Required", "eea", 6000, false, "Required", true, true},
      {"NotRequired", "other", 300, false, "NotRequired", false, false},
      {"Unknown", "eea", 300, true, "Unknown", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    harness::Game::Options o = Start(c.region);
    o.standIns.consentAnswerMilliseconds = c.answerMilliseconds;
    o.standIns.consentUpdateFails = c.updateFails;
    harness::Game game(o);
    game.Store().SetInt("userAgePrefsKey", 30);
    // Long enough for the slowest case, where the time-out comes at 5 s and two answers of 6 s
    // each end at 12 s. The settings request then starts with nothing outstanding.
    game.StepSeconds(15);
    ASSERT_EQ(game.Engine().ActiveSceneIndex(), kLoadingScene);
    ASSERT_FALSE(FormShown());
    ASSERT_EQ(Status(), c.status);
    // Set to the opposite of what is expected, so the check below passes only if
    // ShowFormFromSettings itself writes the flag.
    GDPRController::isFormAvailable = !c.available;
    GDPRController::instance->ShowFormFromSettings();
    game.StepSeconds(15);
    EXPECT_EQ(FormShown(), c.shown);
    EXPECT_EQ(GDPRController::isFormAvailable, c.available);
    if (c.shown) {
      // Refusing is an answer too, so the status becomes "Obtained" just as it does after consent.
      ASSERT_TRUE(game.TapObject("DoNotConsentButton"));
      game.StepSeconds(15);
      EXPECT_EQ(Status(), "Obtained");
      EXPECT_FALSE(FormShown()) << "an obtained status does not bring the form back by itself";
      // Obtained: the form opens again from the settings, so the choice can be changed.
      GDPRController::instance->ShowFormFromSettings();
      game.StepSeconds(15);
      EXPECT_TRUE(FormShown());
      EXPECT_TRUE(game.LogContains("gdpr OnLoadConsentForm ContinueToApp2"));
      // The first form was refused, which left the advertising choice false; true afterwards shows
      // that the reopened form replaced it.
      ASSERT_TRUE(game.TapObject("ConsentButton"));
      game.Step(2);
      EXPECT_EQ(ConsentPlatform::Dump()["choices"]["personalisedAds"], true);
    }
    // The settings requests run through the same flow as the start, but must not load the loading
    // scene again.
    EXPECT_EQ(LoadingStarts(game), 1u);
  }
}

// In the game: the settings screen's consent button reopens the form over the settings, and the
// form takes the taps while it is up.
TEST(GDPRControllerTest, TheSettingsScreensConsentButtonReopensTheFormOverTheGame) {
  harness::Game game(Start("eea"));
  game.Store().SetInt("userAgePrefsKey", 30);
  ASSERT_TRUE(StepUntilFormOrLoading(game));
  // Refusing first stores false for analytics, so the true expected at the end can only come from
  // the second form.
  ASSERT_TRUE(game.TapObject("DoNotConsentButton"));
  ASSERT_TRUE(game.ContinueFromLoading());
  game.Step(5);
  // The remote value that allows the button; set here until remote configuration provides it.
  Komunikacija::revoke_consent_settings_required = true;
  ASSERT_TRUE(GDPRController::isFormAvailable);
  game.Find("Ekrani")->GetComponent<kontrolaEkrana>()->UpaliEkran(4);
  game.Step(2);
  ASSERT_TRUE(game.TapObject("ConsentDugme"));
  // Reopening asks the platform again, so the form appears some frames after the tap and has to be
  // waited for.
  ASSERT_TRUE(game.StepUntil(FormShown, 120));
  EXPECT_TRUE(game.LogContains("gdpr OnLoadConsentForm ContinueToApp2"));
  // Counted once the form is up and just before the tap, so the sounds of opening the settings and
  // of the consent button are already included.
  const std::size_t sounds = game.SoundsPlayed().size();
  ASSERT_TRUE(game.TapObject("ConsentButton"));
  game.Step(3);
  EXPECT_FALSE(FormShown());
  EXPECT_EQ(ConsentPlatform::Dump()["choices"]["analytics"], true);
  EXPECT_EQ(game.SoundsPlayed().size(), sounds) << "the settings screen under the form heard no tap";
  EXPECT_EQ(game.Engine().ActiveSceneIndex(), 2) << "the game stays where it was";
}

TEST(GDPRControllerTest, AFormLoadErrorFromTheSettingsChangesNothing) {
  harness::Game game(Start("eea"));
  game.Store().SetInt("userAgePrefsKey", 30);
  ASSERT_TRUE(StepUntilFormOrLoading(game));
  ASSERT_TRUE(game.TapObject("ConsentButton"));
  game.StepSeconds(2);
  ASSERT_TRUE(GDPRController::isFormAvailable);
  // Copies the settings in force and changes one flag, which keeps the region and the other
  // answers. This happens only after start-up, because the first form has to load and be accepted
  // for there to be a state worth keeping.
  platform::sdk::StandInSettings failing = platform::sdk::GetStandInSettings();
  failing.consentFormLoadFails = true;
  platform::sdk::SetStandInSettings(failing);
  GDPRController::instance->ShowFormFromSettings();
  game.StepSeconds(2);
  EXPECT_TRUE(game.LogContains("gdpr OnLoadConsentForm error"));
  EXPECT_FALSE(FormShown());
  // The failed load must leave the earlier result standing: consent stays obtained and the
  // settings may go on offering the form.
  EXPECT_TRUE(GDPRController::isFormAvailable);
  EXPECT_EQ(Status(), "Obtained");
}

TEST(GDPRControllerTest, UserAgeReadsNineteenWithoutAStoredAgeAndIsNeverUnderAgeThen) {
  harness::Game game(Start("other"));
  // No step has run, so nothing has stored an age yet. The 19 is a default on reading and lies
  // above the limit of 13, so an unknown age does not count as under age.
  EXPECT_EQ(GDPRController::UserAge(), 19);
  EXPECT_FALSE(GDPRController::IsUserUnderAge());
  GDPRController::SetUserAge(5);
  EXPECT_EQ(GDPRController::UserAge(), 5);
  EXPECT_TRUE(GDPRController::IsUserUnderAge());
}

}  // namespace
