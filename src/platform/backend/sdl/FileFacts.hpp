#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace platform {

// What tells one version of a file from the next for the caches kept in the data folder: its
// size and its modification time (std::filesystem's clock, as kept in fonts.txt).
struct FileStamp {
  std::uintmax_t size = 0;
  std::int64_t time = 0;
  bool operator==(const FileStamp&) const = default;
};
// Nothing when the file is not there.
std::optional<FileStamp> StampOf(const std::string& path);

// A whole file mapped read-only into memory, for as long as the object lives: the fonts are read
// this way, so that every size of a font reads from one copy. Only for files that are replaced
// by a rename, never written in place (a package manager's fonts): reading a page of a mapped
// file that was cut short ends the process with SIGBUS. The data folder's files are read into
// memory instead (SideFile).
class MappedFile {
 public:
  MappedFile() = default;
  // Empty (Data() null) when the file cannot be opened or mapped, is empty, or is not a
  // regular file.
  explicit MappedFile(const std::string& path);
  ~MappedFile();
  MappedFile(MappedFile&& other) noexcept;
  MappedFile& operator=(MappedFile&& other) noexcept;
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;

  const std::uint8_t* Data() const { return static_cast<const std::uint8_t*>(data_); }
  std::size_t Size() const { return size_; }

 private:
  void* data_ = nullptr;
  std::size_t size_ = 0;
};

}  // namespace platform
