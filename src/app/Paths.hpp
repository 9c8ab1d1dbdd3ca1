#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace app {

// Where the game keeps what it writes: $XDG_DATA_HOME/bananorbit, or ~/.local/share/bananorbit
// when XDG_DATA_HOME is unset or not absolute (as the XDG base directory rules say).
std::filesystem::path DefaultDataDir();

// Finds the assets folder: the one given, else "assets" beside the binary, else the install
// prefix's share/bananorbit/assets, else the source tree's (for runs from a build folder).
// A folder counts only when it holds the marker file "bananorbit-assets", so that an unrelated
// "assets" folder is never taken. Nothing when none is found; `searched` lists where it looked,
// for the error message.
std::optional<std::filesystem::path> FindAssetsDir(const std::optional<std::filesystem::path>& given,
                                                   std::string& searched);

}  // namespace app
