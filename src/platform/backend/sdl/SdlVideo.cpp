#include "platform/backend/sdl/SdlVideo.hpp"

#include <SDL_image.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <cmath>
#include <thread>

#include "platform/backend/sdl/SdlBackend.hpp"
#include "platform/backend/sdl/SdlDraw.hpp"
#include "platform/log/Log.hpp"

namespace platform {
namespace {

// Frames without vsync are paced to this rate.
constexpr double kFramePeriod = 1.0 / 60.0;
// A minimised window wakes this often without events, so that timers and the store's commits
// still run.
constexpr int kMinimisedWakeMilliseconds = 250;

std::string SdlError() { return SDL_GetError(); }

bool SameBox(const Letterbox& a, const Letterbox& b) {
  return a.scale == b.scale && a.viewportX == b.viewportX && a.viewportY == b.viewportY &&
         a.viewportWidth == b.viewportWidth && a.viewportHeight == b.viewportHeight;
}

std::string Size(int width, int height) {
  return std::to_string(width) + "x" + std::to_string(height);
}

// Left alone, SDL shows a software renderer's picture through an OpenGL texture, which starts
// a GL driver (a few hundred milliseconds under Xvfb's llvmpipe) only to copy pixels; the plain
// X11 framebuffer does the same job. The environment can still ask for the GL path.
void KeepSoftwareFramebuffer() {
  SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
}

// The name of the OpenGL driver's renderer when it rasterizes on the processor (Mesa's
// llvmpipe or softpipe, as on a virtual X server or a machine without a graphics driver), and
// empty otherwise. Such a driver redraws the whole window every frame in software.
std::string SoftwareGlRasterizer(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) != 0 || SDL_strncmp(info.name, "opengl", 6) != 0) {
    return {};
  }
  // The renderer's context is current once it is made.
  using GetString = const unsigned char* (*)(unsigned int);
  constexpr unsigned int kGlRenderer = 0x1F01;
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  if (getString == nullptr) return {};
  const auto* name = reinterpret_cast<const char*>(getString(kGlRenderer));
  if (name == nullptr) return {};
  for (const char* software : {"llvmpipe", "softpipe", "Software Rasterizer", "SWR"}) {
    if (SDL_strstr(name, software) != nullptr) return name;
  }
  return {};
}

// SDL_RENDER_DRIVER (read by SDL_GetHint from the environment) picks a driver by name; the tests
// ask for "software" so that pictures are the same everywhere. Otherwise the first accelerated
// driver with vsync, and the software one when there is none or when the accelerated one is
// itself a software rasterizer.
SDL_Renderer* CreateRenderer(SDL_Window* window) {
  const char* requested = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
  if (requested != nullptr && *requested != '\0') {
    const bool software = SDL_strcasecmp(requested, "software") == 0;
    if (software) KeepSoftwareFramebuffer();
    if (SDL_Renderer* renderer =
            SDL_CreateRenderer(window, -1, software ? 0 : SDL_RENDERER_PRESENTVSYNC)) {
      return renderer;
    }
    Log::Warning(std::string("video: renderer \"") + requested + "\" failed: " + SdlError());
  }
  if (SDL_Renderer* renderer =
          SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC)) {
    const std::string rasterizer = SoftwareGlRasterizer(renderer);
    if (rasterizer.empty()) return renderer;
    Log::Info("video: the OpenGL driver draws on the processor (" + rasterizer +
              "); the software renderer, which redraws only what changes, costs less");
    SDL_DestroyRenderer(renderer);
  } else {
    Log::Info("video: no accelerated renderer (" + SdlError() + "), drawing in software");
  }
  KeepSoftwareFramebuffer();
  return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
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

double Seconds(std::chrono::steady_clock::time_point t) {
  return std::chrono::duration<double>(t.time_since_epoch()).count();
}

}  // namespace

