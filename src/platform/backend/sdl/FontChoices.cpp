#include "platform/backend/sdl/FontChoices.hpp"

#include "platform/backend/sdl/FileFacts.hpp"

#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>
#include <utility>
#include <vector>

namespace platform {
namespace {

// Version 2 adds each file's line height per point; a file of version 1 is read as well.
constexpr const char* kHeader = "bananorbit fonts 2";
constexpr const char* kFirstHeader = "bananorbit fonts 1";

// Size and modification time of a file, or nothing when it is not there.
std::string FileIdentity(const std::string& path) {
  const std::optional<FileStamp> stamp = StampOf(path);
  return stamp ? std::to_string(stamp->size) + "@" + std::to_string(stamp->time) : std::string();
}

std::string FolderTime(const char* path) {
  std::error_code error;
  const auto time = std::filesystem::last_write_time(path, error);
  return error ? std::string("-") : std::to_string(static_cast<long long>(time.time_since_epoch().count()));
}

std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  std::string field;
  std::istringstream in(line);
  while (std::getline(in, field, '\t')) fields.push_back(field);
  return fields;
}

bool Plain(const std::string& text) {
  return !text.empty() && text.find_first_of("\t\r\n") == std::string::npos;
}

}  // namespace

std::string FontChoices::CurrentStamp() {
  // fontconfig's own settings (FONTCONFIG_FILE, FONTCONFIG_PATH) and folders, the system's font
  // folder and fontconfig's caches, which fc-cache renews whenever fonts are installed.
  std::string stamp;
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
  if (file_.empty()) return;
  stamp_ = CurrentStamp();
  std::ifstream in(file_);
  std::string line;
  if (!std::getline(in, line)) return;
  std::size_t fields = 0;
  if (line == std::string(kHeader) + "\t" + stamp_) fields = 6;
  if (line == std::string(kFirstHeader) + "\t" + stamp_) fields = 5;
  if (fields == 0) return;
  while (std::getline(in, line)) {
    const std::vector<std::string> f = Fields(line);
    if (f.size() != fields || !Plain(f[0]) || !Plain(f[1]) || (f[3] != "0" && f[3] != "1")) continue;
    Choice choice;
    choice.path = f[1];
    try {
      choice.index = std::stoi(f[2]);
      if (fields == 6) {
        // Written and read without the locale, whose decimal sign may differ between starts.
        const char* end = f[5].data() + f[5].size();
        const auto [stop, problem] = std::from_chars(f[5].data(), end, choice.lineSkipPerPoint);
        if (problem != std::errc() || stop != end) continue;
      }
    } catch (const std::exception&) {
      continue;
    }
    if (!(choice.lineSkipPerPoint >= 0 && choice.lineSkipPerPoint < 100)) continue;
    choice.exactFamily = f[3] == "1";
    if (FileIdentity(choice.path) != f[4]) continue;  // the font file changed or went away
    choices_[f[0]] = std::move(choice);
  }
}

std::optional<FontChoices::Choice> FontChoices::Find(const std::string& family) const {
  const auto found = choices_.find(family);
  if (found == choices_.end()) return std::nullopt;
  return found->second;
}

void FontChoices::Keep(const std::string& family, const Choice& choice) {
  if (file_.empty() || !Plain(family) || !Plain(choice.path)) return;
  choices_[family] = choice;
  Write();
}

void FontChoices::Write() const {
  std::ostringstream out;
  out << kHeader << "\t" << stamp_ << "\n";
  for (const auto& [family, choice] : choices_) {
    char lineSkip[32];
    const auto written = std::to_chars(lineSkip, lineSkip + sizeof lineSkip - 1, choice.lineSkipPerPoint);
    *written.ptr = '\0';
    out << family << "\t" << choice.path << "\t" << choice.index << "\t" << (choice.exactFamily ? 1 : 0)
        << "\t" << FileIdentity(choice.path) << "\t" << lineSkip << "\n";
  }
  const std::string temporary = file_ + ".new";
  {
    std::ofstream file(temporary, std::ios::trunc);
    file << out.str();
    if (!file.flush()) return;
  }
  std::error_code error;
  std::filesystem::rename(temporary, file_, error);
  if (error) std::filesystem::remove(temporary, error);
}

}  // namespace platform
