/*
 * Keeps a table of font choices in memory and mirrors it to a tab-separated file. The constructor
 * takes the stamp, parses the file against it and drops entries whose font file no longer matches;
 * Find then answers from memory alone. Keep and Forget change the map and rewrite the whole file
 * under the stamp taken at construction. Fonts installed during a run that alter the stamp
 * therefore make the next start discard the table.
 */
#include "platform/backend/sdl/FontChoices.hpp"

#include "platform/backend/sdl/FileFacts.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/resources/SideFile.hpp"

namespace platform {
namespace {

// Version 2 adds each file's line height per point; a file of version 1 is read as well.
constexpr const char* kHeader = "bananorbit fonts 2";
// Entries under this header have five fields and no line height, which then stays 0, meaning not
// measured.
constexpr const char* kFirstHeader = "bananorbit fonts 1";

// Size and modification time of a file, or nothing when it is not there.
std::string FileIdentity(const std::string& path) {
  const std::optional<FileStamp> stamp = StampOf(path);
  return stamp ? std::to_string(stamp->size) + "@" + std::to_string(stamp->time) : std::string();
}

std::string FolderTime(const char* path) {
  std::error_code error;
  const auto time = std::filesystem::last_write_time(path, error);
  // A folder that cannot be read counts as a dash, so its appearing later changes the stamp as
  // well.
  return error ? std::string("-") : std::to_string(time.time_since_epoch().count());
}

// The first bytes of a font file, read as any file outside the data folder: regular files only.
SideFileRead ReadFontHead(const std::string& path) {
  SideFileRead head;
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return head;
  struct stat info {};
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
    // Enough for the longest signature LooksLikeFont compares, the nine bytes of STARTFONT.
    char bytes[16];
    const ssize_t got = ::read(fd, bytes, sizeof bytes);
    // An empty file or a failed read leaves the bytes empty, which match no signature.
    if (got > 0) {
      head.state = SideFileState::Read;
      head.bytes.assign(bytes, static_cast<std::size_t>(got));
    }
  }
  ::close(fd);
  return head;
}

// An empty field between two tabs is kept, but one after the last tab is not: a, tab, tab, b gives
// three fields, while a, tab gives one.
std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  std::string field;
  std::istringstream in(line);
  while (std::getline(in, field, '\t')) fields.push_back(field);
  return fields;
}

// Tabs separate fields and line breaks separate entries, so a name or path holding either would
// make the written file unreadable to Parse.
bool Plain(const std::string& text) {
  return !text.empty() && text.find_first_of("\t\r\n") == std::string::npos;
}

}  // namespace

std::string FontChoices::CurrentStamp() {
  // fontconfig's own settings (FONTCONFIG_FILE, FONTCONFIG_PATH) and folders, the system's font
  // folder and fontconfig's caches, which fc-cache renews whenever fonts are installed.
  std::string stamp;
  // An unset variable counts the same as an empty one. The bar is added either way, so a value
  // cannot be taken for that of its neighbour.
  for (const char* variable : {"FONTCONFIG_FILE", "FONTCONFIG_PATH", "FONTCONFIG_SYSROOT"}) {
    const char* value = std::getenv(variable);
    stamp += std::string(value != nullptr ? value : "") + "|";
  }
  for (const char* folder : {"/etc/fonts", "/etc/fonts/conf.d", "/usr/share/fonts", "/usr/local/share/fonts",
                             "/var/cache/fontconfig"}) {
    stamp += FolderTime(folder) + "|";
  }
  if (const char* home = std::getenv("HOME"); home != nullptr) {
    for (const char* folder :
         {"/.fonts", "/.local/share/fonts", "/.config/fontconfig", "/.cache/fontconfig"}) {
      stamp += FolderTime((std::string(home) + folder).c_str()) + "|";
    }
  }
  return stamp;
}

FontChoices::FontChoices(std::string file) : file_(std::move(file)) {
  // Without a file the map stays empty: Keep returns early and Forget finds nothing to erase, so
  // Write is not reached with an empty name.
  if (file_.empty()) return;
  stamp_ = CurrentStamp();
  const SideFileRead read = ReadSideFile(file_, kFontChoicesMaxBytes, "text");
  if (!read.Ok()) return;
  std::string error;
  std::optional<std::map<std::string, Choice>> choices = Parse(read.bytes, stamp_, error);
  // No value means damaged text, whereas an empty map means a valid file written for another
  // stamp. Only the damaged one is set aside; the other is simply overwritten by the next Write.
  if (!choices) {
    SetSideFileAside(file_, "is not a list of font choices (" + error + "); the fonts are looked up again", "text");
    return;
  }
  for (auto& [family, choice] : *choices) {
    // The file changed or went away since, or is no font: looked up again.
    if (FileIdentity(choice.path) != choice.identity || !LooksLikeFont(choice.path)) continue;
    // An entry skipped above also disappears from the file at the next Write.
    choices_.emplace(family, std::move(choice));
  }
}

