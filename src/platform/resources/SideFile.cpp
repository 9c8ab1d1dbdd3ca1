/*
 * Reads and replaces small files whole, and keeps one broken file from stopping its reader. A read
 * checks what stands at the path, opens it, checks again on the open descriptor and then fills a
 * buffer; each failure is sorted into leaving the file, renaming it aside or remembering it as
 * unreadable. That memory is a process-wide, mutex-guarded set of paths, which the writer consults
 * before it creates anything. A write collects bytes in a temporary file beside the target and
 * takes effect only in Commit; otherwise the destructor removes the temporary file. The leftover
 * sweep recognises those temporary names by the same mark and length the writer uses.
 */
#include "platform/resources/SideFile.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <mutex>
#include <set>
#include <system_error>
#include <utility>

#include "platform/core/Statics.hpp"
#include "platform/log/Log.hpp"
#include "platform/resources/Documents.hpp"

namespace platform {
namespace {

// Shared by the writer, which builds names from it, and IsTemporaryName, which recognises them; a
// change here stops the sweep from finding files left under the old pattern.
constexpr std::string_view kTemporaryMark = ".tmp-";
constexpr std::size_t kRandomPart = 6;  // what mkstemp puts in place of XXXXXX

// The side files of the data folder, for the names earlier versions left behind.
constexpr const char* kSideFiles[] = {"consent-platform.json", "notifications.json", "ads.json",
                                      "analytics.json",        "renderer.txt",       "fonts.txt",
                                      "texts.bin",             "crashes/announced.txt",
                                      "analytics-outbox.jsonl"};

// Both sets hold paths in the form Key gives them and are touched only with the mutex held.
struct LeftAlone {
  std::mutex mutex;
  std::set<std::string> paths;
  std::set<std::string> said;  // of those, the ones a refused write has named in the log
};

// A local static is built on first use, so it is ready even if called while other globals are
// still being initialised.
LeftAlone& LeftAloneFiles() {
  static LeftAlone leftAlone;
  return leftAlone;
}

// The variable exists for its initialiser, which hands ResetSideFiles to Statics during static
// initialisation.
const bool kRegistered = Statics::Register("platform::SideFile", &ResetSideFiles);

// Makes different spellings of one path compare equal: "data/x/../ads.json" and "data/ads.json"
// give the same key. The work is on the text only, so symbolic links are not resolved. If no
// absolute path can be formed, the path as given is normalised instead.
std::string Key(const std::filesystem::path& path) {
  std::error_code ec;
  const std::filesystem::path absolute = std::filesystem::absolute(path, ec);
  return (ec ? path : absolute).lexically_normal().string();
}

void MarkUnreadable(const std::filesystem::path& path) {
  LeftAlone& l = LeftAloneFiles();
  std::lock_guard lock(l.mutex);
  l.paths.insert(Key(path));
}

// Eight digits, a T and six digits: 15 characters, well within the buffer. Two calls in the same
// second give the same stamp, which is why SetSideFileAside also tries numbered names.
std::string UtcStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm parts{};
  gmtime_r(&now, &parts);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%S", &parts);
  return text;
}

std::string Said(std::string_view owner, const std::filesystem::path& path, std::string_view what) {
  return std::string(owner) + ": " + path.string() + " " + std::string(what);
}

const char* KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a named pipe";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  return "not a regular file";
}

bool PermissionError(int error) { return error == EACCES || error == EPERM; }

// The path is remembered here, so a SideFileWriter made later in this run refuses it. `error` is a
// copy of errno, so the calls made before the message is built cannot change it.
SideFileRead Unreadable(const std::filesystem::path& path, int error, std::string_view owner) {
  MarkUnreadable(path);
  Log::Warning(Said(owner, path, std::string("cannot be read (") + std::strerror(error) +
                                     "); going on without it, and it is left as it is"));
  return {SideFileState::Unreadable, {}};
}

// Unlike Unreadable, this does not remember the path, so a later write may replace the file.
SideFileRead Failed(const std::filesystem::path& path, const std::string& why, std::string_view owner) {
  Log::Warning(Said(owner, path, why + "; starting from its defaults this time"));
  return {SideFileState::Failed, {}};
}

