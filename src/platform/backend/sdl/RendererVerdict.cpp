/*
 * Describes the display and GL driver setup as one line of text, and stores what was learned about
 * the driver next to that line in a small text file. RendererWhere builds the line,
 * WriteRendererVerdict saves it and ReadRendererVerdict returns it through ParseRendererVerdict.
 * Reading does not compare the stored line with the present one; that is left to the caller.
 */
#include "platform/backend/sdl/RendererVerdict.hpp"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <vector>

#include "platform/log/Log.hpp"
#include "platform/resources/SideFile.hpp"

namespace platform {
namespace {

// Environment variables with which Mesa and the GL vendor library pick a driver.
constexpr const char* kDriverVariables[] = {"LIBGL_ALWAYS_SOFTWARE", "GALLIUM_DRIVER",
                                            "MESA_LOADER_DRIVER_OVERRIDE", "__GLX_VENDOR_LIBRARY_NAME",
                                            "LIBGL_DRIVERS_PATH"};
// Where GL drivers are installed: a folder's time changes when a driver comes or goes, a
// library's when it is upgraded.
constexpr const char* kDriverFiles =
    "/usr/lib/x86_64-linux-gnu/dri:/usr/lib/aarch64-linux-gnu/dri:/usr/lib64/dri:/usr/lib/dri:"
    "/usr/lib/x86_64-linux-gnu/libGLX_mesa.so.0:/usr/lib/x86_64-linux-gnu/libGLX_nvidia.so.0:"
    "/usr/share/glvnd/egl_vendor.d";

constexpr const char* kHeader = "bananorbit renderer verdict 1";

// A line break inside a value would add a line to the file, and ParseRendererVerdict would then
// refuse it.
std::string OneLine(std::string text) {
  for (char& c : text) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  return text;
}

}  // namespace

// Gives for example "video x11; DISPLAY=:0; /usr/lib/dri@1700000000". An unset variable is left
// out, while one set to nothing still shows as "NAME=", so the two differ.
std::string RendererWhere(const std::string& videoDriver, const std::string& driverFiles) {
  std::string where = "video " + videoDriver;
  for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    if (const char* value = std::getenv(variable)) where += std::string("; ") + variable + "=" + value;
  }
  for (const char* variable : kDriverVariables) {
    if (const char* value = std::getenv(variable)) where += std::string("; ") + variable + "=" + value;
  }
  std::stringstream files(driverFiles.empty() ? std::string(kDriverFiles) : driverFiles);
  std::string file;
  while (std::getline(files, file, ':')) {
    std::error_code error;
    const auto time = std::filesystem::last_write_time(file, error);
    // A missing path adds nothing, so installing or removing a driver changes the text too.
    if (error) continue;
    where +=
        "; " + file + "@" +
        std::to_string(std::chrono::duration_cast<std::chrono::seconds>(time.time_since_epoch()).count());
  }
  // Flattened here as well as on writing, so that a fresh text can equal the one read back.
  return OneLine(where);
}

std::optional<RendererVerdict> ParseRendererVerdict(std::string_view text) {
  // Four lines, each ending in a line break, and nothing after them.
  std::vector<std::string_view> lines;
  // A fifth line is enough to fail the count below, so a long text is not split to its end. A last
  // line without its break counts as cut short.
  while (!text.empty() && lines.size() < 5) {
    const std::size_t end = text.find('\n');
    if (end == std::string_view::npos) return std::nullopt;
    lines.push_back(text.substr(0, end));
    text.remove_prefix(end + 1);
  }
  if (lines.size() != 4 || !text.empty() || lines[0] != kHeader ||
      (lines[2] != "software-gl" && lines[2] != "accelerated")) {
    return std::nullopt;
  }
  return RendererVerdict{std::string(lines[1]), lines[2] == "software-gl", std::string(lines[3])};
}

std::optional<RendererVerdict> ReadRendererVerdict(const std::string& path) {
  const SideFileRead read = ReadSideFile(path, kRendererVerdictMaxBytes, "video");
  if (!read.Ok()) return std::nullopt;
  std::optional<RendererVerdict> verdict = ParseRendererVerdict(read.bytes);
  // A file that could not be read has already returned above; only one with the wrong content is
  // set aside.
  if (!verdict) SetSideFileAside(path, "is not a renderer verdict; finding it out again", "video");
  return verdict;
}

bool WriteRendererVerdict(const std::string& path, const RendererVerdict& verdict) {
  const std::string text = std::string(kHeader) + "\n" + OneLine(verdict.where) + "\n" +
                           (verdict.softwareGl ? "software-gl" : "accelerated") + "\n" +
                           OneLine(verdict.glRenderer) + "\n";
  return WriteSideFile(path, text, "video");
}

}  // namespace platform
