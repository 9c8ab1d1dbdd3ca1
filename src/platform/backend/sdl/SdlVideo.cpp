#include "platform/backend/sdl/SdlVideo.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <optional>
#include <thread>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <csignal>

#include "platform/backend/sdl/RendererVerdict.hpp"
#include "platform/backend/sdl/SdlBackend.hpp"
#include "platform/backend/sdl/SdlDraw.hpp"
#include "platform/backend/sdl/SdlImageLibrary.hpp"
#include "platform/backend/sdl/SdlImages.hpp"
#include "platform/core/Target.hpp"
#include "platform/log/Log.hpp"

namespace platform {
namespace {

// Frames without vsync are paced to this rate.
constexpr double kFramePeriod = 1.0 / 60.0;
// A minimised window wakes this often without events, so that timers and the store's commits
// still run.
constexpr int kMinimisedWakeMilliseconds = 250;
// How often the frame's hidden pictures are looked at, in frames.
constexpr std::int64_t kHiddenLookFrames = 15;
// Spare time before a frame in which a picture is rasterized ahead.
constexpr double kSpareForPicture = 0.008;
// A frame later than this after the one before is a visible stutter.
constexpr double kSlowFrameSeconds = 0.020;

std::string SdlError() { return SDL_GetError(); }

bool SameBox(const Letterbox& a, const Letterbox& b) {
  return a.scale == b.scale && a.viewportX == b.viewportX && a.viewportY == b.viewportY &&
         a.viewportWidth == b.viewportWidth && a.viewportHeight == b.viewportHeight;
}

std::string Size(int width, int height) { return std::to_string(width) + "x" + std::to_string(height); }

// Left alone, SDL shows a software renderer's picture through an OpenGL texture, which starts
// a GL driver (a few hundred milliseconds under Xvfb's llvmpipe) only to copy pixels; the plain
// X11 framebuffer does the same job. The environment can still ask for the GL path.
void KeepSoftwareFramebuffer() {
  SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
}

// The window's first size: the logical size, or less (same shape) when the display has no room
// for it, as a 960 pixels tall window on a laptop's 768 pixels tall screen.
void FitToDisplay(int& width, int& height) {
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) return;
  if (width <= usable.w && height <= usable.h) return;
  // Some room is left for the window's frame and title bar.
  const double scale = std::min(0.95 * usable.w / width, 0.95 * usable.h / height);
  width = std::max(1, static_cast<int>(width * scale));
  height = std::max(1, static_cast<int>(height * scale));
}

// The OpenGL driver's name for itself ("llvmpipe (LLVM 15.0.6, 256 bits)"), or empty when the
// renderer is not an OpenGL one. The renderer's context is current once it is made.
std::string GlRendererName(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) != 0 || SDL_strncmp(info.name, "opengl", 6) != 0) {
    return {};
  }
  using GetString = const unsigned char* (*)(unsigned int);
  constexpr unsigned int kGlRenderer = 0x1F01;
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  if (getString == nullptr) return {};
  const auto* name = reinterpret_cast<const char*>(getString(kGlRenderer));
  return name != nullptr ? name : "";
}

// Whether that driver rasterizes on the processor (Mesa's llvmpipe or softpipe, as on a virtual
// X server or a machine without a graphics driver): it then redraws the whole window every
// frame in software.
bool RasterizesOnProcessor(const std::string& glRenderer) {
  for (const char* software : {"llvmpipe", "softpipe", "Software Rasterizer", "SWR"}) {
    if (glRenderer.find(software) != std::string::npos) return true;
  }
  return false;
}

// The window as the game opens it (again, when a renderer's window had to be dropped).
SDL_Window* OpenWindow(const VideoOptions& options) {
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  int width = options.width;
  int height = options.height;
  FitToDisplay(width, height);
  return SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                          height, flags);
}

std::string VerdictPath(const VideoOptions& options) {
  return options.dataDir.empty() ? std::string() : options.dataDir + "/renderer.txt";
}

struct ProbeChild {
  pid_t pid = -1;
  int answerFd = -1;  // read, not blocking: the GL driver's name
  int goFd = -1;      // written once: start looking
};

