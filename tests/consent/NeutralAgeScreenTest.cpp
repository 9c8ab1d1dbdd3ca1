// The year of birth drum in the start-up scene, driven by its arrows, keys and confirm button.
#include "consent/NeutralAgeScreenController.hpp"

#include <gtest/gtest.h>

#include <string>

#include "Harness.hpp"
#include "consent/GDPRController.hpp"
#include "platform/physics/Picking.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/render/TextMesh.hpp"

namespace {

// Region "other" keeps the consent form from opening after the year is confirmed, and the fixed
// year gives known ages and list positions.
harness::Game::Options Start(int year = 2025) {
  harness::Game::Options o;
  o.consentFlow = true;
  o.calendarYear = year;
  o.standIns.consentRegion = "other";
  return o;
}

// Looked up anew on each call, because a test may start a second game and the instance then
// belongs to that one. The reference is good only while its game lives.
NeutralAgeScreenController& Picker() { return *GDPRController::instance->_neutralAgeScreenController; }

// The text in the middle slot is the entry that confirming would choose.
std::string Middle() {
  NeutralAgeScreenController& p = Picker();
  return p.TransformsArray[static_cast<std::size_t>(p.ScrollerMiddleIndex)]
      ->GetComponent<platform::TextMesh>()
      ->Text();
}

// Lets a step under way finish.
void Settle(harness::Game& game) { game.StepSeconds(1.0); }

TEST(NeutralAgeScreenTest, StartsOnThePlaceholderWithConfirmDisabledAndOneStepEitherWayEnablesIt) {
  harness::Game game(Start());
  game.Step();
  NeutralAgeScreenController& p = Picker();
  EXPECT_EQ(p.endYear, 2025);
  // 1900 to 2025 is 126 years, and the placeholder makes 127 entries. The years 1900 to 2006 fill
  // positions 0 to 106, which puts the placeholder at 107.
  EXPECT_EQ(p.yearRange, 127);
  EXPECT_EQ(p.initialIndex, 107);
  // An odd number of slots is what gives the drum a single middle one.
  EXPECT_EQ(p.ScrollerSize % 2, 1);
  EXPECT_EQ(Middle(), "----");
  EXPECT_FALSE(p.confirmBtn.interactable);
  EXPECT_NE(game.Find("ConfirmBtn")->GetComponent<platform::SpriteRenderer>()->GetColor(),
            platform::Color::White())
      << "a disabled button looks disabled";
  // Tapping a disabled confirm does nothing.
  ASSERT_TRUE(game.TapObject("ConfirmBtn"));
  game.Key(platform::KeyCode::Return);
  EXPECT_FALSE(game.LogContains("User age is"));

  // The slots fall off in size and opacity with distance from the middle.
  const auto& scales = p.initialScales;
  EXPECT_FLOAT_EQ(scales[static_cast<std::size_t>(p.ScrollerMiddleIndex)].x, 1.0f);
  EXPECT_LT(scales[0].x, scales[1].x);
  EXPECT_LT(p.initialAlphas[0], p.initialAlphas[1]);
  // Position 107 is in the middle and later years lie above it, so 2007, 2008 and 2009 follow
  // upwards and slot 0 is three places above the middle.
  EXPECT_EQ(p.TransformsArray[0]->GetComponent<platform::TextMesh>()->Text(), "2009") << "the latest on top";

  struct Case {
    const char* arrow;
    const char* year;
    int age;
  };
  // The two neighbours of the placeholder: 2025 - 2007 - 1 = 17 and 2025 - 2006 - 1 = 18. Each
  // case needs a new game, since confirming ends the question.
  for (const Case& c : {Case{"UpArrow", "2007", 17}, Case{"DownArrow", "2006", 18}}) {
    SCOPED_TRACE(c.arrow);
    harness::Game fresh(Start());
    fresh.Step();
    ASSERT_TRUE(fresh.TapObject(c.arrow));
    Settle(fresh);
    EXPECT_EQ(Middle(), c.year) << "a short tap is exactly one step";
    EXPECT_TRUE(Picker().confirmBtn.interactable);
    fresh.StepSeconds(3);
    EXPECT_EQ(Middle(), c.year) << "and scrolling stops";
    ASSERT_TRUE(fresh.TapObject("ConfirmBtn"));
    EXPECT_TRUE(fresh.LogContains("User age is " + std::to_string(c.age)));
    EXPECT_EQ(fresh.Store().GetInt("userAgePrefsKey"), c.age);
  }
}

TEST(NeutralAgeScreenTest, TheKeysStepAndConfirmLikeTheArrows) {
  harness::Game game(Start());
  game.Step();
  game.Key(platform::KeyCode::Up);
  Settle(game);
  game.Key(platform::KeyCode::Up);
  Settle(game);
  // The first press moves from the placeholder to 2007 and the second to 2008, each allowed to
  // finish before the next.
  EXPECT_EQ(Middle(), "2008");
  game.Key(platform::KeyCode::Down);
  Settle(game);
  EXPECT_EQ(Middle(), "2007");
  game.Key(platform::KeyCode::Return);
  EXPECT_TRUE(game.LogContains("User age is 17"));
}

TEST(NeutralAgeScreenTest, HoldingScrollsFasterAndTheListWrapsPastBothEnds) {
  harness::Game game(Start());
  game.Step();
  NeutralAgeScreenController& p = Picker();
  // Down past 1900 wraps to this year; the first steps take longer than the later ones.
  const auto at = platform::ButtonScreenPosition(*game.Find("DownArrow"));
  ASSERT_TRUE(at.has_value());
  game.Press(at->x, at->y);
  int firstStep = 0;
  // The comma operator counts a frame and then tests the label, so `firstStep` ends as the number
  // of checks the first step took.
  ASSERT_TRUE(game.StepUntil([&] { return ++firstStep, Middle() == "2006"; }, 600));
  EXPECT_LT(p.lerpTime, p.initialLerpTime);
  ASSERT_TRUE(game.StepUntil([&] { return Middle() == "1900"; }, 20000));
  int laterStep = 0;
  // The step measured here is also the one that wraps, from position 0 (1900) down to position 126
  // (2025).
  ASSERT_TRUE(game.StepUntil([&] { return ++laterStep, Middle() == "2025"; }, 600));
  EXPECT_LT(laterStep, firstStep) << "holding speeds the drum up";
  game.Release(at->x, at->y);
  Settle(game);
  const std::string stopped = Middle();
  game.StepSeconds(2);
  EXPECT_EQ(Middle(), stopped) << "releasing lets the step under way finish, then stops";

  // Back to this year and on up: past it comes 1900, and the placeholder is met once a lap.
  harness::Game up(Start());
  up.Step();
  const auto upAt = platform::ButtonScreenPosition(*up.Find("UpArrow"));
  up.Press(upAt->x, upAt->y);
  ASSERT_TRUE(up.StepUntil([&] { return Middle() == "2025"; }, 20000));
  ASSERT_TRUE(up.StepUntil([&] { return Middle() == "1900"; }, 600));
  bool disabledOnPlaceholder = false;
  ASSERT_TRUE(up.StepUntil(
      [&] {
        // Reads the button in the frames where the placeholder is in the middle. The way from 1900
        // up to 2010 crosses position 107, so it is met before the wait ends.
        if (Middle() == "----") disabledOnPlaceholder = !Picker().confirmBtn.interactable;
        return Middle() == "2010";
      },
      30000));
  EXPECT_TRUE(disabledOnPlaceholder);
  up.Release(upAt->x, upAt->y);
}

// The question's place (as wide and as many lines as the layout promises every translation) sits
// in the light band under the panel's top edge, clear of the corner leaves, and neither arrow
// nor a year covers it.
TEST(NeutralAgeScreenTest, TheQuestionHasTheBandUnderThePanelsTopToItself) {
  harness::Game game(Start());
  game.Step();
  const platform::TextMesh* pitanje = game.Find("AgeQuestion")->GetComponent<platform::TextMesh>();
  ASSERT_GT(pitanje->PlaceWidth(), 0);
  ASSERT_GT(pitanje->PlaceLines(), 0);
  const platform::Vec3 p = pitanje->GetGameObject().GetTransform().Position();
  // Half the height of the reserved place: the character size times the promised lines, halved,
  // because the place is measured from its middle.
  const float pola = pitanje->CharacterSize() * static_cast<float>(pitanje->PlaceLines()) / 2;
  const float x0 = p.x - pitanje->PlaceWidth() / 2, x1 = p.x + pitanje->PlaceWidth() / 2;
  const float y0 = p.y - pola, y1 = p.y + pola;
  // The panel's drawing (5.3 by 8.6 units at y 0.1): its light band spans y 2.29 to 3.58, and its
  // top corner leaves reach in to 1.75 units from the middle above y 3.35.
  EXPECT_GE(y0, 2.29f);
  EXPECT_LE(y1, 3.35f) << "clear of the corner leaves";
  EXPECT_GE(x0, -2.3f);
  EXPECT_LE(x1, 2.3f);
  for (const char* ime : {"UpArrow", "DownArrow", "Godina0"}) {
    platform::GameObject* o = game.Find(ime);
    ASSERT_NE(o, nullptr) << ime;
    const platform::Vec3 q = o->GetTransform().Position();
    // Works out the object's top edge, starting from its middle and adding half of the sprite's
    // height or half of the character size.
    float gore = q.y;
    if (auto* s = o->GetComponent<platform::SpriteRenderer>()) gore += s->Size().y / 2;
    if (auto* t = o->GetComponent<platform::TextMesh>()) gore += t->CharacterSize() / 2;
    EXPECT_LT(gore, y0) << ime << " reaches into the question";
  }
}

TEST(NeutralAgeScreenTest, ChoosingThisYearGivesAgeMinusOneWhichIsUnderAge) {
  harness::Game game(Start(2025));
  game.Step();
  NeutralAgeScreenController& p = Picker();
  // Nineteen steps lead from the placeholder at 107 to position 126, the last one, which is 2025.
  // The age is then 2025 - 2025 - 1 = -1.
  for (int i = 0; i < 19; ++i) {
    game.Key(platform::KeyCode::Up);
    Settle(game);
  }
  EXPECT_EQ(Middle(), "2025");
  EXPECT_EQ(p.currentIndex, 126);
  game.Key(platform::KeyCode::Return);
  EXPECT_TRUE(game.LogContains("User age is -1"));
  EXPECT_TRUE(GDPRController::IsUserUnderAge());
}

TEST(NeutralAgeScreenTest, TheListTextsFollowTheCircularLayout) {
  harness::Game game(Start(2025));
  game.Step();
  const NeutralAgeScreenController& p = Picker();
  // Below the placeholder the year is 1900 plus the position; above it the placeholder takes up
  // one place, so 108 is 1899 + 108 = 2007. Positions outside 0 to 126 wrap by 127, which makes
  // 127 the same as 0, and -1 the same as 126.
  EXPECT_EQ(p.ReturnStringValueForIndex(0), "1900");
  EXPECT_EQ(p.ReturnStringValueForIndex(106), "2006");
  EXPECT_EQ(p.ReturnStringValueForIndex(107), "----");
  EXPECT_EQ(p.ReturnStringValueForIndex(108), "2007");
  EXPECT_EQ(p.ReturnStringValueForIndex(126), "2025");
  EXPECT_EQ(p.ReturnStringValueForIndex(127), "1900");
  EXPECT_EQ(p.ReturnStringValueForIndex(-1), "2025");
}

TEST(NeutralAgeScreenTest, AnEvenNumberOfLabelsIsLoggedAndSetUpGoesOn) {
  harness::Game::Options o;
  o.calendarYear = 2025;
  // Replaces the usual scenes with one that holds only the picker and six labels. They are added
  // while the scene is built, so they are in place before the first step, after which the log line
  // is checked.
  o.buildTable = [](platform::Engine& engine) {
    engine.AddScene("Proba", [](platform::Engine& e) {
      auto* picker = e.CreateObject("Picker")->AddComponent<NeutralAgeScreenController>();
      for (int i = 0; i < 6; ++i) {
        platform::GameObject* label = e.CreateObject("L" + std::to_string(i), &picker->GetGameObject());
        label->AddComponent<platform::TextMesh>("", 1.0f);
        picker->TransformsArray.push_back(label);
      }
    });
  };
  harness::Game game(o);
  game.Step();
  EXPECT_TRUE(game.LogContains("Scroller has to have odd number of elements!!!"));
}

}  // namespace
