#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The font files fontconfig chose for each family, kept in the data folder (fonts.txt), so that a
// later start finds its fonts without starting fontconfig, which reads its whole configuration
// and caches before it answers (about 4 ms before the first text could be drawn). The choices
// hold while fontconfig's configuration and font folders are as they were (the times of those
// folders are kept with them) and each chosen file is still the same file; otherwise the family
// is looked up again, as is a chosen file that is not a font (or does not open as one). A damaged
// file is set aside and written anew.
class FontChoices {
 public:
  struct Choice {
    std::string path;
    int index = 0;
    bool exactFamily = false;  // false: the family is not installed and this is the fallback
    // The file's line height per point as SDL_ttf sets it; 0 when not measured yet. Kept so
    // that a later start can size texts, and find the ones it kept, without opening the font.
    float lineSkipPerPoint = 0;
    std::string identity;  // the file's size and time when chosen ("size@time"), as read back
  };

  // `file` empty: nothing is read or kept.
  explicit FontChoices(std::string file);

  std::optional<Choice> Find(const std::string& family) const;
  // Remembers the choice and writes the file (atomically, replacing it).
  void Keep(const std::string& family, const Choice& choice);

  // Drops a family's choice (its file turned out not to open) and writes the file.
  void Forget(const std::string& family);

  // What the choices depend on: fontconfig's settings and the font folders, as they are now.
  static std::string CurrentStamp();
  // The choices the text of fonts.txt holds for `stamp` (none when it was written for another
  // one); nothing, with `error` saying why, when the text is not such a file.
  static std::optional<std::map<std::string, Choice>> Parse(std::string_view text, const std::string& stamp,
                                                            std::string& error);
  // Whether the file at `path` starts as a font file FreeType could read does.
  static bool LooksLikeFont(const std::string& path);

 private:
  void Write() const;

  std::string file_;
  std::string stamp_;
  std::map<std::string, Choice> choices_;
};

}  // namespace platform