// Starts a child process that finds out what the accelerated renderer is: once told to go, the
// child opens a hidden window with it and writes the GL driver's name ("-" for an accelerated
// renderer that is not OpenGL) down a pipe, and nothing when there is none. The GL driver's
// threads and memory (the better part of 100 MB with llvmpipe) then never belong to the game.
// It is made before this process starts SDL's video system, so that it shares no display
// connection with it, and waits to be told to go (after the first frame), so that it takes no
// processor time from the window's start. Nothing when the child cannot be started.
std::optional<ProbeChild> StartRendererProbe() {
  int answerPipe[2];
  int goPipe[2];
  if (pipe(answerPipe) != 0) return std::nullopt;
  if (pipe(goPipe) != 0) {
    close(answerPipe[0]);
    close(answerPipe[1]);
    return std::nullopt;
  }
  const pid_t child = fork();
  if (child < 0) {
    for (int fd : {answerPipe[0], answerPipe[1], goPipe[0], goPipe[1]}) close(fd);
    return std::nullopt;
  }
  if (child == 0) {
    close(answerPipe[0]);
    close(goPipe[1]);
    char go = 0;
    ssize_t got = 0;
    while ((got = read(goPipe[0], &go, 1)) < 0 && errno == EINTR) {
    }
    if (got != 1) _exit(0);  // the game closed before telling it to go
    std::string answer;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
      if (SDL_Window* window = SDL_CreateWindow("", 0, 0, 16, 16, SDL_WINDOW_HIDDEN)) {
        if (SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED)) {
          answer = GlRendererName(renderer);
          if (answer.empty()) answer = "-";
        }
      }
    }
    if (!answer.empty()) {
      [[maybe_unused]] const ssize_t written = write(answerPipe[1], answer.data(), answer.size());
    }
    _exit(0);
  }
  close(answerPipe[1]);
  close(goPipe[0]);
  fcntl(answerPipe[0], F_SETFL, fcntl(answerPipe[0], F_GETFL) | O_NONBLOCK);
  fcntl(answerPipe[0], F_SETFD, FD_CLOEXEC);
  fcntl(goPipe[1], F_SETFD, FD_CLOEXEC);
  return ProbeChild{child, answerPipe[0], goPipe[1]};
}

}  // namespace

// The probe's answer comes while the window already shows the game: this start draws in
// software (right everywhere, and on a virtual display the cheaper one), and the verdict is kept
// for the next start, which then opens the accelerated renderer where it is a real one.
struct SdlVideo::PendingProbe {
  pid_t child = -1;
  int fd = -1;
  int goFd = -1;
  std::string answer;
  std::string where;
  std::string path;
  std::chrono::steady_clock::time_point start;

  ~PendingProbe() {
    if (fd >= 0) close(fd);
    if (child > 0) {
      // A child never told to go ends by itself when its pipe closes; one looking is stopped.
      if (goFd >= 0) {
        close(goFd);
      } else {
        kill(child, SIGKILL);
      }
      while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
      }
    }
  }

  // Tells the child to start looking; the time it takes is counted from here.
  void Go() {
    if (goFd < 0) return;
    const char go = 'g';
    while (write(goFd, &go, 1) < 0 && errno == EINTR) {
    }
    close(goFd);
    goFd = -1;
    start = std::chrono::steady_clock::now();
  }
  bool Started() const { return goFd < 0; }

  // True once the child has answered (or ended without an answer) and the verdict is kept.
  bool Poll() {
    if (!Started()) return false;
    char buffer[256];
    for (;;) {
      const ssize_t got = read(fd, buffer, sizeof buffer);
      if (got > 0) {
        answer.append(buffer, static_cast<std::size_t>(got));
        continue;
      }
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) {
        if (errno == EAGAIN || errno == EWOULDBLOCK) return false;
        break;  // a broken pipe: what came is the answer
      }
      break;  // the end: the child has written all and is exiting
    }
    close(fd);
    fd = -1;
    while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
    }
    child = -1;
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    if (answer.empty()) {
      Log::Info("video: no accelerated renderer here (looked at in a child process beside the window, " +
                std::to_string(ms) + " ms)");
      return true;
    }
    const RendererVerdict verdict{where, RasterizesOnProcessor(answer), answer == "-" ? "" : answer};
    Log::Info("video: accelerated renderer looked at in a child process beside the window (" + std::to_string(ms) +
              " ms): " + (answer == "-" ? std::string("not OpenGL") : answer) +
              (path.empty() ? "" : "; the choice is kept for the next start"));
    if (!path.empty()) WriteRendererVerdict(path, verdict);
    return true;
  }
};

