#pragma once

#include <SDL.h>

#include <array>
#include <bitset>
#include <chrono>
#include <cstdint>
#include <list>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/backend/sdl/PictureStore.hpp"
#include "platform/core/Math.hpp"

namespace platform {

// The window's pictures: PNGs loaded once, SVG drawings rasterized at the sizes they are drawn
// at, and turned drawings turned once per angle step. Owned by SdlVideo; main thread only.
//
// Sizes. A drawing is rasterized at exactly the size it takes on the display, so that the
// software renderer copies it pixel for pixel. A size is kept for as long as it is used now and
// then (kKeepFrames), so an attempt played again finds everything it needs. A grow or pulse
// animation asks for a new size every frame: such a size is drawn scaled down from the largest
// size already rasterized, and only a size held for kSteadyFrames frames in a row (a sprite at
// rest) gets its own rasterization. When a picture grows past everything it has, it is
// rasterized once a good deal larger (kGrowHeadroom), so that a growing effect costs one or two
// rasterizations rather than one a frame.
//
// Turned drawings. SDL's software renderer draws a turned picture through its triangle
// rasterizer, several times slower per pixel when it blends than when it copies, and than a
// straight blended copy. A drawing turned or mirrored at its exact size is therefore turned once
// per angle step (kAngleStep) into a picture of its own, and that is blended upright at whole
// pixels. The turned pictures share a memory budget (kTurnedBudgetBytes); the least recently
// used go first. A drawing that keeps turning all the way round (the sphere: more than
// kSpinSteps steps) would fill any budget with steps used once a turn, so it is not kept turned.
//
// Scratch pictures. Whatever is still drawn turned or sheared (a spinning drawing, a turned part
// while it grows) is copied by the triangle rasterizer into a scratch picture of its own, at the
// same place within a whole-pixel offset, and that is blended upright: the pixels the triangles
// cover and the texels they take are the ones drawing it directly would give, at the cost of a
// copy rather than a blend. A scratch picture is drawn again only when what it shows changes.
// With SDL's software renderer the copy is CopyTriangles' (the same pixels, several times
// quicker) into a streaming texture, from the source's pixels read back once.
//
// Each frame's look-ups are remembered by their place in the frame: an item drawn with the same
// picture at the same size and turn as last frame (it may have moved) takes last frame's answer
// without looking anything up by name, until anything is dropped from the cache. A spinning
// drawing takes it at any turn while its size stays.
class SdlImages {
 public:
  // A loaded picture, as the cache keeps it.
  struct CachedImage {
    SDL_Texture* texture = nullptr;
    std::string name;
    int width = 0;  // the texture's size in pixels
    int height = 0;
    int requestedW = 0;  // an SVG: the size it was rasterized for
    int requestedH = 0;
    std::uint64_t id = 0;  // a new number for each texture made
    std::int64_t lastUsedFrame = 0;
    bool rasterized = false;  // an SVG at one size
    // The part of the whole picture the texture holds (transparent borders cut off).
    float u0 = 0;
    float v0 = 0;
    float u1 = 1;
    float v1 = 1;
  };

  // How one drawing item is drawn this frame: either the part `from` of `texture` (all of it
  // when `from` is empty) upright into `place` (whole pixels, the same size), or `texture` over
  // the quad `corners` (drawable pixels).
  struct Resolved {
    SDL_Texture* texture = nullptr;
    bool upright = false;
    SDL_Rect place{};
    SDL_Rect from{};
    std::array<Vec2, 4> corners{};
  };

  static constexpr int kMinSvgSide = 4;
  static constexpr int kMaxSvgSide = 2048;
  static constexpr std::int64_t kKeepFrames = 60 * 10;
  static constexpr int kSteadyFrames = 30;
  static constexpr int kMaxExpectedSide = 256;
  static constexpr float kGrowHeadroom = 1.3f;
  static constexpr float kAngleStep = 1.5f;  // degrees
  static constexpr int kAngleSteps = static_cast<int>(360.0f / kAngleStep + 0.5f);
  static constexpr std::size_t kTurnedBudgetBytes = std::size_t{4} << 20;
  static constexpr int kSpinSteps = 40;
  // Larger quads (a shaken background) are drawn by the triangles directly.
  static constexpr int kMaxScratchSide = 512;

