#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/backend/sdl/FileFacts.hpp"
#include "platform/backend/sdl/SdlTtfLibrary.hpp"
#include "platform/resources/SideFile.hpp"

namespace platform {

// The texts of a start's first frame, kept in one file of the data folder (texts.bin) as the
// pictures SDL_ttf made of them, so that the next start shows its first frame without opening a
// font at every size and shaping every text again: each size of a font is a face of its own, with
// its own shaping tables to load, and that was most of the first frame's time spent on text.
//
// A kept text is found by the same key the text cache uses (text, font file, point size,
// alignment, wrap width, direction). It is taken only while its font file has the size and
// modification time it had, and while SDL_ttf, FreeType and HarfBuzz are the versions that made
// it: the store does not open SDL_ttf to know that, so a start after an update of those libraries
// may show its first frame's texts as the old ones set them, until SDL_ttf is open; the file is
// then dropped. At the end of the first frame the file is written again when that frame's texts are not
// the ones it holds; after that the store collects nothing, so that later texts (a ticking
// counter) cost no writing.
class TextStore {
 public:
  // `file` empty: nothing is kept.
  explicit TextStore(std::string file);
  ~TextStore();
  TextStore(const TextStore&) = delete;
  TextStore& operator=(const TextStore&) = delete;

  // The kept picture of the text under `key` as a static texture of `renderer` (ARGB8888), and
  // its size; null when it is not kept (or the first frame is over).
  SDL_Texture* Find(SDL_Renderer* renderer, const std::string& key, int& width, int& height);
  // A text made in the first frame: `block` is its picture (ARGB8888), `fontPath` the font file
  // it was set in.
  void Add(const std::string& key, const std::string& fontPath, const SDL_Surface& block);
  // At the end of the first frame: writes the file when its texts changed, then lets go of them.
  void EndFirstFrame();
  // The versions of the text libraries in use, once SDL_ttf is open: texts kept by others are
  // not taken, and their file is dropped or written anew.
  void TextLibraryIs(const TextLibraryVersions& versions);

  // Texts of this start taken from the file.
  int Found() const { return found_; }

  // What the bytes of texts.bin hold; its pixels point into those bytes.
  struct Contents {
    struct Text {
      std::string key;
      std::string fontPath;
      FileStamp font;
      int width = 0;
      int height = 0;
      const std::uint8_t* pixels = nullptr;  // width * height * 4 bytes, ARGB8888
    };
    bool ours = false;  // false: a file of another format of this store, to be written anew
    TextLibraryVersions versions;
    std::vector<Text> texts;
  };
  // Nothing, with `error` saying why, when the bytes are damaged (cut short, garbled, not this
  // store's).
  static std::optional<Contents> Parse(std::string_view bytes, std::string& error);

 private:
  struct Entry {
    std::string fontPath;
    FileStamp font;
    int width = 0;
    int height = 0;
    const std::uint8_t* pixels = nullptr;  // in `bytes_`, or in `owned`
    std::vector<std::uint8_t> owned;
    bool fromFile = false;
  };

  void Load();
  // Lets go of the file's texts and of its mapping.
  void Release();
  void Write() const;
  // The font file's size and modification time, asked once per file; nothing when it is gone.
  const std::optional<FileStamp>& FontStamp(const std::string& path);

  std::string file_;
  bool collecting_;
  bool loaded_ = false;
  bool added_ = false;
  bool stale_ = false;  // the file holds texts of other library versions
  std::optional<TextLibraryVersions> fileVersions_;
  std::optional<TextLibraryVersions> current_;
  SideFileBuffer bytes_;  // the file as read
  std::unordered_map<std::string, Entry> kept_;   // read from the file
  std::unordered_map<std::string, Entry> frame_;  // the first frame's texts
  std::unordered_map<std::string, std::optional<FileStamp>> fonts_;
  int found_ = 0;
};

}  // namespace platform
