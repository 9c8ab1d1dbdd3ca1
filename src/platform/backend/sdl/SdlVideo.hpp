#pragma once

#include <SDL.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "platform/backend/sdl/FrameSchedule.hpp"
#include "platform/backend/sdl/Letterbox.hpp"
#include "platform/backend/sdl/SdlInput.hpp"
#include "platform/backend/sdl/SdlText.hpp"
#include "platform/render/VideoBackend.hpp"

namespace platform {

// The real window: one SDL window with an SDL renderer. Made by CreateSdlVideo; everything runs
// on the main thread.
//
// The game draws at its logical size (VideoOptions' width and height); the window can be
// resized freely, and the picture is scaled to fit its drawable area at full pixel density,
// centred between black bars (Letterbox). F11 or Alt+Enter switches to the full desktop and
// back. Minimising, hiding or leaving the window sends the game to the background once.
class SdlVideo final : public VideoBackend {
 public:
  // A loaded picture, as the cache of pictures keeps it.
  struct CachedImage {
    SDL_Texture* texture = nullptr;
    std::int64_t lastUsedFrame = 0;
    bool rasterized = false;  // an SVG at one size, dropped when unused
    // The part of the whole picture the texture holds (transparent borders cut off).
    float u0 = 0;
    float v0 = 0;
    float u1 = 1;
    float v1 = 1;
  };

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
  void WaitForNextFrame() override;
  bool SetClipboardText(const std::string& text) override;
  std::string ClipboardText() const override;

  // Between a window and the full desktop, as F11 does.
  void ToggleFullscreen();
  bool Fullscreen() const;
  // Minimised or hidden: nothing of the window is on the screen.
  bool Minimised() const;
  // True when frames are paced by sleeping because presenting does not wait for the display.
  bool PacesBySleeping() const { return paceBySleeping_; }
  // The window as it is shown, bars included, at the drawable's pixel size (a look at the
  // letterbox and at what incremental drawing left on the screen; the game's screenshots are
  // SaveScreenshot's).
  bool SaveWindowPicture(const std::string& path);
  Letterbox CurrentLetterbox() const;

  std::size_t CachedTextTextures() const { return text_->CachedTextures(); }
  SDL_Window* Window() const { return window_; }

 private:
  // Where a frame is drawn: the window, only what changed since `previous` when that is given;
  // the window whole, bars included; a picture of the logical size (no bars).
  enum class Target { Window, WindowWhole, Picture };

  SdlVideo(SDL_Window* window, SDL_Renderer* renderer, std::string assetsDir, int logicalWidth,
           int logicalHeight, bool vsync, bool software);
  // False when nothing needed drawing.
  bool Draw(const RenderFrame& frame, const Letterbox& box, Target target,
            const RenderFrame* previous);
  SDL_Rect ItemBounds(const DrawItem& item, const Letterbox& box);
  bool SavePicture(const std::string& path, int width, int height);
  bool HandleWindowKey(const SDL_Event& event);
  // The picture `name` (a PNG, or an SVG rasterized for a quad with these display corners);
  // null when it is missing or cannot be read, each said once in the log.
  const CachedImage* Image(const std::string& name, const std::array<Vec2, 4>& corners);

  // Bounds of the side an SVG is rasterized at, in pixels.
  static constexpr int kMinSvgSide = 4;
  static constexpr int kMaxSvgSide = 2048;
  // A rasterized size nobody drew for this many frames (two seconds at 60 a second) is dropped.
  static constexpr std::int64_t kKeepImageFrames = 120;

  SDL_Window* window_;
  SDL_Renderer* renderer_;
  std::string assetsDir_;
  int logicalWidth_;
  int logicalHeight_;
  std::unique_ptr<SdlText> text_;
  std::unordered_map<std::string, std::string> imageFiles_;  // image name -> its file; empty when missing
  // By name for a PNG, by name and rasterized size ("art/sfera@163x163") for an SVG; the
  // texture is null for pictures that could not be loaded.
  std::unordered_map<std::string, CachedImage> images_;
  std::int64_t presentedFrames_ = 0;
  SdlEventTranslator events_;
  std::unordered_set<SDL_Keycode> swallowedKeys_;  // window keys whose release is the window's
  RenderFrame lastFrame_;
  bool presented_ = false;

  // The software renderer's window keeps its pixels between frames, so a frame draws again
  // only where it differs from the last one (`windowBounds_` holds where the last frame's items
  // were). Anything that may have spoilt the window's pixels clears `windowValid_`.
  bool incremental_;
  bool windowValid_ = false;
  Letterbox windowBox_;
  std::vector<SDL_Rect> bounds_;
  std::vector<SDL_Rect> windowBounds_;

  bool paceBySleeping_;
  FrameSchedule schedule_;
  VsyncCheck vsyncCheck_;
  IntervalStats intervals_;
  std::chrono::steady_clock::time_point lastPresent_{};
};

}  // namespace platform
