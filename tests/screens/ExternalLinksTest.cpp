/*
 * Checks how the game's web links are read from config.json, held to https and handed to the
 * browser or the app store. ConfigEntries passes document text straight to the lookup, Linkovi
 * writes a real file and records what the URL opener receives, Android adds simulated bridge
 * classes so that a store link can travel as an intent, and ShippedConfig reads the game's own
 * assets. The fixtures change process-wide state. The opener and the bridge handlers hold a
 * pointer to their fixture, so they are taken back when it is destroyed.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "TempDir.hpp"
#include "platform/core/Statics.hpp"
#include "platform/log/Log.hpp"
#include "platform/resources/Resources.hpp"
#include "platform/sdk/AndroidBridge.hpp"
#include "platform/sdk/OpenUrl.hpp"
#include "screens/ExternalLinksHalper.hpp"

namespace {

using platform::AndroidBridge;
using platform::AndroidJavaObject;
using platform::AndroidValue;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The game's store page in the Android fixture. Tests expect it unchanged on both routes, as the
// intent's data and as the address given to the browser.
constexpr const char* kStrana = "https://play.google.com/store/apps/details?id=com.example.igra";

// Records what would be opened; assets come from a folder of the test's own.
class Linkovi : public ::testing::Test {
 protected:
  // Statics and log are reset first, so a message found later was written by this test. The assets
  // folder is usable here because members are initialised before the constructor body runs.
  Linkovi() {
    platform::Statics::ResetAll();
    platform::Log::Clear();
    platform::Log::SetStderrLevel(platform::LogLevel::Error);
    platform::Resources::SetAssetsDir(assets_.Path().string());
    // Returning true reports the opening as a success, which OtvoriAdresu passes on for an
    // accepted address.
    platform::SetUrlOpener([this](const std::string& a) {
      otvoreno.push_back(a);
      return true;
    });
  }
  ~Linkovi() override {
    // The opener captured this fixture and pushes into otvoreno, so it has to go before the
    // members do.
    platform::SetUrlOpener({});
    platform::Resources::SetAssetsDir({});
  }
  // Replaces any earlier config.json. The temporary stream closes at the end of the statement, so
  // the whole text is on disk before the next lookup reads it.
  void Konfiguracija(const std::string& tekst) {
    std::ofstream(assets_.Path() / "config.json", std::ios::binary) << tekst;
  }
  // Wraps ready-made members in the links object: "a": "b" becomes {"links": {"a": "b"}}.
  static std::string Sa(const std::string& linkovi) { return "{\"links\": {" + linkovi + "}}"; }

  harness::TempDir assets_{"bananorbit-links"};
  std::vector<std::string> otvoreno;
};

// One row of the table: a document and what the lookup must make of it. An empty adresa means
// refusal, and only then is razlog searched for in the log.
struct Unos {
  const char* opis;
  std::string dokument;
  std::optional<std::string> adresa;
  const char* razlog;
  // GoogleTest prints a parameter through this operator, so a failing row shows its description.
  friend std::ostream& operator<<(std::ostream& o, const Unos& u) { return o << u.opis; }
};

// Needs no folder or opener, since the document is handed over as text.
class ConfigEntries : public ::testing::TestWithParam<Unos> {
 protected:
  // Without this, a refusal logged by an earlier row could satisfy the reason check of the current
  // one.
  void SetUp() override { platform::Log::Clear(); }
};

TEST_P(ConfigEntries, OnlyHttpsAddressesOfTheFileAreGiven) {
  const Unos& u = GetParam();
  EXPECT_EQ(ExternalLinksHalper::AdresaIz(u.dokument, "privacyPolicy", "config.json"), u.adresa) << u.opis;
  if (!u.adresa) {
    EXPECT_TRUE(platform::Log::Contains(u.razlog)) << u.opis;
  }
}

// The value goes in as raw JSON, so strings bring their own quotes and a bare 42 stays a number.
std::string Jedan(const std::string& vrednost) {
  return "{\"links\": {\"privacyPolicy\": " + vrednost + "}}";
}

INSTANTIATE_TEST_SUITE_P(
    Unosi, ConfigEntries,
    ::testing::Values(
        Unos{"https", Jedan("\"https://example.com/privacy\""), "https://example.com/privacy", ""},
        Unos{"https with a query", Jedan("\"https://a.example/p?x=1&y=2\""), "https://a.example/p?x=1&y=2",
             ""},
        Unos{"http", Jedan("\"http://example.com/privacy\""), std::nullopt, "is not an https address"},
        Unos{"upper-case scheme", Jedan("\"HTTPS://example.com/\""), std::nullopt, "is not an https address"},
        Unos{"javascript", Jedan("\"javascript:alert(1)\""), std::nullopt, "is not an https address"},
        Unos{"file", Jedan("\"file:///etc/passwd\""), std::nullopt, "is not an https address"},
        Unos{"an option", Jedan("\"--help\""), std::nullopt, "is not an https address"},
        Unos{"no host", Jedan("\"https://\""), std::nullopt, "is not an https address"},
        Unos{"empty host", Jedan("\"https:///x\""), std::nullopt, "is not an https address"},
        Unos{"a space", Jedan("\"https://example.com/a b\""), std::nullopt, "is not an https address"},
        Unos{"a line break", Jedan("\"https://example.com/\\nx\""), std::nullopt, "is not an https address"},
        Unos{"not a string", Jedan("42"), std::nullopt, "is not a string"},
        Unos{"other name", "{\"links\": {\"other\": \"https://example.com/\"}}", std::nullopt,
             "no address named \"privacyPolicy\""},
        Unos{"no links", "{\"privacyPolicy\": \"https://example.com/\"}", std::nullopt,
             "has no \"links\" object"},
        Unos{"links not an object", "{\"links\": [1]}", std::nullopt, "has no \"links\" object"},
        Unos{"malformed", "{\"links\": {", std::nullopt, "is not valid JSON"}));

// A bad entry must not spoil its neighbours: from one file, the http address is refused, the
// absent name is reported and the valid address still opens.
TEST_F(Linkovi, ANonHttpsEntryOfTheFileIsRefusedAndTheOthersOpen) {
  Konfiguracija(
      Sa("\"privacyPolicy\": \"http://example.com/privacy\", \"fontProject\": \"https://example.com/c\""));
  EXPECT_FALSE(ExternalLinksHalper::OtvoriAdresu(ExternalLinksHalper::kPrivatnost));
  EXPECT_TRUE(platform::Log::Contains("is not an https address (http://example.com/privacy), refused"));
  EXPECT_FALSE(ExternalLinksHalper::OtvoriAdresu(ExternalLinksHalper::kLicencaFontova));
  EXPECT_TRUE(platform::Log::Contains("no address named \"fontLicence\""));
  // Checked before the good entry is opened, so the single address expected at the end can only
  // come from that last call.
  EXPECT_THAT(otvoreno, IsEmpty());
  EXPECT_TRUE(ExternalLinksHalper::OtvoriAdresu(ExternalLinksHalper::kProjekatFontova));
  EXPECT_THAT(otvoreno, ElementsAre("https://example.com/c"));
}

TEST_F(Linkovi, AMissingOrMalformedFileOpensNothing) {
  // No config.json has been written yet, so these calls meet a missing file.
  ExternalLinksHalper::RateAppGPlay();
  ExternalLinksHalper::MoreAppsGPlay();
  EXPECT_FALSE(ExternalLinksHalper::OtvoriAdresu(ExternalLinksHalper::kPrivatnost));
  EXPECT_TRUE(platform::Log::Contains("ExternalLinksHalper: config.json cannot be read"));
  // The file appears after failed reads and is noticed, so a failed read must not be remembered as
  // the final answer.
  Konfiguracija("{ links: ");
  ExternalLinksHalper::RateAppGPlay();
  EXPECT_TRUE(platform::Log::Contains("config.json is not valid JSON"));
  EXPECT_THAT(otvoreno, IsEmpty());
}

TEST_F(Linkovi, ADeepOrOversizedFileIsRefusedWithTheLimit) {
  // 10 + 100000 + 100000 + 1 = 200011 bytes, which is under the size limit of 262144, so the
  // nesting alone causes the refusal.
  Konfiguracija("{\"links\": " + std::string(100000, '[') + std::string(100000, ']') + "}");
  EXPECT_FALSE(ExternalLinksHalper::OtvoriAdresu(ExternalLinksHalper::kPrivatnost));
  EXPECT_TRUE(platform::Log::Contains("config.json is nested deeper than the limit of 16 levels"));
  std::string veliki = Sa("\"privacyPolicy\": \"https://example.com/p\"");
  // 256 * 1024 + 1 = 262145 bytes, one over the limit. Trailing spaces are legal JSON and the
  // address is a good one, so only the size can be the reason.
  veliki.resize(256 * 1024 + 1, ' ');
  Konfiguracija(veliki);
  EXPECT_FALSE(ExternalLinksHalper::OtvoriAdresu(ExternalLinksHalper::kPrivatnost));
  EXPECT_TRUE(platform::Log::Contains("config.json: larger than the limit of 262144 bytes (256 KiB)"));
  EXPECT_THAT(otvoreno, IsEmpty());
}

// The https rule has to be applied before the choice between app store and browser. The log check
// shows that the bridge was not reached.
TEST_F(Linkovi, AStorePageThatIsNotHttpsIsRefusedBeforeTheAppStoreIsAsked) {
  Konfiguracija(Sa("\"gameStorePage\": \"market://details?id=x\""));
  ExternalLinksHalper::RateAppGPlay();
  EXPECT_THAT(otvoreno, IsEmpty());
  EXPECT_FALSE(platform::Log::Contains("Android bridge"));
}

// The Android classes a phone would answer with, as far as the store link uses them. `kvar`
// names the step that raises an error (as startActivity does when no app store is installed).
class Android : public Linkovi {
 protected:
  // What the simulated intent has collected so far. It is the shared state behind the Intent
  // object, filled in by the constructor, setData and setPackage handlers.
  struct Namera {
    std::string akcija, podaci, paket;
  };

  Android() {
    Konfiguracija(Sa("\"gameStorePage\": \"" + std::string(kStrana) +
                     "\", \"developerPage\": \"https://play.google.com/store/apps/developer?id=Neko\""));
    // Notes the step before raising the error, so a failing step is the last entry in koraci. It
    // reads kvar at each call, which lets a test choose the failure after construction.
    auto korak = [this](const char* ime) {
      koraci.push_back(ime);
      if (kvar == ime) throw std::runtime_error(std::string(ime) + " failed");
    };
    // The handlers copy korak, and with it the pointer to this fixture.
    AndroidBridge::RegisterStatic("com.unity3d.player.UnityPlayer", "currentActivity", [=](auto) {
      korak("currentActivity");
      return AndroidValue(AndroidJavaObject("android.app.Activity", nullptr));
    });
    // The address is kept as the Uri object's state, where setData picks it up.
    AndroidBridge::RegisterStatic("android.net.Uri", "parse", [=](std::span<const AndroidValue> a) {
      korak("parse");
      return AndroidValue(
          AndroidJavaObject("android.net.Uri", std::make_shared<std::string>(std::get<std::string>(a[0]))));
    });
    AndroidBridge::RegisterStatic("android.content.Intent", "ACTION_VIEW", [=](auto) {
      korak("ACTION_VIEW");
      return AndroidValue(std::string("android.intent.action.VIEW"));
    });
    // "<init>" is the JVM's name for a constructor; its first argument here is the action.
    AndroidBridge::RegisterStatic("android.content.Intent", "<init>", [=](std::span<const AndroidValue> a) {
      korak("<init>");
      auto n = std::make_shared<Namera>();
      n->akcija = std::get<std::string>(a[0]);
      return AndroidValue(AndroidJavaObject("android.content.Intent", n));
    });
    AndroidBridge::RegisterInstance("android.content.Intent", "setData",
                                    [=](const AndroidJavaObject& self, std::span<const AndroidValue> a) {
                                      korak("setData");
                                      const auto& uri = std::get<AndroidJavaObject>(a[0]);
                                      // State carries no type. The casts hold because each Intent
                                      // here was made by the constructor handler and each Uri by
                                      // parse.
                                      static_cast<Namera*>(self.State().get())->podaci =
                                          *static_cast<std::string*>(uri.State().get());
                                      // Returns the same object, as Android's own setter does, so
                                      // calls can be chained.
                                      return AndroidValue(self);
                                    });
    AndroidBridge::RegisterInstance("android.content.Intent", "setPackage",
                                    [=](const AndroidJavaObject& self, std::span<const AndroidValue> a) {
                                      korak("setPackage");
                                      static_cast<Namera*>(self.State().get())->paket =
                                          std::get<std::string>(a[0]);
                                      return AndroidValue(self);
                                    });
    AndroidBridge::RegisterInstance(
        "android.app.Activity", "startActivity",
        [this, korak](const AndroidJavaObject&, std::span<const AndroidValue> a) {
          // Comes before the recording, so a start that fails leaves pokrenuto empty.
          korak("startActivity");
          pokrenuto = *static_cast<Namera*>(std::get<AndroidJavaObject>(a[0]).State().get());
          return AndroidValue();
        });
  }
  // Runs before the base destructor and removes the handlers that point into this object. The
  // Intent class may already be gone, since one test unregisters it itself.
  ~Android() override {
    for (const char* k : {"com.unity3d.player.UnityPlayer", "android.net.Uri", "android.content.Intent",
                          "android.app.Activity"}) {
      AndroidBridge::Unregister(k);
    }
  }

  std::string kvar;
  std::vector<std::string> koraci;
  std::optional<Namera> pokrenuto;
};

// The list fixes the order of the bridge calls as well as their number. Naming the Google Play
// package keeps the intent from going to another application that can view web addresses.
TEST_F(Android, TheStorePageGoesToTheAppStoreApplicationAsAViewIntent) {
  ExternalLinksHalper::RateAppGPlay();
  EXPECT_THAT(koraci, ElementsAre("currentActivity", "parse", "ACTION_VIEW", "<init>", "setData",
                                  "setPackage", "startActivity"));
  ASSERT_TRUE(pokrenuto.has_value());
  EXPECT_EQ(pokrenuto->akcija, "android.intent.action.VIEW");
  EXPECT_EQ(pokrenuto->podaci, kStrana);
  EXPECT_EQ(pokrenuto->paket, "com.android.vending");
  EXPECT_THAT(otvoreno, IsEmpty()) << "no browser when the app store took it";

  koraci.clear();
  ExternalLinksHalper::MoreAppsGPlay();
  ASSERT_TRUE(pokrenuto.has_value());
  // pokrenuto still holds the first start at this point, so the developer address is what proves a
  // second one.
  EXPECT_EQ(pokrenuto->podaci, "https://play.google.com/store/apps/developer?id=Neko");
  EXPECT_THAT(otvoreno, IsEmpty());
}

// Uses WithParamInterface because Android already derives from Test; TestWithParam would bring in
// a second Test base.
class FailingStep : public Android, public ::testing::WithParamInterface<const char*> {};

TEST_P(FailingStep, SendsTheSameAddressToTheBrowser) {
  kvar = GetParam();
  ExternalLinksHalper::RateAppGPlay();
  EXPECT_EQ(koraci.back(), GetParam()) << "the steps after the failing one are not taken";
  EXPECT_FALSE(pokrenuto.has_value());
  // Exactly one address: the fallback opens the browser once, whichever step failed.
  EXPECT_THAT(otvoreno, ElementsAre(kStrana));
}

INSTANTIATE_TEST_SUITE_P(Koraci, FailingStep,
                         ::testing::Values("currentActivity", "parse", "ACTION_VIEW", "<init>", "setData",
                                           "setPackage", "startActivity"));

TEST_F(Android, AClassThatIsNotThereAlsoFallsBack) {
  // Uri is still registered, so two steps succeed before the first use of Intent fails.
  AndroidBridge::Unregister("android.content.Intent");
  ExternalLinksHalper::RateAppGPlay();
  EXPECT_THAT(koraci, ElementsAre("currentActivity", "parse"));
  EXPECT_THAT(otvoreno, ElementsAre(kStrana));
}

// The configuration the game ships with.
class ShippedConfig : public ::testing::Test {
 protected:
  // The assets folder is process-wide, so TearDown has to undo this for later tests.
  void SetUp() override { platform::Resources::SetAssetsDir(ASSETS_DIR); }
  void TearDown() override { platform::Resources::SetAssetsDir({}); }
};

TEST_F(ShippedConfig, HoldsAnHttpsAddressForEveryLink) {
  for (std::string_view ime : {ExternalLinksHalper::kPrivatnost, ExternalLinksHalper::kStranicaIgre,
                               ExternalLinksHalper::kStranicaProizvodjaca,
                               ExternalLinksHalper::kLicencaFontova, ExternalLinksHalper::kProjekatFontova}) {
    const std::optional<std::string> a = ExternalLinksHalper::Adresa(ime);
    // Stops the test here, because the next line dereferences the result.
    ASSERT_TRUE(a.has_value()) << ime;
    EXPECT_TRUE(ExternalLinksHalper::JeHttps(*a)) << *a;
  }
  EXPECT_EQ(ExternalLinksHalper::Adresa(ExternalLinksHalper::kStranicaIgre),
            "https://play.google.com/store/apps/details?id=com.bananorbit.game");
  EXPECT_EQ(ExternalLinksHalper::Adresa(ExternalLinksHalper::kLicencaFontova),
            "https://openfontlicense.org/");
  EXPECT_FALSE(ExternalLinksHalper::Adresa("musicTrack").has_value())
      << "no credit of music the game does not ship";
}

}  // namespace
