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
#include "platform/backend/sdl/SdlText.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/render/TextMesh.hpp"
#include "platform/sdk/ShareSheet.hpp"
#include "platform/sdk/StandIns.hpp"
#include "services/Komunikacija.hpp"

namespace {

using platform::sdk::ShareSheet;

// Each of the fourteen texts checked below has to end with exactly this address; a single
// character after it fails the comparison.
constexpr const char* kProdavnica = "https://play.google.com/store/apps/details?id=com.bananorbit.game";

// HOME and XDG_CONFIG_HOME pointed into a folder of the test for as long as it lives.
class DrugiDom {
 public:
  // Saves what the two variables held before changing either. A null from getenv is kept as
  // nullopt, so the destructor can tell a variable that was not set from one that was set to
  // nothing.
  DrugiDom() {
    for (const char* ime : {"HOME", "XDG_CONFIG_HOME"}) {
      const char* v = std::getenv(ime);
      // The value is copied into a string because the pointer from getenv may no longer hold after
      // the setenv and unsetenv below.
      stari_.push_back(v ? std::optional<std::string>(v) : std::nullopt);
    }
    setenv("HOME", dir_.Path().c_str(), 1);
    // A configuration folder set on the test machine would take the place of $HOME/.config, which
    // is where the tests write their user-dirs.dirs, so the variable is removed, not redirected.
    unsetenv("XDG_CONFIG_HOME");
  }
  // Walks the names in the constructor's order and takes the saved values by position, so the two
  // lists must stay the same. The members are destroyed only after this body, so HOME no longer
  // names the folder when dir_ goes.
  ~DrugiDom() {
    int i = 0;
    for (const char* ime : {"HOME", "XDG_CONFIG_HOME"}) {
      const auto& v = stari_[static_cast<std::size_t>(i++)];
      if (v) {
        setenv(ime, v->c_str(), 1);
      } else {
        unsetenv(ime);
      }
    }
  }
  const std::filesystem::path& Path() const { return dir_.Path(); }

