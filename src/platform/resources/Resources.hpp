#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/audio/AudioClip.hpp"

namespace platform {

// The game's assets folder and what is loaded from it by name. The folder is set once at start
// (the binary finds it beside itself, in the install prefix or from --assets). Names are paths
// relative to the folder with '/' between parts and no extension ("Lokalizacija/Engleski",
// "art/sfera"); since they come from data files, a name that could reach outside the folder
// (absolute, "..", a backslash, an empty part) is refused with a log line and loads nothing.
// Main thread only.
class Resources {
 public:
  static void SetAssetsDir(std::string path);
  // Empty until set.
  static const std::string& AssetsDir();

  // True when `name` is a path that stays inside the assets folder.
  static bool IsSafeName(std::string_view name);
  // The file path of `relative` (with its extension) in the assets folder; empty when refused.
  static std::string PathOf(std::string_view relative);

  // The text of the first of <name>.xml, <name>.json, <name>.txt that exists (or of the name
  // itself when it already ends with an extension and that file exists), without a leading
  // UTF-8 byte order mark; nothing, with a log line, when none can be read or the file is longer
  // than `maxBytes` (the line names the file and the limit).
  static constexpr std::size_t kDefaultMaxTextBytes = std::size_t{4} * 1024 * 1024;
  static std::optional<std::string> LoadText(std::string_view name,
                                             std::size_t maxBytes = kDefaultMaxTextBytes);
  // The sound audio/<name>.wav, .ogg or .flac, decoded once and then shared; null, with one
  // log line, when there is none. The clip is named `name`.
  static std::shared_ptr<const AudioClip> LoadClip(std::string_view name);
  // True when art named so exists as <name>.png or <name>.svg (what the video backend loads).
  static bool ImageExists(std::string_view name);

  // Forgets every decoded clip (also done when the folder changes).
  static void ClearCache();
};

}  // namespace platform
