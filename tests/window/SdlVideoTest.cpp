#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "TestFiles.hpp"
#include "platform/backend/sdl/SdlBackend.hpp"
#include "platform/backend/sdl/SdlDraw.hpp"
#include "platform/backend/sdl/SdlImages.hpp"
#include "platform/backend/sdl/SdlVideo.hpp"
#include "platform/log/Log.hpp"

namespace platform {
namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 240;
const Color kBackground = Color::Rgb(20, 40, 60);

struct Pixel {
  int r = 0, g = 0, b = 0;
};

bool NearBy(Pixel p, int r, int g, int b, int tolerance) {
  return std::abs(p.r - r) <= tolerance && std::abs(p.g - g) <= tolerance && std::abs(p.b - b) <= tolerance;
}

bool Near(Pixel p, int r, int g, int b) { return NearBy(p, r, g, b, 3); }

std::ostream& operator<<(std::ostream& out, Pixel p) {
  return out << "rgb(" << p.r << "," << p.g << "," << p.b << ")";
}

struct Box {
  int minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1;
  bool Empty() const { return maxX < 0; }
  int Width() const { return maxX - minX + 1; }
  int Height() const { return maxY - minY + 1; }
};

// A saved screenshot read back from its PNG file.
class Picture {
 public:
  explicit Picture(const std::string& path) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (loaded == nullptr) return;
    surface_ = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
  }
  ~Picture() {
    if (surface_ != nullptr) SDL_FreeSurface(surface_);
  }
  Picture(const Picture&) = delete;
  Picture& operator=(const Picture&) = delete;

  bool Loaded() const { return surface_ != nullptr; }
  int Width() const { return surface_->w; }
  int Height() const { return surface_->h; }
  Pixel At(int x, int y) const {
    const auto* row = static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch;
    return Pixel{row[x * 4], row[x * 4 + 1], row[x * 4 + 2]};
  }
  // Where the nearly white pixels are.
  Box WhiteBox() const {
    Box box;
    for (int y = 0; y < Height(); ++y) {
      for (int x = 0; x < Width(); ++x) {
        const Pixel p = At(x, y);
        if (p.r > 200 && p.g > 200 && p.b > 200) {
          box.minX = std::min(box.minX, x);
          box.minY = std::min(box.minY, y);
          box.maxX = std::max(box.maxX, x);
          box.maxY = std::max(box.maxY, y);
        }
      }
    }
    return box;
  }

 private:
  SDL_Surface* surface_ = nullptr;
};

std::array<Vec2, 4> AxisQuad(float left, float top, float right, float bottom) {
  return {Vec2{left, top}, Vec2{right, top}, Vec2{right, bottom}, Vec2{left, bottom}};
}

// A square of half-size `half` centred on `centre`, turned `degrees` on the screen.
std::array<Vec2, 4> TurnedQuad(Vec2 centre, float half, float degrees) {
  const float a = degrees * kDeg2Rad;
  const Vec2 right{std::cos(a) * half, -std::sin(a) * half};
  const Vec2 up{-std::sin(a) * half, -std::cos(a) * half};
  return {centre + up - right, centre + up + right, centre - up + right, centre - up - right};
}

DrawItem Shape(DrawKind kind, std::array<Vec2, 4> corners, Color color) {
  DrawItem item;
  item.kind = kind;
  item.corners = corners;
  item.color = color;
  return item;
}

DrawItem Text(std::string text, Vec2 anchorPoint, float lineHeight, TextAnchor anchor, float angle = 0) {
  DrawItem item;
  item.kind = DrawKind::Text;
  item.text = std::move(text);
  item.anchorPoint = anchorPoint;
  item.lineHeight = lineHeight;
  item.anchor = anchor;
  item.angle = angle;
  item.color = Color::White();
  return item;
}

bool SamePixels(const Picture& a, const Picture& b) {
  if (a.Width() != b.Width() || a.Height() != b.Height()) return false;
  for (int y = 0; y < a.Height(); ++y) {
    for (int x = 0; x < a.Width(); ++x) {
      const Pixel p = a.At(x, y);
      const Pixel q = b.At(x, y);
      if (p.r != q.r || p.g != q.g || p.b != q.b) return false;
    }
  }
  return true;
}

class SdlVideoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::Clear();
    std::filesystem::create_directories(assets_.Path() / "art");
    VideoOptions options;
    options.title = "window test";
    options.width = kWidth;
    options.height = kHeight;
    video_ = CreateSdlVideo(options, assets_.Path().string());
    ASSERT_NE(video_, nullptr) << "no window; is a display (Xvfb) there?";
  }

  RenderFrame Frame() const {
    RenderFrame frame;
    frame.width = video_->Width();
    frame.height = video_->Height();
    frame.clearColor = kBackground;
    return frame;
  }

  // Presents the frame, saves the screenshot and reads it back.
  std::unique_ptr<Picture> Shoot(const RenderFrame& frame) {
    video_->Present(frame);
    const std::string path = output_.File("shot" + std::to_string(shots_++) + ".png");
    EXPECT_TRUE(video_->SaveScreenshot(path));
    auto picture = std::make_unique<Picture>(path);
    EXPECT_TRUE(picture->Loaded()) << IMG_GetError();
    return picture;
  }

  // Waits until SDL has handed over what the X server sent about the new window (its mouse
  // entry, exposure, focus), so that pushed events are all a test sees.
  void DrainEvents() {
    std::vector<InputEvent> ignored;
    Uint32 quietSince = SDL_GetTicks();
    const Uint32 start = quietSince;
    while (SDL_GetTicks() - quietSince < 150 && SDL_GetTicks() - start < 3000) {
      const std::size_t before = ignored.size();
      video_->PollEvents(ignored);
      if (ignored.size() != before) quietSince = SDL_GetTicks();
      SDL_Delay(10);
    }
  }

  // Opens the window anew with `data` as its data folder, as the game's next start would.
  SdlVideo* Restart(const TempDir& data) {
    video_.reset();
    VideoOptions options;
    options.title = "window test";
    options.width = kWidth;
    options.height = kHeight;
    options.dataDir = data.Path().string();
    video_ = CreateSdlVideo(options, assets_.Path().string());
    return dynamic_cast<SdlVideo*>(video_.get());
  }

  TempDir assets_;
  TempDir output_;
  std::unique_ptr<VideoBackend> video_;
  int shots_ = 0;
};

void WritePng(const std::string& path, SDL_Color color) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32);
  ASSERT_NE(surface, nullptr);
  SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, color.r, color.g, color.b, color.a));
  ASSERT_EQ(IMG_SavePNG(surface, path.c_str()), 0) << IMG_GetError();
  SDL_FreeSurface(surface);
}

TEST_F(SdlVideoTest, WindowHasTheAskedSize) {
  EXPECT_EQ(video_->Width(), kWidth);
  EXPECT_EQ(video_->Height(), kHeight);
}

TEST_F(SdlVideoTest, DrawsShapesImageAndTextWhereTheFrameSays) {
  WritePng((assets_.Path() / "art" / "probe.png").string(), SDL_Color{200, 100, 50, 255});
  RenderFrame frame = Frame();
  frame.items.push_back(Shape(DrawKind::Rectangle, AxisQuad(20, 20, 100, 80), Color::Rgb(255, 0, 0)));
  frame.items.push_back(Shape(DrawKind::Ellipse, AxisQuad(120, 20, 200, 100), Color::Rgb(0, 255, 0)));
  frame.items.push_back(Shape(DrawKind::Rectangle, TurnedQuad({60, 170}, 30, 45), Color::Rgb(0, 0, 255)));
  DrawItem image = Shape(DrawKind::Image, AxisQuad(220, 20, 300, 100), Color::White());
  image.image = "art/probe";
  frame.items.push_back(image);
  frame.items.push_back(Text("Bananorbit", {230, 180}, 32, TextAnchor::MiddleCenter));

  auto picture = Shoot(frame);
  ASSERT_TRUE(picture->Loaded());
  ASSERT_EQ(picture->Width(), kWidth);
  ASSERT_EQ(picture->Height(), kHeight);

  EXPECT_PRED4(Near, picture->At(60, 50), 255, 0, 0) << picture->At(60, 50);
  EXPECT_PRED4(Near, picture->At(22, 22), 255, 0, 0) << picture->At(22, 22);
  EXPECT_PRED4(Near, picture->At(5, 5), 20, 40, 60) << picture->At(5, 5);
  EXPECT_PRED4(Near, picture->At(105, 50), 20, 40, 60) << picture->At(105, 50);
  // The ellipse fills its middle but not the corners of its quad.
  EXPECT_PRED4(Near, picture->At(160, 60), 0, 255, 0) << picture->At(160, 60);
  EXPECT_PRED4(Near, picture->At(160, 23), 0, 255, 0) << picture->At(160, 23);
  EXPECT_PRED4(Near, picture->At(124, 24), 20, 40, 60) << picture->At(124, 24);
  EXPECT_PRED4(Near, picture->At(196, 96), 20, 40, 60) << picture->At(196, 96);
  // The turned square is a diamond: its tips stick out beyond the unturned square's sides,
  // and the unturned square's corners stay empty.
  EXPECT_PRED4(Near, picture->At(60, 170), 0, 0, 255) << picture->At(60, 170);
  EXPECT_PRED4(Near, picture->At(60, 133), 0, 0, 255) << picture->At(60, 133);
  EXPECT_PRED4(Near, picture->At(23, 170), 0, 0, 255) << picture->At(23, 170);
  EXPECT_PRED4(Near, picture->At(33, 143), 20, 40, 60) << picture->At(33, 143);
  EXPECT_PRED4(Near, picture->At(87, 197), 20, 40, 60) << picture->At(87, 197);
  EXPECT_PRED4(Near, picture->At(260, 60), 200, 100, 50) << picture->At(260, 60);
  EXPECT_PRED4(Near, picture->At(222, 22), 200, 100, 50) << picture->At(222, 22);

  const Box text = picture->WhiteBox();
  ASSERT_FALSE(text.Empty()) << "no text drawn";
  EXPECT_NEAR((text.minX + text.maxX) / 2.0, 230, 4);
  EXPECT_NEAR((text.minY + text.maxY) / 2.0, 180, 6);
  EXPECT_GT(text.Width(), 100);
  EXPECT_LT(text.Height(), 32);
  EXPECT_GT(text.Height(), 12);
}

