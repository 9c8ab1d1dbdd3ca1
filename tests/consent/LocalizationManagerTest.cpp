// The consent screens' own texts: the device language, the files of all eighteen languages, the
// fonts, right to left for Arabic and the development keys.
#include "consent/LocalizationManager.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>

#include "Harness.hpp"
#include "localization/ArapskiOblikovac.hpp"
#include "platform/render/TextMesh.hpp"
#include "platform/resources/Resources.hpp"
#include "platform/sdk/ConsentTexts.hpp"

namespace {

using Lang = LocalizationManager::LaguageEnums;

// The language is chosen from LC_ALL, so a test sets the variable first and only then builds a
// harness::Game, which runs the consent flow in that language. Each case gets a game of its own.
class LocalizationManagerTest : public ::testing::Test {
 protected:
  // The environment belongs to the whole process, so a locale left behind would decide the
  // language of the next test's game. TearDown also runs after a failed ASSERT.
  void TearDown() override { unsetenv("LC_ALL"); }

  // Year and region are fixed, which leaves the locale as the one thing that differs between the
  // games.
  static harness::Game::Options Start() {
    harness::Game::Options o;
    o.consentFlow = true;
    o.calendarYear = 2025;
    o.standIns.consentRegion = "other";
    return o;
  }

  // The age question must already be in the scene, because the result of Find is dereferenced at
  // once.
  static platform::TextMesh* Question(harness::Game& game) {
    return game.Find("AgeQuestion")->GetComponent<platform::TextMesh>();
  }
};

TEST_F(LocalizationManagerTest, TheDeviceLanguageIsCutToTwoLettersAndFallsBackToEnglish) {
  struct Case {
    const char* locale;
    Lang language;
  };
  // "fil_PH" is cut to "fi", which is none of the languages and gives English. "C" and the empty
  // string have no two letters to cut and end there as well.
  const Case cases[] = {
      {"de_DE.UTF-8", Lang::de}, {"ar_EG", Lang::ar},       {"fil_PH", Lang::en}, {"pl_PL", Lang::en},
      {"nb_NO.UTF-8", Lang::nb}, {"zh_CN.UTF-8", Lang::zh}, {"C", Lang::en},      {"", Lang::en},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.locale);
    setenv("LC_ALL", c.locale, 1);
    harness::Game game(Start());
    EXPECT_EQ(LocalizationManager::deviceLanguageLocalization(), c.language);
  }
}

TEST_F(LocalizationManagerTest, EveryLanguageHasItsOwnTexts) {
  harness::Game game(Start());
  const std::vector<std::string> english = platform::sdk::LoadConsentTexts("en");
  ASSERT_GE(english.size(), 15u);
  std::set<std::string> questions;
  // The languages are numbered from 1 without gaps, so each i up to kLanguageCount can be cast to
  // one.
  for (int i = 1; i <= LocalizationManager::kLanguageCount; ++i) {
    const std::string code(LocalizationManager::Name(static_cast<Lang>(i)));
    SCOPED_TRACE(code);
    // Asking for the file directly keeps a fallback in the loader, if it takes one, from hiding a
    // language without a file.
    ASSERT_TRUE(platform::Resources::LoadText("GdprLocalizations/" + code).has_value()) << "its own file";
    const std::vector<std::string> texts = platform::sdk::LoadConsentTexts(code);
    // This has to stop the test on a mismatch, since the lines below index both lists.
    ASSERT_EQ(texts.size(), english.size());
    for (const std::string& t : texts) EXPECT_FALSE(t.empty());
    questions.insert(texts[0]);
    if (code != "en") {
      EXPECT_NE(texts[platform::sdk::kTextNoNetworkTitle], english[platform::sdk::kTextNoNetworkTitle]);
      EXPECT_NE(texts[platform::sdk::kTextFormExplanation], english[platform::sdk::kTextFormExplanation]);
    }
  }
  // The set drops repeats: eighteen languages with one shared question leave 17.
  EXPECT_EQ(questions.size(), 17u) << "Danish and Norwegian ask the same words; every other question differs";
}

TEST_F(LocalizationManagerTest, ArabicTextsRunRightToLeftInTheArabicFontAndPolishGetsEnglish) {
  struct Case {
    const char* locale;
    const char* code;
    const char* font;
    bool rightToLeft;
  };
  // An empty font name is expected for the languages that need no special font. Polish has no
  // consent texts, so its row compares with the "en" file.
  const Case cases[] = {
      {"ar_SA.UTF-8", "ar", "Noto Sans Arabic", true},
      {"ja_JP.UTF-8", "ja", "Droid Sans Fallback", false},
      {"ko_KR.UTF-8", "ko", "Droid Sans Fallback", false},
      {"zh_CN.UTF-8", "zh", "Droid Sans Fallback", false},
      {"sr_RS.UTF-8", "sr", "", false},
      {"pl_PL.UTF-8", "en", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.locale);
    setenv("LC_ALL", c.locale, 1);
    harness::Game game(Start());
    game.Step();
    const std::vector<std::string> texts = platform::sdk::LoadConsentTexts(c.code);
    for (const char* name : {"AgeQuestion", "ConfirmBtnNatpis"}) {
      platform::TextMesh* text = game.Find(name)->GetComponent<platform::TextMesh>();
      // The std::string makes this a comparison of characters, not of pointers. Text 0 is the
      // question, text 1 the confirm label.
      const std::string expected = texts[name == std::string("AgeQuestion") ? 0 : 1];
      // Arabic is drawn in display order, joined and reordered by the game's shaper.
      EXPECT_EQ(text->Text(), c.rightToLeft ? lokalizacija::OblikujArapski(expected) : expected) << name;
      EXPECT_EQ(text->Font(), c.font) << name;
      EXPECT_EQ(text->RightToLeft(), c.rightToLeft) << name;
    }
  }
}

TEST_F(LocalizationManagerTest, TheZAndXKeysStepThroughTheLanguagesFromEnglish) {
  setenv("LC_ALL", "de_DE.UTF-8", 1);
  harness::Game game(Start());
  game.Step();
  // The device language is German, yet one step forward gives Arabic, the language after English.
  game.Key(platform::KeyCode::Z);
  EXPECT_TRUE(game.LogContains("Test localization invoked for ---> ar")) << "the counter starts at en";
  EXPECT_EQ(Question(game)->Text(), lokalizacija::OblikujArapski(platform::sdk::LoadConsentTexts("ar")[0]));
  EXPECT_TRUE(Question(game)->RightToLeft());
  // Two steps back from Arabic: the first reaches English, the second wraps to Dutch.
  game.Key(platform::KeyCode::X);
  game.Key(platform::KeyCode::X);
  EXPECT_TRUE(game.LogContains("Test localization invoked for ---> nl")) << "backwards wraps from en to nl";
  EXPECT_EQ(Question(game)->Text(), platform::sdk::LoadConsentTexts("nl")[0]);
  EXPECT_FALSE(Question(game)->RightToLeft());
  game.Key(platform::KeyCode::Z);
  EXPECT_TRUE(game.LogContains("Test localization invoked for ---> en")) << "forwards wraps from nl to en";
  EXPECT_FALSE(game.LogContains("NotDefined"));
}

}  // namespace
