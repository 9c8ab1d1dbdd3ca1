#include "app/InstanceLock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace app {
namespace {

// The holder's process id as it wrote it; a few digits at most, so one short read is enough.
std::string ReadHolder(int fd) {
  char text[32] = {};
  const ssize_t n = pread(fd, text, sizeof text - 1, 0);
  std::string holder;
  for (ssize_t i = 0; i < n && text[i] >= '0' && text[i] <= '9'; ++i) holder += text[i];
  return holder;
}

}  // namespace

InstanceLock::~InstanceLock() {
  if (fd_ >= 0) close(fd_);
}

InstanceLock::Outcome InstanceLock::Acquire(const std::filesystem::path& dataDir, std::string& detail) {
  detail.clear();
  const std::filesystem::path file = dataDir / kFileName;
  // O_NOFOLLOW: a link planted under the lock's name is not followed to somewhere else.
  const int fd = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd < 0) {
    detail = file.string() + ": " + std::strerror(errno);
    return Outcome::Unavailable;
  }
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int error = errno;
    if (error == EWOULDBLOCK) {
      detail = ReadHolder(fd);
      close(fd);
      return Outcome::Busy;
    }
    detail = file.string() + ": " + std::strerror(error);
    close(fd);
    return Outcome::Unavailable;
  }
  // Only the holder writes the file, so the id in it is always the running game's.
  const std::string pid = std::to_string(getpid()) + "\n";
  if (ftruncate(fd, 0) != 0 || pwrite(fd, pid.data(), pid.size(), 0) != static_cast<ssize_t>(pid.size())) {
    // The lock holds whether or not the id could be written; only the message loses it.
  }
  fd_ = fd;
  return Outcome::Held;
}

}  // namespace app
