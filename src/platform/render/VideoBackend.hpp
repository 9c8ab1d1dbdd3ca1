#pragma once

#include <string>
#include <vector>

#include "platform/input/InputEvent.hpp"
#include "platform/render/RenderFrame.hpp"

namespace platform {

struct VideoOptions {
  std::string title = "Bananorbit";
  // The game's picture, in its own (logical) pixels; a window opens at this size when the
  // display has room for it.
  int width = 540;
  int height = 960;
  bool fullscreen = false;
};

// The screen as the engine sees it: it delivers input events and shows one frame at a time.
class VideoBackend {
 public:
  virtual ~VideoBackend() = default;

  // Size of the picture the game draws, in its logical pixels. A window shows it scaled to fit,
  // whatever the window's own size; input positions come in these pixels too.
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  // Appends the events that arrived since the last call.
  virtual void PollEvents(std::vector<InputEvent>& out) = 0;
  virtual void Present(const RenderFrame& frame) = 0;
  // False when nothing will ever look at the frames (a headless run that records nothing): the
  // engine then builds no draw list at all.
  virtual bool WantsFrames() const { return true; }
  // Writes the last presented frame as a PNG at the logical size; false (and a log line) when
  // it cannot.
  virtual bool SaveScreenshot(const std::string& path) = 0;
  // Returns when the next frame is due: at once where presenting waits for the display
  // (vsync) or where nothing is shown (headless); after a sleep to the next frame time where
  // presenting does not wait; after an event or a while (a few times a second) while the window
  // is minimised, so that a minimised game costs next to nothing.
  virtual void WaitForNextFrame() {}

  // The window's clipboard: put a text on it (true when it took it) and read what it holds.
  virtual bool SetClipboardText(const std::string& text) = 0;
  virtual std::string ClipboardText() const = 0;
};

}  // namespace platform