std::unique_ptr<SdlVideo> SdlVideo::Open(const VideoOptions& options, const std::string& assetsDir) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    Log::Error("video: SDL cannot start its video system: " + SdlError());
    return nullptr;
  }
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  int width = options.width;
  int height = options.height;
  FitToDisplay(width, height);
  SDL_Window* window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                        SDL_WINDOWPOS_CENTERED, width, height, flags);
  if (window == nullptr) {
    Log::Error("video: cannot open a window: " + SdlError());
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  SDL_Renderer* renderer = CreateRenderer(window);
  if (renderer == nullptr) {
    Log::Error("video: no renderer for the window: " + SdlError());
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  SDL_RendererInfo info{};
  const bool known = SDL_GetRendererInfo(renderer, &info) == 0;
  // The software renderer may claim vsync, but its present is a copy that waits for nothing.
  const bool vsync = known && (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0 &&
                     (info.flags & SDL_RENDERER_SOFTWARE) == 0;
  int pixelWidth = 0;
  int pixelHeight = 0;
  SDL_GetRendererOutputSize(renderer, &pixelWidth, &pixelHeight);
  SDL_GetWindowSize(window, &width, &height);  // the full screen's, when it starts there
  const bool software = known && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  Log::Info("video: picture " + Size(options.width, options.height) + ", window " +
            Size(width, height) + " (" + Size(pixelWidth, pixelHeight) + " pixels)" +
            (options.fullscreen ? " fullscreen" : "") + ", renderer " +
            (known ? info.name : "unknown") + (vsync ? " with vsync" : ", frames paced by sleeping"));
  return std::unique_ptr<SdlVideo>(
      new SdlVideo(window, renderer, assetsDir, options.width, options.height, vsync, software));
}

SdlVideo::SdlVideo(SDL_Window* window, SDL_Renderer* renderer, std::string assetsDir,
                   int logicalWidth, int logicalHeight, bool vsync, bool software)
    : window_(window),
      renderer_(renderer),
      assetsDir_(std::move(assetsDir)),
      logicalWidth_(logicalWidth),
      logicalHeight_(logicalHeight),
      text_(std::make_unique<SdlText>(renderer)),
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
    Log::Info("video: " + std::to_string(intervals_.Count() + 1) +
              " frames shown; ms between frames: median " + ms(0.5) + ", 1st percentile " +
              ms(0.01) + ", 99th percentile " + ms(0.99) + ", longest " + ms(1.0));
  }
  // Textures belong to the renderer and fonts to SDL_ttf: both go before what owns them.
  text_.reset();
  for (auto& [name, image] : images_) {
    if (image.texture != nullptr) SDL_DestroyTexture(image.texture);
  }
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
    Log::Warning("video: cannot switch the full screen " + std::string(toFullscreen ? "on" : "off") +
                 ": " + SdlError());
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
    geometry.logicalSize =
        Vec2{static_cast<float>(logicalWidth_), static_cast<float>(logicalHeight_)};
    events_.Translate(event, geometry, out);
  }
}

