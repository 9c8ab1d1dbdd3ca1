/*
 * Exercises the reading, setting aside, writing and clearing of small state files in a real
 * temporary folder, and the helper that takes integers out of parsed JSON. The fixture cases judge
 * an operation by its result, by what is then left in the folder and often by the log line it
 * gave. State carries over between calls in a process: a read refused for lack of permission makes
 * a later write to that path refuse too, so set-up begins with a reset. The JSON cases need
 * neither folder nor log and stand outside the fixture.
 */
#include "platform/resources/SideFile.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "TempDir.hpp"
#include "platform/log/Log.hpp"
#include "platform/resources/JsonInteger.hpp"

namespace platform {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty string, not an error, so only a comparison with
// non-empty text also proves that the file is there.
std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Directory iteration has no set order, so the names are sorted to compare with a written-out
// list. Subfolders are named but not entered.
std::vector<std::string> Names(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

class SideFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetSideFiles();
    Log::Clear();
  }
  // GoogleTest builds a new fixture object for each test, so the listings below show only what
  // that test made.
  harness::TempDir dir_;
  fs::path File() const { return dir_.Path() / "state.json"; }
};

TEST_F(SideFileTest, ARegularFileUpToItsLimitIsReadWholeAndAMissingOneIsAbsent) {
  EXPECT_EQ(ReadSideFile(File(), 10, "test").state, SideFileState::Absent);
  EXPECT_EQ(ReadSideFile(dir_.Path() / "no" / "folder" / "x", 10, "test").state, SideFileState::Absent);
  // The unnamed stream is destroyed at the end of the statement, which flushes and closes the file
  // before the read below.
  std::ofstream(File()) << "0123456789";
  const SideFileRead read = ReadSideFile(File(), 10, "test");
  ASSERT_EQ(read.state, SideFileState::Read);
  EXPECT_EQ(read.bytes, "0123456789");
  std::ofstream(File(), std::ios::app) << "!";
  EXPECT_EQ(ReadSideFile(File(), 10, "test").state, SideFileState::SetAside) << "one byte over";
}

// Whatever stands in a side file's place that is not a regular file of a sane size is set aside
// at once (a pipe is never waited on), named in the log, and the next read finds nothing.
TEST_F(SideFileTest, WhatIsNotARegularFileOrIsTooLargeIsSetAsideWithoutWaiting) {
  struct Case {
    const char* kind;
    void (*make)(const fs::path&);
    const char* said;
  };
  const Case cases[] = {
      {"folder", [](const fs::path& p) { fs::create_directories(p / "inside"); }, "is a folder"},
      {"pipe", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, "is a named pipe"},
      {"device", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }, "is a device"},
      {"2 GB", [](const fs::path& p) {
         // The file has to exist before it can be resized. The new size is 2 x 2^30 = 2147483648,
         // one more than a signed 32-bit int holds, and where sparse files are supported no such
         // amount of data is written.
         std::ofstream(p) << "{";
         fs::resize_file(p, std::uintmax_t{2} << 30);
       }, "is larger than its limit of 65536 bytes (64 KiB)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    Log::Clear();
    c.make(File());
    EXPECT_EQ(ReadSideFile(File(), 64 * 1024, "test").state, SideFileState::SetAside);
    EXPECT_TRUE(Log::Contains("test: " + File().string() + " " + c.said + "; moved aside as " + File().string() +
                              ".damaged-"));
    // The status is that of the entry itself, without following links; a plain exists() would
    // answer for the link's target in the device case.
    EXPECT_FALSE(fs::exists(fs::symlink_status(File())));
    EXPECT_EQ(ReadSideFile(File(), 64 * 1024, "test").state, SideFileState::Absent);
    const std::vector<std::string> names = Names(dir_.Path());
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(names[0].rfind("state.json.damaged-", 0), 0u) << names[0];
    // The next round expects exactly one name in the folder. remove_all also takes the non-empty
    // folder of the first round, and removes a link without touching its target.
    fs::remove_all(dir_.Path() / names[0]);
  }
  EXPECT_TRUE(fs::exists("/dev/zero")) << "the link was moved, not what it names";
}

