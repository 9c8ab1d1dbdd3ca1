#pragma once

#include <filesystem>
#include <string>

namespace app {

// One running game per data folder. The game holds an exclusive lock (flock) on the file
// `kFileName` in its data folder for as long as it runs; the system drops the lock when the
// process ends in any way, killed included, so a game that died never blocks the next start.
// The file itself stays and holds the process id of the game that holds the lock, for the
// message a second start prints.
class InstanceLock {
 public:
  static constexpr const char* kFileName = "bananorbit.lock";

  enum class Outcome {
    Held,         // this process holds the lock
    Busy,         // another process holds it: a game is already running on the folder
    Unavailable,  // no lock could be taken (unwritable folder, no locks on this file system)
  };

  InstanceLock() = default;
  ~InstanceLock();
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;

  // Tries once, without waiting. `detail` is the holder's process id for Busy (empty when it
  // has not written it yet) and the system's reason for Unavailable.
  Outcome Acquire(const std::filesystem::path& dataDir, std::string& detail);

 private:
  int fd_ = -1;
};

}  // namespace app
