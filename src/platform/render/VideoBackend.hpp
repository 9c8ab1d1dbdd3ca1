#pragma once

#include <string>
#include <vector>

#include "platform/input/InputEvent.hpp"
#include "platform/render/RenderFrame.hpp"

namespace platform {

struct VideoOptions {
  std::string title = "Bananorbit";
  int width = 540;
  int height = 960;
  bool fullscreen = false;
};

// The screen as the engine sees it: it delivers input events and shows one frame at a time.
class VideoBackend {
 public:
  virtual ~VideoBackend() = default;

  // Size of the drawable area in pixels.
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  // Appends the events that arrived since the last call.
  virtual void PollEvents(std::vector<InputEvent>& out) = 0;
  virtual void Present(const RenderFrame& frame) = 0;
  // False when nothing will ever look at the frames (a headless run that records nothing): the
  // engine then builds no draw list at all.
  virtual bool WantsFrames() const { return true; }
  // Writes the last presented frame as a PNG; false (and a log line) when it cannot.
  virtual bool SaveScreenshot(const std::string& path) = 0;
};

}  // namespace platform
