#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

// The files the game keeps beside its store in the data folder (the stand-ins' states, the
// crash index, the caches of the window), read and written one way everywhere.
//
// Reading takes regular files only (a folder, a named pipe or a device in a file's place is
// never opened for reading, so it cannot hold up the start) and never more than the file's
// limit. What cannot be used is answered by kind:
// - damage (not a regular file, larger than its limit, or text its reader cannot take): the
//   file is renamed aside as "<name>.damaged-<UTC time>", a warning names it, and its feature
//   starts from its defaults;
// - unreadable (permissions): a warning names it, its feature goes on without it this run, and
//   the file is left exactly as it is: nothing renames, deletes or writes over it in this run;
// - changed while read, or an input/output error: its feature starts from its defaults this
//   time and the file is left where it is.
//
// Writing goes through a temporary file of the same folder ("<name>.tmp-XXXXXX"), synced to
// the disk and renamed over the old file, and the folder synced, so that a killed process or a
// lost power leaves the old file or the new one, never a part. A start clears the temporary
// files an earlier one left behind (ClearSideFileLeftovers).

// Each side file's limit: well above anything the game writes there, far below what would
// cost a start memory or time.
inline constexpr std::size_t kConsentStateMaxBytes = std::size_t{64} * 1024;      // consent-platform.json
inline constexpr std::size_t kNotificationsMaxBytes = std::size_t{1024} * 1024;   // notifications.json
inline constexpr std::size_t kAdsStateMaxBytes = std::size_t{64} * 1024;          // ads.json
inline constexpr std::size_t kAnalyticsStateMaxBytes = std::size_t{256} * 1024;   // analytics.json
inline constexpr std::size_t kCrashIndexMaxBytes = std::size_t{256} * 1024;       // crashes/announced.txt
inline constexpr std::size_t kRendererVerdictMaxBytes = std::size_t{16} * 1024;   // renderer.txt
inline constexpr std::size_t kFontChoicesMaxBytes = std::size_t{64} * 1024;       // fonts.txt
inline constexpr std::size_t kTextStoreMaxBytes = std::size_t{16} * 1024 * 1024;  // texts.bin
inline constexpr std::size_t kPictureMaxBytes = std::size_t{64} * 1024 * 1024;    // pictures/*.pic

enum class SideFileState {
  Absent,      // there is no such file
  Read,        // `bytes` holds the whole file
  SetAside,    // damaged: renamed aside (or, when even that failed, left) and said in the log
  Unreadable,  // permissions: said in the log, left alone, not written this run
  Failed,      // changed while read, or an input/output error: said in the log, left alone
};

struct SideFileRead {
  SideFileState state = SideFileState::Absent;
  std::string bytes;
  bool Ok() const { return state == SideFileState::Read; }
};

// Reads the whole of `path` as described above. `owner` starts each log line ("ads stand-in").
SideFileRead ReadSideFile(const std::filesystem::path& path, std::size_t maxBytes, std::string_view owner);

// Memory a reader keeps from one file to the next, for a cache read file after file at a start
// (the pictures): it is neither given back nor cleared between files.
class SideFileBuffer {
 public:
  std::string_view View() const { return {data_.get(), size_}; }
  // Room for `size` bytes, their contents undefined; the view is that long once filled.
  char* Room(std::size_t size);
  void Resize(std::size_t size) { size_ = size; }

 private:
  std::unique_ptr<char[]> data_;
  std::size_t capacity_ = 0;
  std::size_t size_ = 0;
};
// The same, into `buffer` (its view holds the file when the answer is Read).
SideFileState ReadSideFile(const std::filesystem::path& path, std::size_t maxBytes, std::string_view owner,
                           SideFileBuffer& buffer);

// For a reader that found the bytes of `path` damaged (`why`: what is wrong, for the log):
// renames the file aside and says so, naming both. Returns the new name (empty when the file
// could not be moved; that is said too).
std::filesystem::path SetSideFileAside(const std::filesystem::path& path, std::string_view why,
                                       std::string_view owner);

// True when `path` was found unreadable in this run: it is not written over.
bool SideFileIsLeftAlone(const std::filesystem::path& path);

// Writes a side file whole. Append as often as needed, then Commit; a writer that is not
// committed (an error, an early return) removes its temporary file.
class SideFileWriter {
 public:
  SideFileWriter(std::filesystem::path path, std::string_view owner);
  ~SideFileWriter();
  SideFileWriter(const SideFileWriter&) = delete;
  SideFileWriter& operator=(const SideFileWriter&) = delete;

  bool Append(const void* data, std::size_t size);
  bool Append(std::string_view text) { return Append(text.data(), text.size()); }
  // Syncs the temporary file, renames it over the file and syncs the folder. False, with a
  // warning, when anything failed; the old file is then as it was.
  bool Commit();

 private:
  void Fail(const std::string& what);

  std::filesystem::path path_;
  std::string owner_;
  std::string temporary_;
  int fd_ = -1;
  bool failed_ = false;
};

// A whole side file in one go; false (said in the log) when it could not be written.
bool WriteSideFile(const std::filesystem::path& path, std::string_view bytes, std::string_view owner);

// Removes the temporary files that writes of side files left when a process was killed in
// the middle: every "<name>.tmp-XXXXXX", and the names earlier versions of the game used
// ("<name>.new", "<name>.tmp", "texts.bin.XXXXXX", "pictures/*.pic.new"). Regular files only.
// Returns how many went.
int ClearSideFileLeftovers(const std::filesystem::path& dataFolder);

// Forgets which files were found unreadable (a fresh run in the same process).
void ResetSideFiles();

}  // namespace platform
