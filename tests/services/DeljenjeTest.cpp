// Sharing the end screen's picture: the text for each language key, and the platform's share
// sheet with its picture, text, "Copy text" and "Save picture" into the desktop's Pictures folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "Harness.hpp"
#include "kljucevi/Kljucevi.hpp"
#include "localization/Jezici.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/render/TextMesh.hpp"
#include "platform/sdk/ShareSheet.hpp"
#include "platform/sdk/StandIns.hpp"
#include "services/Komunikacija.hpp"

namespace {

using platform::sdk::ShareSheet;

// Each share text must end with exactly this string. The language test compares as many characters
// from the end as it has, so nothing may follow the link.
constexpr const char* kProdavnica = "https://play.google.com/store/apps/details?id=com.bananorbit.game";

// HOME and XDG_CONFIG_HOME pointed into a folder of the test for as long as it lives.
class DrugiDom {
 public:
  // stari_ takes the old values in the order of the name list, and the destructor reads them back
  // by position, so both lists must name the same variables in the same order. nullopt keeps "was
  // not set" apart from "was set to an empty text".
  DrugiDom() {
    for (const char* ime : {"HOME", "XDG_CONFIG_HOME"}) {
      const char* v = std::getenv(ime);
      stari_.push_back(v ? std::optional<std::string>(v) : std::nullopt);
    }
    setenv("HOME", dir_.Path().c_str(), 1);
    // Without this a value from the machine would take precedence over the .config folder in the
    // new home, and the user-dirs.dirs written by the tests would not be read.
    unsetenv("XDG_CONFIG_HOME");
  }
  // The body runs before dir_ is destroyed, so HOME has stopped naming the folder by the time its
  // owner goes.
  ~DrugiDom() {
    int i = 0;
    for (const char* ime : {"HOME", "XDG_CONFIG_HOME"}) {
      const auto& v = stari_[static_cast<std::size_t>(i++)];
      if (v) {
        setenv(ime, v->c_str(), 1);
      } else {
        // A variable that was absent is removed again, since an empty value is not the same as
        // none.
        unsetenv(ime);
      }
    }
  }
  const std::filesystem::path& Path() const { return dir_.Path(); }

