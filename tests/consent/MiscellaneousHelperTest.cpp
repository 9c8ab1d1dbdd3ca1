/*
 * Checks how a device locale becomes one of the game's language keys, first on the mapping
 * function alone and then through the bridge that the helper asks for its answers. The fixture
 * tests share state of the whole process: the locale variables, the log, the helper's statics and
 * the library registered with AndroidBridge. The fixture therefore sets these up before each test
 * and restores the variables and the desktop library afterwards. Tests steer the helper by
 * changing the variables or by removing or replacing the library, then compare its answer and the
 * log.
 */
#include "consent/MiscellaneousHelper.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <set>
#include <string>

#include "consent/MiscellaneousLibraryDesktop.hpp"
#include "localization/Jezici.hpp"
#include "platform/log/Log.hpp"
#include "platform/sdk/AndroidBridge.hpp"
#include "platform/sdk/DesktopSystem.hpp"

using namespace platform;

namespace {

// Only the language part counts, without regard to case: region, encoding and modifier are
// ignored, so "pt_BR", "pt-BR" and "pt_PT.UTF-8" give the same key. It has to match as a whole,
// which is why "srp" does not pass for "sr". "in" is the older code for Indonesian and shares its
// key with "id".
TEST(LanguageKeyForLocale, MapsPosixLocalesToTheGamesKeys) {
  struct Case {
    const char* locale;
    const char* key;
  };
  const Case cases[] = {
      {"sr_RS.UTF-8", "Srpski"},
      {"sr_RS@latin", "Srpski"},
      {"de_DE", "Nemacki"},
      {"pt_BR", "Portugalski"},
      {"pt_PT.UTF-8", "Portugalski"},
      {"en_US.UTF-8", "Engleski"},
      {"fr_CA", "Francuski"},
      {"es_MX.UTF-8", "Spanski"},
      {"ru_RU.KOI8-R", "Ruski"},
      {"ar_EG.UTF-8", "Arapski"},
      {"nl_BE", "Holandski"},
      {"tr_TR", "Turski"},
      {"da_DK", "Danski"},
      {"it_IT", "Italijanski"},
      {"vi_VN", "Vijetnamski"},
      {"ms_MY", "Malezijski"},
      {"id_ID", "Indonezanski"},
      {"in_ID", "Indonezanski"},
      {"th_TH.UTF-8", "Tajlandski"},
      {"hr_HR", "Hrvatski"},
      {"pl_PL.ISO-8859-2", "Poljski"},
      {"de", "Nemacki"},
      {"DE_de", "Nemacki"},
      {"pt-BR", "Portugalski"},
      {"zh_CN.UTF-8", "Kineski"},
      {"ja_JP", "Japanski"},
      {"ko_KR.UTF-8", "Korejski"},
      // Languages the game has no texts for, and nothing at all, get English.
      {"fil_PH", "Engleski"},
      {"fi_FI", "Engleski"},
      {"srp", "Engleski"},
      {"", "Engleski"},
      {"C", "Engleski"},
      {"_RS", "Engleski"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LanguageKeyForLocale(c.locale), c.key) << c.locale;
  }
}

TEST(LanguageKeyForLocale, EveryLanguageOfTheGameIsReachable) {
  const char* locales[] = {"en", "fr", "es", "ru", "pt", "de", "ar", "nl", "tr", "da", "it",
                           "vi", "ms", "id", "th", "sr", "hr", "pl", "ja", "zh", "ko"};
  // The set drops duplicates, so its size reaches the game's count only if the 21 locales give 21
  // different keys. A locale that fell back to English by mistake would repeat "Engleski" and
  // leave the set too small.
  std::set<std::string> keys;
  for (const char* locale : locales) {
    const std::string key = LanguageKeyForLocale(locale);
    EXPECT_NE(lokalizacija::NadjiJezik(key), nullptr) << key;
    keys.insert(key);
  }
  EXPECT_EQ(keys.size(), static_cast<std::size_t>(lokalizacija::kBrojJezika));
}

// Runs each case with the locale variables set as given and puts the user's own back afterwards.
class MiscellaneousHelperTest : public ::testing::Test {
 protected:
  // Listed from strongest to weakest, as POSIX ranks them. The positions also pair each name with
  // its entry in `saved_`.
  static constexpr const char* kVariables[] = {"LC_ALL", "LC_MESSAGES", "LANG"};

  void SetUp() override {
    for (const char* name : kVariables) {
      const char* value = std::getenv(name);
      // Copies the text before unsetenv, which may invalidate the pointer from getenv. An unset
      // variable is kept apart from one set to an empty string, so each can be restored as it was.
      saved_.push_back(value ? std::optional<std::string>(value) : std::nullopt);
      unsetenv(name);
    }
    Log::SetStderrEnabled(false);
    Log::Clear();
    MiscellaneousHelper::ResetStatics();
    RegisterDesktopMiscellaneousLibrary();
  }
  void TearDown() override {
    for (std::size_t i = 0; i < saved_.size(); ++i) {
      if (saved_[i]) {
        setenv(kVariables[i], saved_[i]->c_str(), 1);
      } else {
        unsetenv(kVariables[i]);
      }
    }
    // Drops whatever a test registered under this class name before the desktop library goes back
    // in, so no test's answers reach the next one.
    AndroidBridge::Unregister(MiscellaneousHelper::pluginName);
    RegisterDesktopMiscellaneousLibrary();
    MiscellaneousHelper::ResetStatics();
    Log::SetStderrEnabled(true);
  }