TEST_F(SdlVideoTest, TintsAndBlendsByColour) {
  WritePng((assets_.Path() / "art" / "white.png").string(), SDL_Color{255, 255, 255, 255});
  RenderFrame frame = Frame();
  DrawItem tinted = Shape(DrawKind::Image, AxisQuad(10, 10, 60, 60), Color::Rgb(0, 255, 255));
  tinted.image = "art/white";
  frame.items.push_back(tinted);
  // Half-transparent white over the background.
  frame.items.push_back(Shape(DrawKind::Rectangle, AxisQuad(100, 10, 150, 60), {1, 1, 1, 0.5f}));
  // Drawn later, drawn over: back to front.
  frame.items.push_back(Shape(DrawKind::Rectangle, AxisQuad(200, 10, 260, 60), Color::Rgb(255, 0, 0)));
  frame.items.push_back(Shape(DrawKind::Rectangle, AxisQuad(230, 10, 290, 60), Color::Rgb(0, 0, 255)));

  auto picture = Shoot(frame);
  ASSERT_TRUE(picture->Loaded());
  EXPECT_PRED4(Near, picture->At(35, 35), 0, 255, 255) << picture->At(35, 35);
  EXPECT_PRED5(NearBy, picture->At(125, 35), 138, 148, 158, 4) << picture->At(125, 35);
  EXPECT_PRED4(Near, picture->At(215, 35), 255, 0, 0) << picture->At(215, 35);
  EXPECT_PRED4(Near, picture->At(245, 35), 0, 0, 255) << picture->At(245, 35);
}

TEST_F(SdlVideoTest, MirroredImageKeepsItsCornersWhereTheyLand) {
  // Left half red, right half blue.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGBA32);
  ASSERT_NE(surface, nullptr);
  SDL_Rect left{0, 0, 4, 8};
  SDL_Rect right{4, 0, 4, 8};
  SDL_FillRect(surface, &left, SDL_MapRGBA(surface->format, 255, 0, 0, 255));
  SDL_FillRect(surface, &right, SDL_MapRGBA(surface->format, 0, 0, 255, 255));
  ASSERT_EQ(IMG_SavePNG(surface, (assets_.Path() / "art" / "halves.png").string().c_str()), 0);
  SDL_FreeSurface(surface);

  RenderFrame frame = Frame();
  DrawItem plain = Shape(DrawKind::Image, AxisQuad(20, 20, 100, 100), Color::White());
  plain.image = "art/halves";
  DrawItem mirrored = plain;
  mirrored.corners = AxisQuad(220, 20, 140, 100);  // x flipped
  frame.items.push_back(plain);
  frame.items.push_back(mirrored);

  auto picture = Shoot(frame);
  ASSERT_TRUE(picture->Loaded());
  EXPECT_PRED4(Near, picture->At(30, 60), 255, 0, 0) << picture->At(30, 60);
  EXPECT_PRED4(Near, picture->At(90, 60), 0, 0, 255) << picture->At(90, 60);
  EXPECT_PRED4(Near, picture->At(150, 60), 0, 0, 255) << picture->At(150, 60);
  EXPECT_PRED4(Near, picture->At(210, 60), 255, 0, 0) << picture->At(210, 60);
}

TEST_F(SdlVideoTest, MissingImageIsItsTintedRectangleAndLoggedOnce) {
  RenderFrame frame = Frame();
  DrawItem missing = Shape(DrawKind::Image, AxisQuad(40, 40, 120, 120), Color::Rgb(255, 255, 0));
  missing.image = "art/nowhere";
  frame.items.push_back(missing);
  video_->Present(frame);
  auto picture = Shoot(frame);
  ASSERT_TRUE(picture->Loaded());
  EXPECT_PRED4(Near, picture->At(80, 80), 255, 255, 0) << picture->At(80, 80);
  EXPECT_EQ(Log::Count("art/nowhere"), 1u);
}

TEST_F(SdlVideoTest, SvgImagesLoadToo) {
  std::FILE* file = std::fopen((assets_.Path() / "art" / "drawn.svg").string().c_str(), "w");
  ASSERT_NE(file, nullptr);
  std::fputs(
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"16\" height=\"16\">"
      "<rect width=\"16\" height=\"16\" fill=\"#00ff00\"/></svg>",
      file);
  std::fclose(file);
  RenderFrame frame = Frame();
  DrawItem image = Shape(DrawKind::Image, AxisQuad(40, 40, 120, 120), Color::White());
  image.image = "art/drawn";
  frame.items.push_back(image);
  auto picture = Shoot(frame);
  ASSERT_TRUE(picture->Loaded());
  EXPECT_PRED4(Near, picture->At(80, 80), 0, 255, 0) << picture->At(80, 80);
}

// A 16-pixel drawing: red on its left half, blue on its right.
void WriteHalvesSvg(const std::filesystem::path& path) {
  std::FILE* file = std::fopen(path.string().c_str(), "w");
  ASSERT_NE(file, nullptr);
  std::fputs(
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"16\" height=\"16\" viewBox=\"0 0 16 16\">"
      "<rect width=\"8\" height=\"16\" fill=\"#ff0000\"/><rect x=\"8\" width=\"8\" height=\"16\" "
      "fill=\"#0000ff\"/></svg>",
      file);
  std::fclose(file);
}

// A drawing is rasterized for the size it takes on screen, not at its own 16 pixels: the edge
// between its two halves stays sharp on a quad ten times larger (scaled up from 16 pixels, the
// pixels 3 away from the edge would be a fifth of the other colour).
TEST_F(SdlVideoTest, SvgImagesAreRasterizedAtTheSizeTheyAreDrawn) {
  WriteHalvesSvg(assets_.Path() / "art" / "halves.svg");
  RenderFrame frame = Frame();
  DrawItem image = Shape(DrawKind::Image, AxisQuad(40, 40, 200, 200), Color::White());
  image.image = "art/halves";
  frame.items.push_back(image);
  auto picture = Shoot(frame);
  ASSERT_TRUE(picture->Loaded());
  EXPECT_PRED5(NearBy, picture->At(117, 120), 255, 0, 0, 12) << picture->At(117, 120);
  EXPECT_PRED5(NearBy, picture->At(123, 120), 0, 0, 255, 12) << picture->At(123, 120);
}

// A drawing rasterized once is kept in the data folder: the next start draws it from there, pixel
// for pixel the same and without rasterizing it, and a kept picture that was cut short (a start
// stopped while writing it, a full disk) is rasterized again and kept anew.
TEST_F(SdlVideoTest, ASecondStartDrawsKeptPicturesWithoutRasterizingThem) {
  WriteHalvesSvg(assets_.Path() / "art" / "halves.svg");
  TempDir data;
  const auto shoot = [&] {
    RenderFrame frame = Frame();
    DrawItem image = Shape(DrawKind::Image, AxisQuad(40, 40, 200, 200), Color::White());
    image.image = "art/halves";
    frame.items.push_back(image);
    return Shoot(frame);
  };
  SdlVideo* sdl = Restart(data);
  ASSERT_NE(sdl, nullptr);
  const auto first = shoot();
  EXPECT_EQ(sdl->Images().Rasterizations(), 1u);

  sdl = Restart(data);
  ASSERT_NE(sdl, nullptr);
  const auto second = shoot();
  EXPECT_EQ(sdl->Images().Rasterizations(), 0u) << "read back from the data folder";
  EXPECT_TRUE(SamePixels(*first, *second));

  std::size_t cut = 0;
  for (const auto& entry : std::filesystem::directory_iterator(data.Path() / "pictures")) {
    std::filesystem::resize_file(entry.path(), entry.file_size() / 2);
    ++cut;
  }
  ASSERT_EQ(cut, 1u);
  sdl = Restart(data);
  ASSERT_NE(sdl, nullptr);
  const auto third = shoot();
  EXPECT_EQ(sdl->Images().Rasterizations(), 1u) << "a picture cut short is made again";
  EXPECT_TRUE(SamePixels(*first, *third));
  int aside = 0;
  for (const auto& entry : std::filesystem::directory_iterator(data.Path() / "pictures"))
    aside += entry.path().filename().string().find(".pic.damaged-") != std::string::npos ? 1 : 0;
  EXPECT_EQ(aside, 1) << "the one cut short is set aside";

  sdl = Restart(data);
  ASSERT_NE(sdl, nullptr);
  shoot();
  EXPECT_EQ(sdl->Images().Rasterizations(), 0u) << "and kept whole again";
}

