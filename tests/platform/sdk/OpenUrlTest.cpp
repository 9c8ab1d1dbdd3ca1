/*
 * Checks how a web address reaches the desktop's launcher, from the argument list through the
 * replaceable opener to a real child process. The opener is shared by the whole process, so the
 * test that sets it also resets it. The spawn test starts a real program, and its effects are
 * polled because the child runs on its own time.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/log/Log.hpp"
#include "platform/sdk/OpenUrl.hpp"

namespace {

using platform::OpenUrl;
using platform::SetUrlOpener;
using platform::SpawnDetached;
using platform::UrlLauncherArguments;

// Polls `done` for up to two seconds.
template <class F>
bool Eventually(F done) {
  for (int i = 0; i < 200; ++i) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // One more look after the last sleep, so that a condition met during it still counts.
  return done();
}

TEST(OpenUrlTest, TheLauncherGetsTheAddressAsOneArgumentOfXdgOpen) {
  for (const std::string address :
       {"https://example.com/", "https://example.com/a?b=1&c=2;d=$(rm -rf x)|e `f` 'g'",
        "https://example.com/ space"}) {
    const std::vector<std::string> argv = UrlLauncherArguments(address);
    ASSERT_EQ(argv.size(), 2u);
    EXPECT_EQ(argv[0], "xdg-open");
    EXPECT_EQ(argv[1], address);
  }
}

TEST(OpenUrlTest, TheOpenerSeesTheAddressUnchangedAndAnEmptyOneIsRefused) {
  std::vector<std::string> opened;
  SetUrlOpener([&](const std::string& a) {
    opened.push_back(a);
    return true;
  });
  EXPECT_TRUE(OpenUrl("https://example.com/x?y=1"));
  EXPECT_FALSE(OpenUrl(""));
  SetUrlOpener([](const std::string&) { return false; });
  EXPECT_FALSE(OpenUrl("https://example.com/z"));
  // The first opener held a reference to the local vector; resetting leaves no opener of this test
  // behind.
  SetUrlOpener({});
  // A single entry shows that the empty address was refused before it reached the opener.
  EXPECT_EQ(opened, std::vector<std::string>{"https://example.com/x?y=1"});
}

// The real launch path, with `touch` standing in for the browser: the argument that would be an
// address reaches the program as one argument, shell characters and all, and the finished child
// is reaped.
TEST(OpenUrlTest, SpawnPassesEachArgumentAsItIsWithoutAShellAndReapsTheChild) {
  // The process id in the name keeps runs going on at the same time apart.
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("bananorbit-spawn-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  // A shell would split this at the semicolon and run the inner touch commands, leaving files such
  // as d and e. Without a slash it is one valid file name.
  const std::string name = "a b;touch c$(touch d)`touch e`|f&g";
  const int pid = SpawnDetached({"touch", (dir / name).string()});
  ASSERT_GT(pid, 0);
  EXPECT_TRUE(Eventually([&] { return std::filesystem::exists(dir / name); }));
  // A zombie still answers kill(pid, 0); a reaped child is gone.
  EXPECT_TRUE(Eventually([&] { return ::kill(pid, 0) != 0 && errno == ESRCH; })) << "child not reaped";
  std::vector<std::string> files;
  for (const auto& e : std::filesystem::directory_iterator(dir))
    files.push_back(e.path().filename().string());
  EXPECT_EQ(files, std::vector<std::string>{name}) << "nothing else ran";
  std::filesystem::remove_all(dir);
}

TEST(OpenUrlTest, AProgramThatCannotBeStartedIsLogged) {
  platform::Log::Clear();
  EXPECT_EQ(SpawnDetached({"bananorbit-no-such-program"}), -1);
  EXPECT_TRUE(platform::Log::Contains("could not start bananorbit-no-such-program"));
  EXPECT_EQ(SpawnDetached({}), -1);
}

}  // namespace
