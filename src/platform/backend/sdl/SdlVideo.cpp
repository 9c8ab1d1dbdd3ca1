#include "platform/backend/sdl/SdlVideo.hpp"

#include <SDL_image.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/backend/sdl/SdlBackend.hpp"
#include "platform/backend/sdl/SdlDraw.hpp"
#include "platform/log/Log.hpp"

namespace platform {
namespace {

std::string SdlError() { return SDL_GetError(); }

// Left alone, SDL shows a software renderer's picture through an OpenGL texture, which starts
// a GL driver (a few hundred milliseconds under Xvfb's llvmpipe) only to copy pixels; the plain
// X11 framebuffer does the same job. The environment can still ask for the GL path.
void KeepSoftwareFramebuffer() {
  SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
}

// SDL_RENDER_DRIVER (read by SDL_GetHint from the environment) picks a driver by name; the tests
// ask for "software" so that pictures are the same everywhere. Otherwise the first accelerated
// driver with vsync, and the software one when there is none.
SDL_Renderer* CreateRenderer(SDL_Window* window) {
  const char* requested = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
  if (requested != nullptr && *requested != '\0') {
    if (SDL_strcasecmp(requested, "software") == 0) KeepSoftwareFramebuffer();
    if (SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, 0)) return renderer;
    Log::Warning(std::string("video: renderer \"") + requested + "\" failed: " + SdlError());
  }
  if (SDL_Renderer* renderer =
          SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC)) {
    return renderer;
  }
  Log::Info("video: no accelerated renderer (" + SdlError() + "), drawing in software");
  KeepSoftwareFramebuffer();
  return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

}  // namespace

std::unique_ptr<SdlVideo> SdlVideo::Open(const VideoOptions& options, const std::string& assetsDir) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    Log::Error("video: SDL cannot start its video system: " + SdlError());
    return nullptr;
  }
  Uint32 flags = SDL_WINDOW_RESIZABLE;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  SDL_Window* window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                        SDL_WINDOWPOS_CENTERED, options.width, options.height,
                                        flags);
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
  if (SDL_GetRendererInfo(renderer, &info) == 0) {
    Log::Info(std::string("video: window ") + std::to_string(options.width) + "x" +
              std::to_string(options.height) + (options.fullscreen ? " fullscreen" : "") +
              ", renderer " + info.name);
  }
  return std::unique_ptr<SdlVideo>(new SdlVideo(window, renderer, assetsDir));
}

SdlVideo::SdlVideo(SDL_Window* window, SDL_Renderer* renderer, std::string assetsDir)
    : window_(window),
      renderer_(renderer),
      assetsDir_(std::move(assetsDir)),
      text_(std::make_unique<SdlText>(renderer)) {}

SdlVideo::~SdlVideo() {
  // Textures belong to the renderer and fonts to SDL_ttf: both go before what owns them.
  text_.reset();
  for (auto& [name, texture] : images_) {
    if (texture != nullptr) SDL_DestroyTexture(texture);
  }
  SDL_DestroyRenderer(renderer_);
  SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  // With nothing else of SDL in use, SDL_Quit also lets go of what the subsystems shared (its
  // D-Bus connection, for one).
  if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

int SdlVideo::Width() const {
  int width = 0;
  SDL_GetRendererOutputSize(renderer_, &width, nullptr);
  return width;
}

int SdlVideo::Height() const {
  int height = 0;
  SDL_GetRendererOutputSize(renderer_, nullptr, &height);
  return height;
}

void SdlVideo::PollEvents(std::vector<InputEvent>& out) {
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) {
    int windowWidth = 0;
    int windowHeight = 0;
    SDL_GetWindowSize(window_, &windowWidth, &windowHeight);
    const Vec2 pixelSize{static_cast<float>(Width()), static_cast<float>(Height())};
    events_.Translate(event, pixelSize,
                      Vec2{static_cast<float>(windowWidth), static_cast<float>(windowHeight)}, out);
  }
}

SDL_Texture* SdlVideo::Image(const std::string& name, const std::array<Vec2, 4>& corners) {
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

  // A drawing is rasterized at the size it takes on screen, rounded up to a power of two so that
  // a sprite that pulses or grows reuses a few sizes; a PNG has one size and is loaded once.
  const bool svg = path.size() > 4 && path.compare(path.size() - 4, 4, ".svg") == 0;
  const float width = (corners[1] - corners[0]).Length();
  const float height = (corners[3] - corners[0]).Length();
  int side = 0;
  std::string key = name;
  if (svg) {
    side = kMinSvgSide;
    while (side < kMaxSvgSide && static_cast<float>(side) < std::max(width, height)) side *= 2;
    key += "@" + std::to_string(side);
  }
  auto cached = images_.find(key);
  if (cached != images_.end()) return cached->second;

  SDL_Surface* surface = nullptr;
  if (svg) {
    if (SDL_RWops* source = SDL_RWFromFile(path.c_str(), "rb")) {
      // The longer side of the quad is the side the picture is sized by; the other follows the
      // drawing's own proportions.
      surface = width >= height ? IMG_LoadSizedSVG_RW(source, side, 0) : IMG_LoadSizedSVG_RW(source, 0, side);
      SDL_RWclose(source);
    }
  } else {
    surface = IMG_Load(path.c_str());
  }
  SDL_Texture* texture = nullptr;
  if (surface == nullptr) {
    Log::Warning("video: cannot load " + path + ": " + IMG_GetError() + "; drawing its rectangle instead");
  } else {
    texture = SDL_CreateTextureFromSurface(renderer_, surface);
    SDL_FreeSurface(surface);
    if (texture == nullptr) {
      Log::Warning("video: cannot make a texture of " + path + ": " + SdlError());
    } else {
      SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
      SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    }
  }
  images_.emplace(std::move(key), texture);
  return texture;
}

void SdlVideo::Draw(const RenderFrame& frame) {
  const SDL_Color clear = ToSdlColor(frame.clearColor);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, clear.a);
  SDL_RenderClear(renderer_);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  for (const DrawItem& item : frame.items) {
    switch (item.kind) {
      case DrawKind::Rectangle:
        DrawQuad(renderer_, item.corners, item.color, nullptr);
        break;
      case DrawKind::Image:
        DrawQuad(renderer_, item.corners, item.color, Image(item.image, item.corners));
        break;
      case DrawKind::Ellipse:
        DrawEllipse(renderer_, item.corners, item.color);
        break;
      case DrawKind::Text:
        text_->Draw(item);
        break;
    }
  }
}

void SdlVideo::Present(const RenderFrame& frame) {
  Draw(frame);
  SDL_RenderPresent(renderer_);
  text_->EndFrame();
  lastFrame_ = frame;
  presented_ = true;
}

bool SdlVideo::SaveScreenshot(const std::string& path) {
  if (!presented_) {
    Log::Warning("video: no screenshot to " + path + ": nothing has been presented yet");
    return false;
  }
  // After SDL_RenderPresent the back buffer's content is undefined on accelerated renderers,
  // so the last frame is drawn again (not shown) and read back.
  Draw(lastFrame_);
  const int width = Width();
  const int height = Height();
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

std::unique_ptr<VideoBackend> CreateSdlVideo(const VideoOptions& options,
                                             const std::string& assetsDir) {
  return SdlVideo::Open(options, assetsDir);
}

}  // namespace platform
