#include "platform/backend/sdl/SdlImages.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "platform/backend/sdl/SdlDraw.hpp"
#include "platform/backend/sdl/TriangleCopy.hpp"
#include "platform/backend/sdl/SdlImageLibrary.hpp"
#include "platform/log/Log.hpp"

namespace platform {
namespace {

// A size asked for this many frames ago without being asked again is no longer steady.
constexpr std::int64_t kForgetPendingFrames = 4;
constexpr std::int64_t kSweepFrames = 30;
constexpr std::int64_t kScratchKeepFrames = 120;

std::string Size(int width, int height) { return std::to_string(width) + "x" + std::to_string(height); }

// Cuts the fully transparent border off a rasterized drawing (a monkey's hat is drawn in the
// whole monkey's frame): the software renderer then neither blends nor redraws pixels that show
// nothing. `image` gets the part kept, as fractions of the whole. Returns the surface to use.
SDL_Surface* TrimTransparentBorder(SDL_Surface* surface, SdlImages::CachedImage& image) {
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
std::array<Vec2, 4> PartOf(const std::array<Vec2, 4>& q, const SdlImages::CachedImage& image) {
  const auto at = [&q](float u, float v) {
    const Vec2 top = q[0] + (q[1] - q[0]) * u;
    const Vec2 bottom = q[3] + (q[2] - q[3]) * u;
    return top + (bottom - top) * v;
  };
  return {at(image.u0, image.v0), at(image.u1, image.v0), at(image.u1, image.v1), at(image.u0, image.v1)};
}

// The window's pixels are 32-bit with red, green and blue in this order from the top byte down;
// pictures kept in that order with alpha on top are blended by SDL's fast path, others through
// a per-pixel conversion.
constexpr Uint32 kPictureFormat = SDL_PIXELFORMAT_ARGB8888;

SDL_Surface* InPictureFormat(SDL_Surface* surface) {
  if (surface->format->format == kPictureFormat) return surface;
  SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, kPictureFormat, 0);
  if (converted == nullptr) return surface;
  SDL_FreeSurface(surface);
  return converted;
}

// SDL_image keeps a drawing's proportions within the size asked for, so a quad of other
// proportions (or one rounded to whole pixels differently) gets a picture a few pixels short
// in one direction, which would be stretched every frame. It is stretched once here instead.
SDL_Surface* ToSize(SDL_Surface* surface, int width, int height) {
  if (surface->w == width && surface->h == height) return surface;
  SDL_Surface* sized = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, surface->format->format);
  if (sized == nullptr) return surface;
  if (SDL_SoftStretchLinear(surface, nullptr, sized, nullptr) != 0) {
    SDL_FreeSurface(sized);
    return surface;
  }
  SDL_FreeSurface(surface);
  return sized;
}

bool Near(float a, float b) { return std::abs(a - b) < 0.75f; }

// Edges that are not at right angles (a part turned inside a parent scaled unevenly): the
// picture is then drawn by the triangle rasterizer, which keeps any quad.
bool Sheared(Vec2 across, Vec2 down) {
  const float dot = across.x * down.x + across.y * down.y;
  return std::abs(dot) > 0.01f * across.Length() * down.Length();
}

}  // namespace

namespace {

// Draws `texture` onto the quad of the current target, its pixels taking the place of what was
// there (alpha included), whatever blend mode the texture keeps for the screen.
void CopyUnblended(SDL_Renderer* renderer, const std::array<Vec2, 4>& quad, SDL_Texture* texture) {
  SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
  SDL_GetTextureBlendMode(texture, &mode);
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
  DrawTexturedQuad(renderer, quad, Color{1, 1, 1, 1}, texture);
  SDL_SetTextureBlendMode(texture, mode);
}

}  // namespace