// A picture turned at its own size is turned once into a picture of its own and copied from
// there: the halves land where the turned (and mirrored) quad puts them, in the window as on a
// screenshot, and a second frame at the same angle step turns nothing again.
TEST_F(SdlVideoTest, TurnedPicturesAtTheirSizeLandWhereTheQuadPutsThem) {
  WriteHalvesSvg(assets_.Path() / "art" / "halves.svg");
  auto* sdl = dynamic_cast<SdlVideo*>(video_.get());
  ASSERT_NE(sdl, nullptr);
  struct Case {
    float degrees;
    bool mirrored;
    Vec2 red;  // a point in the red (left) half after the turn, relative to the centre
    Vec2 blue;
  };
  const Case cases[] = {
      {90, false, {0, 25}, {0, -25}},  // counter-clockwise on the screen: the left half goes down
      {-90, false, {0, -25}, {0, 25}}, {180, false, {25, 0}, {-25, 0}}, {30, false, {-22, 12}, {22, -12}},
      {90, true, {0, -25}, {0, 25}},  // mirrored across the picture's own x
  };
  for (const Case& c : cases) {
    const Vec2 centre{160, 120};
    std::array<Vec2, 4> quad = TurnedQuad(centre, 40, c.degrees);
    if (c.mirrored) quad = {quad[1], quad[0], quad[3], quad[2]};
    RenderFrame frame = Frame();
    DrawItem item = Shape(DrawKind::Image, quad, Color::White());
    item.image = "art/halves";
    frame.items.push_back(item);
    auto picture = Shoot(frame);
    ASSERT_TRUE(picture->Loaded());
    const auto at = [&](Vec2 offset) {
      return picture->At(static_cast<int>(centre.x + offset.x), static_cast<int>(centre.y + offset.y));
    };
    SCOPED_TRACE(std::to_string(c.degrees) + (c.mirrored ? " mirrored" : ""));
    EXPECT_PRED5(NearBy, at(c.red), 255, 0, 0, 12) << at(c.red);
    EXPECT_PRED5(NearBy, at(c.blue), 0, 0, 255, 12) << at(c.blue);
    EXPECT_PRED5(NearBy, picture->At(160, 40), 20, 40, 60, 3) << "outside the picture";
    const std::string window = output_.File("window" + std::to_string(shots_) + ".png");
    ASSERT_TRUE(sdl->SaveWindowPicture(window));
    Picture shown(window);
    ASSERT_TRUE(shown.Loaded());
    EXPECT_PRED5(NearBy, shown.At(static_cast<int>(centre.x + c.red.x), static_cast<int>(centre.y + c.red.y)),
                 255, 0, 0, 12);
  }
  const std::size_t turned = sdl->Images().TurnedPictures();
  EXPECT_GE(turned, 4u);
  RenderFrame again = Frame();
  DrawItem item = Shape(DrawKind::Image, TurnedQuad({150, 110}, 40, 30.4f), Color::White());
  item.image = "art/halves";
  again.items.push_back(item);
  video_->Present(again);
  EXPECT_EQ(sdl->Images().TurnedPictures(), turned) << "30.4 degrees is the 30 degree step";
}

// A growing picture is rasterized at its first size and once larger, with room to grow, and
// drawn scaled from that while its size keeps changing; the size it comes to rest at gets its
// own rasterization once it has held for a while, and nothing more after that.
TEST_F(SdlVideoTest, AGrowingPictureIsRasterizedAFewTimesNotEveryFrame) {
  WriteHalvesSvg(assets_.Path() / "art" / "halves.svg");
  auto* sdl = dynamic_cast<SdlVideo*>(video_.get());
  ASSERT_NE(sdl, nullptr);
  const auto present = [&](float half) {
    RenderFrame frame = Frame();
    DrawItem item =
        Shape(DrawKind::Image, AxisQuad(160 - half, 120 - half, 160 + half, 120 + half), Color::White());
    item.image = "art/halves";
    frame.items.push_back(item);
    video_->Present(frame);
  };
  for (int i = 0; i <= 30; ++i) present(40.0f + static_cast<float>(i));  // 80 to 140 pixels
  const std::size_t growing = sdl->Images().Rasterizations();
  EXPECT_GE(growing, 2u);
  EXPECT_LE(growing, 4u) << "31 sizes";
  for (int i = 0; i < SdlImages::kSteadyFrames + 5; ++i) present(55);  // at rest, 110 pixels
  EXPECT_EQ(sdl->Images().Rasterizations(), growing + 1);
  for (int i = 0; i <= 30; ++i) present(40.0f + static_cast<float>(i));  // the same growth again
  for (int i = 0; i < 10; ++i) present(55);
  EXPECT_EQ(sdl->Images().Rasterizations(), growing + 1) << "every size needed is kept";
}

// A picture the frame lists as hidden (a part switched off) is rasterized in time to spare
// between frames, so that showing it later rasterizes nothing.
TEST_F(SdlVideoTest, HiddenPicturesAreRasterizedAheadInSpareTime) {
  WriteHalvesSvg(assets_.Path() / "art" / "halves.svg");
  auto* sdl = dynamic_cast<SdlVideo*>(video_.get());
  ASSERT_NE(sdl, nullptr);
  DrawItem item = Shape(DrawKind::Image, AxisQuad(100, 60, 160, 120), Color::White());
  item.image = "art/halves";
  RenderFrame frame = Frame();
  frame.hidden.push_back(item);
  for (int i = 0; i < 60; ++i) {
    video_->Present(frame);
    video_->WaitForNextFrame();
  }
  const std::size_t ahead = sdl->Images().Rasterizations();
  EXPECT_EQ(ahead, 2u) << "its size and a larger one for a grow animation";
  frame.hidden.clear();
  frame.items.push_back(item);
  auto picture = Shoot(frame);
  ASSERT_TRUE(picture->Loaded());
  EXPECT_PRED5(NearBy, picture->At(110, 90), 255, 0, 0, 12) << picture->At(110, 90);
  EXPECT_PRED5(NearBy, picture->At(150, 90), 0, 0, 255, 12) << picture->At(150, 90);
  EXPECT_EQ(sdl->Images().Rasterizations(), ahead);
}

// A picture of its own: the left half opaque red, the right half half-transparent blue, a green
// stripe along the top, so that a turn, a mirror or a shift shows in its pixels.
void WritePatternPng(const std::string& path, int width, int height) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  ASSERT_NE(surface, nullptr);
  const SDL_Rect left{0, 0, width / 2, height};
  const SDL_Rect right{width / 2, 0, width - width / 2, height};
  const SDL_Rect stripe{0, 0, width, height / 5};
  SDL_FillRect(surface, &left, SDL_MapRGBA(surface->format, 230, 20, 20, 255));
  SDL_FillRect(surface, &right, SDL_MapRGBA(surface->format, 20, 20, 230, 160));
  SDL_FillRect(surface, &stripe, SDL_MapRGBA(surface->format, 20, 200, 20, 255));
  ASSERT_EQ(IMG_SavePNG(surface, path.c_str()), 0) << IMG_GetError();
  SDL_FreeSurface(surface);
}

// The frame's pictures drawn the plain way, each straight through SDL's triangles onto the
// background, by a software renderer of its own: what the window's scratch pictures stand in for.
class DirectDrawing {
 public:
  DirectDrawing(int width, int height, Color background) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    const SDL_Color c = ToSdlColor(background);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, 255);
    SDL_RenderClear(renderer_);
  }
  ~DirectDrawing() {
    for (SDL_Texture* texture : textures_) SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(surface_);
  }
  DirectDrawing(const DirectDrawing&) = delete;
  DirectDrawing& operator=(const DirectDrawing&) = delete;

  void Draw(const std::string& png, const std::array<Vec2, 4>& corners) {
    SDL_Surface* loaded = IMG_Load(png.c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, converted);
    SDL_FreeSurface(converted);
    ASSERT_NE(texture, nullptr);
    textures_.push_back(texture);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    DrawTexturedQuad(renderer_, corners, Color::White(), texture);
    SDL_RenderPresent(renderer_);
  }
  Pixel At(int x, int y) const {
    Uint32 value = 0;
    std::memcpy(&value, static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch + x * 4, 4);
    Uint8 r = 0;
    Uint8 g = 0;
    Uint8 b = 0;
    SDL_GetRGB(value, surface_->format, &r, &g, &b);
    return Pixel{r, g, b};
  }

 private:
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::vector<SDL_Texture*> textures_;
};

// Pixels of the screenshot that differ from the direct drawing by more than `tolerance`.
int Differing(const Picture& picture, const DirectDrawing& direct, int tolerance, std::string& first) {
  int differing = 0;
  for (int y = 0; y < picture.Height(); ++y) {
    for (int x = 0; x < picture.Width(); ++x) {
      const Pixel want = direct.At(x, y);
      const Pixel got = picture.At(x, y);
      if (NearBy(got, want.r, want.g, want.b, tolerance)) continue;
      if (differing++ == 0) {
        std::ostringstream where;
        where << x << "," << y << ": " << got << " instead of " << want;
        first = where.str();
      }
    }
  }
  return differing;
}