  // Rasterized drawings are kept between starts in `dataDir` (PictureStore); empty keeps none.
  SdlImages(SDL_Renderer* renderer, std::string assetsDir, const std::string& dataDir = {});
  ~SdlImages();
  SdlImages(const SdlImages&) = delete;
  SdlImages& operator=(const SdlImages&) = delete;

  // A frame's look-ups begin: the items are resolved in their order in the frame after it.
  void BeginResolve();
  // How to draw picture `name` over the quad with these drawable-pixel corners (DrawItem
  // order); a null texture when the picture is missing or cannot be read (said once in the log).
  // May draw into textures of its own: call it before the frame's drawing starts.
  Resolved Resolve(const std::string& name, const std::array<Vec2, 4>& corners);
  // A look at the scene's hidden parts begins: Expect is called for each of them after.
  void BeginLook();
  // A picture that may be drawn any moment over these corners (a hidden part of the scene):
  // once it is seen at the same size at two looks in a row, that size and the larger size a
  // grow animation would draw it from are queued to be rasterized ahead; sizes already held
  // are kept.
  void Expect(const std::string& name, const std::array<Vec2, 4>& corners);
  // Rasterizes one queued size; false when nothing was queued.
  bool PrepareNext();
  // At the end of each presented frame: drops sizes and turned pictures nobody drew for a while.
  void EndFrame();

  // What the cache holds, for tests and the log.
  std::size_t Rasterizations() const { return rasterizations_; }
  std::size_t TurnedPictures() const { return turned_.size(); }
  std::size_t TurnedBytes() const { return turnedBytes_; }
  // How many scratch pictures were drawn, and how many look-ups were answered by name.
  std::size_t ScratchDrawings() const { return scratchDrawings_; }
  std::size_t LookUps() const { return lookUps_; }

 private:
  // What is known of one SVG drawing's sizes.
  struct Sizes {
    std::string largestKey;  // the cached size with the largest area; empty when none
    int largestW = 0;
    int largestH = 0;
  };
  // A size drawn scaled for now: for how many frames in a row it has been asked for.
  struct Pending {
    std::int64_t lastFrame = -2;
    int run = 0;
  };
  struct Turned {
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
    std::int64_t lastUsedFrame = 0;
    std::list<std::string>::iterator age;
  };
  // The angle steps a cached size has been turned to since it was last left unused.
  struct Turning {
    std::bitset<2 * kAngleSteps> steps;  // mirrored or not
    bool spinning = false;
    std::int64_t lastUsedFrame = 0;
  };
  // A picture drawn into for one item of the frame.
  struct Scratch {
    SDL_Texture* texture = nullptr;
    int capacityW = 0;
    int capacityH = 0;
    int usedW = 0;  // the part the last drawing took
    int usedH = 0;
    std::uint64_t source = 0;  // the id of the picture drawn in it
    std::array<Vec2, 4> local{};
    std::int64_t lastUsedFrame = 0;
    // With the software renderer the scratch picture is written by CopyTriangles from a copy of
    // the source picture's pixels, read back once (`texelsOf`: the id they belong to).
    std::vector<std::uint32_t> texels;
    std::uint64_t texelsOf = 0;
    int texelsW = 0;
    int texelsH = 0;
  };
  // How an item was placed, for the next frame's look-up.
  // Spinning: at its size but turned through a scratch picture, whatever the turn.
  enum class Placing { Upright, Turned, Slight, Spinning };
  struct Memo {
    std::string name;
    Vec2 across;
    Vec2 down;
    std::uint64_t epoch = 0;  // 0: nothing remembered
    CachedImage* image = nullptr;
    Turned* turned = nullptr;
    Turning* turning = nullptr;  // Spinning: the drawing's turns
    Placing placing = Placing::Upright;
  };