namespace {

// Cuts the fully transparent border off a rasterized drawing (a monkey's hat is drawn in the
// whole monkey's frame): the software renderer then neither blends nor redraws pixels that show
// nothing. `image` gets the part kept, as fractions of the whole. Returns the surface to use.
SDL_Surface* TrimTransparentBorder(SDL_Surface* surface, SdlVideo::CachedImage& image) {
  if (surface->format->Amask == 0 || surface->w <= 0 || surface->h <= 0) return surface;
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return surface;
  int left = surface->w;
  int right = -1;
  int top = surface->h;
  int bottom = -1;
  const int bytes = surface->format->BytesPerPixel;
  for (int y = 0; y < surface->h; ++y) {
    const auto* row = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch;
    for (int x = 0; x < surface->w; ++x) {
      Uint32 value = 0;
      std::memcpy(&value, row + x * bytes, static_cast<std::size_t>(bytes));
      if ((value & surface->format->Amask) == 0) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  if (right < 0) return surface;  // nothing visible: keep it whole, it costs nothing to blend
  // One transparent pixel stays around what shows, so filtering at the edge reads nothing else.
  left = std::max(0, left - 1);
  top = std::max(0, top - 1);
  right = std::min(surface->w - 1, right + 1);
  bottom = std::min(surface->h - 1, bottom + 1);
  const int w = right - left + 1;
  const int h = bottom - top + 1;
  if (w * h > surface->w * surface->h * 9 / 10) return surface;  // not worth a copy
  SDL_Surface* part = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, surface->format->format);
  if (part == nullptr) return surface;
  SDL_Rect from{left, top, w, h};
  SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_NONE);
  SDL_BlitSurface(surface, &from, part, nullptr);
  image.u0 = static_cast<float>(left) / static_cast<float>(surface->w);
  image.v0 = static_cast<float>(top) / static_cast<float>(surface->h);
  image.u1 = static_cast<float>(right + 1) / static_cast<float>(surface->w);
  image.v1 = static_cast<float>(bottom + 1) / static_cast<float>(surface->h);
  SDL_FreeSurface(surface);
  return part;
}

// True when the picture shows no background through it: every pixel inside its outermost
// edge is opaque. The edge, which the rasterizer may leave half covered, is then made opaque
// too, so that the picture can be copied instead of blended.
bool MakeOpaque(SDL_Surface* surface) {
  if (surface->format->Amask == 0) return true;
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return false;
  const int bytes = surface->format->BytesPerPixel;
  const Uint32 amask = surface->format->Amask;
  bool opaque = true;
  for (int y = 1; y + 1 < surface->h && opaque; ++y) {
    const auto* row = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch;
    for (int x = 1; x + 1 < surface->w; ++x) {
      Uint32 value = 0;
      std::memcpy(&value, row + x * bytes, static_cast<std::size_t>(bytes));
      if ((value & amask) != amask) {
        opaque = false;
        break;
      }
    }
  }
  if (opaque) {
    for (int y = 0; y < surface->h; ++y) {
      auto* row = static_cast<Uint8*>(surface->pixels) + y * surface->pitch;
      for (int x = 0; x < surface->w; ++x) {
        if (y != 0 && y + 1 != surface->h && x != 0 && x + 1 != surface->w) continue;
        Uint32 value = 0;
        std::memcpy(&value, row + x * bytes, static_cast<std::size_t>(bytes));
        value |= amask;
        std::memcpy(row + x * bytes, &value, static_cast<std::size_t>(bytes));
      }
    }
  }
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  return opaque;
}

// The part (u0, v0)-(u1, v1) of a quad, by its picture's coordinates.
std::array<Vec2, 4> PartOf(const std::array<Vec2, 4>& q, const SdlVideo::CachedImage& image) {
  const auto at = [&q](float u, float v) {
    const Vec2 top = q[0] + (q[1] - q[0]) * u;
    const Vec2 bottom = q[3] + (q[2] - q[3]) * u;
    return top + (bottom - top) * v;
  };
  return {at(image.u0, image.v0), at(image.u1, image.v0), at(image.u1, image.v1), at(image.u0, image.v1)};
}

std::array<Vec2, 4> OnDisplay(const std::array<Vec2, 4>& corners, const Letterbox& box) {
  std::array<Vec2, 4> out{};
  for (std::size_t c = 0; c < out.size(); ++c) out[c] = box.ToOutput(corners[c]);
  return out;
}

}  // namespace

