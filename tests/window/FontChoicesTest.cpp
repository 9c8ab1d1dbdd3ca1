#include "platform/backend/sdl/FontChoices.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "TestFiles.hpp"
#include "platform/backend/sdl/FileFacts.hpp"
#include "platform/log/Log.hpp"
#include "platform/resources/SideFile.hpp"

namespace platform {
namespace {

std::string Identity(const std::string& path) {
  const auto stamp = StampOf(path);
  return std::to_string(stamp->size) + "@" + std::to_string(stamp->time);
}

int DamagedCopies(const std::filesystem::path& folder) {
  int n = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    n += entry.path().filename().string().rfind("fonts.txt.damaged-", 0) == 0 ? 1 : 0;
  return n;
}

// A kept choice is taken only while its file is the one chosen and still a font: a file that is
// no font (replaced by something else of the same size, say) would leave the game without text
// at every start, so the family is looked up again.
TEST(FontChoicesTest, AKeptChoiceNamingAFileThatIsNoFontIsNotTaken) {
  TempDir dir;
  const std::string font = dir.File("real.ttf");
  const std::string other = dir.File("other.ttf");
  std::ofstream(font, std::ios::binary) << std::string("\0\1\0\0", 4) << "tables of a TrueType font";
  std::ofstream(other, std::ios::binary) << "<html>this is a page, not a font</html>";
  const std::string file = dir.File("fonts.txt");
  std::ofstream(file) << "bananorbit fonts 2\t" << FontChoices::CurrentStamp() << "\n"
                      << "Sans\t" << font << "\t0\t1\t" << Identity(font) << "\t1.25\n"
                      << "Serif\t" << other << "\t0\t1\t" << Identity(other) << "\t1.25\n";
  FontChoices choices(file);
  ASSERT_TRUE(choices.Find("Sans").has_value());
  EXPECT_EQ(choices.Find("Sans")->path, font);
  EXPECT_FLOAT_EQ(choices.Find("Sans")->lineSkipPerPoint, 1.25f);
  EXPECT_FALSE(choices.Find("Serif").has_value()) << "not a font";

  // A font that does not open after all is forgotten for the next start.
  choices.Forget("Sans");
  EXPECT_FALSE(FontChoices(file).Find("Sans").has_value());
  EXPECT_EQ(DamagedCopies(dir.Path()), 0);
}

TEST(FontChoicesTest, ADamagedFileIsSetAsideAndOneOfOtherSettingsIsOnlyNotTaken) {
  TempDir dir;
  const std::string file = dir.File("fonts.txt");
  const std::string stamp = FontChoices::CurrentStamp();
  struct Case {
    std::string text;
    bool damaged;
  };
  const Case cases[] = {
      {"bananorbit fonts 2\tanother machine's stamp\nSans\t/x.ttf\t0\t1\t1@2\t1.2\n", false},
      {"bananorbit fonts 2\t" + stamp + "\n", false},
      {std::string(40, '\0'), true},
      {"bananorbit fonts 2\t" + stamp, true},  // cut short in its first line
      {"bananorbit fonts 2\t" + stamp + "\nSans\t/x.ttf\t0\t1\t1@2\t1.2", true},
      {"bananorbit fonts 2\t" + stamp + "\nSans\t/x.ttf\tzero\t1\t1@2\t1.2\n", true},
      {"bananorbit fonts 2\t" + stamp + "\nSans\t/x.ttf\t0\t1\t1@2\t1e9\n", true},
      {"bananorbit fonts 2\t" + stamp + "\nSans\t/x.ttf\t99999999999\t1\t1@2\t1.2\n", true},
      {"something else entirely\n", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string error;
    const auto parsed = FontChoices::Parse(c.text, stamp, error);
    EXPECT_EQ(!parsed.has_value(), c.damaged) << error;
    std::ofstream(file, std::ios::binary | std::ios::trunc) << c.text;
    ResetSideFiles();
    FontChoices choices(file);
    EXPECT_FALSE(choices.Find("Sans").has_value());
    EXPECT_EQ(DamagedCopies(dir.Path()), c.damaged ? 1 : 0);
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) std::filesystem::remove(entry.path());
  }
}

}  // namespace
}  // namespace platform