// Turned pictures that are not at their cached size (a part turned while it grows, a sheared
// one) are copied into scratch pictures and blended from there: every pixel is the one the
// triangles drawing them straight onto the screen give, frame after frame as they move, turn,
// grow and change picture, and a scratch picture is drawn again only when what it shows changes.
TEST_F(SdlVideoTest, ScratchDrawnQuadsLandWhereTheTrianglesWouldPutThem) {
  const std::string pattern = (assets_.Path() / "art" / "pattern.png").string();
  const std::string other = (assets_.Path() / "art" / "other.png").string();
  WritePatternPng(pattern, 40, 30);
  WritePng(other, SDL_Color{240, 240, 40, 255});
  auto* sdl = dynamic_cast<SdlVideo*>(video_.get());
  ASSERT_NE(sdl, nullptr);
  // A sheared quad: the picture's edges not at right angles.
  const auto sheared = [](Vec2 at) {
    return std::array<Vec2, 4>{at, at + Vec2{50, 12}, at + Vec2{62, 52}, at + Vec2{12, 40}};
  };
  struct Step {
    const char* what;
    std::array<Vec2, 4> first;   // art/pattern (or art/other) at 40x30 is drawn scaled and turned
    std::array<Vec2, 4> second;  // art/pattern sheared
    bool otherPicture;
  };
  const Step steps[] = {
      {"turned and scaled", TurnedQuad({90.3f, 100.6f}, 33.0f, 20.0f), sheared({180.25f, 60.5f}), false},
      {"moved by a fraction", TurnedQuad({91.05f, 100.1f}, 33.0f, 20.0f), sheared({180.75f, 61.0f}), false},
      {"turned on", TurnedQuad({91.05f, 100.1f}, 33.0f, 137.0f), sheared({180.75f, 61.0f}), false},
      {"grown", TurnedQuad({91.05f, 100.1f}, 45.0f, 137.0f), sheared({180.75f, 61.0f}), false},
      {"another picture", TurnedQuad({91.05f, 100.1f}, 45.0f, 137.0f), sheared({180.75f, 61.0f}), true},
      {"the same again", TurnedQuad({91.05f, 100.1f}, 45.0f, 137.0f), sheared({180.75f, 61.0f}), true},
  };
  std::size_t drawings = sdl->Images().ScratchDrawings();
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    RenderFrame frame = Frame();
    DrawItem first = Shape(DrawKind::Image, step.first, Color::White());
    first.image = step.otherPicture ? "art/other" : "art/pattern";
    DrawItem second = Shape(DrawKind::Image, step.second, Color::White());
    second.image = "art/pattern";
    frame.items.push_back(first);
    frame.items.push_back(second);
    video_->Present(frame);
    const std::string shown = output_.File("scratch" + std::to_string(shots_++) + ".png");
    ASSERT_TRUE(sdl->SaveWindowPicture(shown));
    Picture window(shown);
    ASSERT_TRUE(window.Loaded());
    DirectDrawing direct(kWidth, kHeight, kBackground);
    direct.Draw(step.otherPicture ? other : pattern, step.first);
    direct.Draw(pattern, step.second);
    std::string where;
    EXPECT_EQ(Differing(window, direct, 3, where), 0) << "first at " << where;
    const std::size_t now = sdl->Images().ScratchDrawings();
    if (std::string(step.what) == "the same again") {
      EXPECT_EQ(now, drawings) << "nothing changed: nothing drawn again";
    } else if (std::string(step.what) == "turned and scaled" ||
               std::string(step.what) == "moved by a fraction") {
      EXPECT_EQ(now, drawings + 2);
    } else {
      EXPECT_EQ(now, drawings + 1) << "only the first item changed";
    }
    drawings = now;
  }
}

// A drawing turned all the way round, step after step (the sphere), is not kept turned at each
// step, which would fill the turned pictures' budget with steps used once a turn: once it has
// turned through more than kSpinSteps steps its turned pictures are dropped, and it is drawn
// through a scratch picture, where its halves still land where the quad puts them.
TEST_F(SdlVideoTest, ASpinningDrawingIsNotKeptTurnedAtEveryStep) {
  WriteHalvesSvg(assets_.Path() / "art" / "halves.svg");
  auto* sdl = dynamic_cast<SdlVideo*>(video_.get());
  ASSERT_NE(sdl, nullptr);
  const Vec2 centre{160, 120};
  std::size_t mostTurned = 0;
  std::size_t lookUpsWhenSpinning = 0;
  for (int step = 1; step <= SdlImages::kAngleSteps; ++step) {
    // Between steps, by a fraction of one (a spin's speed is not a whole number of steps).
    const float degrees = SdlImages::kAngleStep * (static_cast<float>(step) + (step % 3 == 0 ? 0.3f : 0.0f));
    if (step == SdlImages::kSpinSteps + 5) lookUpsWhenSpinning = sdl->Images().LookUps();
    RenderFrame frame = Frame();
    DrawItem item = Shape(DrawKind::Image, TurnedQuad(centre, 40, degrees), Color::White());
    item.image = "art/halves";
    frame.items.push_back(item);
    if (step % 60 == 30) {
      SCOPED_TRACE(std::to_string(degrees) + " degrees");
      auto picture = Shoot(frame);
      ASSERT_TRUE(picture->Loaded());
      // The red (left) half, 25 pixels from the centre, turned counter-clockwise on the screen.
      const float a = degrees * kDeg2Rad;
      const Vec2 red{-25 * std::cos(a), 25 * std::sin(a)};
      const Pixel r = picture->At(static_cast<int>(centre.x + red.x), static_cast<int>(centre.y + red.y));
      const Pixel b = picture->At(static_cast<int>(centre.x - red.x), static_cast<int>(centre.y - red.y));
      EXPECT_PRED5(NearBy, r, 255, 0, 0, 12) << r;
      EXPECT_PRED5(NearBy, b, 0, 0, 255, 12) << b;
    } else {
      video_->Present(frame);
    }
    mostTurned = std::max(mostTurned, sdl->Images().TurnedPictures());
  }
  // Once known to spin, each turn is drawn without looking the drawing up by name, but for the
  // steps near upright and a half turn (drawn upright or mirrored there), each looked up once
  // on the way in and once on the way out.
  EXPECT_LE(sdl->Images().LookUps() - lookUpsWhenSpinning, 6u);
  EXPECT_LE(mostTurned, static_cast<std::size_t>(SdlImages::kSpinSteps));
  EXPECT_EQ(sdl->Images().TurnedPictures(), 0u);
  EXPECT_EQ(sdl->Images().TurnedBytes(), 0u);
  EXPECT_GE(sdl->Images().ScratchDrawings(),
            static_cast<std::size_t>(SdlImages::kAngleSteps - SdlImages::kSpinSteps - 2))
      << "every step after the first kSpinSteps + 1 but the half and the whole turn (upright)";
}

// What a frame's item resolved to is taken again for the item at the same place in the next
// frame while its picture, size and turn stay (it may move), and never after the picture it
// points to has been dropped: a moved item lands at its new place, a changed picture or size
// is looked up, and a drawing dropped after long unused and drawn again is rasterized afresh.
TEST_F(SdlVideoTest, ARememberedLookUpFollowsTheItemAndIsForgottenWithItsPicture) {
  WriteHalvesSvg(assets_.Path() / "art" / "halves.svg");
  WritePng((assets_.Path() / "art" / "yellow.png").string(), SDL_Color{240, 240, 40, 255});
  auto* sdl = dynamic_cast<SdlVideo*>(video_.get());
  ASSERT_NE(sdl, nullptr);
  const auto frameWith = [&](const char* image, Vec2 centre, float half, float degrees) {
    RenderFrame frame = Frame();
    DrawItem item = Shape(DrawKind::Image, TurnedQuad(centre, half, degrees), Color::White());
    item.image = image;
    frame.items.push_back(item);
    return frame;
  };
  // Turned 30 degrees: the red half up and to the left of the centre.
  const auto redAt = [](Vec2 centre) { return Vec2{centre.x - 22, centre.y + 12}; };
  video_->Present(frameWith("art/halves", {100, 100}, 40, 30));
  const std::size_t lookUps = sdl->Images().LookUps();
  auto moved = Shoot(frameWith("art/halves", {180.4f, 130.2f}, 40, 30));
  EXPECT_EQ(sdl->Images().LookUps(), lookUps) << "moved only: last frame's answer";
  const Vec2 red = redAt({180.4f, 130.2f});
  EXPECT_PRED5(NearBy, moved->At(static_cast<int>(red.x), static_cast<int>(red.y)), 255, 0, 0, 12);
  EXPECT_PRED5(NearBy, moved->At(100 - 22, 100 + 12), 20, 40, 60, 3) << "nothing left where it was";

  auto changed = Shoot(frameWith("art/yellow", {180.4f, 130.2f}, 40, 30));
  EXPECT_GT(sdl->Images().LookUps(), lookUps);
  EXPECT_PRED5(NearBy, changed->At(static_cast<int>(red.x), static_cast<int>(red.y)), 240, 240, 40, 4);

  const std::size_t rasterized = sdl->Images().Rasterizations();
  const std::size_t beforeGrown = sdl->Images().LookUps();
  video_->Present(frameWith("art/halves", {180.4f, 130.2f}, 30, 30));
  EXPECT_GT(sdl->Images().LookUps(), beforeGrown) << "a new size is a new look-up";
  EXPECT_EQ(sdl->Images().Rasterizations(), rasterized) << "drawn scaled for now";
  video_->Present(frameWith("art/halves", {180.4f, 130.2f}, 40, 30));

  // Unused long enough for its sizes and turned pictures to be dropped.
  for (int i = 0; i < static_cast<int>(SdlImages::kKeepFrames) + 60; ++i) video_->Present(Frame());
  const std::size_t before = sdl->Images().LookUps();
  const std::size_t rasterizedBefore = sdl->Images().Rasterizations();
  auto again = Shoot(frameWith("art/halves", {180.4f, 130.2f}, 40, 30));
  EXPECT_GT(sdl->Images().LookUps(), before) << "what it was resolved to is gone";
  EXPECT_GT(sdl->Images().Rasterizations(), rasterizedBefore) << "dropped, so made again";
  EXPECT_PRED5(NearBy, again->At(static_cast<int>(red.x), static_cast<int>(red.y)), 255, 0, 0, 12);
}

