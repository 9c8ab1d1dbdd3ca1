#pragma once

#include <SDL.h>

#include <array>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/backend/sdl/SdlInput.hpp"
#include "platform/backend/sdl/SdlText.hpp"
#include "platform/render/VideoBackend.hpp"

namespace platform {

// The real window: one SDL window with an SDL renderer. Made by CreateSdlVideo; everything runs
// on the main thread.
class SdlVideo final : public VideoBackend {
 public:
  // Null (with a log line) when SDL cannot open a window.
  static std::unique_ptr<SdlVideo> Open(const VideoOptions& options, const std::string& assetsDir);
  ~SdlVideo() override;
  SdlVideo(const SdlVideo&) = delete;
  SdlVideo& operator=(const SdlVideo&) = delete;

  int Width() const override;
  int Height() const override;
  void PollEvents(std::vector<InputEvent>& out) override;
  void Present(const RenderFrame& frame) override;
  bool SaveScreenshot(const std::string& path) override;

  std::size_t CachedTextTextures() const { return text_->CachedTextures(); }
  SDL_Window* Window() const { return window_; }

 private:
  SdlVideo(SDL_Window* window, SDL_Renderer* renderer, std::string assetsDir);
  void Draw(const RenderFrame& frame);
  // The picture `name` (a PNG, or an SVG rasterized for a quad with these screen corners); null
  // when it is missing or cannot be read, each said once in the log.
  SDL_Texture* Image(const std::string& name, const std::array<Vec2, 4>& corners);

  // Bounds of the side an SVG is rasterized at, in pixels.
  static constexpr int kMinSvgSide = 32;
  static constexpr int kMaxSvgSide = 2048;

  SDL_Window* window_;
  SDL_Renderer* renderer_;
  std::string assetsDir_;
  std::unique_ptr<SdlText> text_;
  std::unordered_map<std::string, std::string> imageFiles_;  // image name -> its file; empty when missing
  // By name for a PNG, by name and rasterized side ("art/sfera@256") for an SVG; null for
  // pictures that could not be loaded.
  std::unordered_map<std::string, SDL_Texture*> images_;
  SdlEventTranslator events_;
  RenderFrame lastFrame_;
  bool presented_ = false;
};

}  // namespace platform