std::optional<std::map<std::string, FontChoices::Choice>> FontChoices::Parse(std::string_view text,
                                                                             const std::string& stamp,
                                                                             std::string& error) {
  error.clear();
  std::map<std::string, Choice> choices;
  const std::size_t firstEnd = text.find('\n');
  if (firstEnd == std::string_view::npos) {
    error = "no line break after its first line";
    return std::nullopt;
  }
  const std::string_view header = text.substr(0, firstEnd);
  // The number of columns stands for the version; 0 means that neither header matched.
  std::size_t fields = 0;
  if (header.starts_with(std::string(kHeader) + "\t")) fields = 6;
  if (header.starts_with(std::string(kFirstHeader) + "\t")) fields = 5;
  if (fields == 0) {
    error = "its first line is not this game's";
    return std::nullopt;
  }
  // Written under other fonts or settings: nothing of it holds, and it is written anew.
  if (header.substr(header.find('\t') + 1) != stamp) return choices;
  int lineNumber = 1;
  for (std::size_t start = firstEnd + 1; start < text.size();) {
    ++lineNumber;
    const std::size_t end = text.find('\n', start);
    // A last line without its break was cut short and is refused, since the rest could still
    // parse: a line height of 1.25 cut to 1.2 would look valid.
    if (end == std::string_view::npos) {
      error = "line " + std::to_string(lineNumber) + " has no line break";
      return std::nullopt;
    }
    const std::vector<std::string> f = Fields(std::string(text.substr(start, end - start)));
    start = end + 1;
    const std::string bad = "line " + std::to_string(lineNumber) + " is not a font choice";
    if (f.size() != fields || !Plain(f[0]) || !Plain(f[1]) || (f[3] != "0" && f[3] != "1")) {
      error = bad;
      return std::nullopt;
    }
    Choice choice;
    choice.path = f[1];
    // Written and read without the locale, whose decimal sign may differ between starts.
    const char* indexEnd = f[2].data() + f[2].size();
    const auto [indexStop, indexProblem] = std::from_chars(f[2].data(), indexEnd, choice.index);
    // The whole field must be used up, so 0x is refused although its 0 parses. A minus sign parses
    // too, hence the test for a negative index.
    bool good = indexProblem == std::errc() && indexStop == indexEnd && choice.index >= 0;
    if (good && fields == 6) {
      const char* end6 = f[5].data() + f[5].size();
      const auto [stop, problem] = std::from_chars(f[5].data(), end6, choice.lineSkipPerPoint);
      good = problem == std::errc() && stop == end6;
    }
    // The range is tested in negated form so that NaN, which from_chars accepts, fails it. An
    // entry of five fields passes with its 0.
    if (!good || !(choice.lineSkipPerPoint >= 0 && choice.lineSkipPerPoint < 100)) {
      error = bad;
      return std::nullopt;
    }
    choice.exactFamily = f[3] == "1";
    choice.identity = f[4];
    // If a family is listed twice, the later line wins.
    choices[f[0]] = std::move(choice);
  }
  return choices;
}

bool FontChoices::LooksLikeFont(const std::string& path) {
  // The first bytes of the kinds of font file FreeType reads: TrueType, OpenType, collections,
  // WOFF, Type 1 (binary and text), PCF and BDF bitmap fonts, and gzip (compressed bitmap fonts).
  const SideFileRead head = ReadFontHead(path);
  const std::string_view b = head.bytes;
  // The first signature needs its length spelled out: taken as a C string it would end at its
  // leading zero byte and be empty, and every file starts with an empty string.
  for (std::string_view magic : {std::string_view("\0\1\0\0", 4), std::string_view("OTTO"), std::string_view("true"),
                                 std::string_view("typ1"), std::string_view("ttcf"), std::string_view("wOFF"),
                                 std::string_view("wOF2"), std::string_view("\x80\x01"), std::string_view("%!"),
                                 std::string_view("\1fcp"), std::string_view("STARTFONT"), std::string_view("\x1f\x8b")}) {
    if (b.starts_with(magic)) return true;
  }
  return false;
}

void FontChoices::Forget(const std::string& family) {
  // An unknown family leaves the file untouched.
  if (choices_.erase(family) != 0) Write();
}

std::optional<FontChoices::Choice> FontChoices::Find(const std::string& family) const {
  const auto found = choices_.find(family);
  if (found == choices_.end()) return std::nullopt;
  return found->second;
}

void FontChoices::Keep(const std::string& family, const Choice& choice) {
  // A refused choice is not kept in memory either, so Find goes on returning nothing for that
  // family.
  if (file_.empty() || !Plain(family) || !Plain(choice.path)) return;
  choices_[family] = choice;
  Write();
}

void FontChoices::Write() const {
  std::ostringstream out;
  // The newer header is written whatever was read, so an older file is upgraded by the first
  // Write.
  out << kHeader << "\t" << stamp_ << "\n";
  for (const auto& [family, choice] : choices_) {
    char lineSkip[32];
    // to_chars adds no terminator, so one byte of the buffer is held back for it. It writes the
    // shortest text that reads back as the same float.
    const auto written = std::to_chars(lineSkip, lineSkip + sizeof lineSkip - 1, choice.lineSkipPerPoint);
    *written.ptr = '\0';
    // The identity is taken from the disk at this moment and not from choice.identity, so callers
    // of Keep need not fill that in.
    out << family << "\t" << choice.path << "\t" << choice.index << "\t" << (choice.exactFamily ? 1 : 0)
        << "\t" << FileIdentity(choice.path) << "\t" << lineSkip << "\n";
  }
  WriteSideFile(file_, out.str(), "text");
}

}  // namespace platform
