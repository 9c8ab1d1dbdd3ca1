/* Preloaded into the game by a test: every rename(), and every fsync() of a folder, is written
   as one line "<thread id> rename <new path>" or "<thread id> fsync-folder <path>" to the file
   named by BANANORBIT_FILE_JOURNAL, so that the test can see that a file replaced by a rename
   has its folder synced right after, by the same thread. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

static void Note(const char* what, const char* path) {
  const char* journal = getenv("BANANORBIT_FILE_JOURNAL");
  if (journal == NULL || path == NULL) return;
  char line[PATH_MAX + 64];
  const int n = snprintf(line, sizeof line, "%ld %s %s\n", (long)syscall(SYS_gettid), what, path);
  if (n <= 0 || (size_t)n >= sizeof line) return;
  const int fd = open(journal, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  if (fd < 0) return;
  ssize_t ignored = write(fd, line, (size_t)n);
  (void)ignored;
  close(fd);
}

int rename(const char* from, const char* to) {
  int (*real)(const char*, const char*) = (int (*)(const char*, const char*))dlsym(RTLD_NEXT, "rename");
  const int result = real(from, to);
  if (result == 0) Note("rename", to);
  return result;
}

int fsync(int fd) {
  int (*real)(int) = (int (*)(int))dlsym(RTLD_NEXT, "fsync");
  const int result = real(fd);
  struct stat s;
  if (result == 0 && fstat(fd, &s) == 0 && S_ISDIR(s.st_mode)) {
    char link[64];
    char path[PATH_MAX];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = readlink(link, path, sizeof path - 1);
    if (n > 0) {
      path[n] = '\0';
      Note("fsync-folder", path);
    }
  }
  return result;
}
