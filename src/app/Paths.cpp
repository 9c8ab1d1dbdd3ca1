/*
 * Works out the folder for saved data from the environment, and picks the assets folder by trying
 * candidates in order until one holds the marker file.
 */
#include "app/Paths.hpp"

#include <unistd.h>
#include <cstdlib>
#include <system_error>
#include <vector>

namespace app {
namespace {

std::filesystem::path ExecutableDir() {
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  // If the link cannot be read, the working directory stands in for the program's folder.
  return ec ? std::filesystem::current_path(ec) : exe.parent_path();
}

// The marker file every assets folder of the game holds.
constexpr const char* kMarker = "bananorbit-assets";

bool IsAssetsDir(const std::filesystem::path& dir) {
  // With an error code, a missing or unreadable folder counts as "no" and does not throw.
  std::error_code ec;
  return std::filesystem::is_regular_file(dir / kMarker, ec);
}

}  // namespace

std::filesystem::path DefaultDataDir() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && *xdg && std::filesystem::path(xdg).is_absolute()) {
    return std::filesystem::path(xdg) / "bananorbit";
  }
  const char* home = std::getenv("HOME");
  const std::filesystem::path base =
      home && *home ? std::filesystem::path(home) : std::filesystem::path("/tmp");
  return base / ".local" / "share" / "bananorbit";
}

std::optional<std::filesystem::path> FindAssetsDir(const std::optional<std::filesystem::path>& given,
                                                   std::string& searched) {
  std::vector<std::filesystem::path> candidates;
  if (given) {
    // A given folder is the sole candidate: if it lacks the marker, the search fails and does not
    // fall back to the others.
    candidates.push_back(*given);
  } else {
    const std::filesystem::path exeDir = ExecutableDir();
    candidates.push_back(exeDir / "assets");
    // For a program in /usr/bin this is /usr/share/bananorbit/assets.
    candidates.push_back(exeDir.parent_path() / "share" / "bananorbit" / "assets");
#ifdef BANANORBIT_SOURCE_ASSETS
    candidates.push_back(BANANORBIT_SOURCE_ASSETS);
#endif
  }
  searched.clear();
  for (const auto& c : candidates) {
    if (IsAssetsDir(c)) return std::filesystem::absolute(c);
    searched += (searched.empty() ? "" : ", ") + c.string();
  }
  return std::nullopt;
}

}  // namespace app
