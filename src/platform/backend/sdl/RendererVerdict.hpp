#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// What an earlier start found out about the accelerated renderer of this display and driver,
// kept in the data folder ("renderer.txt") so that a later start does not build an OpenGL
// renderer only to drop it. Where OpenGL rasterizes on the processor (Mesa's llvmpipe on a
// virtual X server or a machine without a graphics driver), the software renderer, which draws
// only what changed, costs less: finding that out takes a GL context (about 90 ms and, for the
// session, the driver's threads and memory), so it is found out once.
//
// `where` names the display and the driver the verdict holds for (RendererWhere). When any of
// them changes, the verdict is found out again, in a child process so that this one never
// holds a GL driver it does not use.
struct RendererVerdict {
  std::string where;
  bool softwareGl = false;  // the GL driver draws on the processor
  std::string glRenderer;   // the GL driver's name for itself, for the log
};

// `where` for this process: the video driver asked for (SDL_VIDEODRIVER), the display
// (DISPLAY, WAYLAND_DISPLAY), the variables that pick a GL driver, and the modification times
// of `driverFiles` (a colon-separated list of files and folders; empty: the usual places of
// the installed GL drivers). Known before SDL's video system starts.
std::string RendererWhere(const std::string& videoDriver, const std::string& driverFiles = {});

// The verdict kept at `path`; nothing when there is none or it cannot be read (a damaged file
// is said in the log and found out again).
std::optional<RendererVerdict> ReadRendererVerdict(const std::string& path);
// The verdict a file's text holds; nothing when the text is not one this game writes.
std::optional<RendererVerdict> ParseRendererVerdict(std::string_view text);
// Keeps the verdict at `path` (written whole, then moved into place); false, with a log line,
// when it cannot.
bool WriteRendererVerdict(const std::string& path, const RendererVerdict& verdict);

}  // namespace platform