// The answer is SetAside even when the rename failed; the difference shows only in the log.
SideFileRead Aside(const std::filesystem::path& path, std::string_view why, std::string_view owner) {
  SetSideFileAside(path, why, owner);
  return {SideFileState::SetAside, {}};
}

// Works from the end of the name: "ads.json.tmp-a1B2c3" has 19 characters, its last 11 are the
// mark and the random part, and "ads.json" remains as the head. The length check comes first
// because the subtraction for `tail` would wrap around on a shorter name. A name that is all tail
// has an empty head and is not accepted for an empty `base`.
bool IsTemporaryName(std::string_view name, std::string_view base) {
  // "<base>.tmp-XXXXXX" (any base when `base` is empty).
  if (name.size() < kTemporaryMark.size() + kRandomPart) return false;
  const std::string_view tail = name.substr(name.size() - kRandomPart - kTemporaryMark.size());
  if (tail.substr(0, kTemporaryMark.size()) != kTemporaryMark) return false;
  for (const char c : tail.substr(kTemporaryMark.size())) {
    if (!std::isalnum(static_cast<unsigned char>(c))) return false;
  }
  const std::string_view head = name.substr(0, name.size() - tail.size());
  return base.empty() ? !head.empty() : head == base;
}

// symlink_status does not follow links, so a symbolic link is left in place even if it points to a
// regular file.
bool RemoveRegular(const std::filesystem::path& path) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(std::filesystem::symlink_status(path, ec))) return false;
  return std::filesystem::remove(path, ec);
}

// Looks at the folder's own entries only, not at subfolders. A folder that cannot be opened gives
// an empty iteration and a count of 0.
int ClearFolder(const std::filesystem::path& folder, std::initializer_list<std::string_view> oldSuffixes) {
  int cleared = 0;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    const std::string name = entry.path().filename().string();
    bool leftover = IsTemporaryName(name, {});
    for (std::string_view suffix : oldSuffixes) leftover = leftover || name.ends_with(suffix);
    if (leftover && RemoveRegular(entry.path())) ++cleared;
  }
  return cleared;
}

}  // namespace

// Memory only grows. Growing replaces the block without copying, so earlier contents are lost and
// earlier pointers and views become invalid.
char* SideFileBuffer::Room(std::size_t size) {
  if (size > capacity_) {
    data_ = std::make_unique_for_overwrite<char[]>(size);
    capacity_ = size;
  }
  size_ = size;
  return data_.get();
}

