#pragma once

#include <map>
#include <optional>
#include <string>

namespace platform {

// The font files fontconfig chose for each family, kept in the data folder (fonts.txt), so that a
// later start finds its fonts without starting fontconfig, which reads its whole configuration
// and caches before it answers (about 4 ms before the first text could be drawn). The choices
// hold while fontconfig's configuration and font folders are as they were (the times of those
// folders are kept with them) and each chosen file is still the same file; otherwise the family
// is looked up again. A damaged file is ignored and written anew.
class FontChoices {
 public:
  struct Choice {
    std::string path;
    int index = 0;
    bool exactFamily = false;  // false: the family is not installed and this is the fallback
    // The file's line height per point as SDL_ttf sets it; 0 when not measured yet. Kept so
    // that a later start can size texts, and find the ones it kept, without opening the font.
    float lineSkipPerPoint = 0;
  };

  // `file` empty: nothing is read or kept.
  explicit FontChoices(std::string file);

  std::optional<Choice> Find(const std::string& family) const;
  // Remembers the choice and writes the file (atomically, replacing it).
  void Keep(const std::string& family, const Choice& choice);

  // What the choices depend on: fontconfig's settings and the font folders, as they are now.
  static std::string CurrentStamp();

 private:
  void Write() const;

  std::string file_;
  std::string stamp_;
  std::map<std::string, Choice> choices_;
};

}  // namespace platform
