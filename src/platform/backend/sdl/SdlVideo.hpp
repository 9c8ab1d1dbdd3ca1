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
#include "platform/backend/sdl/SdlDraw.hpp"
#include "platform/backend/sdl/SdlImages.hpp"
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
  // Null (with a log line) when SDL cannot open a window.
  static std::unique_ptr<SdlVideo> Open(const VideoOptions& options, const std::string& assetsDir);
  // The accelerated renderer being looked at in a child process on a start that has no verdict
  // for this display yet (the .cpp); looked at once a frame until it answers.
  struct PendingProbe;
  ~SdlVideo() override;
  SdlVideo(const SdlVideo&) = delete;
  SdlVideo& operator=(const SdlVideo&) = delete;

  int Width() const override;
  int Height() const override;
  void PollEvents(std::vector<InputEvent>& out) override;
  void Present(const RenderFrame& frame) override;
  bool SaveScreenshot(const std::string& path) override;
  void WaitForNextFrame() override;
  // A few times a second (the hidden parts change seldom).
  bool WantsHiddenPictures() const override;
  bool SetClipboardText(const std::string& text) override;
  std::string ClipboardText() const override;
  void RaiseWindow() override;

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
  const SdlImages& Images() const { return *images_; }
  const SdlText& Text() const { return *text_; }
  SDL_Window* Window() const { return window_; }

 private:
  // Where a frame is drawn: the window, only what changed since `previous` when that is given;
  // the window whole, bars included; a picture of the logical size (no bars).
  enum class Target { Window, WindowWhole, Picture };

  SdlVideo(SDL_Window* window, SDL_Renderer* renderer, std::string assetsDir, const std::string& dataDir,
           int logicalWidth, int logicalHeight, bool vsync, bool software);
  // False when nothing needed drawing.
  bool Draw(const RenderFrame& frame, const Letterbox& box, Target target, const RenderFrame* previous);
  // Parts of Draw: how each picture is drawn this frame; the first item not hidden by a later
  // full-screen background (`clear` when none is); where each item draws; where the frame
  // differs from `previous`; the black bars; one region's items; one picture.
  void ResolveImages(const RenderFrame& frame, const Letterbox& box);
  std::size_t FirstVisibleItem(const RenderFrame& frame, bool& clear) const;
  void MeasureItems(const RenderFrame& frame, const Letterbox& box);
  SDL_Rect ItemBounds(std::size_t index, const DrawItem& item, const Letterbox& box);
  std::vector<SDL_Rect> ChangedRegions(const RenderFrame& frame, const RenderFrame& previous,
                                       const SDL_Rect& picture) const;
  void FillBars(const Letterbox& box);
  void DrawRegion(const RenderFrame& frame, std::size_t first, bool clear, const SDL_Rect& region,
                  bool piecewise, ShapePainter& shapes);
  void DrawImage(std::size_t index, const DrawItem& item, ShapePainter& shapes);
  bool SavePicture(const std::string& path, int width, int height);
  bool HandleWindowKey(const SDL_Event& event);

  SDL_Window* window_;
  SDL_Renderer* renderer_;
  std::shared_ptr<PendingProbe> probe_;
  std::string assetsDir_;
  int logicalWidth_;
  int logicalHeight_;
  std::unique_ptr<SdlText> text_;
  std::unique_ptr<SdlImages> images_;
  std::vector<SdlImages::Resolved> resolved_;  // per item of the frame being drawn
  Letterbox box_;                              // of the frame being drawn
  std::int64_t presentedFrames_ = 0;
  SdlEventTranslator events_;
  std::unordered_set<SDL_Keycode> swallowedKeys_;  // window keys whose release is the window's
  RenderFrame lastFrame_;
  bool presented_ = false;
  bool shownArt_ = false;  // a frame with a picture in it has been shown

  // The software renderer's window keeps its pixels between frames, so a frame draws again
  // only where it differs from the last one (`windowBounds_` holds where the last frame's items
  // were). Anything that may have spoilt the window's pixels clears `windowValid_`.
  bool incremental_;
  bool windowValid_ = false;
  Letterbox windowBox_;
  std::vector<SDL_Rect> bounds_;
  std::vector<SDL_Rect> windowBounds_;
  // The pictures the window's items were drawn with: an item that looks the same may be drawn
  // with another picture (its own size rasterized at last, in place of a larger one scaled
  // down), and then its pixels on the window are stale.
  std::vector<SdlImages::Resolved> windowResolved_;

  bool paceBySleeping_;
  FrameSchedule schedule_;
  VsyncCheck vsyncCheck_;
  IntervalStats intervals_;
  std::chrono::steady_clock::time_point lastPresent_{};
};

}  // namespace platform
