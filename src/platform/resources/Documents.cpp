/*
 * Reads whole files under a size limit and checks bracket nesting in JSON text before a parser
 * sees it. Failures come back as messages for the caller to report. The two checks are independent
 * and keep no state.
 */
#include "platform/resources/Documents.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <system_error>

namespace platform {
namespace {

// unique_ptr calls this only for a non-null pointer, so a failed fopen never reaches fclose.
struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

// Only exact multiples get a unit: 262144 adds "(256 KiB)", while 1536 stays plain bytes.
std::string DescribeBytes(std::size_t bytes) {
  std::string text = std::to_string(bytes) + " bytes";
  constexpr std::size_t kMiB = std::size_t{1024} * 1024;
  if (bytes >= kMiB && bytes % kMiB == 0) {
    text += " (" + std::to_string(bytes / kMiB) + " MiB)";
  } else if (bytes >= 1024 && bytes % 1024 == 0) {
    text += " (" + std::to_string(bytes / 1024) + " KiB)";
  }
  return text;
}

DocumentText ReadDocumentFile(const std::filesystem::path& path, std::size_t maxBytes) {
  DocumentText result;
  const std::string name = path.string();
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) {
    result.error = name + ": is a folder, not a file";
    return result;
  }
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(name.c_str(), "rb"));
  if (!file) {
    result.error = name + ": cannot be read (" + std::strerror(errno) + ")";
    return result;
  }
  std::string text;
  char buffer[64 * 1024];
  for (;;) {
    // The extra byte tells a full file from an oversized one: with a limit of 10, ten bytes pass
    // and an eleventh is refused.
    const std::size_t room = maxBytes + 1 - text.size();
    const std::size_t got = std::fread(buffer, 1, std::min(sizeof buffer, room), file.get());
    text.append(buffer, got);
    if (text.size() > maxBytes) {
      result.error = name + ": larger than the limit of " + DescribeBytes(maxBytes);
      return result;
    }
    if (got == 0) break;
  }
  // A read of 0 bytes means end of file or failure; on failure the partial text is dropped.
  if (std::ferror(file.get())) {
    // Reading a folder that is_directory did not catch (a race, a mount point) lands here too.
    result.error = name + ": cannot be read (" + std::strerror(errno) + ")";
    return result;
  }
  result.text = std::move(text);
  return result;
}

std::optional<std::string> CheckJsonDepth(std::string_view text, int maxDepth) {
  int depth = 0;
  bool inString = false;
  bool escaped = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (escaped) {
        // The character after a backslash is skipped, so \" does not end the string.
        escaped = false;
      } else if (c == '\\') {
        escaped = true;
      } else if (c == '"') {
        inString = false;
      }
      continue;
    }
    if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      // With a limit of 2, "[[[" is refused at byte 2.
      if (++depth > maxDepth) {
        return "nested deeper than the limit of " + std::to_string(maxDepth) + " levels (at byte " +
               std::to_string(i) + ")";
      }
    } else if ((c == ']' || c == '}') && depth > 0) {
      // Stray closing brackets at depth 0 are ignored; a negative depth would let later nesting
      // exceed the limit.
      --depth;
    }
  }
  return std::nullopt;
}

}  // namespace platform