 private:
  harness::TempDir dir_;
  // One entry for each name in the loops, in their order; nullopt means the variable was not set.
  std::vector<std::optional<std::string>> stari_;
};

TEST(DeljenjeTest, EachLanguageKeyGetsItsTextWithTheStoreLink) {
  harness::Game game;  // the configuration comes from the assets
  const std::string engleski = Komunikacija::VratiTextZaShareSlike("Engleski");
  struct Slucaj {
    const char* kljuc;
    const char* kao;  // the key whose text it gets
  };
  // Texts are compared with the text of another key, not with a literal, so their wording can
  // change freely. Keys without a text of their own, the empty key and a key in the wrong case get
  // the English one; the two spellings of Vietnamese share one text.
  for (const Slucaj& s :
       {Slucaj{"Hrvatski", "Srpski"}, Slucaj{"Danski", "Engleski"}, Slucaj{"Italijanski", "Engleski"},
        Slucaj{"Poljski", "Engleski"}, Slucaj{"", "Engleski"}, Slucaj{"engleski", "Engleski"},
        Slucaj{"Vijetnamski", "Vietnamski"}}) {
    EXPECT_EQ(Komunikacija::VratiTextZaShareSlike(s.kljuc), Komunikacija::VratiTextZaShareSlike(s.kao))
        << s.kljuc;
  }
  // The last pair of the table would also hold if both spellings fell back to English; this rules
  // that out.
  EXPECT_NE(Komunikacija::VratiTextZaShareSlike("Vijetnamski"), engleski)
      << "a player who picked Vietnamese gets the Vietnamese text";
  // Together with the count of 14 at the end, the set shows that none of these keys shares its
  // text with another or falls back to the English one.
  std::set<std::string> razliciti;
  for (const char* k :
       {"Francuski", "Malezijski", "Holandski", "Srpski", "Indonezanski", "Ruski", "Vietnamski", "Nemacki",
        "Arapski", "Portugalski", "Tajlandski", "Spanski", "Turski", "Engleski"}) {
    const std::string t = Komunikacija::VratiTextZaShareSlike(k);
    razliciti.insert(t);
    EXPECT_NE(t.find("Bananorbit"), std::string::npos) << k;
    EXPECT_NE(t.find("#Bananorbit"), std::string::npos) << k;
    EXPECT_NE(t.find("@Bananorbit"), std::string::npos) << k;
    // The last bytes of the text, as many as the address has, must be the address. A text shorter
    // than that would make substr throw, which also fails the test.
    EXPECT_EQ(t.substr(t.size() - std::string(kProdavnica).size()), kProdavnica) << k;
  }
  EXPECT_EQ(razliciti.size(), 14u);
  EXPECT_NE(Komunikacija::VratiTextZaShareSlike("Arapski").find("\xd8\xa3\xd8\xb7\xd9\x84\xd9\x82"),
            std::string::npos)
      << "Arabic as written (plain letters in logical order), not shaped";
}

// What is missing comes back as a marker in angle brackets, so a failing comparison prints which
// object was not there and no null is dereferenced.
std::string Tekst(harness::Game& game, const std::string& ime) {
  platform::GameObject* o = game.Find(ime);
  if (o == nullptr) return "<" + ime + " not on screen>";
  auto* t = o->GetComponent<platform::TextMesh>();
  return t != nullptr ? t->Text() : "<no text>";
}

// A player of `jezik` loses world 1 and is on the end screen, its buttons live.
void DoKraja(harness::Game& game, const std::string& jezik) {
  // The language goes into the store before the loading screen is left. The ASSERT lines here
  // return from this helper only: after a failure the calling test still runs on.
  kljucevi::Upisi(game.Store(), kljucevi::jezik, jezik);
  ASSERT_TRUE(game.ContinueFromLoading());
  game.StepSeconds(1);
  // The sign-in window is accepted but not required. While open it holds the input, so it is
  // declined before the play button is tapped.
  if (game.Find("NotNowButton") != nullptr) {
    ASSERT_TRUE(game.TapObject("NotNowButton"));
    game.StepSeconds(1);
  }
  ASSERT_TRUE(game.TapObject("PlayDugme"));
  ASSERT_TRUE(game.ReadyToFire());
  // The shot that misses is what loses the world; the share button then marks the end screen as
  // reached.
  ASSERT_TRUE(game.FireAt(AutoIgrac::Cilj::Mimo));
  ASSERT_TRUE(game.StepUntil([&] { return game.Find("ShareDugme") != nullptr; }, 400));
  game.StepSeconds(0.4);
}

TEST(DeljenjeTest, TheEndScreensShareOpensTheSheetThatCopiesTheTextAndSavesThePicture) {
  // Declared before the game, and so destroyed after it: the game runs in the substitute home for
  // its whole life.
  DrugiDom dom;
  std::filesystem::create_directories(dom.Path() / ".config");
  // The folder differs from the default "Pictures", so a picture found in it proves that the file
  // was read, its comment line skipped and $HOME expanded. The temporary stream closes at the end
  // of the statement, before the game starts.
  std::ofstream(dom.Path() / ".config" / "user-dirs.dirs") << "# test\nXDG_PICTURES_DIR=\"$HOME/Slike\"\n";

  harness::Game game;
  DoKraja(game, "Vijetnamski");
  // Shows that the button is drawn under this name before the tap, so that the empty lists below
  // mean hidden and not misnamed.
  ASSERT_FALSE(game.Video().ItemsOf("RestartDugme").empty());
  ASSERT_TRUE(game.TapObject("ShareDugme"));
  // The picture is taken from the frame of the tap, drawn without the screen's buttons; they are
  // back in the next one.
  ASSERT_TRUE(game.LogContains("screenshot ")) << "the capture was asked for in that frame";
  for (const char* dugme : {"RestartDugme", "MenuDugme", "ShareDugme", "ShareDugmeNatpis", "LeaderBoardDugme",
                            "AchivementDugme"}) {
    EXPECT_TRUE(game.Video().ItemsOf(dugme).empty()) << dugme << " is in the picture";
  }
  EXPECT_FALSE(game.Video().ItemsOf("LastScoreTekst").empty()) << "the result is in it";
  game.Step();
  EXPECT_FALSE(game.Video().ItemsOf("RestartDugme").empty()) << "the buttons are back";
  ASSERT_TRUE(game.StepUntil([] { return ShareSheet::IsOpen(); }, 60));
  // The sheet speaks the player's language.
  EXPECT_EQ(Tekst(game, "ShareSheetTitle"), "Chia sẻ");
  EXPECT_EQ(Tekst(game, "CopyTextButtonLabel"), "Sao chép chữ");
  EXPECT_EQ(Tekst(game, "SavePictureButtonLabel"), "Lưu ảnh");
  const std::filesystem::path slika = game.DataDir() / "Drelloway" / "Tessaroon.png";
  const std::string tekst = Komunikacija::VratiTextZaShareSlike("Vijetnamski");
  EXPECT_EQ(game.Find("ShareText")->GetComponent<platform::TextMesh>()->Text(), tekst);
  // rfind with position 0 looks at the start only, so this is a prefix test: the image's name may
  // go on after the path.
  EXPECT_EQ(game.Find("SharePicture")
                ->GetComponent<platform::SpriteRenderer>()
                ->Image()
                .rfind("file:" + slika.string(), 0),
            0u);
  const auto dump = platform::sdk::PlatformDump::Dump().at("share");
  EXPECT_EQ(dump.at("file"), slika.string());
  EXPECT_EQ(dump.at("text"), tekst);

  // The headless screen keeps no pixels: nothing to save until a picture is there, and the
  // player is told so.
  ASSERT_TRUE(game.TapObject("SavePictureButton"));
  EXPECT_TRUE(game.LogContains("Share: there is no picture to save"));
  EXPECT_EQ(Tekst(game, "ShareToastText"), "Không lưu được ảnh");
  // A PNG signature followed by plain words is enough for the save to succeed, at the very path
  // the sheet was given for its picture.
  std::ofstream(slika, std::ios::binary) << "\x89PNG\r\n\x1a\n stands for the capture";
  ASSERT_TRUE(game.TapObject("SavePictureButton"));
  EXPECT_EQ(Tekst(game, "ShareToastText"), "Đã lưu ảnh");
  ASSERT_TRUE(std::filesystem::is_directory(dom.Path() / "Slike"))
      << "the Pictures folder is created when missing";
  std::vector<std::filesystem::path> sacuvane;
  // The failed attempt must have left nothing behind, so exactly one file is expected after the
  // second.
  for (const auto& e : std::filesystem::directory_iterator(dom.Path() / "Slike"))
    sacuvane.push_back(e.path());
  ASSERT_EQ(sacuvane.size(), 1u);
  const std::string ime = sacuvane[0].filename().string();
  EXPECT_EQ(ime.rfind("Bananorbit ", 0), 0u) << ime;
  // The time of saving is not known here, so only the length is compared: 11 for the name and its
  // space, 10 for the date, 1 for a space, 8 for the time and 4 for the extension, 34 in all.
  EXPECT_EQ(ime.size(), std::string("Bananorbit 2026-12-25 04-30-00.png").size()) << ime;
  EXPECT_EQ(std::filesystem::file_size(sacuvane[0]), std::filesystem::file_size(slika));
  ASSERT_TRUE(game.TapObject("SavePictureButton"));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dom.Path() / "Slike"), {}), 2)
      << "a second save in the same second gets a name of its own";

  ASSERT_TRUE(game.TapObject("CopyTextButton"));
  EXPECT_EQ(game.Video().ClipboardText(), tekst);
  EXPECT_EQ(Tekst(game, "ShareToastText"), "Đã sao chép chữ");
  // Goes a tenth of a second past the toast's life, so the check does not fall on its last frame.
  game.StepSeconds(ShareSheet::kToastSeconds + 0.1);
  EXPECT_EQ(game.Find("ShareToast"), nullptr) << "the toast goes by itself";

  game.Back();
  game.Step();
  EXPECT_FALSE(ShareSheet::IsOpen());
  EXPECT_NE(game.Find("KrajIgreEkran"), nullptr) << "the back key closed the sheet only";
  EXPECT_FALSE(game.LogContains("Biram Svet 1\n"));
}