namespace {

// Which renderer this display and driver should get: what an earlier start found out. When
// there is no verdict for them yet, a child process starts finding it out (`probe`) and nothing
// is returned.
std::optional<RendererVerdict> KnownVerdict(const VideoOptions& options, std::shared_ptr<SdlVideo::PendingProbe>& probe) {
  const std::string path = VerdictPath(options);
  const char* videoDriver = SDL_getenv("SDL_VIDEODRIVER");
  const std::string where = RendererWhere(videoDriver != nullptr ? videoDriver : "x11 or wayland");
  if (!path.empty()) {
    if (std::optional<RendererVerdict> known = ReadRendererVerdict(path); known && known->where == where) {
      Log::Info("video: renderer choice for this display and driver kept from an earlier start");
      return known;
    }
  }
  // A child of a process with a display connection open would share that connection: then the
  // renderer is looked at here, in the window itself.
  if (SDL_WasInit(SDL_INIT_VIDEO) != 0) return RendererVerdict{where, false, ""};
  const std::optional<ProbeChild> child = StartRendererProbe();
  if (!child) return std::nullopt;
  probe = std::make_shared<SdlVideo::PendingProbe>();
  probe->child = child->pid;
  probe->fd = child->answerFd;
  probe->goFd = child->goFd;
  probe->where = where;
  probe->path = path;
  return std::nullopt;
}

// SDL_RENDER_DRIVER (read by SDL_GetHint from the environment) picks a driver by name; the tests
// ask for "software" so that pictures are the same everywhere. Otherwise the first accelerated
// driver with vsync, and the software one when there is none or when the accelerated one is
// itself a software rasterizer (`verdict`, found out before the window opened). Should the
// accelerated renderer turn out to rasterize on the processor all the same, it is dropped with
// its window and SDL's video system, which takes the driver's threads with it; `window` is
// then a new window.
SDL_Renderer* CreateRenderer(SDL_Window*& window, const VideoOptions& options,
                             const std::optional<RendererVerdict>& verdict) {
  const char* requested = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
  if (requested != nullptr && *requested != '\0') {
    const bool software = SDL_strcasecmp(requested, "software") == 0;
    if (software) KeepSoftwareFramebuffer();
    if (SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, software ? 0 : SDL_RENDERER_PRESENTVSYNC)) {
      return renderer;
    }
    Log::Warning(std::string("video: renderer \"") + requested + "\" failed: " + SdlError());
  }
  if (verdict && verdict->softwareGl) {
    Log::Info("video: the OpenGL driver here draws on the processor (" + verdict->glRenderer +
              "); the software renderer, which redraws only what changes, costs less");
    KeepSoftwareFramebuffer();
    return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  }
  SDL_Renderer* renderer =
      SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (renderer == nullptr) {
    Log::Info("video: no accelerated renderer (" + SdlError() + "), drawing in software");
    KeepSoftwareFramebuffer();
    return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  }
  const std::string glRenderer = GlRendererName(renderer);
  if (!RasterizesOnProcessor(glRenderer)) return renderer;
  Log::Info("video: the OpenGL driver draws on the processor (" + glRenderer +
            "); the software renderer, which redraws only what changes, costs less");
  const std::string path = VerdictPath(options);
  if (!path.empty() && verdict) WriteRendererVerdict(path, RendererVerdict{verdict->where, true, glRenderer});
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  window = nullptr;
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return nullptr;
  window = OpenWindow(options);
  if (window == nullptr) return nullptr;
  KeepSoftwareFramebuffer();
  return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

double Seconds(std::chrono::steady_clock::time_point t) {
  return std::chrono::duration<double>(t.time_since_epoch()).count();
}

}  // namespace

