#include "platform/sdk/OpenUrl.hpp"

#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <thread>

#include "platform/log/Log.hpp"

#ifdef __EMSCRIPTEN__
#include "platform/web/Browser.hpp"
#endif

extern char** environ;

namespace platform {

namespace {

struct Opener {
  std::mutex mutex;
  UrlOpener opener;
};

Opener& TheOpener() {
  static Opener o;
  return o;
}

#ifdef __EMSCRIPTEN__
// In a page the address opens in a new tab of the same browser.
bool LaunchBrowser(const std::string& address) {
  if (web::OpenTab(address)) return true;
  Log::Warning("OpenUrl: the browser did not open a tab for " + address + " (a blocked pop-up?)");
  return false;
}
#else
bool LaunchBrowser(const std::string& address) { return SpawnDetached(UrlLauncherArguments(address)) > 0; }
#endif

}  // namespace

std::vector<std::string> UrlLauncherArguments(std::string_view address) {
  return {"xdg-open", std::string(address)};
}

int SpawnDetached(const std::vector<std::string>& argv) {
  if (argv.empty() || argv.front().empty()) {
    Log::Error("SpawnDetached: no program given");
    return -1;
  }
#ifdef __EMSCRIPTEN__
  // A page starts no programs.
  Log::Warning("SpawnDetached: a browser page cannot start " + argv.front());
  return -1;
#else
  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);

  pid_t pid = -1;
  const int err = posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ);
  if (err != 0) {
    Log::Error("SpawnDetached: could not start " + argv.front() + ": " + std::strerror(err));
    return -1;
  }
  // The child is not waited for here; a detached thread collects its exit status so that it
  // does not linger as a zombie.
  std::thread([pid] {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return static_cast<int>(pid);
#endif
}

bool OpenUrl(std::string_view address) {
  if (address.empty()) {
    Log::Warning("OpenUrl: empty address, nothing opened");
    return false;
  }
  UrlOpener opener;
  {
    Opener& o = TheOpener();
    std::lock_guard lock(o.mutex);
    // Copied so that the opener runs with the mutex released and may call SetUrlOpener itself.
    opener = o.opener;
  }
  const std::string a(address);
  Log::Info("OpenUrl: " + a);
  return opener ? opener(a) : LaunchBrowser(a);
}

void SetUrlOpener(UrlOpener opener) {
  Opener& o = TheOpener();
  std::lock_guard lock(o.mutex);
  o.opener = std::move(opener);
}

}  // namespace platform