// A large picture turned a little, as the shaken camera draws the background, in a window as
// large as a phone's: SDL 2.26's software renderer overflows on such big textured triangles and
// crashed here until pictures were drawn in cells.
TEST_F(SdlVideoTest, LargeTurnedPictureIsDrawnWhole) {
  constexpr int kW = 1000;
  constexpr int kH = 700;
  video_.reset();
  VideoOptions options;
  options.title = "large window test";
  options.width = kW;
  options.height = kH;
  video_ = CreateSdlVideo(options, assets_.Path().string());
  ASSERT_NE(video_, nullptr);
  ASSERT_EQ(video_->Width(), kW) << "the display is too small for this test";
  std::FILE* file = std::fopen((assets_.Path() / "art" / "wide.svg").string().c_str(), "w");
  ASSERT_NE(file, nullptr);
  std::fputs(
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"70\" viewBox=\"0 0 100 70\">"
      "<rect width=\"100\" height=\"70\" fill=\"#00c800\"/></svg>",
      file);
  std::fclose(file);
  RenderFrame frame = Frame();
  // The window's rectangle, a little larger and turned by 0.04 radians about its centre.
  std::array<Vec2, 4> corners{};
  const std::array<Vec2, 4> local{Vec2{-517.5f, -362.25f}, Vec2{517.5f, -362.25f}, Vec2{517.5f, 362.25f},
                                  Vec2{-517.5f, 362.25f}};
  const float a = 0.03965f;
  for (std::size_t i = 0; i < 4; ++i) {
    corners[i] = Vec2{kW / 2.0f + local[i].x * std::cos(a) - local[i].y * std::sin(a),
                      kH / 2.0f + local[i].x * std::sin(a) + local[i].y * std::cos(a)};
  }
  DrawItem image = Shape(DrawKind::Image, corners, Color::White());
  image.image = "art/wide";
  frame.items.push_back(image);
  auto picture = Shoot(frame);
  ASSERT_TRUE(picture->Loaded());
  EXPECT_PRED4(Near, picture->At(kW / 2, kH / 2), 0, 200, 0) << picture->At(kW / 2, kH / 2);
  EXPECT_PRED4(Near, picture->At(60, 60), 0, 200, 0) << picture->At(60, 60);
}

// A half-transparent picture larger than a cell shows no seam, upright at fractional pixels
// (drawn as one copy) or turned (drawn in cells): every pixel well inside is the same colour.
TEST_F(SdlVideoTest, LargePictureHasNoSeams) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
  ASSERT_NE(surface, nullptr);
  SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 255, 255, 255, 128));
  ASSERT_EQ(IMG_SavePNG(surface, (assets_.Path() / "art" / "veil.png").string().c_str()), 0)
      << IMG_GetError();
  SDL_FreeSurface(surface);
  const std::array<std::pair<const char*, std::array<Vec2, 4>>, 2> quads{{
      {"upright", AxisQuad(9.6f, 19.7f, 310.4f, 220.3f)},
      {"turned", TurnedQuad({160.3f, 119.6f}, 150.0f, 3.0f)},
  }};
  for (const auto& [what, corners] : quads) {
    RenderFrame frame = Frame();
    DrawItem image = Shape(DrawKind::Image, corners, Color::White());
    image.image = "art/veil";
    frame.items.push_back(image);
    auto picture = Shoot(frame);
    ASSERT_TRUE(picture->Loaded());
    const Pixel inside = picture->At(160, 120);
    int off = 0;
    for (int y = 40; y < 200; ++y) {
      for (int x = 40; x < 280; ++x)
        off += NearBy(picture->At(x, y), inside.r, inside.g, inside.b, 2) ? 0 : 1;
    }
    EXPECT_EQ(off, 0) << what << ": pixels unlike the middle one " << inside;
  }
}

struct TextCase {
  const char* label;
  TextAnchor anchor;
  float angle;
  // Checks on the white box, relative to the anchor point (160, 120).
  bool (*holds)(const Box& box);
};

TEST_F(SdlVideoTest, TextHangsFromItsAnchorAndTurnsCounterClockwise) {
  constexpr int x = 160;
  constexpr int y = 120;
  const TextCase cases[] = {
      {"upper left", TextAnchor::UpperLeft, 0,
       [](const Box& b) { return b.minX >= x - 1 && b.minY >= y - 1 && b.maxX > x + 40 && b.maxY < y + 30; }},
      {"lower right", TextAnchor::LowerRight, 0,
       [](const Box& b) { return b.maxX <= x + 1 && b.maxY <= y + 1 && b.minX < x - 40 && b.minY > y - 30; }},
      {"middle centre", TextAnchor::MiddleCenter, 0,
       [](const Box& b) { return std::abs((b.minX + b.maxX) / 2 - x) <= 3 && b.minY < y && b.maxY > y; }},
      // Turned a quarter to the left, text that started at its left middle runs upwards.
      {"middle left, 90", TextAnchor::MiddleLeft, 90,
       [](const Box& b) {
         return b.maxY <= y + 1 && b.minY < y - 40 && b.Height() > b.Width() && b.minX < x && b.maxX > x;
       }},
      {"middle left, -90", TextAnchor::MiddleLeft, -90,
       [](const Box& b) { return b.minY >= y - 1 && b.maxY > y + 40 && b.Height() > b.Width(); }},
  };
  for (const TextCase& c : cases) {
    RenderFrame frame = Frame();
    frame.items.push_back(Text("Bananorbit", {x, y}, 24, c.anchor, c.angle));
    auto picture = Shoot(frame);
    ASSERT_TRUE(picture->Loaded());
    const Box box = picture->WhiteBox();
    ASSERT_FALSE(box.Empty()) << c.label;
    EXPECT_TRUE(c.holds(box)) << c.label << ": white pixels in x " << box.minX << ".." << box.maxX << ", y "
                              << box.minY << ".." << box.maxY;
  }
}

TEST_F(SdlVideoTest, TextSizeFollowsLineHeightAndLinesStack) {
  RenderFrame one = Frame();
  one.items.push_back(Text("Hh", {160, 120}, 20, TextAnchor::MiddleCenter));
  const Box small = Shoot(one)->WhiteBox();
  RenderFrame big = Frame();
  big.items.push_back(Text("Hh", {160, 120}, 60, TextAnchor::MiddleCenter));
  const Box large = Shoot(big)->WhiteBox();
  RenderFrame two = Frame();
  two.items.push_back(Text("Hh\nHh", {160, 120}, 20, TextAnchor::MiddleCenter));
  const Box stacked = Shoot(two)->WhiteBox();
  ASSERT_FALSE(small.Empty());
  ASSERT_FALSE(large.Empty());
  ASSERT_FALSE(stacked.Empty());
  EXPECT_NEAR(static_cast<double>(large.Height()) / small.Height(), 3.0, 0.5);
  // The second line starts one line height below the first.
  EXPECT_NEAR(stacked.Height() - small.Height(), 20, 3);
  EXPECT_NEAR(stacked.Width(), small.Width(), 1);
}

// The first frame's texts are kept in the data folder: the next start draws them pixel for pixel
// the same without setting them again (it opens no font: the family's line height is kept with
// its font file), and a start whose first frame has another text sets that one and keeps it.
TEST_F(SdlVideoTest, ASecondStartDrawsTheFirstFramesTextsFromThoseKept) {
  TempDir data;
  RenderFrame frame = Frame();
  frame.items.push_back(Text("Kept text", {160, 60}, 24, TextAnchor::MiddleCenter));
  DrawItem turned = Text("and a turned one", {160, 150}, 18, TextAnchor::MiddleCenter, 20);
  turned.color = Color::Rgb(255, 200, 0);
  frame.items.push_back(turned);

  SdlVideo* sdl = Restart(data);
  ASSERT_NE(sdl, nullptr);
  const auto first = Shoot(frame);
  EXPECT_EQ(sdl->Text().KeptTextsFound(), 0);

  sdl = Restart(data);
  ASSERT_NE(sdl, nullptr);
  const auto second = Shoot(frame);
  EXPECT_EQ(sdl->Text().KeptTextsFound(), 2);
  EXPECT_EQ(sdl->Text().OpenFonts(), 0u) << "the kept texts need no font, nor a size measured";
  EXPECT_TRUE(SamePixels(*first, *second));

  frame.items[0].text = "Another text";
  sdl = Restart(data);
  ASSERT_NE(sdl, nullptr);
  Shoot(frame);
  EXPECT_EQ(sdl->Text().KeptTextsFound(), 1);
  sdl = Restart(data);
  ASSERT_NE(sdl, nullptr);
  Shoot(frame);
  EXPECT_EQ(sdl->Text().KeptTextsFound(), 2) << "the new first frame's texts are kept";
}

TEST_F(SdlVideoTest, LinesAlignInsideTheirBlock) {
  const std::pair<TextAlignment, const char*> cases[] = {
      {TextAlignment::Left, "left"}, {TextAlignment::Center, "centre"}, {TextAlignment::Right, "right"}};
  for (const auto& [alignment, label] : cases) {
    RenderFrame frame = Frame();
    DrawItem text = Text("HHHHHHHH\nH", {40, 60}, 30, TextAnchor::UpperLeft);
    text.alignment = alignment;
    frame.items.push_back(text);
    auto picture = Shoot(frame);
    const Box block = picture->WhiteBox();
    ASSERT_FALSE(block.Empty()) << label;
    // Where the short second line sits, seen on its own row band.
    Box second;
    for (int y = 60 + 32; y < 60 + 60; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        const Pixel p = picture->At(x, y);
        if (p.r > 200 && p.g > 200 && p.b > 200) {
          second.minX = std::min(second.minX, x);
          second.maxX = std::max(second.maxX, x);
        }
      }
    }
    ASSERT_GE(second.maxX, 0) << label << ": no second line";
    const double middle = (second.minX + second.maxX) / 2.0;
    if (alignment == TextAlignment::Left) {
      EXPECT_NEAR(second.minX, block.minX, 3) << label;
    } else if (alignment == TextAlignment::Center) {
      EXPECT_NEAR(middle, (block.minX + block.maxX) / 2.0, 3) << label;
    } else {
      EXPECT_NEAR(second.maxX, block.maxX, 3) << label;
    }
  }
}