std::unique_ptr<SdlVideo> SdlVideo::Open(const VideoOptions& options, const std::string& assetsDir) {
  const char* requested = SDL_getenv("SDL_RENDER_DRIVER");
  std::shared_ptr<PendingProbe> probe;
  const std::optional<RendererVerdict> verdict =
      requested != nullptr && *requested != '\0' ? std::nullopt : KnownVerdict(options, probe);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    Log::Error("video: SDL cannot start its video system: " + SdlError());
    return nullptr;
  }
  SDL_Window* window = OpenWindow(options);
  if (window == nullptr) {
    Log::Error("video: cannot open a window: " + SdlError());
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  SDL_Renderer* renderer = nullptr;
  if (probe != nullptr) {
    Log::Info("video: first start on this display and driver: drawing in software while the accelerated "
              "renderer is looked at beside the window");
    KeepSoftwareFramebuffer();
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  } else {
    renderer = CreateRenderer(window, options, verdict);
  }
  if (renderer == nullptr) {
    Log::Error("video: no renderer for the window: " + SdlError());
    if (window != nullptr) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  SDL_RendererInfo info{};
  const bool known = SDL_GetRendererInfo(renderer, &info) == 0;
  // The software renderer may claim vsync, but its present is a copy that waits for nothing.
  const bool vsync =
      known && (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0 && (info.flags & SDL_RENDERER_SOFTWARE) == 0;
  int pixelWidth = 0;
  int pixelHeight = 0;
  SDL_GetRendererOutputSize(renderer, &pixelWidth, &pixelHeight);
  int width = 0;
  int height = 0;
  SDL_GetWindowSize(window, &width, &height);  // the full screen's, when it starts there
  const bool software = known && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  Log::Info("video: picture " + Size(options.width, options.height) + ", window " + Size(width, height) +
            " (" + Size(pixelWidth, pixelHeight) + " pixels)" + (options.fullscreen ? " fullscreen" : "") +
            ", renderer " + (known ? info.name : "unknown") +
            (vsync ? " with vsync" : ", frames paced by sleeping"));
  auto video = std::unique_ptr<SdlVideo>(
      new SdlVideo(window, renderer, assetsDir, options.dataDir, options.width, options.height, vsync, software));
  video->probe_ = std::move(probe);
  return video;
}

SdlVideo::SdlVideo(SDL_Window* window, SDL_Renderer* renderer, std::string assetsDir,
                   const std::string& dataDir, int logicalWidth, int logicalHeight, bool vsync, bool software)
    : window_(window),
      renderer_(renderer),
      assetsDir_(std::move(assetsDir)),
      logicalWidth_(logicalWidth),
      logicalHeight_(logicalHeight),
      text_(std::make_unique<SdlText>(renderer, dataDir.empty() ? std::string() : dataDir + "/fonts.txt",
                                      dataDir.empty() ? std::string() : dataDir + "/texts.bin")),
      images_(std::make_unique<SdlImages>(renderer, assetsDir_, dataDir)),
      incremental_(software),
      paceBySleeping_(!vsync),
      schedule_(kFramePeriod),
      vsyncCheck_(kFramePeriod) {}

SdlVideo::~SdlVideo() {
  if (intervals_.Count() > 0) {
    const auto ms = [this](double p) {
      char text[32];
      SDL_snprintf(text, sizeof text, "%.1f", intervals_.Percentile(p) * 1000);
      return std::string(text);
    };
    const std::int64_t slow = intervals_.CountOver(kSlowFrameSeconds);
    char share[32];
    SDL_snprintf(share, sizeof share, "%.2f",
                 100.0 * static_cast<double>(slow) / static_cast<double>(intervals_.Count()));
    Log::Info("video: " + std::to_string(intervals_.Count() + 1) +
              " frames shown; ms between frames: median " + ms(0.5) + ", 1st percentile " + ms(0.01) +
              ", 99th percentile " + ms(0.99) + ", longest " + ms(1.0) +
              ", over 20 ms: " + std::to_string(slow) + " (" + share + "%)");
  }
  if (probe_ != nullptr && !probe_->Poll()) {
    Log::Info("video: the game closed before the accelerated renderer was looked at to its end; it is "
              "looked at again next start");
  }
  probe_.reset();
  // Textures belong to the renderer and fonts to SDL_ttf: both go before what owns them.
  text_.reset();
  images_.reset();
  SDL_DestroyRenderer(renderer_);
  SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  // With nothing else of SDL in use, SDL_Quit also lets go of what the subsystems shared (its
  // D-Bus connection, for one).
  if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

int SdlVideo::Width() const { return logicalWidth_; }

int SdlVideo::Height() const { return logicalHeight_; }

Letterbox SdlVideo::CurrentLetterbox() const {
  int width = 0;
  int height = 0;
  SDL_GetRendererOutputSize(renderer_, &width, &height);
  return FitLetterbox(logicalWidth_, logicalHeight_, width, height);
}

bool SdlVideo::Fullscreen() const {
  return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

bool SdlVideo::Minimised() const {
  return (SDL_GetWindowFlags(window_) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) != 0;
}

void SdlVideo::ToggleFullscreen() {
  const bool toFullscreen = !Fullscreen();
  if (SDL_SetWindowFullscreen(window_, toFullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    Log::Warning("video: cannot switch the full screen " + std::string(toFullscreen ? "on" : "off") + ": " +
                 SdlError());
    return;
  }
  windowValid_ = false;
  Log::Info(toFullscreen ? "video: full screen" : "video: back to the window");
}

// F11 and Alt+Enter belong to the window: a press switches the full screen, and neither the
// press nor its release reaches the game.
bool SdlVideo::HandleWindowKey(const SDL_Event& event) {
  if (event.type == SDL_KEYUP) return swallowedKeys_.erase(event.key.keysym.sym) > 0;
  if (event.type != SDL_KEYDOWN) return false;
  if (swallowedKeys_.count(event.key.keysym.sym) > 0) return true;  // held: repeats
  if (!IsFullscreenKey(event.key.keysym.sym, event.key.keysym.mod)) return false;
  swallowedKeys_.insert(event.key.keysym.sym);
  if (event.key.repeat == 0) ToggleFullscreen();
  return true;
}

void SdlVideo::PollEvents(std::vector<InputEvent>& out) {
  // Setting up the controllers (a scan of the input devices, SDL's table of known pads) waits
  // until the first frame has been presented; a pad plugged in by then is reported all the same.
  if (presented_) events_.StartControllers();
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) {
    if (HandleWindowKey(event)) continue;
    // The window's pixels may be gone or stale: the next frame is drawn whole.
    if (event.type == SDL_WINDOWEVENT && event.window.event != SDL_WINDOWEVENT_MOVED &&
        event.window.event != SDL_WINDOWEVENT_ENTER && event.window.event != SDL_WINDOWEVENT_LEAVE) {
      windowValid_ = false;
    }
    int windowWidth = 0;
    int windowHeight = 0;
    SDL_GetWindowSize(window_, &windowWidth, &windowHeight);
    int pixelWidth = 0;
    int pixelHeight = 0;
    SDL_GetRendererOutputSize(renderer_, &pixelWidth, &pixelHeight);
    PointerGeometry geometry;
    geometry.windowSize = Vec2{static_cast<float>(windowWidth), static_cast<float>(windowHeight)};
    geometry.outputSize = Vec2{static_cast<float>(pixelWidth), static_cast<float>(pixelHeight)};
    geometry.logicalSize = Vec2{static_cast<float>(logicalWidth_), static_cast<float>(logicalHeight_)};
    events_.Translate(event, geometry, out);
  }
}

namespace {

std::array<Vec2, 4> OnDisplay(const std::array<Vec2, 4>& corners, const Letterbox& box) {
  std::array<Vec2, 4> out{};
  for (std::size_t c = 0; c < out.size(); ++c) out[c] = box.ToOutput(corners[c]);
  return out;
}

SDL_Rect Padded(const SDL_Rect& r, int pad) {
  return SDL_Rect{r.x - pad, r.y - pad, r.w + 2 * pad, r.h + 2 * pad};
}

}  // namespace

void SdlVideo::ResolveImages(const RenderFrame& frame, const Letterbox& box) {
  resolved_.resize(frame.items.size());
  images_->BeginResolve();
  for (std::size_t i = 0; i < frame.items.size(); ++i) {
    const DrawItem& item = frame.items[i];
    resolved_[i] = item.kind == DrawKind::Image && item.color.a > 0.5f / 255.0f
                       ? images_->Resolve(item.image, OnDisplay(item.corners, box))
                       : SdlImages::Resolved{};
  }
}

SDL_Rect SdlVideo::ItemBounds(std::size_t index, const DrawItem& item, const Letterbox& box) {
  // A fully see-through item (a mark faded out) draws nothing, so it changes no pixel.
  if (!(item.color.a > 0.5f / 255.0f)) return SDL_Rect{0, 0, 0, 0};
  std::array<Vec2, 4> corners{};
  if (item.kind == DrawKind::Text) {
    if (!text_->Corners(item, box, corners)) return SDL_Rect{0, 0, 0, 0};
    // Filtered texture edges may reach a pixel further.
    return OutputBounds(corners, 2);
  }
  if (item.kind == DrawKind::Image) {
    const SdlImages::Resolved& image = resolved_[index];
    if (image.texture != nullptr && image.upright) return Padded(image.place, 1);
    return OutputBounds(image.texture != nullptr ? image.corners : OnDisplay(item.corners, box), 2);
  }
  return OutputBounds(OnDisplay(item.corners, box), 1);
}

std::size_t SdlVideo::FirstVisibleItem(const RenderFrame& frame, bool& clear) const {
  // Every pixel written costs on the software renderer, so what a full-screen background
  // hides (the clear colour, anything before it) is not drawn at all.
  std::size_t first = frame.items.size();
  while (first > 0 && !CoversPicture(frame.items[first - 1], static_cast<float>(logicalWidth_),
                                     static_cast<float>(logicalHeight_))) {
    --first;
  }
  clear = first == 0;
  return clear ? 0 : first - 1;
}

void SdlVideo::MeasureItems(const RenderFrame& frame, const Letterbox& box) {
  bounds_.clear();
  for (std::size_t i = 0; i < frame.items.size(); ++i) bounds_.push_back(ItemBounds(i, frame.items[i], box));
}

std::vector<SDL_Rect> SdlVideo::ChangedRegions(const RenderFrame& frame, const RenderFrame& previous,
                                               const SDL_Rect& picture) const {
  std::vector<SDL_Rect> damage;
  const auto damaged = [&damage](const SDL_Rect& r) {
    if (r.w > 0 && r.h > 0) damage.push_back(r);
  };
  const std::size_t common = std::min(frame.items.size(), previous.items.size());
  const auto samePicture = [this](std::size_t i) {
    if (i >= windowResolved_.size() || i >= resolved_.size()) return false;
    const SdlImages::Resolved& now = resolved_[i];
    const SdlImages::Resolved& shown = windowResolved_[i];
    return now.texture == shown.texture && now.upright == shown.upright &&
           SDL_RectEquals(&now.place, &shown.place) && SDL_RectEquals(&now.from, &shown.from) &&
           now.corners == shown.corners;
  };
  for (std::size_t i = 0; i < common; ++i) {
    if (SameLook(frame.items[i], previous.items[i]) && samePicture(i)) continue;
    damaged(bounds_[i]);
    damaged(windowBounds_[i]);
  }
  for (std::size_t i = common; i < frame.items.size(); ++i) damaged(bounds_[i]);
  for (std::size_t i = common; i < previous.items.size(); ++i) damaged(windowBounds_[i]);
  return MergeDamage(std::move(damage), picture);
}

void SdlVideo::FillBars(const Letterbox& box) {
  int width = 0;
  int height = 0;
  SDL_GetRendererOutputSize(renderer_, &width, &height);
  const std::vector<SDL_Rect> bars = BarRects(box, width, height);
  if (bars.empty()) return;
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderFillRects(renderer_, bars.data(), static_cast<int>(bars.size()));
}

void SdlVideo::DrawImage(std::size_t index, const DrawItem& item, ShapePainter& shapes) {
  const SdlImages::Resolved& image = resolved_[index];
  if (image.texture == nullptr) {
    shapes.Quad(item.corners, item.color, nullptr);
    return;
  }
  if (!image.upright) {
    DrawTexturedQuad(renderer_, image.corners, item.color, image.texture);
    return;
  }
  // At its own size and upright: a straight copy, which the software renderer does at memory
  // speed, or blends with its fast path.
  const SDL_Color c = ToSdlColor(item.color);
  SDL_SetTextureColorMod(image.texture, c.r, c.g, c.b);
  SDL_SetTextureAlphaMod(image.texture, c.a);
  SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
  const bool faded =
      c.a < 255 && SDL_GetTextureBlendMode(image.texture, &mode) == 0 && mode == SDL_BLENDMODE_NONE;
  if (faded) SDL_SetTextureBlendMode(image.texture, SDL_BLENDMODE_BLEND);
  SDL_RenderCopy(renderer_, image.texture, image.from.w > 0 ? &image.from : nullptr, &image.place);
  if (faded) SDL_SetTextureBlendMode(image.texture, SDL_BLENDMODE_NONE);
}

void SdlVideo::DrawRegion(const RenderFrame& frame, std::size_t first, bool clear, const SDL_Rect& region,
                          bool piecewise, ShapePainter& shapes) {
  // Whatever sticks out of the region (a background a little larger than the screen) stays
  // off the bars and off what is not drawn again.
  SDL_RenderSetClipRect(renderer_, &region);
  shapes.SetClip(region);
  if (clear) {
    const SDL_Color c = ToSdlColor(frame.clearColor);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_RenderFillRect(renderer_, &region);
  }
  for (std::size_t i = first; i < frame.items.size(); ++i) {
    if (piecewise && SDL_HasIntersection(&bounds_[i], &region) != SDL_TRUE) continue;
    const DrawItem& item = frame.items[i];
    switch (item.kind) {
      case DrawKind::Rectangle: shapes.Quad(item.corners, item.color, nullptr); break;
      case DrawKind::Image: DrawImage(i, item, shapes); break;
      case DrawKind::Ellipse: shapes.Ellipse(item.corners, item.color); break;
      case DrawKind::Text: text_->Draw(item, box_); break;
    }
  }
}

bool SdlVideo::Draw(const RenderFrame& frame, const Letterbox& box, Target target,
                    const RenderFrame* previous) {
  box_ = box;
  // Pictures are made (rasterized, turned) before anything is drawn: making one may draw into
  // a picture of its own.
  ResolveImages(frame, box);
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  const SDL_Rect picture{box.viewportX, box.viewportY, box.viewportWidth, box.viewportHeight};
  bool clear = false;
  const std::size_t first = FirstVisibleItem(frame, clear);
  const bool measured = target == Target::Window && incremental_;
  if (measured) MeasureItems(frame, box);

  std::vector<SDL_Rect> regions;
  if (target == Target::Window && previous != nullptr) {
    regions = ChangedRegions(frame, *previous, picture);
  } else {
    regions.push_back(picture);
    if (target != Target::Picture) FillBars(box);
  }

  const bool piecewise = regions.size() != 1 || !SDL_RectEquals(&regions[0], &picture);
  ShapePainter shapes(renderer_, box);
  for (const SDL_Rect& region : regions) DrawRegion(frame, first, clear, region, piecewise, shapes);
  SDL_RenderSetClipRect(renderer_, nullptr);
  if (measured) {
    windowBounds_.swap(bounds_);
    windowResolved_ = resolved_;
  }
  return !regions.empty();
}

void SdlVideo::Present(const RenderFrame& frame) {
  presented_ = true;
  if (probe_ != nullptr) {
    // The child looks once the first frame with art is up (or a second has gone by without).
    if (!probe_->Started() && (shownArt_ || presentedFrames_ >= 60)) probe_->Go();
    if (probe_->Poll()) probe_.reset();
  }
  // Nothing of a minimised window is on the screen: the frame is kept for a screenshot only.
  if (Minimised()) {
    lastFrame_ = frame;
    windowValid_ = false;
    return;
  }
  const Letterbox box = CurrentLetterbox();
  const bool incremental =
      incremental_ && windowValid_ && SameBox(box, windowBox_) && frame.clearColor == lastFrame_.clearColor;
  const bool drew = Draw(frame, box, Target::Window, incremental ? &lastFrame_ : nullptr);
  lastFrame_ = frame;
  windowBox_ = box;
  windowValid_ = true;
  // An unchanged picture is already on the screen.
  if (drew) SDL_RenderPresent(renderer_);
  if (!shownArt_ && std::any_of(resolved_.begin(), resolved_.end(),
                                [](const SdlImages::Resolved& r) { return r.texture != nullptr; })) {
    shownArt_ = true;
    Log::Info("video: first frame with art shown: frame " + std::to_string(presentedFrames_ + 1));
  }
  text_->EndFrame();
  if (WantsHiddenPictures()) {
    images_->BeginLook();
    for (const DrawItem& item : frame.hidden) images_->Expect(item.image, OnDisplay(item.corners, box));
  }
  images_->EndFrame();
  ++presentedFrames_;
  const auto now = std::chrono::steady_clock::now();
  if (lastPresent_.time_since_epoch().count() != 0) {
    const double interval = std::chrono::duration<double>(now - lastPresent_).count();
    intervals_.Add(interval);
    if (!paceBySleeping_ && vsyncCheck_.FrameTook(interval)) {
      paceBySleeping_ = true;
      Log::Info("video: presenting does not wait for the display here; frames paced by sleeping");
    }
  }
  lastPresent_ = now;
}

bool SdlVideo::WantsHiddenPictures() const { return presentedFrames_ % kHiddenLookFrames == 0; }

void SdlVideo::WaitForNextFrame() {
  if constexpr (kInBrowser) {
    // The browser paces the frames (one per animation frame); a page must never block.
    images_->PrepareNext();
    return;
  }
  if (Minimised()) {
    // Sleeps until something happens to the window (the event stays queued for the frame).
    SDL_WaitEventTimeout(nullptr, kMinimisedWakeMilliseconds);
    return;
  }
  if (!paceBySleeping_) {
    // The present waits for the display: one picture of the scene's hidden parts is made ahead.
    images_->PrepareNext();
    return;
  }
  double now = Seconds(std::chrono::steady_clock::now());
  const double start = schedule_.NextFrameStart(now);
  // Time to spare before the next frame goes into a picture the scene may show soon.
  if (start - now > kSpareForPicture && images_->PrepareNext()) {
    now = Seconds(std::chrono::steady_clock::now());
  }
  if (start > now) std::this_thread::sleep_for(std::chrono::duration<double>(start - now));
}

bool SdlVideo::SavePicture(const std::string& path, int width, int height) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 24, SDL_PIXELFORMAT_RGB24);
  if (surface == nullptr) {
    Log::Error("video: no screenshot to " + path + ": " + SdlError());
    return false;
  }
  bool saved = false;
  if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGB24, surface->pixels, surface->pitch) != 0) {
    Log::Error("video: cannot read the frame back for " + path + ": " + SdlError());
  } else if (const SdlImageLibrary& img = SdlImage(); !img.error.empty()) {
    Log::Error("video: cannot write screenshot " + path + ": " + img.error);
  } else if (img.savePng(surface, path.c_str()) != 0) {
    Log::Error("video: cannot write screenshot " + path + ": " + SDL_GetError());
  } else {
    Log::Info("video: screenshot written to " + path);
    saved = true;
  }
  SDL_FreeSurface(surface);
  return saved;
}

