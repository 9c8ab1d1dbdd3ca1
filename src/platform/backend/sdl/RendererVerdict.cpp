/*
 * Builds a one-line text describing the display and GL driver setup, and keeps what was found out
 * for it in a four-line text file. Reading hands back the stored `where` without comparing it, so
 * the caller must hold it against a fresh RendererWhere. The reader and the writer share the
 * header and the line order, so a change to one needs the other.
 */
#include "platform/backend/sdl/RendererVerdict.hpp"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/log/Log.hpp"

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

// Each field has one line in the file, so a line break inside a value would shift the fields after
// it.
std::string OneLine(std::string text) {
  for (char& c : text) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  return text;
}

}  // namespace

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
    // A path that cannot be read adds nothing, so a driver installed there later changes the text
    // just as an upgrade does.
    if (error) continue;
    where +=
        "; " + file + "@" +
        std::to_string(std::chrono::duration_cast<std::chrono::seconds>(time.time_since_epoch()).count());
  }
  // Flattened here as well as on writing, so that the text read back equals a freshly built one.
  return OneLine(where);
}

std::optional<RendererVerdict> ReadRendererVerdict(const std::string& path) {
  std::ifstream in(path);
  if (!in) return std::nullopt;
  std::string header;
  RendererVerdict verdict;
  std::string software;
  // An empty last line still reads as an empty name; a file that ends before its fourth line is
  // refused.
  if (!std::getline(in, header) || header != kHeader || !std::getline(in, verdict.where) ||
      !std::getline(in, software) || (software != "software-gl" && software != "accelerated") ||
      !std::getline(in, verdict.glRenderer)) {
    Log::Warning("video: the renderer verdict in " + path + " cannot be read; finding it out again");
    return std::nullopt;
  }
  verdict.softwareGl = software == "software-gl";
  return verdict;
}

bool WriteRendererVerdict(const std::string& path, const RendererVerdict& verdict) {
  const std::string temporary = path + ".new";
  {
    std::ofstream out(temporary, std::ios::trunc);
    out << kHeader << '\n'
        << OneLine(verdict.where) << '\n'
        << (verdict.softwareGl ? "software-gl" : "accelerated") << '\n'
        << OneLine(verdict.glRenderer) << '\n';
    // Buffered text may reach the file only now, so a full disk shows in the check below.
    out.flush();
    if (!out) {
      Log::Warning("video: cannot keep the renderer verdict in " + temporary);
      std::error_code ignored;
      std::filesystem::remove(temporary, ignored);
      return false;
    }
  }
  std::error_code error;
  // The stream is closed by now and both names share a folder, so the old file is replaced in one
  // step.
  std::filesystem::rename(temporary, path, error);
  if (error) {
    Log::Warning("video: cannot keep the renderer verdict in " + path + ": " + error.message());
    std::filesystem::remove(temporary, error);
    return false;
  }
  return true;
}

}  // namespace platform
