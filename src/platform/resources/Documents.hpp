#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Limits on the documents the game reads (levels, language files, configuration, input scripts,
// and whatever is added later). Every reader checks the size before it reads and the nesting
// before it parses, so that a broken or hostile file is refused with a message instead of
// exhausting memory or the stack; each refusal names the file and the limit it broke.
struct DocumentLimits {
  std::size_t maxBytes;
  int maxDepth;  // objects/arrays (JSON) or elements (XML) inside one another
};

// The level table: nine records of a dozen fields.
inline constexpr DocumentLimits kLevelFileLimits{std::size_t{1024} * 1024, 16};
// A language file: some fifty short entries with a little inline markup.
inline constexpr DocumentLimits kLanguageFileLimits{std::size_t{1024} * 1024, 32};
// assets/config.json and other small settings files.
inline constexpr DocumentLimits kConfigFileLimits{std::size_t{256} * 1024, 16};
// An input script (one command a line, no nesting).
inline constexpr DocumentLimits kScriptFileLimits{std::size_t{4} * 1024 * 1024, 0};

struct DocumentText {
  std::optional<std::string> text;  // the whole file, when it could be used
  std::string error;                // otherwise why not, starting with the file's path
};

// Reads the whole of `path`, refusing a folder, a file that cannot be opened, and anything
// longer than `maxBytes` (it never reads more than one byte past the limit, so a device that
// never ends, like /dev/zero, is refused too). A leading UTF-8 byte order mark is kept; callers
// that do not want it drop it.
DocumentText ReadDocumentFile(const std::filesystem::path& path, std::size_t maxBytes);

// Checks that the JSON text `text` nests objects and arrays at most `maxDepth` deep, looking at
// brackets outside strings only (the text need not be valid; the parser judges that). Returns
// why not, e.g. "nested deeper than the limit of 16 levels (at byte 123)", or nothing.
std::optional<std::string> CheckJsonDepth(std::string_view text, int maxDepth);

// "1048576 bytes (1 MiB)" and the like, for messages.
std::string DescribeBytes(std::size_t bytes);

}  // namespace platform