  const std::string& FileOf(const std::string& name);
  // The cached texture for `key`, loading the file (rasterized at sideW x sideH for an SVG).
  CachedImage* Load(const std::string& key, const std::string& name, const std::string& path, bool svg,
                    int sideW, int sideH);
  // The drawing rasterized now at sideW x sideH, trimmed and in the window's pixel order, and
  // kept in the picture store for the next start; null when it cannot be read.
  SDL_Surface* Rasterize(const std::string& name, const std::string& path, int sideW, int sideH,
                         CachedImage& image, bool& opaque);
  // Which cached size of an SVG drawing to draw for a quad of sideW x sideH display pixels.
  CachedImage* SvgFor(const std::string& name, const std::string& path, int sideW, int sideH);
  // The drawing `image` turned as the quad `corners` (its exact size) turns it; null when the
  // turn is too slight to matter (`slight` is then set), the drawing keeps turning all the way
  // round or the budget has no room.
  Turned* TurnedFor(const std::string& key, const CachedImage& image, const std::array<Vec2, 4>& corners,
                    bool& slight);
  void DropTurned(const std::string& key);
  // `resolved` (a quad drawn by the triangles) drawn into a scratch picture and placed upright;
  // false when the quad is upright or too large for one.
  bool IntoScratch(Resolved& resolved, const CachedImage& image);
  // The scratch picture drawn with the triangles of `local` (SDL's or CopyTriangles).
  bool DrawScratch(Scratch& scratch, const CachedImage& image, const std::array<Vec2, 4>& local, int width,
                   int height);
  // The pixels of `image`'s texture, read back; false when it cannot be read.
  bool ReadTexels(const CachedImage& image, Scratch& scratch);
  // Where `image` (or `turned`) goes over the quad `corners`, as Resolve found it before.
  static Resolved Place(const CachedImage& image, const Turned* turned, Placing placing,
                        const std::array<Vec2, 4>& corners);
  // Something was dropped from the cache: what the items resolved to last frame may be gone.
  void Forget() { ++epoch_; }

  SDL_Renderer* renderer_;
  // SDL's software renderer: scratch pictures are turned by CopyTriangles, which gives the same
  // pixels as its triangles at a fraction of the cost.
  bool ownTriangles_ = false;
  std::string assetsDir_;
  std::unordered_map<std::string, std::string> files_;  // name -> file; empty when missing
  // By name for a PNG, by name and size ("art/sfera@163x163") for an SVG; the texture is null
  // for pictures that could not be loaded.
  std::unordered_map<std::string, CachedImage> images_;
  std::unordered_map<std::string, Sizes> sizes_;
  std::unordered_map<std::string, Pending> pending_;  // by size key
  // Sizes to rasterize ahead, by size key.
  struct Expected {
    std::string key;
    std::string name;
    std::string path;
    int sideW;
    int sideH;
  };
  std::list<Expected> expected_;
  std::unordered_map<std::string, bool> expectedKeys_;
  std::unordered_map<std::string, std::int64_t> hiddenSeen_;  // size key -> the last look it was seen at
  std::int64_t look_ = 0;
  // By size key, angle step and mirroring ("art/sfera@163x163/17m").
  std::unordered_map<std::string, Turned> turned_;
  std::list<std::string> turnedAge_;  // least recently used first
  std::size_t turnedBytes_ = 0;
  std::unordered_map<std::string, Turning> turning_;  // by size key
  std::vector<Scratch> scratch_;                      // by the order items use them in a frame
  std::size_t scratchNext_ = 0;
  std::size_t scratchDrawings_ = 0;
  std::vector<Memo> memo_;  // by the order of the look-ups in a frame
  std::size_t memoNext_ = 0;
  std::uint64_t epoch_ = 1;
  std::uint64_t nextId_ = 0;
  std::size_t lookUps_ = 0;
  std::int64_t frame_ = 0;
  std::size_t rasterizations_ = 0;
  PictureStore store_;
  std::chrono::steady_clock::time_point openedAt_ = std::chrono::steady_clock::now();
};

}  // namespace platform