TEST_F(SdlVideoTest, UnknownFontFallsBackToAnInstalledOne) {
  RenderFrame frame = Frame();
  DrawItem text = Text("Fallback", {160, 120}, 30, TextAnchor::MiddleCenter);
  text.font = "No Such Font Family";
  frame.items.push_back(text);
  auto picture = Shoot(frame);
  EXPECT_FALSE(picture->WhiteBox().Empty());
  EXPECT_TRUE(Log::Contains("No Such Font Family"));
}

TEST_F(SdlVideoTest, TextTexturesNotDrawnForAWhileAreDropped) {
  auto* sdl = dynamic_cast<SdlVideo*>(video_.get());
  ASSERT_NE(sdl, nullptr);
  RenderFrame withText = Frame();
  withText.items.push_back(Text("one", {100, 100}, 20, TextAnchor::MiddleCenter));
  withText.items.push_back(Text("two", {100, 150}, 20, TextAnchor::MiddleCenter));
  video_->Present(withText);
  video_->Present(withText);
  EXPECT_EQ(sdl->CachedTextTextures(), 2u);
  RenderFrame onlyOne = Frame();
  onlyOne.items.push_back(withText.items[0]);
  for (int i = 0; i < 300; ++i) video_->Present(onlyOne);
  EXPECT_EQ(sdl->CachedTextTextures(), 1u);
}

TEST_F(SdlVideoTest, ScreenshotFailsClearly) {
  EXPECT_FALSE(video_->SaveScreenshot(output_.File("before.png")));
  EXPECT_FALSE(std::filesystem::exists(output_.File("before.png")));
  video_->Present(Frame());
  Log::Clear();
  const std::string nowhere = output_.File("no/such/folder/shot.png");
  EXPECT_FALSE(video_->SaveScreenshot(nowhere));
  EXPECT_TRUE(Log::Contains(nowhere));
}

std::string Describe(const InputEvent& e) {
  using Type = InputEvent::Type;
  const auto at = [&](const char* what) {
    return std::string(what) + " " + std::to_string(std::lround(e.position.x)) + "," +
           std::to_string(std::lround(e.position.y));
  };
  switch (e.type) {
    case Type::PointerDown: return at("down");
    case Type::PointerMove: return at("move");
    case Type::PointerUp: return at("up");
    case Type::KeyDown: return "key down " + std::string(KeyCodeName(e.key));
    case Type::KeyUp: return "key up " + std::string(KeyCodeName(e.key));
    case Type::Background: return "background";
    case Type::Foreground: return "foreground";
    case Type::Quit: return "quit";
    case Type::PadConnected: return "pad connected";
    case Type::PadDisconnected: return "pad disconnected";
  }
  return "?";
}

void PushMouseButton(Uint32 type, Uint8 button, Uint32 which, int x, int y) {
  SDL_Event e{};
  e.type = type;
  e.button.button = button;
  e.button.which = which;
  e.button.x = x;
  e.button.y = y;
  e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
  SDL_PushEvent(&e);
}

void PushMouseMotion(Uint32 which, int x, int y) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.which = which;
  e.motion.x = x;
  e.motion.y = y;
  SDL_PushEvent(&e);
}

void PushFinger(Uint32 type, SDL_FingerID finger, float x, float y, SDL_TouchID touch = 1) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = touch;
  e.tfinger.fingerId = finger;
  e.tfinger.x = x;
  e.tfinger.y = y;
  SDL_PushEvent(&e);
}

void PushKey(Uint32 type, SDL_Keycode key, Uint8 repeat = 0, Uint16 modifiers = KMOD_NONE) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = key;
  e.key.keysym.mod = modifiers;
  e.key.repeat = repeat;
  e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  SDL_PushEvent(&e);
}

void PushWindow(Uint8 what) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = what;
  SDL_PushEvent(&e);
}

void PushPlain(Uint32 type) {
  SDL_Event e{};
  e.type = type;
  SDL_PushEvent(&e);
}

// Resizes the window and waits until the renderer draws at the new size.
void ResizeTo(SdlVideo& sdl, int width, int height, const RenderFrame& frame) {
  SDL_SetWindowSize(sdl.Window(), width, height);
  std::vector<InputEvent> events;
  const Uint32 start = SDL_GetTicks();
  for (;;) {
    sdl.PollEvents(events);
    sdl.Present(frame);
    const Letterbox box = sdl.CurrentLetterbox();
    const int outputWidth = box.viewportX * 2 + box.viewportWidth;
    const int outputHeight = box.viewportY * 2 + box.viewportHeight;
    if ((outputWidth == width && outputHeight == height) || SDL_GetTicks() - start > 3000) break;
    SDL_Delay(10);
  }
}

TEST_F(SdlVideoTest, AResizedWindowKeepsThePictureBetweenBars) {
  auto* sdl = dynamic_cast<SdlVideo*>(video_.get());
  ASSERT_NE(sdl, nullptr);
  RenderFrame frame = Frame();
  // A background larger than the picture, as the game's is: it must not paint the bars.
  frame.items.push_back(Shape(DrawKind::Rectangle, AxisQuad(-30, -30, 350, 270), Color::Rgb(0, 0, 255)));
  frame.items.push_back(Shape(DrawKind::Rectangle, AxisQuad(280, 200, 310, 230), Color::Rgb(255, 0, 0)));

  // Twice as wide: the picture keeps its size, centred between two bars 160 pixels wide.
  ResizeTo(*sdl, 640, 240, frame);
  EXPECT_EQ(video_->Width(), kWidth);
  EXPECT_EQ(video_->Height(), kHeight);
  const std::string wide = output_.File("wide.png");
  ASSERT_TRUE(sdl->SaveWindowPicture(wide));
  Picture window(wide);
  ASSERT_TRUE(window.Loaded());
  ASSERT_EQ(window.Width(), 640);
  EXPECT_PRED4(Near, window.At(80, 120), 0, 0, 0) << window.At(80, 120);
  EXPECT_PRED4(Near, window.At(600, 10), 0, 0, 0) << window.At(600, 10);
  EXPECT_PRED4(Near, window.At(170, 120), 0, 0, 255) << window.At(170, 120);
  EXPECT_PRED4(Near, window.At(160 + 295, 215), 255, 0, 0) << window.At(455, 215);

  // The screenshot is the picture itself, at its own size.
  auto shot = Shoot(frame);
  ASSERT_EQ(shot->Width(), kWidth);
  ASSERT_EQ(shot->Height(), kHeight);
  EXPECT_PRED4(Near, shot->At(295, 215), 255, 0, 0) << shot->At(295, 215);
  EXPECT_PRED4(Near, shot->At(5, 5), 0, 0, 255) << shot->At(5, 5);

  // Pointer positions come in the picture's pixels; a press on a bar is nobody's.
  DrainEvents();
  PushMouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 0, 50, 100);  // left bar
  PushMouseMotion(0, 60, 100);
  PushMouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 0, 200, 100);
  PushMouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 0, 170, 30);
  PushMouseMotion(0, 620, 40);  // dragged onto the right bar: held at the edge
  PushMouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 0, 630, 40);
  PushFinger(SDL_FINGERDOWN, 3, 0.75f, 0.5f);  // 480 of 640: the picture's right edge
  PushFinger(SDL_FINGERUP, 3, 0.75f, 0.5f);
  PushFinger(SDL_FINGERDOWN, 4, 0.1f, 0.5f);  // on the left bar
  PushFinger(SDL_FINGERUP, 4, 0.1f, 0.5f);
  std::vector<InputEvent> events;
  video_->PollEvents(events);
  std::vector<std::string> seen;
  for (const InputEvent& e : events) seen.push_back(Describe(e));
  const std::vector<std::string> expected{"down 10,30", "move 320,40", "up 320,40", "down 320,120",
                                          "up 320,120"};
  EXPECT_EQ(seen, expected);

  // Twice as tall: bars above and below.
  ResizeTo(*sdl, 320, 480, frame);
  const std::string tall = output_.File("tall.png");
  ASSERT_TRUE(sdl->SaveWindowPicture(tall));
  Picture tallWindow(tall);
  ASSERT_TRUE(tallWindow.Loaded());
  ASSERT_EQ(tallWindow.Height(), 480);
  EXPECT_PRED4(Near, tallWindow.At(160, 60), 0, 0, 0) << tallWindow.At(160, 60);
  EXPECT_PRED4(Near, tallWindow.At(160, 240), 0, 0, 255) << tallWindow.At(160, 240);
  EXPECT_PRED4(Near, tallWindow.At(160, 420), 0, 0, 0) << tallWindow.At(160, 420);
  EXPECT_PRED4(Near, tallWindow.At(295, 120 + 215), 255, 0, 0) << tallWindow.At(295, 335);

  // Bigger in both: scaled up, text rasterized at the larger size (sharp, not stretched).
  ResizeTo(*sdl, 640, 480, frame);
  RenderFrame withText = Frame();
  withText.items.push_back(Text("Hh", {160, 120}, 20, TextAnchor::MiddleCenter));
  video_->Present(withText);
  const std::string big = output_.File("big.png");
  ASSERT_TRUE(sdl->SaveWindowPicture(big));
  Picture bigWindow(big);
  const Box text = bigWindow.WhiteBox();
  const Box logical = Shoot(withText)->WhiteBox();
  ASSERT_FALSE(text.Empty());
  ASSERT_FALSE(logical.Empty());
  EXPECT_NEAR(text.Height(), 2 * logical.Height(), 3);
  EXPECT_NEAR((text.minX + text.maxX) / 2.0, 320, 4);
}