TEST_F(SideFileTest, ASecondDamagedCopyInTheSameSecondGetsANameOfItsOwn) {
  std::ofstream(File()) << "first";
  const fs::path first = SetSideFileAside(File(), "is damaged", "test");
  std::ofstream(File()) << "second";
  const fs::path second = SetSideFileAside(File(), "is damaged", "test");
  ASSERT_FALSE(first.empty());
  ASSERT_FALSE(second.empty());
  EXPECT_NE(first, second);
  // Renaming onto an existing file replaces it silently on POSIX systems, so a name used twice
  // could lose the first copy; the contents show that both survive.
  EXPECT_EQ(Read(first), "first");
  EXPECT_EQ(Read(second), "second");
}

TEST_F(SideFileTest, AWriteReplacesTheFileWholeAndLeavesNoTemporaryFile) {
  EXPECT_TRUE(WriteSideFile(dir_.Path() / "sub" / "state.json", "one", "test")) << "its folder is made";
  EXPECT_TRUE(WriteSideFile(File(), "first version", "test"));
  EXPECT_TRUE(WriteSideFile(File(), "second", "test"));
  EXPECT_EQ(Read(File()), "second");
  {
    // The block ends the writer's life without a commit, and the listing after it shows that the
    // temporary file goes with it.
    SideFileWriter writer(File(), "test");
    ASSERT_TRUE(writer.Append("never committed"));
    EXPECT_EQ(Names(dir_.Path()).size(), 3u) << "the temporary file sits beside it while written";
  }
  EXPECT_EQ(Read(File()), "second") << "a write that is not committed changes nothing";
  EXPECT_EQ(Names(dir_.Path()), (std::vector<std::string>{"state.json", "sub"}));
  fs::create_directories(dir_.Path() / "taken.json");
  EXPECT_FALSE(WriteSideFile(dir_.Path() / "taken.json", "x", "test")) << "a folder is not written over";
  EXPECT_TRUE(Log::Contains("test: " + (dir_.Path() / "taken.json").string() + " cannot be written"));
  EXPECT_EQ(Names(dir_.Path()), (std::vector<std::string>{"state.json", "sub", "taken.json"}));
}

