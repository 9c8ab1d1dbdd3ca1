/*
 * Starts the first settings program from a short fixed list that PATH holds. OpenNetworkSettings
 * gets the argument vector from NetworkSettingsCommand, with IsProgramInPath as the test, and
 * hands it to the installed spawner or, without one, to SpawnDetached. The spawner is shared state
 * behind a mutex.
 */
#include "platform/sdk/NetworkSettings.hpp"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <sstream>

#include "platform/log/Log.hpp"
#include "platform/sdk/OpenUrl.hpp"

namespace platform {
namespace {

struct Spawner {
  std::mutex mutex;
  ProgramSpawner spawn;
};

Spawner& TheSpawner() {
  static Spawner s;
  return s;
}

}  // namespace

bool IsProgramInPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  // A name with a slash is a path, not a name to look up; an absolute one would even replace the
  // folder in the join below.
  if (path == nullptr || program.find('/') != std::string::npos) return false;
  std::istringstream folders(path);
  std::string folder;
  while (std::getline(folders, folder, ':')) {
    if (folder.empty()) continue;
    const std::filesystem::path candidate = std::filesystem::path(folder) / program;
    // X_OK also succeeds on a folder that may be entered, so the candidate must be a regular file
    // too.
    if (access(candidate.c_str(), X_OK) == 0 && std::filesystem::is_regular_file(candidate)) return true;
  }
  return false;
}

std::vector<std::string> NetworkSettingsCommand(const std::function<bool(const std::string&)>& installed) {
  const std::vector<std::vector<std::string>> candidates = {
      {"gnome-control-center", "wifi"},
      {"systemsettings", "kcm_networkmanagement"},
      {"nm-connection-editor"},
  };
  for (const auto& command : candidates) {
    if (installed(command.front())) return command;
  }
  return {};
}

void SetProgramSpawner(ProgramSpawner spawner) {
  Spawner& s = TheSpawner();
  std::lock_guard lock(s.mutex);
  s.spawn = std::move(spawner);
}

bool OpenNetworkSettings() {
  const std::vector<std::string> command = NetworkSettingsCommand(IsProgramInPath);
  if (command.empty()) {
    Log::Info(
        "no network settings program is installed (gnome-control-center, systemsettings, "
        "nm-connection-editor)");
    return false;
  }
  // The spawner is copied under the lock and called after its release, so it may itself call
  // SetProgramSpawner without a deadlock.
  ProgramSpawner spawn;
  {
    Spawner& s = TheSpawner();
    std::lock_guard lock(s.mutex);
    spawn = s.spawn;
  }
  const int pid = spawn ? spawn(command) : SpawnDetached(command);
  if (pid <= 0) return false;
  Log::Info("network settings opened with " + command.front());
  return true;
}

}  // namespace platform