SdlImages::SdlImages(SDL_Renderer* renderer, std::string assetsDir, const std::string& dataDir)
    : renderer_(renderer),
      assetsDir_(std::move(assetsDir)),
      store_(dataDir.empty() ? std::string() : dataDir + "/pictures") {
  SDL_RendererInfo info{};
  ownTriangles_ = renderer_ != nullptr && SDL_GetRendererInfo(renderer_, &info) == 0 &&
                  (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

SdlImages::~SdlImages() {
  std::size_t bytes = 0;
  for (const auto& [key, image] : images_)
    bytes += static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4;
  std::size_t scratchBytes = 0;
  for (const Scratch& scratch : scratch_)
    scratchBytes +=
        static_cast<std::size_t>(scratch.capacityW) * static_cast<std::size_t>(scratch.capacityH) * 4;
  char text[224];
  SDL_snprintf(text, sizeof text,
               "video: %zu rasterizations; held at the end: %zu pictures (%.1f MB), %zu turned (%.1f MB), "
               "scratch %.1f MB; %zu scratch drawings",
               rasterizations_, images_.size(), static_cast<double>(bytes) / 1048576.0, turned_.size(),
               static_cast<double>(turnedBytes_) / 1048576.0, static_cast<double>(scratchBytes) / 1048576.0,
               scratchDrawings_);
  Log::Info(text);
  for (auto& [key, turned] : turned_) SDL_DestroyTexture(turned.texture);
  for (Scratch& scratch : scratch_) {
    if (scratch.texture != nullptr) SDL_DestroyTexture(scratch.texture);
  }
  for (auto& [key, image] : images_) {
    if (image.texture != nullptr) SDL_DestroyTexture(image.texture);
  }
}

namespace {
constexpr std::string_view kFileImage = "file:";
}  // namespace

const std::string& SdlImages::FileOf(const std::string& name) {
  auto file = files_.find(name);
  if (file != files_.end()) return file->second;
  std::string found;
  std::string tried;
  if (name.starts_with(kFileImage)) {
    // A picture from outside the assets (a screenshot a stand-in shows): "file:" + path, and
    // after a "?" what tells one showing of a rewritten file from the last.
    const std::string path = name.substr(kFileImage.size(), name.find('?') - kFileImage.size());
    std::error_code error;
    if (std::filesystem::is_regular_file(path, error)) found = path;
    tried = path;
  }
  for (const char* extension : {".png", ".svg"}) {
    if (name.starts_with(kFileImage)) break;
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
  return files_.emplace(name, std::move(found)).first->second;
}

namespace {

// A picture file (PNG, JPEG) as SDL_image reads it; null, with SDL's error set, when it cannot.
SDL_Surface* LoadPicture(const std::string& path) {
  const SdlImageLibrary& img = SdlImage();
  if (!img.error.empty()) {
    SDL_SetError("%s", img.error.c_str());
    return nullptr;
  }
  return img.load(path.c_str());
}

void SetUp(SDL_Texture* texture, bool opaque) {
  // An opaque picture (a background) is copied rather than blended: the software renderer then
  // moves its pixels at memory speed. Drawing it faded blends it all the same.
  SDL_SetTextureBlendMode(texture, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
}

}  // namespace

SDL_Surface* SdlImages::Rasterize(const std::string& name, const std::string& path, int sideW, int sideH,
                                  CachedImage& image, bool& opaque) {
  const auto start = std::chrono::steady_clock::now();
  SDL_Surface* surface = nullptr;
  const SdlImageLibrary& img = SdlImage();
  if (!img.error.empty()) {
    SDL_SetError("%s", img.error.c_str());
  } else if (SDL_RWops* source = SDL_RWFromFile(path.c_str(), "rb")) {
    // The drawing fills the quad; SDL_image keeps its proportions within that size.
    surface = img.loadSizedSvg(source, sideW, sideH);
    SDL_RWclose(source);
  }
  ++rasterizations_;
  if (surface == nullptr) return nullptr;
  surface = ToSize(InPictureFormat(surface), sideW, sideH);
  surface = TrimTransparentBorder(surface, image);
  opaque = MakeOpaque(surface);
  const auto end = std::chrono::steady_clock::now();
  char when[64];
  SDL_snprintf(when, sizeof when, "%.1f ms, at %.2f",
               std::chrono::duration<double>(end - start).count() * 1000,
               std::chrono::duration<double>(start - openedAt_).count());
  Log::Debug("video: rasterized " + name + " (" + Size(sideW, sideH) + ") in " + when + " s");
  store_.Keep(path, sideW, sideH, *surface,
              PictureStore::Facts{image.u0, image.v0, image.u1, image.v1, opaque});
  return surface;
}

SdlImages::CachedImage* SdlImages::Load(const std::string& key, const std::string& name,
                                        const std::string& path, bool svg, int sideW, int sideH) {
  CachedImage image;
  image.name = name;
  image.id = ++nextId_;
  image.lastUsedFrame = frame_;
  image.rasterized = svg;
  image.requestedW = sideW;
  image.requestedH = sideH;
  bool opaque = false;
  PictureStore::Facts kept;
  if (svg)
    image.texture =
        store_.Find(renderer_, path, sideW, sideH, kPictureFormat, kept, image.width, image.height);
  if (image.texture != nullptr) {
    // Rasterized by an earlier start.
    image.u0 = kept.u0;
    image.v0 = kept.v0;
    image.u1 = kept.u1;
    image.v1 = kept.v1;
    opaque = kept.opaque;
    SetUp(image.texture, opaque);
  } else if (SDL_Surface* surface =
                 svg ? Rasterize(name, path, sideW, sideH, image, opaque) : LoadPicture(path);
             surface == nullptr) {
    Log::Warning("video: cannot load " + path + ": " + SDL_GetError() + "; drawing its rectangle instead");
  } else {
    if (!svg) surface = InPictureFormat(surface);
    image.texture = SDL_CreateTextureFromSurface(renderer_, surface);
    image.width = surface->w;
    image.height = surface->h;
    SDL_FreeSurface(surface);
    if (image.texture == nullptr) {
      Log::Warning("video: cannot make a texture of " + path + ": " + SDL_GetError());
    } else {
      SetUp(image.texture, opaque);
    }
  }
  // A picture replaced under its key takes the items that drew the old one with it.
  if (images_.count(key) > 0) Forget();
  CachedImage& placed = images_.insert_or_assign(key, image).first->second;
  if (svg && placed.texture != nullptr) {
    Sizes& sizes = sizes_[name];
    if (sideW * sideH > sizes.largestW * sizes.largestH) {
      sizes.largestKey = key;
      sizes.largestW = sideW;
      sizes.largestH = sideH;
    }
  }
  return &placed;
}

SdlImages::CachedImage* SdlImages::SvgFor(const std::string& name, const std::string& path, int sideW,
                                          int sideH) {
  const std::string key = name + "@" + Size(sideW, sideH);
  if (auto cached = images_.find(key); cached != images_.end()) {
    cached->second.lastUsedFrame = frame_;
    return &cached->second;
  }
  Pending& pending = pending_[key];
  if (pending.lastFrame != frame_) {
    pending.run = pending.lastFrame == frame_ - 1 ? pending.run + 1 : 1;
    pending.lastFrame = frame_;
  }
  const auto sizes = sizes_.find(name);
  CachedImage* largest = nullptr;
  if (sizes != sizes_.end() && !sizes->second.largestKey.empty()) {
    if (auto it = images_.find(sizes->second.largestKey); it != images_.end()) largest = &it->second;
  }
  if (largest == nullptr) return Load(key, name, path, true, sideW, sideH);
  const Sizes& known = sizes->second;
  if (known.largestW >= sideW && known.largestH >= sideH) {
    // Drawn scaled down while the size keeps changing; a size that holds is a size at rest.
    if (pending.run < kSteadyFrames) {
      largest->lastUsedFrame = frame_;
      return largest;
    }
    pending_.erase(key);
    return Load(key, name, path, true, sideW, sideH);
  }
  // Growing past every size it has: once, with room to grow on.
  const int grownW =
      std::clamp(static_cast<int>(std::lround(sideW * kGrowHeadroom)), kMinSvgSide, kMaxSvgSide);
  const int grownH =
      std::clamp(static_cast<int>(std::lround(sideH * kGrowHeadroom)), kMinSvgSide, kMaxSvgSide);
  return Load(name + "@" + Size(grownW, grownH), name, path, true, grownW, grownH);
}

void SdlImages::DropTurned(const std::string& key) {
  auto it = turned_.find(key);
  if (it == turned_.end()) return;
  turnedBytes_ -=
      static_cast<std::size_t>(it->second.width) * static_cast<std::size_t>(it->second.height) * 4;
  SDL_DestroyTexture(it->second.texture);
  turnedAge_.erase(it->second.age);
  turned_.erase(it);
  Forget();
}

namespace {

// The angle step (SdlImages::kAngleStep) the quad's top edge is turned to, and whether it is mirrored.
int AngleStep(Vec2 across, Vec2 down, bool& mirrored) {
  mirrored = across.x * down.y - across.y * down.x < 0;
  const float degrees = std::atan2(across.y, across.x) * 180.0f / kPi;
  int step = static_cast<int>(std::lround(degrees / SdlImages::kAngleStep)) % SdlImages::kAngleSteps;
  if (step < 0) step += SdlImages::kAngleSteps;
  return step;
}

// Turned by less than half an angle step and not mirrored: drawn upright.
bool SlightTurn(Vec2 across, Vec2 down) {
  bool mirrored = false;
  return AngleStep(across, down, mirrored) == 0 && !mirrored;
}

}  // namespace

SdlImages::Turned* SdlImages::TurnedFor(const std::string& key, const CachedImage& image,
                                        const std::array<Vec2, 4>& corners, bool& slight) {
  const Vec2 across = corners[1] - corners[0];
  const Vec2 down = corners[3] - corners[0];
  bool mirrored = false;
  const int step = AngleStep(across, down, mirrored);
  slight = step == 0 && !mirrored;
  if (slight) return nullptr;
  Turning& turning = turning_[key];
  turning.lastUsedFrame = frame_;
  if (turning.spinning) return nullptr;
  const std::string turnedKey = key + "/" + std::to_string(step) + (mirrored ? "m" : "");
  if (auto it = turned_.find(turnedKey); it != turned_.end()) {
    it->second.lastUsedFrame = frame_;
    turnedAge_.splice(turnedAge_.end(), turnedAge_, it->second.age);
    return &it->second;
  }
  turning.steps.set(static_cast<std::size_t>(step + (mirrored ? kAngleSteps : 0)));
  if (turning.steps.count() > static_cast<std::size_t>(kSpinSteps)) {
    // Turning all the way round: each step would be used once a turn.
    turning.spinning = true;
    const std::string prefix = key + "/";
    std::vector<std::string> steps;
    for (const std::string& held : turnedAge_) {
      if (held.starts_with(prefix)) steps.push_back(held);
    }
    for (const std::string& held : steps) DropTurned(held);
    Log::Debug("video: " + key + " keeps turning; drawn through a scratch picture");
    return nullptr;
  }

  const float radians = static_cast<float>(step) * kAngleStep * kPi / 180.0f;
  const Vec2 ux{std::cos(radians), std::sin(radians)};
  const Vec2 uy = mirrored ? Vec2{ux.y, -ux.x} : Vec2{-ux.y, ux.x};
  const auto w = static_cast<float>(image.width);
  const auto h = static_cast<float>(image.height);
  const int width = static_cast<int>(std::ceil(std::abs(w * ux.x) + std::abs(h * uy.x))) + 2;
  const int height = static_cast<int>(std::ceil(std::abs(w * ux.y) + std::abs(h * uy.y))) + 2;
  const std::size_t bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
  while (turnedBytes_ + bytes > kTurnedBudgetBytes && !turnedAge_.empty()) {
    const std::string& oldest = turnedAge_.front();
    if (turned_.at(oldest).lastUsedFrame == frame_) return nullptr;  // all in use: draw directly
    DropTurned(std::string(oldest));
  }
  if (bytes > kTurnedBudgetBytes) return nullptr;
  SDL_Texture* texture =
      SDL_CreateTexture(renderer_, kPictureFormat, SDL_TEXTUREACCESS_TARGET, width, height);
  if (texture == nullptr) return nullptr;
  // The picture is turned by the same rasterizer that would draw it turned on the screen,
  // copied (not blended) onto a transparent picture so that its own transparency is kept.
  SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
  SDL_SetRenderTarget(renderer_, texture);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
  SDL_RenderClear(renderer_);
  const Vec2 centre{0.5f * static_cast<float>(width), 0.5f * static_cast<float>(height)};
  const Vec2 topLeft = centre - ux * (0.5f * w) - uy * (0.5f * h);
  const std::array<Vec2, 4> quad{topLeft, topLeft + ux * w, topLeft + ux * w + uy * h, topLeft + uy * h};
  CopyUnblended(renderer_, quad, image.texture);
  SDL_SetRenderTarget(renderer_, previous);
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);

  turnedAge_.push_back(turnedKey);
  Turned turned{texture, width, height, frame_, std::prev(turnedAge_.end())};
  turnedBytes_ += bytes;
  return &turned_.emplace(turnedKey, turned).first->second;
}

void SdlImages::BeginResolve() {
  memoNext_ = 0;
  scratchNext_ = 0;
}

SdlImages::Resolved SdlImages::Place(const CachedImage& image, const Turned* turned, Placing placing,
                                     const std::array<Vec2, 4>& corners) {
  Resolved resolved;
  resolved.texture = turned != nullptr ? turned->texture : image.texture;
  // Only the part of the drawing that shows anything is drawn.
  resolved.corners = PartOf(corners, image);
  const std::array<Vec2, 4>& q = resolved.corners;
  const Vec2 centre = (q[0] + q[1] + q[2] + q[3]) * 0.25f;
  const int width = placing == Placing::Turned ? turned->width : image.width;
  const int height = placing == Placing::Turned ? turned->height : image.height;
  resolved.upright = true;
  resolved.place =
      SDL_Rect{static_cast<int>(std::lround(centre.x - 0.5f * static_cast<float>(width))),
               static_cast<int>(std::lround(centre.y - 0.5f * static_cast<float>(height))), width, height};
  return resolved;
}

SdlImages::Resolved SdlImages::Resolve(const std::string& name, const std::array<Vec2, 4>& corners) {
  const Vec2 across = corners[1] - corners[0];
  const Vec2 down = corners[3] - corners[0];
  const std::size_t slot = memoNext_++;
  if (slot >= memo_.size()) memo_.resize(slot + 1);
  Memo& memo = memo_[slot];
  // The size and the turn are what the answer depends on; a quad that only moved (by a few
  // thousandths of a pixel in its edges, from the float arithmetic of a moving transform) has
  // the same one.
  constexpr float kSameEdge = 0.001f;
  const auto close = [](Vec2 a, Vec2 b) {
    return std::abs(a.x - b.x) < kSameEdge && std::abs(a.y - b.y) < kSameEdge;
  };
  if (memo.epoch == epoch_ && memo.placing != Placing::Spinning && close(memo.across, across) &&
      close(memo.down, down) && memo.name == name) {
    memo.image->lastUsedFrame = frame_;
    if (memo.turned != nullptr) {
      memo.turned->lastUsedFrame = frame_;
      turnedAge_.splice(turnedAge_.end(), turnedAge_, memo.turned->age);
    }
    return Place(*memo.image, memo.turned, memo.placing, corners);
  }
  if (memo.epoch == epoch_ && memo.placing == Placing::Spinning && memo.name == name &&
      std::abs(across.Length() - memo.across.Length()) < kSameEdge &&
      std::abs(down.Length() - memo.down.Length()) < kSameEdge && !Sheared(across, down) &&
      (across.x * down.y - across.y * down.x < 0) == (memo.across.x * memo.down.y - memo.across.y * memo.down.x < 0) &&
      !SlightTurn(across, down)) {
    // Turned on at the same size: through its scratch picture again.
    memo.image->lastUsedFrame = frame_;
    memo.turning->lastUsedFrame = frame_;
    Resolved resolved;
    resolved.texture = memo.image->texture;
    resolved.corners = PartOf(corners, *memo.image);
    IntoScratch(resolved, *memo.image);
    return resolved;
  }
  memo.epoch = 0;
  ++lookUps_;

  const std::string& path = FileOf(name);
  if (path.empty()) return {};
  const bool svg = path.size() > 4 && path.compare(path.size() - 4, 4, ".svg") == 0;
  CachedImage* image = nullptr;
  int sideW = 0;
  int sideH = 0;
  if (svg) {
    sideW = std::clamp(static_cast<int>(std::lround(across.Length())), kMinSvgSide, kMaxSvgSide);
    sideH = std::clamp(static_cast<int>(std::lround(down.Length())), kMinSvgSide, kMaxSvgSide);
    image = SvgFor(name, path, sideW, sideH);
  } else if (auto cached = images_.find(name); cached != images_.end()) {
    image = &cached->second;
  } else {
    image = Load(name, name, path, false, 0, 0);
  }
  if (image == nullptr || image->texture == nullptr) return {};
  image->lastUsedFrame = frame_;
  // Only an answer that is the picture at this very size is remembered: a size drawn scaled
  // for now must be asked for each frame to be found steady.
  const bool final = !svg || (image->requestedW == sideW && image->requestedH == sideH);
  const auto remember = [&](Turned* turned, Placing placing) {
    if (!final) return;
    memo.name = name;
    memo.across = across;
    memo.down = down;
    memo.epoch = epoch_;
    memo.image = image;
    memo.turned = turned;
    memo.placing = placing;
  };

  Resolved resolved;
  resolved.texture = image->texture;
  resolved.corners = PartOf(corners, *image);
  const std::array<Vec2, 4>& q = resolved.corners;
  const Vec2 partAcross = q[1] - q[0];
  const Vec2 partDown = q[3] - q[0];
  const bool exact = Near(partAcross.Length(), static_cast<float>(image->width)) &&
                     Near(partDown.Length(), static_cast<float>(image->height)) &&
                     !Sheared(partAcross, partDown);
  if (exact) {
    constexpr float kEpsilon = 0.01f;
    if (std::abs(partAcross.y) < kEpsilon && std::abs(partDown.x) < kEpsilon && partAcross.x > 0 &&
        partDown.y > 0) {
      remember(nullptr, Placing::Upright);
      return Place(*image, nullptr, Placing::Upright, corners);
    }
    bool slight = false;
    const std::string key = name + (svg ? "@" + Size(image->requestedW, image->requestedH) : "");
    if (Turned* turned = TurnedFor(key, *image, q, slight)) {
      remember(turned, Placing::Turned);
      return Place(*image, turned, Placing::Turned, corners);
    }
    if (slight) {
      remember(nullptr, Placing::Slight);
      return Place(*image, nullptr, Placing::Slight, corners);
    }
    if (auto turning = turning_.find(key); turning != turning_.end() && turning->second.spinning) {
      remember(nullptr, Placing::Spinning);
      if (final) memo.turning = &turning->second;
    }
  }
  // Scaled (a size on its way somewhere), spinning or with no room left among the turned.
  IntoScratch(resolved, *image);
  return resolved;
}

bool SdlImages::IntoScratch(Resolved& resolved, const CachedImage& image) {
  const std::array<Vec2, 4>& q = resolved.corners;
  const Vec2 across = q[1] - q[0];
  const Vec2 down = q[3] - q[0];
  // An upright quad (mirrored or not) is a scaled copy for SDL already.
  constexpr float kEpsilon = 0.01f;
  if (std::abs(across.y) < kEpsilon && std::abs(down.x) < kEpsilon) return false;
  const SDL_Rect bounds = OutputBounds(q, 1);
  if (bounds.w > kMaxScratchSide || bounds.h > kMaxScratchSide) return false;
  const std::size_t slot = scratchNext_++;
  if (slot >= scratch_.size()) scratch_.resize(slot + 1);
  Scratch& scratch = scratch_[slot];
  scratch.lastUsedFrame = frame_;
  if (scratch.capacityW < bounds.w || scratch.capacityH < bounds.h) {
    if (scratch.texture != nullptr) SDL_DestroyTexture(scratch.texture);
    // Room to grow on, so that a growing part does not make a new one every frame.
    constexpr int kRound = 32;
    const int w = (std::max(bounds.w, scratch.capacityW) + kRound - 1) / kRound * kRound;
    const int h = (std::max(bounds.h, scratch.capacityH) + kRound - 1) / kRound * kRound;
    scratch = Scratch{};
    scratch.lastUsedFrame = frame_;
    scratch.texture = SDL_CreateTexture(
        renderer_, kPictureFormat, ownTriangles_ ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_TARGET, w, h);
    if (scratch.texture == nullptr) return false;
    SDL_SetTextureBlendMode(scratch.texture, SDL_BLENDMODE_BLEND);
    scratch.capacityW = w;
    scratch.capacityH = h;
    scratch.usedW = w;  // not known to be clear
    scratch.usedH = h;
  }
  const Vec2 offset{static_cast<float>(bounds.x), static_cast<float>(bounds.y)};
  const std::array<Vec2, 4> local{q[0] - offset, q[1] - offset, q[2] - offset, q[3] - offset};
  if (scratch.source != image.id || scratch.local != local) {
    if (!DrawScratch(scratch, image, local, bounds.w, bounds.h)) return false;
    scratch.source = image.id;
    scratch.local = local;
    scratch.usedW = bounds.w;
    scratch.usedH = bounds.h;
    ++scratchDrawings_;
  }
  resolved.texture = scratch.texture;
  resolved.upright = true;
  resolved.place = bounds;
  resolved.from = SDL_Rect{0, 0, bounds.w, bounds.h};
  return true;
}

bool SdlImages::ReadTexels(const CachedImage& image, Scratch& scratch) {
  if (scratch.texelsOf == image.id && !scratch.texels.empty()) return true;
  scratch.texelsOf = 0;
  scratch.texels.assign(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height), 0);
  // Copied upright at its own size, unblended and untinted, onto a picture of the same format:
  // the texture's very pixels.
  SDL_Texture* copy =
      SDL_CreateTexture(renderer_, kPictureFormat, SDL_TEXTUREACCESS_TARGET, image.width, image.height);
  if (copy == nullptr) return false;
  Uint8 r = 255;
  Uint8 g = 255;
  Uint8 b = 255;
  Uint8 a = 255;
  SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
  SDL_GetTextureColorMod(image.texture, &r, &g, &b);
  SDL_GetTextureAlphaMod(image.texture, &a);
  SDL_GetTextureBlendMode(image.texture, &mode);
  SDL_SetTextureColorMod(image.texture, 255, 255, 255);
  SDL_SetTextureAlphaMod(image.texture, 255);
  SDL_SetTextureBlendMode(image.texture, SDL_BLENDMODE_NONE);
  SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
  SDL_SetRenderTarget(renderer_, copy);
  const bool read = SDL_RenderCopy(renderer_, image.texture, nullptr, nullptr) == 0 &&
                    SDL_RenderReadPixels(renderer_, nullptr, kPictureFormat, scratch.texels.data(),
                                         image.width * 4) == 0;
  SDL_SetRenderTarget(renderer_, previous);
  SDL_SetTextureColorMod(image.texture, r, g, b);
  SDL_SetTextureAlphaMod(image.texture, a);
  SDL_SetTextureBlendMode(image.texture, mode);
  SDL_DestroyTexture(copy);
  if (!read) {
    Log::Warning(std::string("video: cannot read back ") + image.name + ": " + SDL_GetError());
    scratch.texels.clear();
    return false;
  }
  scratch.texelsOf = image.id;
  scratch.texelsW = image.width;
  scratch.texelsH = image.height;
  return true;
}

bool SdlImages::DrawScratch(Scratch& scratch, const CachedImage& image, const std::array<Vec2, 4>& local,
                            int width, int height) {
  const SDL_Rect clear{0, 0, std::max(scratch.usedW, width), std::max(scratch.usedH, height)};
  if (!ownTriangles_) {
    // Copied, not blended, onto a transparent picture, as a turned picture is made; a whole-pixel
    // offset keeps the pixels the triangles cover and the texels they take.
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    SDL_SetRenderTarget(renderer_, scratch.texture);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderFillRect(renderer_, &clear);
    CopyUnblended(renderer_, local, image.texture);
    SDL_SetRenderTarget(renderer_, previous);
    return true;
  }
  if (!ReadTexels(image, scratch)) return false;
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(scratch.texture, &clear, &pixels, &pitch) != 0) return false;
  // The locked part starts at the picture's top-left corner, so its rows are the picture's.
  for (int y = 0; y < clear.h; ++y) {
    std::memset(static_cast<Uint8*>(pixels) + static_cast<std::ptrdiff_t>(y) * pitch, 0,
                static_cast<std::size_t>(clear.w) * 4);
  }
  std::vector<SDL_Vertex> vertices;
  std::vector<int> indices;
  TexturedQuadMesh(local, SDL_Color{255, 255, 255, 255}, true, vertices, indices);
  CopyTriangles(PixelRows{scratch.texels.data(), scratch.texelsW, scratch.texelsH, scratch.texelsW}, vertices,
                indices, PixelRows{static_cast<std::uint32_t*>(pixels), clear.w, clear.h, pitch / 4});
  SDL_UnlockTexture(scratch.texture);
  return true;
}

void SdlImages::BeginLook() {
  ++look_;
  // Sizes an animation passed through are forgotten after a look without them.
  for (auto it = hiddenSeen_.begin(); it != hiddenSeen_.end();) {
    it = it->second < look_ - 1 ? hiddenSeen_.erase(it) : std::next(it);
  }
}

void SdlImages::Expect(const std::string& name, const std::array<Vec2, 4>& corners) {
  const std::string& path = FileOf(name);
  if (path.size() <= 4 || path.compare(path.size() - 4, 4, ".svg") != 0) return;
  if (Sheared(corners[1] - corners[0], corners[3] - corners[0])) return;
  const int sideW =
      std::clamp(static_cast<int>(std::lround((corners[1] - corners[0]).Length())), kMinSvgSide, kMaxSvgSide);
  const int sideH =
      std::clamp(static_cast<int>(std::lround((corners[3] - corners[0]).Length())), kMinSvgSide, kMaxSvgSide);
  // Large hidden pictures (another world's background) are not shown in the middle of play.
  if (sideW > kMaxExpectedSide || sideH > kMaxExpectedSide) return;
  const int grownW =
      std::clamp(static_cast<int>(std::lround(sideW * kGrowHeadroom)), kMinSvgSide, kMaxSvgSide);
  const int grownH =
      std::clamp(static_cast<int>(std::lround(sideH * kGrowHeadroom)), kMinSvgSide, kMaxSvgSide);
  // A picture is made ahead once, at its first steady size: a hidden part may keep a size an
  // animation left it at, which is not the size it will be shown at again.
  const auto largest = sizes_.find(name);
  if (largest != sizes_.end() && !largest->second.largestKey.empty()) {
    if (auto cached = images_.find(name + "@" + Size(sideW, sideH)); cached != images_.end()) {
      cached->second.lastUsedFrame = frame_;
    }
    if (auto cached = images_.find(largest->second.largestKey); cached != images_.end()) {
      cached->second.lastUsedFrame = frame_;
    }
    return;
  }
  // A size seen at one look only may be a frame of an animation; one seen at two looks in a
  // row is where the part rests.
  std::int64_t& seen = hiddenSeen_[name + "@" + Size(sideW, sideH)];
  const bool steady = seen == look_ - 1 || seen == look_;
  seen = look_;
  if (!steady) return;
  for (const auto& [w, h] : {std::pair{sideW, sideH}, std::pair{grownW, grownH}}) {
    const std::string key = name + "@" + Size(w, h);
    if (auto cached = images_.find(key); cached != images_.end()) {
      cached->second.lastUsedFrame = frame_;
      continue;
    }
    if (expectedKeys_.count(key) > 0) continue;
    expectedKeys_[key] = true;
    expected_.push_back(Expected{key, name, path, w, h});
  }
}

bool SdlImages::PrepareNext() {
  while (!expected_.empty()) {
    const Expected next = std::move(expected_.front());
    expected_.pop_front();
    expectedKeys_.erase(next.key);
    if (images_.count(next.key) > 0) continue;
    Load(next.key, next.name, next.path, true, next.sideW, next.sideH);
    return true;
  }
  return false;
}

void SdlImages::EndFrame() {
  ++frame_;
  // What is dropped has been unused for seconds: a look twice a second is enough.
  if (frame_ % kSweepFrames != 0) return;
  const std::uint64_t epoch = epoch_;
  bool freed = false;
  for (auto it = images_.begin(); it != images_.end();) {
    if (it->second.rasterized && frame_ - it->second.lastUsedFrame > kKeepFrames) {
      if (it->second.texture != nullptr) SDL_DestroyTexture(it->second.texture);
      Forget();
      const std::string name = it->second.name;
      const bool wasLargest = sizes_[name].largestKey == it->first;
      it = images_.erase(it);
      if (wasLargest) {
        Sizes& sizes = sizes_[name];
        sizes = Sizes{};
        for (const auto& [key, image] : images_) {
          if (image.name == name && image.texture != nullptr &&
              image.requestedW * image.requestedH > sizes.largestW * sizes.largestH) {
            sizes.largestKey = key;
            sizes.largestW = image.requestedW;
            sizes.largestH = image.requestedH;
          }
        }
      }
    } else {
      ++it;
    }
  }
  while (!turnedAge_.empty() && frame_ - turned_.at(turnedAge_.front()).lastUsedFrame > kKeepFrames) {
    DropTurned(std::string(turnedAge_.front()));
  }
  for (auto it = pending_.begin(); it != pending_.end();) {
    it = frame_ - it->second.lastFrame > kForgetPendingFrames ? pending_.erase(it) : std::next(it);
  }
  for (auto it = turning_.begin(); it != turning_.end();) {
    if (frame_ - it->second.lastUsedFrame > kKeepFrames) {
      it = turning_.erase(it);
      Forget();  // a spinning item's remembered answer points at it
    } else {
      ++it;
    }
  }
  // Scratch pictures of an animation that has ended.
  for (Scratch& scratch : scratch_) {
    if (scratch.texture != nullptr && frame_ - scratch.lastUsedFrame > kScratchKeepFrames) {
      SDL_DestroyTexture(scratch.texture);
      scratch = Scratch{};
      freed = true;
    }
  }
#if defined(__GLIBC__)
  // Pictures are large blocks among many small ones: the pages of those dropped go back to the
  // system at once instead of staying with the process until the heap's top is free.
  if (freed || epoch != epoch_) malloc_trim(0);
#else
  static_cast<void>(freed);
  static_cast<void>(epoch);
#endif
}

}  // namespace platform
