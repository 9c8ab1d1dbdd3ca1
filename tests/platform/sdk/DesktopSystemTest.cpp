/*
 * Checks three answers about the Linux desktop: whether one network interface entry counts as
 * usable, whether the machine as a whole has a connection, and which locale the environment asks
 * for messages. The interface filter and the locale choice run from tables of plain data, so the
 * state of the machine does not enter them. The whole-machine check needs real interfaces, so a
 * forked child runs it in a network namespace of its own and hands its verdict back as an exit
 * code.
 */
#include "platform/sdk/DesktopSystem.hpp"

#include <gtest/gtest.h>
#include <net/if.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <map>
#include <string>

using namespace platform;

namespace {

TEST(NetworkInterfaceFilter, OnlyUpRunningNonLoopbackWithAnIpAddressCounts) {
  const unsigned int upRunning = IFF_UP | IFF_RUNNING;
  struct Case {
    NetworkInterfaceEntry entry;
    bool usable;
  };
  const Case cases[] = {
      {{"eth0", upRunning | IFF_BROADCAST, AF_INET}, true},
      {{"wlan0", upRunning, AF_INET6}, true},
      {{"lo", upRunning | IFF_LOOPBACK, AF_INET}, false},
      {{"lo", upRunning | IFF_LOOPBACK, AF_INET6}, false},
      {{"eth1", IFF_UP, AF_INET}, false},  // cable out: up but not running
      {{"eth2", IFF_RUNNING, AF_INET}, false},
      {{"eth3", 0, AF_INET}, false},
      {{"eth0", upRunning, AF_PACKET}, false},  // the link-layer entry carries no IP address
      {{"tun0", upRunning, AF_UNSPEC}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsUsableNetworkInterface(c.entry), c.usable)
        << c.entry.name << " flags " << c.entry.flags << " family " << c.entry.family;
  }
}

// In a fresh network namespace only the loopback interface exists; even brought up with its
// addresses it is no connection.
TEST(NetworkConnection, LoopbackOnlyNamespaceHasNoConnection) {
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // unshare changes the process that calls it, so it happens in the child and the test runner
    // keeps its own network. The new user namespace gives an ordinary user the rights to create
    // the network namespace and bring up its loopback.
    if (unshare(CLONE_NEWUSER | CLONE_NEWNET) != 0) _exit(77);
    const int fd = socket(AF_INET, SOCK_DGRAM, 0);
    ifreq request{};
    std::strncpy(request.ifr_name, "lo", IFNAMSIZ - 1);
    if (fd < 0 || ioctl(fd, SIOCGIFFLAGS, &request) != 0) _exit(3);
    // SIOCSIFFLAGS replaces the whole set of flags, so IFF_UP is added to those just read.
    request.ifr_flags = static_cast<short>(request.ifr_flags | IFF_UP);
    if (ioctl(fd, SIOCSIFFLAGS, &request) != 0) _exit(3);
    close(fd);
    bool loopbackUpWithAddress = false;
    for (const NetworkInterfaceEntry& entry : ListNetworkInterfaces()) {
      if (entry.name == "lo" && entry.family == AF_INET && (entry.flags & IFF_UP) != 0 &&
          (entry.flags & IFF_RUNNING) != 0) {
        loopbackUpWithAddress = true;
      }
    }
    // A loopback that never came up would also give no connection, and the test would pass without
    // having tried anything.
    if (!loopbackUpWithAddress) _exit(2);
    _exit(HasNetworkConnection() ? 1 : 0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  // The skip has to come before the checks below, since 77 would fail the last one.
  if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "no user and network namespaces here";
  EXPECT_NE(WEXITSTATUS(status), 3) << "loopback could not be brought up";
  EXPECT_NE(WEXITSTATUS(status), 2) << "loopback was not listed up with an IPv4 address";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "a loopback-only machine was reported online";
}

TEST(UserMessagesLocale, FollowsThePosixOrderOfVariables) {
  struct Case {
    std::map<std::string, std::string> environment;
    std::string locale;
  };
  const Case cases[] = {
      {{{"LANG", "sr_RS.UTF-8"}}, "sr_RS.UTF-8"},
      {{{"LC_ALL", "de_DE.UTF-8"}, {"LC_MESSAGES", "fr_FR"}, {"LANG", "sr_RS"}}, "de_DE.UTF-8"},
      {{{"LC_MESSAGES", "fr_FR"}, {"LANG", "sr_RS"}}, "fr_FR"},
      {{{"LC_ALL", ""}, {"LANG", "pt_BR"}}, "pt_BR"},  // set but empty counts as unset
      {{{"LC_ALL", "C"}, {"LANG", "sr_RS"}}, ""},      // LC_ALL=C decides: no language
      {{{"LANG", "POSIX"}}, ""},
      {{{"LANG", "C.UTF-8"}}, ""},
      {{}, ""},
  };
  for (const Case& c : cases) {
    // Stands in for getenv: null for a name the case does not list. The pointer goes into the
    // case's own map, which outlives the call.
    const auto reader = [&](const char* name) -> const char* {
      auto it = c.environment.find(name);
      return it == c.environment.end() ? nullptr : it->second.c_str();
    };
    EXPECT_EQ(UserMessagesLocale(reader), c.locale) << "expected " << c.locale;
  }
}

}  // namespace