const SdlVideo::CachedImage* SdlVideo::Image(const std::string& name, const std::array<Vec2, 4>& corners) {
  auto file = imageFiles_.find(name);
  if (file == imageFiles_.end()) {
    std::string found;
    std::string tried;
    for (const char* extension : {".png", ".svg"}) {
      const std::string path = assetsDir_ + "/" + name + extension;
      std::error_code error;
      if (std::filesystem::is_regular_file(path, error)) {
        found = path;
        break;
      }
      tried += (tried.empty() ? "" : ", ") + path;
    }
    if (found.empty()) {
      Log::Warning("video: image \"" + name + "\" not found (" + tried + "); drawing its rectangle instead");
    }
    file = imageFiles_.emplace(name, std::move(found)).first;
  }
  const std::string& path = file->second;
  if (path.empty()) return nullptr;

  // A drawing is rasterized at exactly the size it takes on the display, so that the software
  // renderer copies it pixel for pixel instead of scaling it every frame (which took most of a
  // frame's time); a sprite that pulses or grows makes a few sizes more, and sizes nobody drew
  // for a while are dropped at the end of a frame. A PNG has one size and is loaded once.
  const bool svg = path.size() > 4 && path.compare(path.size() - 4, 4, ".svg") == 0;
  const float width = (corners[1] - corners[0]).Length();
  const float height = (corners[3] - corners[0]).Length();
  std::string key = name;
  int sideW = 0;
  int sideH = 0;
  if (svg) {
    sideW = std::clamp(static_cast<int>(std::lround(width)), kMinSvgSide, kMaxSvgSide);
    sideH = std::clamp(static_cast<int>(std::lround(height)), kMinSvgSide, kMaxSvgSide);
    key += "@" + std::to_string(sideW) + "x" + std::to_string(sideH);
  }
  auto cached = images_.find(key);
  if (cached != images_.end()) {
    cached->second.lastUsedFrame = presentedFrames_;
    return cached->second.texture != nullptr ? &cached->second : nullptr;
  }

  SDL_Surface* surface = nullptr;
  if (svg) {
    if (SDL_RWops* source = SDL_RWFromFile(path.c_str(), "rb")) {
      // The drawing fills the quad; SDL_image keeps its proportions within that size.
      surface = IMG_LoadSizedSVG_RW(source, sideW, sideH);
      SDL_RWclose(source);
    }
  } else {
    surface = IMG_Load(path.c_str());
  }
  SDL_Texture* texture = nullptr;
  CachedImage image;
  if (surface == nullptr) {
    Log::Warning("video: cannot load " + path + ": " + IMG_GetError() + "; drawing its rectangle instead");
  } else {
    if (svg) surface = TrimTransparentBorder(surface, image);
    const bool opaque = svg && MakeOpaque(surface);
    texture = SDL_CreateTextureFromSurface(renderer_, surface);
    SDL_FreeSurface(surface);
    if (texture == nullptr) {
      Log::Warning("video: cannot make a texture of " + path + ": " + SdlError());
    } else {
      // An opaque picture (a background) is copied rather than blended: the software renderer
      // then moves its pixels at memory speed. Drawing it faded blends it all the same.
      SDL_SetTextureBlendMode(texture, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
      SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    }
  }
  image.texture = texture;
  image.lastUsedFrame = presentedFrames_;
  image.rasterized = svg;
  auto placed = images_.emplace(std::move(key), image).first;
  return texture != nullptr ? &placed->second : nullptr;
}

SDL_Rect SdlVideo::ItemBounds(const DrawItem& item, const Letterbox& box) {
  // A fully see-through item (a mark faded out) draws nothing, so it changes no pixel.
  if (!(item.color.a > 0.5f / 255.0f)) return SDL_Rect{0, 0, 0, 0};
  std::array<Vec2, 4> corners{};
  if (item.kind == DrawKind::Text) {
    if (!text_->Corners(item, box, corners)) return SDL_Rect{0, 0, 0, 0};
    // Filtered texture edges may reach a pixel further.
    return OutputBounds(corners, 2);
  }
  corners = OnDisplay(item.corners, box);
  if (item.kind == DrawKind::Image) {
    if (const CachedImage* image = Image(item.image, corners)) corners = PartOf(corners, *image);
    return OutputBounds(corners, 2);
  }
  return OutputBounds(corners, 1);
}

bool SdlVideo::Draw(const RenderFrame& frame, const Letterbox& box, Target target,
                    const RenderFrame* previous) {
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  const SDL_Rect picture{box.viewportX, box.viewportY, box.viewportWidth, box.viewportHeight};
  // Every pixel written costs on the software renderer, so what a full-screen background
  // hides (the clear colour, anything before it) is not drawn at all.
  std::size_t first = frame.items.size();
  while (first > 0 && !CoversPicture(frame.items[first - 1], static_cast<float>(logicalWidth_),
                                     static_cast<float>(logicalHeight_))) {
    --first;
  }
  const bool clear = first == 0;
  if (!clear) --first;

  std::vector<SDL_Rect> regions;
  if (target == Target::Window && previous != nullptr) {
    bounds_.clear();
    for (const DrawItem& item : frame.items) bounds_.push_back(ItemBounds(item, box));
    std::vector<SDL_Rect> damage;
    const auto damaged = [&damage](const SDL_Rect& r) {
      if (r.w > 0 && r.h > 0) damage.push_back(r);
    };
    const std::size_t common = std::min(frame.items.size(), previous->items.size());
    for (std::size_t i = 0; i < common; ++i) {
      if (SameLook(frame.items[i], previous->items[i])) continue;
      damaged(bounds_[i]);
      damaged(windowBounds_[i]);
    }
    for (std::size_t i = common; i < frame.items.size(); ++i) damaged(bounds_[i]);
    for (std::size_t i = common; i < previous->items.size(); ++i) damaged(windowBounds_[i]);
    regions = MergeDamage(std::move(damage), picture);
  } else {
    regions.push_back(picture);
    if (target != Target::Picture) {
      int width = 0;
      int height = 0;
      SDL_GetRendererOutputSize(renderer_, &width, &height);
      const std::vector<SDL_Rect> bars = BarRects(box, width, height);
      if (!bars.empty()) {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderFillRects(renderer_, bars.data(), static_cast<int>(bars.size()));
      }
    }
    if (target == Target::Window && incremental_) {
      bounds_.clear();
      for (const DrawItem& item : frame.items) bounds_.push_back(ItemBounds(item, box));
    }
  }

  const bool piecewise = regions.size() != 1 || !SDL_RectEquals(&regions[0], &picture);
  ShapePainter shapes(renderer_, box);
  for (const SDL_Rect& region : regions) {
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
        case DrawKind::Rectangle:
          shapes.Quad(item.corners, item.color, nullptr);
          break;
        case DrawKind::Image: {
          // A drawing is rasterized for the size the quad has on the display; only the part of
          // it that shows anything is drawn.
          const CachedImage* image = Image(item.image, OnDisplay(item.corners, box));
          if (image != nullptr) {
            shapes.Quad(PartOf(item.corners, *image), item.color, image->texture);
          } else {
            shapes.Quad(item.corners, item.color, nullptr);
          }
          break;
        }
        case DrawKind::Ellipse:
          shapes.Ellipse(item.corners, item.color);
          break;
        case DrawKind::Text:
          text_->Draw(item, box);
          break;
      }
    }
  }
  SDL_RenderSetClipRect(renderer_, nullptr);
  if (target == Target::Window && incremental_) windowBounds_.swap(bounds_);
  return !regions.empty();
}