TEST_F(SdlVideoTest, DrawingOnlyWhatChangedLeavesTheSamePictureAsDrawingItAll) {
  auto* sdl = dynamic_cast<SdlVideo*>(video_.get());
  ASSERT_NE(sdl, nullptr);
  const auto frameAt = [&](int step) {
    RenderFrame frame = Frame();
    frame.items.push_back(Shape(DrawKind::Rectangle, AxisQuad(-20, -20, 340, 260), Color::Rgb(30, 90, 30)));
    // Still, moving, turning, changing colour, coming and going, covered by a moving one.
    frame.items.push_back(Shape(DrawKind::Ellipse, AxisQuad(200, 150, 300, 220), Color::Rgb(200, 200, 0)));
    const float x = 10.0f + 23.5f * static_cast<float>(step);
    frame.items.push_back(Shape(DrawKind::Rectangle, AxisQuad(x, 20, x + 40, 60), Color::Rgb(255, 0, 0)));
    frame.items.push_back(
        Shape(DrawKind::Rectangle, TurnedQuad({80, 160}, 30, 17.0f * step), Color{0, 0, 1, 0.6f}));
    frame.items.push_back(Shape(DrawKind::Ellipse, AxisQuad(240, 30, 300, 90),
                                step % 2 ? Color::Rgb(255, 255, 255) : Color::Rgb(0, 255, 255)));
    frame.items.push_back(Text(std::to_string(100 - step * 7), {160, 200}, 28, TextAnchor::MiddleCenter));
    if (step % 3 == 1) {
      frame.items.push_back(Shape(DrawKind::Ellipse, AxisQuad(120, 100, 180, 140), Color::Rgb(255, 0, 255)));
    }
    const float y = 230.0f - 31.0f * static_cast<float>(step);
    frame.items.push_back(Shape(DrawKind::Rectangle, AxisQuad(190, y, 260, y + 25), Color{1, 0.5f, 0, 0.8f}));
    // Faded out and in again while it moves: a see-through item changes no pixel of its own,
    // but the place it leaves must still be drawn again.
    const float fade = step % 3 == 2 ? 0.0f : 1.0f;
    const float fx = 20.0f + 15.0f * static_cast<float>(step);
    frame.items.push_back(
        Shape(DrawKind::Rectangle, AxisQuad(fx, 180, fx + 30, 210), Color{0.2f, 0.2f, 0.9f, fade}));
    return frame;
  };
  for (int step = 0; step < 7; ++step) {
    const RenderFrame frame = frameAt(step);
    video_->Present(frame);
    const std::string shown = output_.File("shown" + std::to_string(step) + ".png");
    ASSERT_TRUE(sdl->SaveWindowPicture(shown));
    Picture window(shown);
    auto whole = Shoot(frame);  // drawn from nothing
    ASSERT_TRUE(window.Loaded());
    ASSERT_EQ(window.Width(), whole->Width());
    ASSERT_EQ(window.Height(), whole->Height());
    int differing = 0;
    int firstX = -1;
    int firstY = -1;
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        const Pixel a = window.At(x, y);
        const Pixel b = whole->At(x, y);
        if (!NearBy(a, b.r, b.g, b.b, 2)) {
          if (differing++ == 0) {
            firstX = x;
            firstY = y;
          }
        }
      }
    }
    EXPECT_EQ(differing, 0) << "step " << step << ", first at " << firstX << "," << firstY;
  }
}

TEST_F(SdlVideoTest, MouseAndFirstFingerAreOnePointer) {
  DrainEvents();
  PushMouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 0, 10, 20);
  PushMouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 0, 11, 21);
  PushMouseMotion(0, 15, 25);
  PushMouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 0, 15, 25);
  PushMouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 0, 15, 25);
  // A touch: SDL reports it as a finger and once more as a mouse click.
  PushFinger(SDL_FINGERDOWN, 7, 0.5f, 0.25f);
  PushMouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID, 160, 60);
  PushFinger(SDL_FINGERDOWN, 8, 0.9f, 0.9f);
  PushFinger(SDL_FINGERMOTION, 8, 0.8f, 0.8f);
  PushFinger(SDL_FINGERMOTION, 7, 0.25f, 0.5f);
  PushMouseMotion(SDL_TOUCH_MOUSEID, 80, 120);
  PushFinger(SDL_FINGERUP, 8, 0.8f, 0.8f);
  PushFinger(SDL_FINGERUP, 7, 0.25f, 0.5f);
  PushMouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID, 80, 120);
  // Once the first finger is up, a new touch is the pointer again.
  PushFinger(SDL_FINGERDOWN, 9, 1.0f, 1.0f);
  PushFinger(SDL_FINGERUP, 9, 1.0f, 1.0f);
  // A click that the system also reports as a touch is seen once, as the click.
  PushMouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 0, 30, 40);
  PushFinger(SDL_FINGERDOWN, 0, 30.0f / 320, 40.0f / 240, SDL_MOUSE_TOUCHID);
  PushFinger(SDL_FINGERUP, 0, 30.0f / 320, 40.0f / 240, SDL_MOUSE_TOUCHID);
  PushMouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 0, 30, 40);
  // A release that never came (the mouse left with the button down) does not block the next
  // press.
  PushMouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 0, 5, 5);
  PushMouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 0, 6, 6);
  PushMouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 0, 6, 6);

  std::vector<InputEvent> events;
  video_->PollEvents(events);
  std::vector<std::string> seen;
  for (const InputEvent& e : events) seen.push_back(Describe(e));
  const std::vector<std::string> expected{
      "down 10,20", "move 15,25", "up 15,25", "down 160,60", "move 80,120", "up 80,120", "down 320,240",
      "up 320,240", "down 30,40", "up 30,40", "down 5,5",    "down 6,6",    "up 6,6"};
  EXPECT_EQ(seen, expected);
}

TEST_F(SdlVideoTest, KeysQuitAndForegroundChanges) {
  DrainEvents();
  PushKey(SDL_KEYDOWN, SDLK_ESCAPE);
  PushKey(SDL_KEYUP, SDLK_ESCAPE);
  PushKey(SDL_KEYDOWN, SDLK_AC_BACK);
  PushKey(SDL_KEYDOWN, SDLK_a);
  PushKey(SDL_KEYDOWN, SDLK_a, 1);
  PushKey(SDL_KEYUP, SDLK_a);
  PushKey(SDL_KEYDOWN, SDLK_LSHIFT);
  PushKey(SDL_KEYDOWN, SDLK_7);
  PushKey(SDL_KEYDOWN, SDLK_F12);
  PushKey(SDL_KEYDOWN, SDLK_SPACE);
  PushWindow(SDL_WINDOWEVENT_FOCUS_GAINED);  // already in front: nothing
  PushWindow(SDL_WINDOWEVENT_FOCUS_LOST);
  PushWindow(SDL_WINDOWEVENT_MINIMIZED);
  PushWindow(SDL_WINDOWEVENT_RESTORED);
  PushWindow(SDL_WINDOWEVENT_FOCUS_GAINED);
  PushPlain(SDL_APP_WILLENTERBACKGROUND);
  PushPlain(SDL_APP_DIDENTERFOREGROUND);
  PushPlain(SDL_QUIT);

  std::vector<InputEvent> events;
  video_->PollEvents(events);
  std::vector<std::string> seen;
  for (const InputEvent& e : events) seen.push_back(Describe(e));
  const std::vector<std::string> expected{"key down Back", "key up Back", "key down Back", "key down A",
                                          "key up A",      "key down 7",  "key down F12",  "key down Space",
                                          "background",    "foreground",  "background",    "foreground",
                                          "quit"};
  EXPECT_EQ(seen, expected);
}

// CTest's Xvfb screen is 1024x768: the game's 540x960 picture does not fit it.
// A game controller plugged in while the game runs (SDL's virtual controller stands in for a real
// one): it is opened and reported, its A, B, Start and d-pad arrive as the Pad keys, other buttons
// not at all, and unplugging it is reported once. The controllers are set up only after the first
// frame, which their set-up would delay.
TEST_F(SdlVideoTest, AGameControllerIsHotPluggedAndItsButtonsArePadKeys) {
  DrainEvents();
  EXPECT_EQ(SDL_WasInit(SDL_INIT_GAMECONTROLLER), 0u) << "set up before the first frame";
  video_->Present(Frame());
  DrainEvents();
  ASSERT_NE(SDL_WasInit(SDL_INIT_GAMECONTROLLER), 0u) << "not set up after the first frame";
  const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                              SDL_CONTROLLER_BUTTON_MAX, 0);
  ASSERT_GE(index, 0) << SDL_GetError();
  std::vector<InputEvent> events;
  video_->PollEvents(events);
  SDL_Joystick* joystick = nullptr;
  for (int i = 0; i < SDL_NumJoysticks() && joystick == nullptr; ++i) {
    if (SDL_JoystickIsVirtual(i)) joystick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(i));
  }
  ASSERT_NE(joystick, nullptr) << "the game opened the controller it was told of";
  const auto press = [&](SDL_GameControllerButton b) {
    SDL_JoystickSetVirtualButton(joystick, b, 1);
    SDL_JoystickUpdate();
    video_->PollEvents(events);
    SDL_JoystickSetVirtualButton(joystick, b, 0);
    SDL_JoystickUpdate();
    video_->PollEvents(events);
  };
  for (SDL_GameControllerButton b :
       {SDL_CONTROLLER_BUTTON_A, SDL_CONTROLLER_BUTTON_X, SDL_CONTROLLER_BUTTON_B,
        SDL_CONTROLLER_BUTTON_START, SDL_CONTROLLER_BUTTON_DPAD_RIGHT}) {
    press(b);
  }
  ASSERT_EQ(SDL_JoystickDetachVirtual(index), 0) << SDL_GetError();
  SDL_JoystickUpdate();
  video_->PollEvents(events);
  video_->PollEvents(events);
  std::vector<std::string> seen;
  for (const InputEvent& e : events) seen.push_back(Describe(e));
  const std::vector<std::string> expected{
      "pad connected",     "key down PadA",   "key up PadA",       "key down PadB",   "key up PadB",
      "key down PadStart", "key up PadStart", "key down PadRight", "key up PadRight", "pad disconnected"};
  EXPECT_EQ(seen, expected);
}

