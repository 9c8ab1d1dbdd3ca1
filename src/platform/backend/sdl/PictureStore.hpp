#pragma once

#include <SDL.h>

#include "platform/resources/SideFile.hpp"

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// Rasterized drawings kept on disk between starts, in a folder of the data folder
// ("pictures"), so that a start does not rasterize again what the last one did: reading a
// picture back costs a millisecond where rasterizing the loading scene's backdrop costs tens.
// A picture is found by its drawing's file, that file's size and modification time and the
// size it was rasterized at, so an edited drawing is rasterized afresh. Each file holds the
// pixels in the window's order and how the picture was trimmed. The folder is kept under
// kMaxBytes, the oldest pictures going first, when the window closes.
class PictureStore {
 public:
  static constexpr std::uintmax_t kMaxBytes = std::uintmax_t{32} << 20;

  // What a stored picture holds besides its pixels.
  struct Facts {
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;  // the part of the whole drawing kept
    bool opaque = false;
  };

  // `folder` empty: nothing is kept.
  explicit PictureStore(std::string folder);
  ~PictureStore();
  PictureStore(const PictureStore&) = delete;
  PictureStore& operator=(const PictureStore&) = delete;

  // The picture of `svgPath` rasterized at sideW x sideH, as a static texture of `renderer` in
  // `format`, and its size (null when not kept or unreadable; a damaged file is set aside). The
  // file is read into memory first, so that one changed while it is read only fails the read.
  SDL_Texture* Find(SDL_Renderer* renderer, const std::string& svgPath, int sideW, int sideH, Uint32 format,
                    Facts& facts, int& width, int& height);
  // Keeps `surface` (32 bits a pixel) as that picture; failures only cost the next start time.
  void Keep(const std::string& svgPath, int sideW, int sideH, const SDL_Surface& surface, const Facts& facts);

  // What the bytes of a kept picture are for a window of pixel `format`: a picture (its facts
  // and size are then set), one kept in another pixel order, or damaged.
  enum class Check { Good, OtherFormat, Damaged };
  static Check CheckFile(std::string_view bytes, Uint32 format, Facts& facts, int& width, int& height);
  static std::size_t HeaderSize();

 private:
  std::string FileFor(const std::string& svgPath, int sideW, int sideH) const;

  std::string folder_;
  bool written_ = false;
  SideFileBuffer buffer_;  // the last picture read; a start reads one after another
};

}  // namespace platform