// Unreadable is not damage: the file stays as it is, and later writes of the run leave it alone.
// The superuser reads any file, so the check runs as nobody then, in a child process.
TEST_F(SideFileTest, AnUnreadableFileIsLeftAloneAndNotWrittenOverInTheRun) {
  std::ofstream(File()) << "the player's";
  fs::permissions(File(), fs::perms::none);
  // Nobody must be able to enter and change the folder, so that a refusal comes from the file's
  // own mode and not from the folder's.
  fs::permissions(dir_.Path(), fs::perms::all);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  // The child answers by exit code because a failed expectation in it would not reach the parent's
  // results. _exit skips destructors, so the child does not delete the folder the parent still
  // needs.
  if (child == 0) {
    // The group is changed first, since after setuid the process would no longer have the right to
    // do it.
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(10);
    if (ReadSideFile(File(), 1024, "test").state != SideFileState::Unreadable) ::_exit(11);
    if (!Log::Contains("test: " + File().string() + " cannot be read (Permission denied)")) ::_exit(12);
    if (WriteSideFile(File(), "written over", "test")) ::_exit(13);
    if (!Log::Contains("test: " + File().string() + " is not written: it could not be read")) ::_exit(14);
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "10: no nobody, 11: not unreadable, 12: not said, 13: written over, 14: the refusal not said";
  fs::permissions(File(), fs::perms::owner_read);
  EXPECT_EQ(Read(File()), "the player's");
  EXPECT_EQ(Names(dir_.Path()), std::vector<std::string>{"state.json"});
}

TEST_F(SideFileTest, OnlyTheTemporaryFilesOfSideFilesAreCleared) {
  const fs::path data = dir_.Path();
  fs::create_directories(data / "pictures");
  fs::create_directories(data / "crashes");
  const std::vector<std::string> cleared{"ads.json.tmp-a1B2c3", "prefs.json.tmp-ZZZZZZ", "consent-platform.json.new",
                                         "notifications.json.tmp", "texts.bin.0aZ9bY", "pictures/f00d.pic.new",
                                         "pictures/f00d.pic.tmp-abcdef", "crashes/announced.txt.tmp-123456",
                                         "analytics-outbox.jsonl.tmp"};
  // Several of these miss the cleared names narrowly: five characters follow .tmp- instead of six,
  // seven follow texts.bin. instead of six, and .tmp-abcdef has no file name before its suffix.
  const std::vector<std::string> kept{"ads.json", "texts.bin", "texts.bin.damaged-20270104T101010", "texts.bin.1234567",
                                      "a.tmp-12345", ".tmp-abcdef", "pictures/f00d.pic", "prefs.sqlite3-wal", "other.new"};
  for (const auto& name : cleared) std::ofstream(data / name) << "x";
  for (const auto& name : kept) std::ofstream(data / name) << "x";
  // The word "folder" has six letters, so the name alone fits the temporary pattern; being a
  // directory is what keeps it, and the count below leaves it out.
  fs::create_directories(data / "fonts.txt.tmp-folder");
  EXPECT_EQ(ClearSideFileLeftovers(data), static_cast<int>(cleared.size()));
  for (const auto& name : cleared) EXPECT_FALSE(fs::exists(data / name)) << name;
  for (const auto& name : kept) EXPECT_TRUE(fs::exists(data / name)) << name;
  EXPECT_TRUE(fs::is_directory(data / "fonts.txt.tmp-folder"));
  EXPECT_EQ(ClearSideFileLeftovers(dir_.Path() / "not-there"), 0);
}

// Numbers in side files are taken only when they are whole and in range: a plain get<int>() of
// 1e300 or of 2^63 is undefined behaviour (the sanitizer build catches it).
TEST(JsonIntegerTest, TakesOnlyWholeNumbersInRange) {
  struct Case {
    const char* json;
    std::optional<int> asInt;
    std::optional<std::int64_t> asInt64;
    std::optional<std::uint32_t> asUint32;
  };
  // The values stand on both sides of each type's limits: 2147483648 is one past int but fits the
  // other two, and 4294967296 is one past uint32. 18446744073709551615 is 2^64 - 1, which the JSON
  // library holds as unsigned; a bare cast to int64 would turn it into -1.
  const Case cases[] = {
      {"0", 0, 0, 0u},
      {"-1", -1, -1, std::nullopt},
      {"2147483647", 2147483647, 2147483647, 2147483647u},
      {"2147483648", std::nullopt, 2147483648LL, 2147483648u},
      {"-2147483649", std::nullopt, -2147483649LL, std::nullopt},
      {"4294967296", std::nullopt, 4294967296LL, std::nullopt},
      {"9223372036854775807", std::nullopt, INT64_MAX, std::nullopt},
      {"18446744073709551615", std::nullopt, std::nullopt, std::nullopt},
      {"-9223372036854775808", std::nullopt, INT64_MIN, std::nullopt},
      {"1.5", std::nullopt, std::nullopt, std::nullopt},
      {"1e300", std::nullopt, std::nullopt, std::nullopt},
      {"-1e300", std::nullopt, std::nullopt, std::nullopt},
      {"\"3\"", std::nullopt, std::nullopt, std::nullopt},
      {"true", std::nullopt, std::nullopt, std::nullopt},
      {"null", std::nullopt, std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    const nlohmann::json j = nlohmann::json::parse(c.json);
    EXPECT_EQ(JsonInteger<int>(j), c.asInt);
    EXPECT_EQ(JsonInteger<std::int64_t>(j), c.asInt64);
    EXPECT_EQ(JsonInteger<std::uint32_t>(j), c.asUint32);
  }
  EXPECT_EQ(JsonInteger<int>(nlohmann::json(0), 1), std::nullopt) << "below the low end";
  // The high end belongs to the range: 7 is taken with limits 1 and 7.
  EXPECT_EQ(JsonInteger<int>(nlohmann::json(7), 1, 7), 7);
}

}  // namespace
}  // namespace platform
