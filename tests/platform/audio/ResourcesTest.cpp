/*
 * Writes small asset files into a temporary folder and checks how Resources finds, refuses,
 * decodes and caches them by name. Resources and the log are reached through static calls, so the
 * fixture points them at a fresh folder before a test and takes the folder away again afterwards.
 * A test first writes its files, then loads them by name, and reads the log to tell a refusal, a
 * miss and a decoding failure apart.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/log/Log.hpp"
#include "platform/resources/Resources.hpp"

namespace platform::test {
namespace {

namespace fs = std::filesystem;

// A fresh assets folder per test, set as the Resources folder and removed afterwards.
class ResourcesTest : public ::testing::Test {
 protected:
  ResourcesTest() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Process id and test name together keep tests running side by side out of each other's
    // folders; whatever an earlier run left under the same name is removed first.
    dir_ = fs::temp_directory_path() / ("resources-test-" + std::to_string(::getpid()) + "-" + info->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    Resources::SetAssetsDir(dir_.string());
    Log::Clear();
  }
  ~ResourcesTest() override {
    Resources::SetAssetsDir({});
    // The overload with an error code does not throw on a file system error, and an exception
    // leaving a destructor would end the whole test program.
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }

  // Makes the folders on the way, so tests can name nested files directly. Binary mode keeps the
  // bytes as given, which the byte order mark and the WAV data need.
  void Write(const std::string& relative, const std::string& content) {
    const fs::path path = dir_ / relative;
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << content;
  }
  // A mono 16-bit PCM WAV file of `samples` samples at `rate`.
  void WriteWav(const std::string& relative, int rate, int samples) {
    std::string data;
    // Lowest byte first, as WAV wants it, whatever the machine's own order: 0x01020304 is written
    // as 04 03 02 01.
    auto u32 = [&data](std::uint32_t v) {
      for (int i = 0; i < 4; ++i) data.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
    };
    auto u16 = [&data](std::uint16_t v) {
      data.push_back(static_cast<char>(v & 0xff));
      data.push_back(static_cast<char>(v >> 8));
    };
    const std::uint32_t bytes = static_cast<std::uint32_t>(samples) * 2;
    data += "RIFF";
    // The size field counts what follows it: 36 bytes of remaining header plus the samples. For
    // 800 samples that is 36 + 1600 = 1636, in a file of 1644 bytes.
    u32(36 + bytes);
    data += "WAVEfmt ";
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(static_cast<std::uint32_t>(rate));
    // Bytes per second: one channel of two bytes per sample, so 8000 Hz gives 16000.
    u32(static_cast<std::uint32_t>(rate) * 2);
    u16(2);
    u16(16);
    data += "data";
    u32(bytes);
    // A sawtooth that climbs from 0 to 4900 and starts again every 50 samples.
    for (int i = 0; i < samples; ++i) u16(static_cast<std::uint16_t>((i % 50) * 100));
    Write(relative, data);
  }

  fs::path dir_;
};

TEST_F(ResourcesTest, TextIsFoundByPathWithoutExtension) {
  Write("Lokalizacija/Engleski.xml", "<jezik>Play</jezik>");
  Write("levels.json", "{\"svetovi\": 9}");
  Write("beleske.txt", "zdravo");
  Write("oba.xml", "xml");
  Write("oba.txt", "txt");
  Write("sBom.xml", "\xEF\xBB\xBF<a/>");

  struct Case {
    const char* name;
    const char* text;
  };
  // Where both files exist, "oba" gives the .xml and not the .txt. The byte order mark of "sBom"
  // is cut off, and a name that already has its extension works too.
  for (const Case c : {Case{"Lokalizacija/Engleski", "<jezik>Play</jezik>"},
                       Case{"levels", "{\"svetovi\": 9}"}, Case{"beleske", "zdravo"}, Case{"oba", "xml"},
                       Case{"sBom", "<a/>"}, Case{"levels.json", "{\"svetovi\": 9}"}}) {
    const auto text = Resources::LoadText(c.name);
    ASSERT_TRUE(text.has_value()) << c.name;
    EXPECT_EQ(*text, c.text) << c.name;
  }
  EXPECT_FALSE(Log::Contains("resources:"));
}

TEST_F(ResourcesTest, AMissingTextIsNothingWithALogLine) {
  EXPECT_FALSE(Resources::LoadText("Lokalizacija/Klingonski").has_value());
  EXPECT_TRUE(Log::Contains("no text \"Lokalizacija/Klingonski\""));
  fs::create_directories(dir_ / "fascikla.xml");  // a folder is not a text
  EXPECT_FALSE(Resources::LoadText("fascikla").has_value());
}

TEST_F(ResourcesTest, NamesThatLeaveTheAssetsFolderAreRefused) {
  // The file really exists one level above the folder set below, so "../tajna" has to be refused
  // for its name and not for want of a file.
  Write("tajna.txt", "outside");
  fs::create_directories(dir_ / "a");
  Resources::SetAssetsDir((dir_ / "a").string());
  for (const char* name : {"../tajna", "a/../../tajna", "..", "/etc/passwd", "", "a//b", "a/", "..\\tajna"}) {
    // The log is emptied for each name, or the refusal of the first would satisfy the check for
    // all later ones.
    Log::Clear();
    EXPECT_FALSE(Resources::IsSafeName(name)) << name;
    EXPECT_FALSE(Resources::LoadText(name).has_value()) << name;
    EXPECT_TRUE(Log::Contains("refused text")) << name;
    EXPECT_EQ(Resources::LoadClip(name), nullptr) << name;
    EXPECT_FALSE(Resources::ImageExists(name)) << name;
    EXPECT_EQ(Resources::PathOf(name), "") << name;
  }
  // Dots are not refused as such: two inside a longer part, or a single one as a part, do not lead
  // out of the folder.
  for (const char* name : {"Lokalizacija/Engleski", "art/sfera", "a..b/c", "./x"}) {
    EXPECT_TRUE(Resources::IsSafeName(name)) << name;
  }
}

TEST_F(ResourcesTest, WithoutAnAssetsFolderNothingLoads) {
  Resources::SetAssetsDir({});
  EXPECT_FALSE(Resources::LoadText("levels").has_value());
  EXPECT_TRUE(Log::Contains("no assets folder is set"));
  EXPECT_FALSE(Resources::ImageExists("art/sfera"));
}

TEST_F(ResourcesTest, ClipsAreDecodedOnceAndShared) {
  WriteWav("audio/klik.wav", 8000, 800);
  const auto clip = Resources::LoadClip("klik");
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->name, "klik");
  // 800 samples at 8000 per second last 0.1 s.
  EXPECT_NEAR(clip->Duration(), 0.1, 1e-9);
  // Compares pointers, so a second decoding with equal contents would not pass.
  EXPECT_EQ(Resources::LoadClip("klik"), clip);

  // Cached: the file going away does not matter until the cache is cleared.
  fs::remove(dir_ / "audio/klik.wav");
  EXPECT_EQ(Resources::LoadClip("klik"), clip);
  Resources::ClearCache();
  EXPECT_EQ(Resources::LoadClip("klik"), nullptr);
}

TEST_F(ResourcesTest, AMissingOrBrokenClipIsNullAndReportedOnce) {
  EXPECT_EQ(Resources::LoadClip("nema"), nullptr);
  EXPECT_EQ(Resources::LoadClip("nema"), nullptr);
  // Two loads, one line: a repeated request for a missing sound does not fill the log.
  EXPECT_EQ(Log::Count("no sound \"nema\""), 1u);
  Write("audio/pokvaren.ogg", "not a sound");
  EXPECT_EQ(Resources::LoadClip("pokvaren"), nullptr);
  EXPECT_TRUE(Log::Contains("cannot be decoded"));
}

TEST_F(ResourcesTest, ImagesExistAsPngOrSvg) {
  // The contents are no real images, so existence is judged by the file and its extension, without
  // decoding.
  Write("art/sfera.png", "png");
  Write("art/banana.svg", "<svg/>");
  Write("art/majmun.jpg", "jpg");
  EXPECT_TRUE(Resources::ImageExists("art/sfera"));
  EXPECT_TRUE(Resources::ImageExists("art/banana"));
  EXPECT_FALSE(Resources::ImageExists("art/majmun"));
  EXPECT_FALSE(Resources::ImageExists("art/nema"));
}

}  // namespace
}  // namespace platform::test
