#pragma once

#include <filesystem>

namespace harness {

// A fresh folder under the system temp directory, removed with everything in it afterwards.
class TempDir {
 public:
  explicit TempDir(const char* prefix = "bananorbit-test");
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace harness