void SdlVideo::Present(const RenderFrame& frame) {
  presented_ = true;
  // Nothing of a minimised window is on the screen: the frame is kept for a screenshot only.
  if (Minimised()) {
    lastFrame_ = frame;
    windowValid_ = false;
    return;
  }
  const Letterbox box = CurrentLetterbox();
  const bool incremental = incremental_ && windowValid_ && SameBox(box, windowBox_) &&
                           frame.clearColor == lastFrame_.clearColor;
  const bool drew = Draw(frame, box, Target::Window, incremental ? &lastFrame_ : nullptr);
  lastFrame_ = frame;
  windowBox_ = box;
  windowValid_ = true;
  // An unchanged picture is already on the screen.
  if (drew) SDL_RenderPresent(renderer_);
  text_->EndFrame();
  ++presentedFrames_;
  for (auto it = images_.begin(); it != images_.end();) {
    if (it->second.rasterized && presentedFrames_ - it->second.lastUsedFrame > kKeepImageFrames) {
      if (it->second.texture != nullptr) SDL_DestroyTexture(it->second.texture);
      it = images_.erase(it);
    } else {
      ++it;
    }
  }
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

void SdlVideo::WaitForNextFrame() {
  if (Minimised()) {
    // Sleeps until something happens to the window (the event stays queued for the frame).
    SDL_WaitEventTimeout(nullptr, kMinimisedWakeMilliseconds);
    return;
  }
  if (!paceBySleeping_) return;  // the present waits for the display
  const double now = Seconds(std::chrono::steady_clock::now());
  const double start = schedule_.NextFrameStart(now);
  if (start > now) std::this_thread::sleep_for(std::chrono::duration<double>(start - now));
}

bool SdlVideo::SavePicture(const std::string& path, int width, int height) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 24, SDL_PIXELFORMAT_RGB24);
  if (surface == nullptr) {
    Log::Error("video: no screenshot to " + path + ": " + SdlError());
    return false;
  }
  bool saved = false;
  if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGB24, surface->pixels,
                           surface->pitch) != 0) {
    Log::Error("video: cannot read the frame back for " + path + ": " + SdlError());
  } else if (IMG_SavePNG(surface, path.c_str()) != 0) {
    Log::Error("video: cannot write screenshot " + path + ": " + IMG_GetError());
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
  SDL_Texture* target = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                          SDL_TEXTUREACCESS_TARGET, logicalWidth_, logicalHeight_);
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

std::unique_ptr<VideoBackend> CreateSdlVideo(const VideoOptions& options,
                                             const std::string& assetsDir) {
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

}  // namespace platform