// The Arabic text mixes Arabic with the game's Latin name, hashtag and handle: the sheet draws
// it in display order, each word in a font that has it (no boxes), the Latin words, "#Bananorbit"
// and "@Bananorbit" reading left to right, the title first at the right. The clipboard gets the
// text as written.
TEST(DeljenjeTest, TheArabicTextIsDrawnInOrderWithFontsThatHaveEveryCharacter) {
  harness::Game game;
  DoKraja(game, "Arapski");
  ASSERT_TRUE(game.TapObject("ShareDugme"));
  ASSERT_TRUE(game.StepUntil([] { return ShareSheet::IsOpen(); }, 60));
  const auto* t = game.Find("ShareText")->GetComponent<platform::TextMesh>();
  const std::string prikaz = t->Text();
  EXPECT_TRUE(t->RightToLeft());
  for (const char* rec : {"#Bananorbit", "@Bananorbit"}) {
    EXPECT_NE(prikaz.find(rec), std::string::npos) << rec << " in " << prikaz;
  }
  // A sign on the wrong side of its word or a name spelt backwards would mean that the Latin runs
  // were turned round with the Arabic. U+200E is an invisible direction mark and must not reach
  // the drawn text.
  for (const char* rec : {"Bananorbit#", "Bananorbit@", "tibronanaB", "\u200E"}) {
    EXPECT_EQ(prikaz.find(rec), std::string::npos) << rec << " in " << prikaz;
  }
  const std::string naslov = "Bananorbit";
  // Guards the subtraction in the next check, which would wrap round for a shorter text.
  ASSERT_GE(prikaz.size(), naslov.size());
  EXPECT_EQ(prikaz.substr(prikaz.size() - naslov.size()), naslov) << "the title comes first, at the right";
  // Joined: the letters are in their presentation forms (U+FE70 to U+FEFF).
  EXPECT_TRUE(prikaz.find("\xEF\xBA") != std::string::npos || prikaz.find("\xEF\xBB") != std::string::npos)
      << prikaz;

  platform::SdlText merac(nullptr);
  // 960 pixels for 10 world units make 96 pixels a unit: a character size of 0.25 is measured at
  // 24 pixels, and the wrap width is scaled alike.
  const float pikselaPoJedinici = 960.0f / 10.0f;
  const auto m = merac.Measure(prikaz, t->Font(), t->CharacterSize() * pikselaPoJedinici,
                               t->WrapWidth() * pikselaPoJedinici, t->RightToLeft());
  // With no line laid out, a count of zero missing characters would prove nothing.
  ASSERT_GT(m.lines, 0);
  EXPECT_EQ(m.missing, 0) << "characters drawn as boxes in " << prikaz;
  EXPECT_LE(m.lines, t->PlaceLines());

  ASSERT_TRUE(game.TapObject("CopyTextButton"));
  // The expected text is the one from Komunikacija and not prikaz, which is already reordered and
  // joined for drawing.
  EXPECT_EQ(game.Video().ClipboardText(), Komunikacija::VratiTextZaShareSlike("Arapski"));
}

TEST(DeljenjeTest, WithoutUserDirsThePicturesFolderIsInTheHome) {
  DrugiDom dom;
  // No user-dirs.dirs exists yet. The later checks rewrite it and call again without a game, so
  // each call has to read the file anew.
  EXPECT_EQ(ShareSheet::PicturesFolder(), dom.Path() / "Pictures");
  std::filesystem::create_directories(dom.Path() / ".config");
  std::ofstream(dom.Path() / ".config" / "user-dirs.dirs") << "XDG_PICTURES_DIR=\"$HOME/\"\n";
  EXPECT_EQ(ShareSheet::PicturesFolder(), dom.Path() / "Pictures") << "the home itself means not set";
  std::ofstream(dom.Path() / ".config" / "user-dirs.dirs", std::ios::trunc)
      << "XDG_PICTURES_DIR=\"/srv/slike\"\n";
  // An absolute path outside the home is returned as written; the test compares the path only and
  // creates no such folder.
  EXPECT_EQ(ShareSheet::PicturesFolder(), std::filesystem::path("/srv/slike"));
}

}  // namespace