  // One entry for each name in kVariables, in the same order. GoogleTest builds a new fixture for
  // each test, so it starts empty.
  std::vector<std::optional<std::string>> saved_;
  MiscellaneousHelper helper_;
};

// Works down the order of the variables. LC_ALL beats LANG even when it is "C", which gives
// English instead of moving on to the Serbian LANG. Once LC_ALL is gone, LC_MESSAGES beats LANG in
// the same way. The changing answers also show that the locale is read anew on each call.
TEST_F(MiscellaneousHelperTest, DeviceLanguageComesFromTheDesktopLocaleThroughTheBridge) {
  setenv("LANG", "sr_RS.UTF-8", 1);
  EXPECT_EQ(helper_.ReturnDeviceLocalizationFullNameOnDaviridEreVadov(), "Srpski");
  setenv("LC_ALL", "de_DE.UTF-8", 1);
  EXPECT_EQ(helper_.ReturnDeviceLocalizationFullNameOnDaviridEreVadov(), "Nemacki");
  setenv("LC_ALL", "C", 1);
  EXPECT_EQ(helper_.ReturnDeviceLocalizationFullNameOnDaviridEreVadov(), "Engleski");
  unsetenv("LC_ALL");
  setenv("LC_MESSAGES", "zh_CN.UTF-8", 1);
  EXPECT_EQ(helper_.ReturnDeviceLocalizationFullNameOnDaviridEreVadov(), "Kineski");
  setenv("LC_MESSAGES", "fi_FI.UTF-8", 1);
  EXPECT_EQ(helper_.ReturnDeviceLocalizationFullNameOnDaviridEreVadov(), "Engleski");
  EXPECT_FALSE(Log::Contains("not available"));
}

TEST_F(MiscellaneousHelperTest, NetworkAnswerIsTheMachinesInterfaceCheck) {
  // Whether the test machine is online is not known, so the helper is compared with the direct
  // check and not with a fixed value.
  EXPECT_EQ(helper_.HasNetworkConnection(), platform::HasNetworkConnection());
  EXPECT_FALSE(Log::Contains("not available"));
}

TEST_F(MiscellaneousHelperTest, MissingLibraryGivesTheFallbacksAndALogLine) {
  AndroidBridge::Unregister(MiscellaneousHelper::pluginName);
  // With a Serbian locale set, "Engleski" can only be the fallback and not a translated locale.
  setenv("LANG", "sr_RS.UTF-8", 1);
  EXPECT_EQ(helper_.ReturnDeviceLocalizationFullNameOnDaviridEreVadov(), "Engleski");
  EXPECT_TRUE(Log::Contains("class \"com.miscellaneous.mylibrary.MiscellaneousLibrary\" is not available"));
  helper_.hasInternetInEditor = false;
  EXPECT_FALSE(helper_.HasNetworkConnection());
  helper_.hasInternetInEditor = true;
  EXPECT_TRUE(helper_.HasNetworkConnection());
}

TEST_F(MiscellaneousHelperTest, LibraryAnswersAreUsedAndNonKeysAreRefused) {
  const std::string className(MiscellaneousHelper::pluginName);
  // The callbacks below capture these two locals by reference, so assigning to them changes what
  // the library answers next without registering it again.
  std::string answer = "Tajlandski";
  bool online = true;
  AndroidBridge::RegisterInstance(
      className, "ReturnDeviceLocalizationFullNameOnDaviridEreVadov",
      [&](const AndroidJavaObject&, std::span<const AndroidValue>) -> AndroidValue { return answer; });
  AndroidBridge::RegisterInstance(
      className, "IsNetworkAvailable",
      [&](const AndroidJavaObject&, std::span<const AndroidValue>) -> AndroidValue { return online; });
  EXPECT_EQ(helper_.ReturnDeviceLocalizationFullNameOnDaviridEreVadov(), "Tajlandski");
  answer = "Thai";
  EXPECT_EQ(helper_.ReturnDeviceLocalizationFullNameOnDaviridEreVadov(), "Engleski");
  EXPECT_TRUE(Log::Contains("\"Thai\" is no language of the game"));
  answer = "srpski";  // keys are case-sensitive
  EXPECT_EQ(helper_.ReturnDeviceLocalizationFullNameOnDaviridEreVadov(), "Engleski");
  // The editor flag is set against the library's answer both times, so the checks pass only if the
  // library is the one believed.
  helper_.hasInternetInEditor = true;
  online = false;
  EXPECT_FALSE(helper_.HasNetworkConnection());
  helper_.hasInternetInEditor = false;
  online = true;
  EXPECT_TRUE(helper_.HasNetworkConnection());
}

}  // namespace