 private:
  harness::TempDir dir_;
  std::vector<std::optional<std::string>> stari_;
};

TEST(DeljenjeTest, EachLanguageKeyGetsItsTextWithTheStoreLink) {
  harness::Game game;  // the configuration comes from the assets
  const std::string engleski = Komunikacija::VratiTextZaShareSlike("Engleski");
  struct Slucaj {
    const char* kljuc;
    const char* kao;  // the key whose text it gets
  };
  // The cases compare two keys with each other, not with a written text, so a new wording in the
  // configuration does not break them. A key without a text of its own gets the English one, the
  // empty key included.
  for (const Slucaj& s :
       {Slucaj{"Hrvatski", "Srpski"}, Slucaj{"Danski", "Engleski"}, Slucaj{"Italijanski", "Engleski"},
        Slucaj{"Poljski", "Engleski"}, Slucaj{"", "Engleski"}, Slucaj{"engleski", "Engleski"},
        Slucaj{"Vijetnamski", "Vietnamski"}}) {
    EXPECT_EQ(Komunikacija::VratiTextZaShareSlike(s.kljuc), Komunikacija::VratiTextZaShareSlike(s.kao))
        << s.kljuc;
  }
  // The last pair above would also hold if both spellings fell back to English. This line rules
  // that out.
  EXPECT_NE(Komunikacija::VratiTextZaShareSlike("Vijetnamski"), engleski)
      << "a player who picked Vietnamese gets the Vietnamese text";
  // Equal texts collapse in the set, so the size tells whether each key has its own: one key
  // falling back to English would leave 13 of the 14.
  std::set<std::string> razliciti;
  for (const char* k :
       {"Francuski", "Malezijski", "Holandski", "Srpski", "Indonezanski", "Ruski", "Vietnamski", "Nemacki",
        "Arapski", "Portugalski", "Tajlandski", "Spanski", "Turski", "Engleski"}) {
    const std::string t = Komunikacija::VratiTextZaShareSlike(k);
    razliciti.insert(t);
    EXPECT_NE(t.find("Bananorbit"), std::string::npos) << k;
    EXPECT_NE(t.find("#Bananorbit"), std::string::npos) << k;
    EXPECT_NE(t.find("@Bananorbit"), std::string::npos) << k;
    EXPECT_EQ(t.substr(t.size() - std::string(kProdavnica).size()), kProdavnica) << k;
  }
  EXPECT_EQ(razliciti.size(), 14u);
  EXPECT_NE(Komunikacija::VratiTextZaShareSlike("Arapski").find("\xd8\xa3\xd8\xb7\xd9\x84\xd9\x82"),
            std::string::npos)
      << "Arabic as written (plain letters in logical order), not shaped";
}

TEST(DeljenjeTest, TheEndScreensShareOpensTheSheetThatCopiesTheTextAndSavesThePicture) {
  // Declared before the game, so it is destroyed after it and the game runs wholly within the
  // changed environment.
  DrugiDom dom;
  std::filesystem::create_directories(dom.Path() / ".config");
  // The temporary stream closes at the end of the statement, so the file is complete before
  // anything reads it.
  std::ofstream(dom.Path() / ".config" / "user-dirs.dirs") << "# test\nXDG_PICTURES_DIR=\"$HOME/Slike\"\n";

  harness::Game game;
  // Written before the game goes on from loading, so that the end screen and its share text come
  // up in this language.
  kljucevi::Upisi(game.Store(), kljucevi::jezik, "Vijetnamski");
  ASSERT_TRUE(game.ContinueFromLoading());
  game.StepSeconds(1);
  // The sign-in window would take the tap meant for the play button, so it is dismissed when it
  // has come up.
  if (game.Find("NotNowButton") != nullptr) {
    ASSERT_TRUE(game.TapObject("NotNowButton"));
    game.StepSeconds(1);
  }
  ASSERT_TRUE(game.TapObject("PlayDugme"));
  ASSERT_TRUE(game.ReadyToFire());
  ASSERT_TRUE(game.FireAt(AutoIgrac::Cilj::Mimo));
  ASSERT_TRUE(game.StepUntil([&] { return game.Find("ShareDugme") != nullptr; }, 400));
  game.StepSeconds(0.4);
  ASSERT_TRUE(game.TapObject("ShareDugme"));
  ASSERT_TRUE(game.StepUntil([] { return ShareSheet::IsOpen(); }, 60));
  const std::filesystem::path slika = game.DataDir() / "Drelloway" / "Tessaroon.png";
  const std::string tekst = Komunikacija::VratiTextZaShareSlike("Vijetnamski");
  EXPECT_EQ(game.Find("ShareText")->GetComponent<platform::TextMesh>()->Text(), tekst);
  // rfind with position 0 matches at the start only, so this asks whether the image name begins
  // with the path. Whatever follows the path is not checked.
  EXPECT_EQ(game.Find("SharePicture")
                ->GetComponent<platform::SpriteRenderer>()
                ->Image()
                .rfind("file:" + slika.string(), 0),
            0u);
  const auto dump = platform::sdk::PlatformDump::Dump().at("share");
  EXPECT_EQ(dump.at("file"), slika.string());
  EXPECT_EQ(dump.at("text"), tekst);

  // The headless screen keeps no pixels: nothing to save until a picture is there.
  ASSERT_TRUE(game.TapObject("SavePictureButton"));
  EXPECT_TRUE(game.LogContains("Share: there is no picture to save"));
  // The sheet has been open since before this file existed, so the save has to look for the
  // picture at each press and not once at opening. The bytes are no real image: a save copies them
  // without decoding.
  std::ofstream(slika, std::ios::binary) << "\x89PNG\r\n\x1a\n stands for the capture";
  ASSERT_TRUE(game.TapObject("SavePictureButton"));
  ASSERT_TRUE(std::filesystem::is_directory(dom.Path() / "Slike"))
      << "the Pictures folder is created when missing";
  std::vector<std::filesystem::path> sacuvane;
  for (const auto& e : std::filesystem::directory_iterator(dom.Path() / "Slike"))
    sacuvane.push_back(e.path());
  // One file also means that the refused press left nothing behind.
  ASSERT_EQ(sacuvane.size(), 1u);
  const std::string ime = sacuvane[0].filename().string();
  EXPECT_EQ(ime.rfind("Bananorbit ", 0), 0u) << ime;
  // Only the length of the sample counts: 11 characters of prefix, 19 of date and time and 4 of
  // extension make 34. A first save therefore carries no extra suffix.
  EXPECT_EQ(ime.size(), std::string("Bananorbit 2026-12-25 04-30-00.png").size()) << ime;
  EXPECT_EQ(std::filesystem::file_size(sacuvane[0]), std::filesystem::file_size(slika));
  ASSERT_TRUE(game.TapObject("SavePictureButton"));
  // A default-constructed directory_iterator is the end, so the distance is the number of entries.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dom.Path() / "Slike"), {}), 2)
      << "a second save in the same second gets a name of its own";

  ASSERT_TRUE(game.TapObject("CopyTextButton"));
  EXPECT_EQ(game.Video().ClipboardText(), tekst);

  game.Back();
  game.Step();
  EXPECT_FALSE(ShareSheet::IsOpen());
  EXPECT_NE(game.Find("KrajIgreEkran"), nullptr) << "the back key closed the sheet only";
  EXPECT_FALSE(game.LogContains("Biram Svet 1\n"));
}

// The file changes between calls within one process and each call must see the change, so
// PicturesFolder may not keep an earlier answer.
TEST(DeljenjeTest, WithoutUserDirsThePicturesFolderIsInTheHome) {
  DrugiDom dom;
  EXPECT_EQ(ShareSheet::PicturesFolder(), dom.Path() / "Pictures");
  std::filesystem::create_directories(dom.Path() / ".config");
  std::ofstream(dom.Path() / ".config" / "user-dirs.dirs") << "XDG_PICTURES_DIR=\"$HOME/\"\n";
  EXPECT_EQ(ShareSheet::PicturesFolder(), dom.Path() / "Pictures") << "the home itself means not set";
  // An absolute path is taken as it stands and is not put under the home.
  std::ofstream(dom.Path() / ".config" / "user-dirs.dirs", std::ios::trunc)
      << "XDG_PICTURES_DIR=\"/srv/slike\"\n";
  EXPECT_EQ(ShareSheet::PicturesFolder(), std::filesystem::path("/srv/slike"));
}

}  // namespace
