// The log file: bounded on disk by one rotation, and free of debug lines unless they are asked for.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/log/Log.hpp"

namespace platform::test {
namespace {

// Gives each test an empty directory and puts the log's process-wide settings back afterwards,
// since Log is used through static calls and would carry them into later tests.
class LogFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running at the same time out of each other's directory.
    dir_ = std::filesystem::temp_directory_path() / ("bananorbit-log-test-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    path_ = (dir_ / "bananorbit.log").string();
    Log::SetStderrEnabled(false);
  }
  void TearDown() override {
    // The log lets go of the file before its directory is removed.
    Log::CloseFile();
    Log::SetFileLevel(LogLevel::Info);
    Log::SetStderrEnabled(true);
    std::filesystem::remove_all(dir_);
  }
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  std::filesystem::path dir_;
  std::string path_;
};

TEST_F(LogFileTest, RotatesAtItsSizeKeepingOneOldFile) {
  constexpr std::uintmax_t kLimit = 1000;
  ASSERT_TRUE(Log::OpenFile(path_, kLimit));
  // At about 42 bytes a line this writes some 8300 bytes, so the limit of 1000 is passed several
  // times and older rotations have to be dropped.
  for (int i = 0; i < 200; ++i) Log::Info("line " + std::to_string(i) + " of a long run of the game");
  Log::CloseFile();
  EXPECT_LE(std::filesystem::file_size(path_), kLimit);
  ASSERT_TRUE(std::filesystem::exists(path_ + ".1"));
  EXPECT_LE(std::filesystem::file_size(path_ + ".1"), kLimit);
  EXPECT_GT(std::filesystem::file_size(path_ + ".1"), kLimit / 2) << "the old file was full when set aside";
  EXPECT_FALSE(std::filesystem::exists(path_ + ".2")) << "one old file only";
  EXPECT_NE(Read(path_).find("[info] line 199 of a long run"), std::string::npos)
      << "the newest line is in the file";
  EXPECT_EQ(Read(path_ + ".1").find("line 0 "), std::string::npos) << "the oldest lines are gone";
}

TEST_F(LogFileTest, AFileAlreadyOverTheLimitIsSetAsideAtOpen) {
  // The temporary stream closes at the end of this statement, so all 5001 bytes are on disk before
  // the log opens the file.
  std::ofstream(path_, std::ios::binary) << std::string(5000, 'x') << "\n";
  ASSERT_TRUE(Log::OpenFile(path_, 1000));
  Log::Info("first line of this run");
  Log::CloseFile();
  EXPECT_EQ(Read(path_), "[info] first line of this run\n");
  EXPECT_EQ(std::filesystem::file_size(path_ + ".1"), 5001u);
}

TEST_F(LogFileTest, DebugLinesReachTheFileOnlyWhenAskedButTestsAlwaysSeeThem) {
  // Count below reads the log's memory of lines rather than the file, so lines left by earlier
  // tests must go first.
  Log::Clear();
  ASSERT_TRUE(Log::OpenFile(path_));
  Log::Debug("AutoIgrac: fires at 10 degrees");
  Log::Info("Biram Svet 1");
  Log::SetFileLevel(LogLevel::Debug);
  Log::Debug("AutoIgrac: fires at 20 degrees");
  Log::CloseFile();
  // The first debug line came before the level was lowered and is not added later, yet Count still
  // sees both.
  EXPECT_EQ(Read(path_), "[info] Biram Svet 1\n[debug] AutoIgrac: fires at 20 degrees\n");
  EXPECT_EQ(Log::Count("AutoIgrac: fires"), 2u);
}

}  // namespace
}  // namespace platform::test