SideFileState ReadSideFile(const std::filesystem::path& path, std::size_t maxBytes, std::string_view owner,
                           SideFileBuffer& buffer) {
  // Emptied first, so that no early return leaves the previous file's bytes in the view.
  buffer.Resize(0);
  struct stat info {};
  // A look before opening: opening a device may itself do something, and a pipe has no end.
  if (::stat(path.c_str(), &info) != 0) {
    // ENOTDIR means that a part of the path which should be a folder is something else, so the
    // file cannot exist either.
    if (errno == ENOENT || errno == ENOTDIR) return SideFileState::Absent;
    if (PermissionError(errno)) return Unreadable(path, errno, owner).state;
    return Failed(path, std::string("cannot be looked at (") + std::strerror(errno) + ")", owner).state;
  }
  if (!S_ISREG(info.st_mode)) return Aside(path, std::string("is ") + KindOf(info.st_mode), owner).state;
  // A file of exactly `maxBytes` is accepted.
  if (static_cast<std::uintmax_t>(info.st_size) > maxBytes)
    return Aside(path, "is larger than its limit of " + DescribeBytes(maxBytes), owner).state;

  // O_NONBLOCK: should something else have taken the file's place since, opening it still
  // returns at once, and fstat says what it is.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    // The file was there for stat but has gone since; that counts as absent, not as an error.
    if (errno == ENOENT) return SideFileState::Absent;
    if (PermissionError(errno)) return Unreadable(path, errno, owner).state;
    return Failed(path, std::string("cannot be opened (") + std::strerror(errno) + ")", owner).state;
  }
  // Closes the descriptor on every return below.
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  // Overwrites `info` with facts about the file actually opened; the size used from here on comes
  // from this call.
  if (::fstat(fd, &info) != 0)
    return Failed(path, std::string("cannot be read (") + std::strerror(errno) + ")", owner).state;
  if (!S_ISREG(info.st_mode)) return Aside(path, std::string("is ") + KindOf(info.st_mode), owner).state;
  const auto size = static_cast<std::size_t>(info.st_size);
  if (size > maxBytes) return Aside(path, "is larger than its limit of " + DescribeBytes(maxBytes), owner).state;

  // One byte more than the file has: a file that grew while it was read is caught too.
  char* room = buffer.Room(size + 1);
  std::size_t got = 0;
  // For a 100-byte file up to 101 bytes are asked for. Unchanged, it ends with `got` at 100;
  // grown, `got` reaches 101; cut to 90, it stops at 90. Both of the latter differ from `size` and
  // are refused below.
  while (got < size + 1) {
    const ssize_t n = ::read(fd, room + got, size + 1 - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      buffer.Resize(0);
      return Failed(path, std::string("cannot be read (") + std::strerror(errno) + ")", owner).state;
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  if (got != size) {
    buffer.Resize(0);
    return Failed(path, "changed while it was read", owner).state;
  }
  // Takes the spare byte out of the view again.
  buffer.Resize(size);
  return SideFileState::Read;
}

SideFileRead ReadSideFile(const std::filesystem::path& path, std::size_t maxBytes, std::string_view owner) {
  SideFileBuffer buffer;
  SideFileRead result;
  result.state = ReadSideFile(path, maxBytes, owner, buffer);
  if (result.state == SideFileState::Read) result.bytes.assign(buffer.View());
  return result;
}

std::filesystem::path SetSideFileAside(const std::filesystem::path& path, std::string_view why,
                                       std::string_view owner) {
  const std::string base = path.filename().string() + ".damaged-" + UtcStamp();
  std::filesystem::path target;
  std::error_code ec;
  // Tries the base name, then ".2", ".3" and so on until one is free, because rename would
  // silently replace an existing file. symlink_status makes a dangling link count as taken too.
  for (int attempt = 1;; ++attempt) {
    target = path.parent_path() / (attempt == 1 ? base : base + "." + std::to_string(attempt));
    if (!std::filesystem::exists(std::filesystem::symlink_status(target, ec))) break;
  }
  std::filesystem::rename(path, target, ec);
  if (ec) {
    Log::Warning(Said(owner, path, std::string(why) + " and cannot be moved aside (" + ec.message() +
                                       "); starting from its defaults"));
    return {};
  }
  Log::Warning(Said(owner, path, std::string(why) + "; moved aside as " + target.string() +
                                     ", starting from its defaults"));
  return target;
}

bool SideFileIsLeftAlone(const std::filesystem::path& path) {
  LeftAlone& l = LeftAloneFiles();
  std::lock_guard lock(l.mutex);
  return l.paths.count(Key(path)) != 0;
}

void ResetSideFiles() {
  LeftAlone& l = LeftAloneFiles();
  std::lock_guard lock(l.mutex);
  l.paths.clear();
  l.said.clear();
}

// Either ends with an open temporary file or with `failed_` set, after which Append and Commit
// return false without touching the disk.
SideFileWriter::SideFileWriter(std::filesystem::path path, std::string_view owner)
    : path_(std::move(path)), owner_(owner) {
  if (SideFileIsLeftAlone(path_)) {
    // Found unreadable at the start: writing over it would lose what it holds.
    failed_ = true;
    LeftAlone& l = LeftAloneFiles();
    std::lock_guard lock(l.mutex);
    // insert reports whether the path was new, so the line is logged once per path however many
    // writers are refused.
    if (l.said.insert(Key(path_)).second)
      Log::Info(Said(owner_, path_, "is not written: it could not be read, and is left as it is"));
    return;
  }
  std::error_code ec;
  // An error here is not examined: if the folder is missing, creating the temporary file fails and
  // reports it.
  if (path_.has_parent_path()) std::filesystem::create_directories(path_.parent_path(), ec);
  temporary_ = path_.string() + std::string(kTemporaryMark) + std::string(kRandomPart, 'X');
  // Replaces the X characters inside `temporary_` with the name really used. The file lies in the
  // target's folder, so the rename in Commit stays within one file system.
  fd_ = ::mkostemp(temporary_.data(), O_CLOEXEC);
  if (fd_ < 0) {
    // Nothing was created, so the destructor must have no name to unlink.
    temporary_.clear();
    Fail(std::string("its new version cannot be made (") + std::strerror(errno) + ")");
  }
}

// After a successful Commit both conditions are false and nothing happens.
SideFileWriter::~SideFileWriter() {
  if (fd_ >= 0) ::close(fd_);
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
}

// Only the first failure is logged; later calls just keep the writer failed.
void SideFileWriter::Fail(const std::string& what) {
  if (!failed_) Log::Warning(Said(owner_, path_, "cannot be written: " + what + "; the old one stays"));
  failed_ = true;
}

bool SideFileWriter::Append(const void* data, std::size_t size) {
  if (failed_) return false;
  const auto* bytes = static_cast<const char*>(data);
  // write may take fewer bytes than offered, so the loop goes on with the rest. A result of 0 sets
  // no errno and is reported as EIO, which also prevents an endless loop.
  while (size > 0) {
    const ssize_t n = ::write(fd_, bytes, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      Fail(std::strerror(n < 0 ? errno : EIO));
      return false;
    }
    bytes += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

bool SideFileWriter::Commit() {
  if (failed_) return false;
  // The contents must reach the disk before the rename; otherwise a power loss could leave the
  // final name on an incomplete file.
  if (::fsync(fd_) != 0) {
    Fail(std::string("syncing: ") + std::strerror(errno));
    return false;
  }
  const int closed = ::close(fd_);
  // Reset even when close failed, so that the destructor does not close a number that may by then
  // belong to another file.
  fd_ = -1;
  if (closed != 0) {
    Fail(std::strerror(errno));
    return false;
  }
  if (::rename(temporary_.c_str(), path_.c_str()) != 0) {
    Fail(std::strerror(errno));
    return false;
  }
  // The temporary name no longer exists, so the destructor has nothing to remove.
  temporary_.clear();
  // The rename is on the disk only once the folder is.
  const std::filesystem::path folder = path_.has_parent_path() ? path_.parent_path() : ".";
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  const bool synced = dir >= 0 && ::fsync(dir) == 0;
  // Still a success: the new file is already in place, and only its survival of a power loss is
  // uncertain.
  if (!synced) {
    Log::Warning(Said(owner_, path_, std::string("is written, but its folder cannot be synced (") +
                                         std::strerror(errno) + "); a power loss may undo it"));
  }
  if (dir >= 0) ::close(dir);
  return true;
}

// If Append fails, Commit is skipped and the writer's destructor removes the temporary file.
bool WriteSideFile(const std::filesystem::path& path, std::string_view bytes, std::string_view owner) {
  SideFileWriter writer(path, owner);
  return writer.Append(bytes) && writer.Commit();
}

// Must run while no writer is open on this folder: files are matched by name alone, so a temporary
// file still in use would be removed too.
int ClearSideFileLeftovers(const std::filesystem::path& dataFolder) {
  int cleared = 0;
  for (const char* file : kSideFiles) {
    const std::filesystem::path path = dataFolder / file;
    for (const char* old : {".new", ".tmp"}) cleared += RemoveRegular(path.string() + old) ? 1 : 0;
  }
  cleared += ClearFolder(dataFolder, {});
  cleared += ClearFolder(dataFolder / "crashes", {});
  cleared += ClearFolder(dataFolder / "pictures", {".pic.new"});
  // The text store's own temporary names of earlier versions: "texts.bin." and mkstemp's six.
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(dataFolder, ec)) {
    const std::string name = entry.path().filename().string();
    constexpr std::string_view kTexts = "texts.bin.";
    // Only names of exactly 16 characters pass: "texts.bin." and six more. "texts.bin" itself and
    // a copy set aside as "texts.bin.damaged-..." differ in length and stay.
    if (name.size() != kTexts.size() + kRandomPart || !name.starts_with(kTexts)) continue;
    bool random = true;
    for (const char c : name.substr(kTexts.size())) random = random && std::isalnum(static_cast<unsigned char>(c));
    if (random && RemoveRegular(entry.path())) ++cleared;
  }
  if (cleared > 0) {
    Log::Info("data folder: cleared " + std::to_string(cleared) + " temporary file" + (cleared == 1 ? "" : "s") +
              " an earlier start left behind");
  }
  return cleared;
}

}  // namespace platform