bool SdlVideo::SaveScreenshot(const std::string& path) {
  if (!presented_) {
    Log::Warning("video: no screenshot to " + path + ": nothing has been presented yet");
    return false;
  }
  // The last frame is drawn again, at the logical size and with nothing around it, into a
  // picture of its own, so that a screenshot does not depend on the window's size or density.
  SDL_Texture* target = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                          logicalWidth_, logicalHeight_);
  if (target == nullptr || SDL_SetRenderTarget(renderer_, target) != 0) {
    Log::Error("video: no screenshot to " + path + ": " + SdlError());
    if (target != nullptr) SDL_DestroyTexture(target);
    return false;
  }
  Draw(lastFrame_, FitLetterbox(logicalWidth_, logicalHeight_, logicalWidth_, logicalHeight_),
       Target::Picture, nullptr);
  const bool saved = SavePicture(path, logicalWidth_, logicalHeight_);
  SDL_SetRenderTarget(renderer_, nullptr);
  SDL_DestroyTexture(target);
  return saved;
}

bool SdlVideo::SaveWindowPicture(const std::string& path) {
  if (!presented_) {
    Log::Warning("video: no picture of the window to " + path + ": nothing has been presented yet");
    return false;
  }
  // The software renderer's window holds what is shown. After SDL_RenderPresent the back
  // buffer's content is undefined on accelerated renderers, so there the last frame is drawn
  // again (not shown) and read back.
  if (!incremental_ || !windowValid_) {
    Draw(lastFrame_, CurrentLetterbox(), Target::WindowWhole, nullptr);
  }
  int width = 0;
  int height = 0;
  SDL_GetRendererOutputSize(renderer_, &width, &height);
  return SavePicture(path, width, height);
}

std::unique_ptr<VideoBackend> CreateSdlVideo(const VideoOptions& options, const std::string& assetsDir) {
  return SdlVideo::Open(options, assetsDir);
}

}  // namespace platform

namespace platform {

bool SdlVideo::SetClipboardText(const std::string& text) {
  if (SDL_SetClipboardText(text.c_str()) != 0) {
    Log::Warning(std::string("the clipboard did not take the text: ") + SDL_GetError());
    return false;
  }
  return true;
}

std::string SdlVideo::ClipboardText() const {
  char* held = SDL_GetClipboardText();
  std::string text = held != nullptr ? held : "";
  SDL_free(held);
  return text;
}

void SdlVideo::RaiseWindow() {
  if ((SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED) != 0) SDL_RestoreWindow(window_);
  SDL_RaiseWindow(window_);
}

}  // namespace platform