TEST(SdlVideoOpen, APictureTallerThanTheDisplayOpensASmallerWindowOfItsShape) {
  SDL_Rect usable{};
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &usable), 0) << SDL_GetError();
  if (usable.h >= 960) GTEST_SKIP() << "the display is " << usable.h << " pixels tall; 960 fit";
  TempDir assets;
  VideoOptions options;
  options.width = 540;
  options.height = 960;
  auto video = SdlVideo::Open(options, assets.Path().string());
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  ASSERT_NE(video, nullptr);
  int width = 0;
  int height = 0;
  SDL_GetWindowSize(video->Window(), &width, &height);
  EXPECT_LE(height, usable.h);
  EXPECT_GT(height, usable.h * 9 / 10);
  EXPECT_NEAR(static_cast<double>(width) / height, 540.0 / 960.0, 0.01);
  EXPECT_EQ(video->Width(), 540);
  EXPECT_EQ(video->Height(), 960);
  RenderFrame frame;
  frame.clearColor = kBackground;
  video->Present(frame);
  TempDir output;
  const std::string path = output.File("shot.png");
  ASSERT_TRUE(video->SaveScreenshot(path));
  Picture shot(path);
  ASSERT_TRUE(shot.Loaded());
  EXPECT_EQ(shot.Width(), 540);
  EXPECT_EQ(shot.Height(), 960);
  EXPECT_PRED4(Near, shot.At(539, 959), 20, 40, 60) << shot.At(539, 959);
}

TEST_F(SdlVideoTest, F11AndAltEnterSwitchTheFullScreenAndAreNotTheGamesKeys) {
  auto* sdl = dynamic_cast<SdlVideo*>(video_.get());
  ASSERT_NE(sdl, nullptr);
  DrainEvents();
  ASSERT_FALSE(sdl->Fullscreen());
  std::vector<InputEvent> events;
  PushKey(SDL_KEYDOWN, SDLK_F11);
  PushKey(SDL_KEYDOWN, SDLK_F11, 1);  // held: no second switch
  PushKey(SDL_KEYUP, SDLK_F11);
  video_->PollEvents(events);
  EXPECT_TRUE(sdl->Fullscreen());
  PushKey(SDL_KEYDOWN, SDLK_RETURN, 0, KMOD_LALT);
  PushKey(SDL_KEYUP, SDLK_RETURN);  // Alt let go first: still the window's release
  PushKey(SDL_KEYDOWN, SDLK_RETURN);
  PushKey(SDL_KEYUP, SDLK_RETURN);
  video_->PollEvents(events);
  EXPECT_FALSE(sdl->Fullscreen());
  std::vector<std::string> seen;
  for (const InputEvent& e : events) {
    if (e.type == InputEvent::Type::KeyDown || e.type == InputEvent::Type::KeyUp) {
      seen.push_back(Describe(e));
    }
  }
  const std::vector<std::string> expected{"key down Return", "key up Return"};
  EXPECT_EQ(seen, expected);
  EXPECT_TRUE(Log::Contains("video: full screen"));
  EXPECT_TRUE(Log::Contains("video: back to the window"));
}

TEST_F(SdlVideoTest, HidingTheWindowSendsTheGameToTheBackgroundOnce) {
  auto* sdl = dynamic_cast<SdlVideo*>(video_.get());
  ASSERT_NE(sdl, nullptr);
  DrainEvents();
  const auto pollFor = [&](bool minimised) {
    std::vector<std::string> seen;
    std::vector<InputEvent> events;
    const Uint32 start = SDL_GetTicks();
    while (SDL_GetTicks() - start < 1000) {
      video_->PollEvents(events);
      if (sdl->Minimised() == minimised && !events.empty()) break;
      SDL_Delay(10);
    }
    // What else the server has to say about it comes within a moment. (The pointer's entry
    // into the shown window comes as a move, which is not what this test is about.)
    SDL_Delay(50);
    video_->PollEvents(events);
    for (const InputEvent& e : events) {
      if (e.type == InputEvent::Type::Background || e.type == InputEvent::Type::Foreground) {
        seen.push_back(Describe(e));
      }
    }
    return seen;
  };
  SDL_HideWindow(sdl->Window());
  EXPECT_TRUE(sdl->Minimised());
  EXPECT_EQ(pollFor(true), std::vector<std::string>{"background"});
  // A hidden window draws nothing but keeps the frame for a screenshot, and waiting for the
  // next frame returns once something happens.
  video_->Present(Frame());
  SDL_Event wake{};
  wake.type = SDL_USEREVENT;
  SDL_PushEvent(&wake);
  video_->WaitForNextFrame();
  SDL_ShowWindow(sdl->Window());
  EXPECT_FALSE(sdl->Minimised());
  EXPECT_EQ(pollFor(false), std::vector<std::string>{"foreground"});
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

// A frame 1.5 pixels wide round a light card: what a scaled copy of a larger picture of it loses.
void WriteFramedCardSvg(const std::filesystem::path& path) {
  std::ofstream(path) << "<svg xmlns='http://www.w3.org/2000/svg' width='200' height='60' viewBox='0 0 200 60'>"
                         "<rect x='0' y='0' width='200' height='60' fill='#202020'/>"
                         "<rect x='1.5' y='1.5' width='197' height='57' fill='#f0f0f0'/>"
                         "<rect x='20' y='28' width='160' height='1.5' fill='#202020'/></svg>";
}

TEST_F(SdlVideoTest, APictureDrawnScaledWhileItsSizeSettledIsDrawnAgainAtItsOwnSize) {
  auto* sdl = dynamic_cast<SdlVideo*>(video_.get());
  ASSERT_NE(sdl, nullptr);
  WriteFramedCardSvg(assets_.Path() / "art" / "card.svg");
  const auto frameWith = [&](float width, float height) {
    RenderFrame frame = Frame();
    DrawItem card = Shape(DrawKind::Image, AxisQuad(30, 40, 30 + width, 40 + height), Color::White());
    card.image = "art/card";
    frame.items.push_back(card);
    return frame;
  };
  // First at a larger size, then, for good, a smaller one: until the smaller size has held for
  // a while the larger picture is drawn scaled down, and then the picture of its own size.
  for (int i = 0; i < 3; ++i) video_->Present(frameWith(260, 78));
  const RenderFrame settled = frameWith(231, 70);
  for (int i = 0; i < 3 * SdlImages::kSteadyFrames; ++i) video_->Present(settled);
  const std::string shown = output_.File("settled.png");
  ASSERT_TRUE(sdl->SaveWindowPicture(shown));
  Picture window(shown);
  ASSERT_TRUE(window.Loaded());
  auto whole = Shoot(settled);  // drawn from nothing with what the window has now
  ASSERT_EQ(window.Width(), whole->Width());
  int differing = 0;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const Pixel a = window.At(x, y);
      const Pixel b = whole->At(x, y);
      if (!NearBy(a, b.r, b.g, b.b, 8)) ++differing;
    }
  }
  EXPECT_EQ(differing, 0) << "the window still shows the scaled copy";
  // And the picture at its own size keeps its thin lines: the frame's edge rows are dark.
  EXPECT_LT(window.At(140, 40).r, 120) << window.At(140, 40);
  EXPECT_LT(window.At(140, 109).r, 120) << window.At(140, 109);
}

TEST_F(SdlVideoTest, ThinShapesKeepALineOfPixelsInAScaledWindow) {
  auto* sdl = dynamic_cast<SdlVideo*>(video_.get());
  ASSERT_NE(sdl, nullptr);
  RenderFrame frame = Frame();
  frame.items.push_back(Shape(DrawKind::Rectangle, AxisQuad(20, 100, 300, 230), Color::Rgb(40, 120, 40)));
  // 1.2 pixels of the picture, which is 0.9 of the window at three quarters: between two rows'
  // centres there.
  frame.items.push_back(Shape(DrawKind::Rectangle, AxisQuad(30, 160.3f, 290, 161.5f), Color::Rgb(255, 255, 255)));
  frame.items.push_back(Shape(DrawKind::Rectangle, AxisQuad(151.1f, 110, 152.2f, 150), Color::Rgb(255, 255, 255)));
  ResizeTo(*sdl, 243, 182, frame);
  const std::string shown = output_.File("thin.png");
  ASSERT_TRUE(sdl->SaveWindowPicture(shown));
  Picture window(shown);
  ASSERT_TRUE(window.Loaded());
  ASSERT_EQ(window.Width(), 243);
  const auto whiteIn = [&](int x0, int y0, int x1, int y1) {
    int white = 0;
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) white += Near(window.At(x, y), 255, 255, 255);
    return white;
  };
  // The horizontal line crosses column 100 of the window in one row; the upright one, row 100
  // in one column.
  EXPECT_EQ(whiteIn(100, 115, 100, 130), 1) << "the thin horizontal line";
  EXPECT_EQ(whiteIn(105, 100, 125, 100), 1) << "the thin upright line";
}

}  // namespace
}  // namespace platform
