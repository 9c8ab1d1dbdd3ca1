// The window's pure decisions: where the picture lands and how pointer positions map back,
// when the game counts as in the background, when frames are due, which keys are the window's.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/backend/sdl/ForegroundState.hpp"
#include "platform/backend/sdl/FrameSchedule.hpp"
#include "platform/backend/sdl/Letterbox.hpp"
#include "platform/backend/sdl/SdlDraw.hpp"
#include "platform/backend/sdl/SdlInput.hpp"

namespace platform {
namespace {

// One output size and where a 540 x 960 picture must land on it. The label is printed with each
// failure, as a loop over cases would not otherwise say which one broke.
struct FitCase {
  const char* label;
  int outputWidth, outputHeight;
  float scale;
  int x, y, width, height;  // the picture's viewport
};

// The scale is the smaller of the two ratios, so the whole picture fits. For 1920 x 1080 they are
// 3.56 and 1.125: 1.125 wins, the width 607.5 becomes 608, and the left bar is (1920 - 608) / 2 =
// 656. At 541 x 960 one column is left over; x stays 0, so it falls to the right of the picture.
TEST(Letterbox, FitsThePictureCentredBetweenBars) {
  const FitCase cases[] = {
      {"same size", 540, 960, 1.0f, 0, 0, 540, 960},
      {"wider: pillar-box", 1000, 960, 1.0f, 230, 0, 540, 960},
      {"taller: letter-box", 540, 1160, 1.0f, 0, 100, 540, 960},
      {"twice the density", 1080, 1920, 2.0f, 0, 0, 1080, 1920},
      {"full HD landscape", 1920, 1080, 1.125f, 656, 0, 608, 1080},
      {"smaller", 270, 600, 0.5f, 0, 60, 270, 480},
      {"odd leftover pixel", 541, 960, 1.0f, 0, 0, 540, 960},
  };
  for (const FitCase& c : cases) {
    const Letterbox box = FitLetterbox(540, 960, c.outputWidth, c.outputHeight);
    EXPECT_FLOAT_EQ(box.scale, c.scale) << c.label;
    EXPECT_EQ(box.viewportX, c.x) << c.label;
    EXPECT_EQ(box.viewportY, c.y) << c.label;
    EXPECT_EQ(box.viewportWidth, c.width) << c.label;
    EXPECT_EQ(box.viewportHeight, c.height) << c.label;
    // The picture's corners land on the viewport's.
    const Vec2 bottomRight = box.ToOutput(Vec2{540, 960});
    // The viewport is in whole pixels while the scale is not: 540 * 1.125 is 607.5 in a viewport
    // 608 wide. The tolerance has to let that half pixel through.
    EXPECT_NEAR(bottomRight.x, c.x + c.width, 0.6) << c.label;
    EXPECT_NEAR(bottomRight.y, c.y + c.height, 0.6) << c.label;
  }
  // An output of no size must give a scale of zero and an empty viewport, which any code dividing
  // by the scale has to expect.
  const Letterbox minimised = FitLetterbox(540, 960, 0, 0);
  EXPECT_EQ(minimised.scale, 0.0f);
  EXPECT_EQ(minimised.viewportWidth, 0);
}

// A pointer position in window units, with the window's size in those units and the output's size
// in pixels; the two sizes differ on high-density displays. The expected result is in the
// picture's own 540 x 960 units.
struct PointerCase {
  const char* label;
  Vec2 windowSize, outputSize, point;
  Vec2 logical;
  bool onPicture;
};

TEST(Letterbox, MapsPointerPositionsIntoLogicalPixels) {
  const Vec2 kLogical{540, 960};
  const PointerCase cases[] = {
      {"same size", {540, 960}, {540, 960}, {100, 200}, {100, 200}, true},
      {"pillar-box: right of the left bar", {1000, 960}, {1000, 960}, {330, 480}, {100, 480}, true},
      {"pillar-box: on the left bar", {1000, 960}, {1000, 960}, {100, 480}, {0, 480}, false},
      {"pillar-box: on the right bar", {1000, 960}, {1000, 960}, {900, 10}, {540, 10}, false},
      {"letter-box: below the top bar", {540, 1160}, {540, 1160}, {20, 150}, {20, 50}, true},
      {"letter-box: on the bottom bar", {540, 1160}, {540, 1160}, {20, 1100}, {20, 960}, false},
      {"scaled up", {1080, 1920}, {1080, 1920}, {540, 960}, {270, 480}, true},
      // High density: mouse positions in window units, twice as many pixels.
      {"high density", {540, 960}, {1080, 1920}, {270, 480}, {270, 480}, true},
      {"high density, pillar-box", {960, 540}, {1920, 1080}, {480, 270}, {270, 480}, true},
      {"high density, bar", {960, 540}, {1920, 1080}, {100, 270}, {0, 480}, false},
      {"the picture's far edge", {540, 960}, {540, 960}, {540, 960}, {540, 960}, true},
      {"landscape full HD", {1920, 1080}, {1920, 1080}, {656 + 304, 540}, {270, 480}, true},
  };
  for (const PointerCase& c : cases) {
    // In the high-density pillar-box case, (480, 270) in a 960 x 540 window is pixel (960, 540) of
    // 1920 x 1080. Less the 656 pixel bar and divided by 1.125, that is (270.2, 480), hence the
    // tolerance of 0.5. A point on a bar is moved to the picture's nearest edge: (900, 10) less a
    // bar of 230 is 670, held to 540, with y kept and onPicture false.
    const LogicalPointer p = MapPointer(c.point, PointerGeometry{c.windowSize, c.outputSize, kLogical});
    EXPECT_NEAR(p.position.x, c.logical.x, 0.5) << c.label;
    EXPECT_NEAR(p.position.y, c.logical.y, 0.5) << c.label;
    EXPECT_EQ(p.onPicture, c.onPicture) << c.label;
  }
  // With no window and no output there is no picture to hit, so the answer must be off the
  // picture.
  EXPECT_FALSE(MapPointer({1, 1}, PointerGeometry{{0, 0}, {0, 0}, kLogical}).onPicture);
}

TEST(Letterbox, BarsAreWhatThePictureLeaves) {
  // Adds up the areas, so the bars can be compared with the output less the viewport. The sum
  // alone would not notice a misplaced bar, which is why positions are checked as well.
  const auto area = [](const std::vector<SDL_Rect>& rects) {
    long total = 0;
    for (const SDL_Rect& r : rects) total += static_cast<long>(r.w) * r.h;
    return total;
  };
  // An exact fit gives no rectangles at all, not two of zero width.
  EXPECT_TRUE(BarRects(FitLetterbox(540, 960, 540, 960), 540, 960).empty());
  const std::vector<SDL_Rect> pillars = BarRects(FitLetterbox(540, 960, 1000, 960), 1000, 960);
  ASSERT_EQ(pillars.size(), 2u);
  EXPECT_EQ(area(pillars), (1000 - 540) * 960);
  EXPECT_EQ(pillars[0].x, 0);
  EXPECT_EQ(pillars[0].w, 230);
  EXPECT_EQ(pillars[1].x, 770);
  // Scaled a little (541 / 540), with the leftover height split above and below.
  const Letterbox box = FitLetterbox(540, 960, 541, 1161);
  // The height 960 * 541 / 540 = 961.8 takes 962 rows and leaves 199, which do not halve evenly.
  // The expected values are therefore read from the box, so that this test holds whichever bar
  // gets the odd row.
  const std::vector<SDL_Rect> letters = BarRects(box, 541, 1161);
  ASSERT_EQ(letters.size(), 2u);
  EXPECT_EQ(area(letters), 541L * 1161 - static_cast<long>(box.viewportWidth) * box.viewportHeight);
  EXPECT_EQ(letters[0].h, box.viewportY);
  EXPECT_EQ(letters[1].y, box.viewportY + box.viewportHeight);
}

// Every pixel of the spans, to see which ones a shape covers.
std::vector<std::vector<bool>> Paint(const std::vector<SDL_Rect>& spans, int width, int height) {
  // Indexed as [y][x] with no bounds check, so the spans passed in must already be clipped to
  // width x height.
  std::vector<std::vector<bool>> pixels(static_cast<std::size_t>(height),
                                        std::vector<bool>(static_cast<std::size_t>(width)));
  for (const SDL_Rect& r : spans) {
    for (int y = r.y; y < r.y + r.h; ++y) {
      for (int x = r.x; x < r.x + r.w; ++x) {
        // This has to be an EXPECT: GoogleTest's ASSERT macros return without a value and do not
        // compile in a function that returns one.
        EXPECT_FALSE(pixels[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)])
            << "pixel " << x << "," << y << " painted twice";
        pixels[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] = true;
      }
    }
  }
  return pixels;
}

TEST(ShapeSpans, NeighbouringQuadsShareNoPixelAndLeaveNoGap) {
  const SDL_Rect clip{0, 0, 100, 100};
  // The two triangles of a square cut along its diagonal cover exactly what the square covers,
  // and no pixel twice.
  std::vector<SDL_Rect> halves;
  // Both triangles have the diagonal from (10.3, 10.7) to (80.2, 90.1) as an edge. A pixel along
  // it has to go to exactly one of them: given to both, translucent shapes would blend twice
  // there; given to neither, a seam would show.
  const Vec2 a[] = {{10.3f, 10.7f}, {80.2f, 10.7f}, {80.2f, 90.1f}};
  const Vec2 b[] = {{10.3f, 10.7f}, {80.2f, 90.1f}, {10.3f, 90.1f}};
  ConvexSpans(a, 3, clip, halves);
  // The second triangle's pixels may not repeat the first's: spans of both are painted into
  // one picture, which complains of any pixel painted twice.
  std::vector<SDL_Rect> second;
  ConvexSpans(b, 3, clip, second);
  halves.insert(halves.end(), second.begin(), second.end());
  std::vector<SDL_Rect> whole;
  const Vec2 square[] = {{10.3f, 10.7f}, {80.2f, 10.7f}, {80.2f, 90.1f}, {10.3f, 90.1f}};
  ConvexSpans(square, 4, clip, whole);
  const auto split = Paint(halves, 100, 100);
  const auto full = Paint(whole, 100, 100);
  int differ = 0;
  for (std::size_t y = 0; y < 100; ++y) {
    for (std::size_t x = 0; x < 100; ++x) differ += split[y][x] != full[y][x];
  }
  EXPECT_EQ(differ, 0) << "the two halves do not make up the whole";
  // The upright square is merged into one rectangle: pixel centres 10.5..79.5, 11.5..89.5.
  ASSERT_EQ(whole.size(), 1u);
  // A pixel belongs to the shape when its centre is inside. The left edge 10.3 takes in centre
  // 10.5, so column 10 counts; the top edge 10.7 leaves 10.5 out, so the first row is 11. Columns
  // 10 to 79 make 70, rows 11 to 89 make 79.
  EXPECT_EQ(whole[0].x, 10);
  EXPECT_EQ(whole[0].w, 70);
  EXPECT_EQ(whole[0].y, 11);
  EXPECT_EQ(whole[0].h, 79);
}

TEST(ShapeSpans, EllipsesOfAnyTurnHaveTheirArea) {
  const SDL_Rect clip{0, 0, 400, 400};
  // The axes are vectors from the centre to the rim. They need not be at right angles, as the
  // sheared case shows, and may point either way.
  struct Case {
    const char* label;
    Vec2 axisX, axisY;
  };
  const float c = std::cos(0.6f);
  const float s = std::sin(0.6f);
  const Case cases[] = {
      {"circle", {50, 0}, {0, 50}},
      {"wide", {120, 0}, {0, -30}},
      {"turned", {80 * c, 80 * s}, {-40 * s, 40 * c}},
      {"sheared", {60, 0}, {30, 40}},
  };
  for (const Case& e : cases) {
    std::vector<SDL_Rect> spans;
    EllipseSpans({200, 200}, e.axisX, e.axisY, clip, spans);
    long area = 0;
    for (const SDL_Rect& r : spans) area += static_cast<long>(r.w) * r.h;
    // The area is pi times the absolute cross product of the axes: for the sheared case 60 * 40 -
    // 0 * 30 = 2400, so about 7540 pixels. Two percent is left for the stepped rim.
    const double expected = kPi * std::abs(e.axisX.x * e.axisY.y - e.axisX.y * e.axisY.x);
    EXPECT_NEAR(area, expected, expected * 0.02) << e.label;
    // Called only for the check inside it; the returned picture is not needed.
    Paint(spans, 400, 400);  // no pixel twice
  }
  // Clipped to the picture, and nothing for a flattened one.
  std::vector<SDL_Rect> clipped;
  // Centred on the clip's corner, so three quarters of the circle lie outside and must be cut off
  // rather than come out at negative positions.
  EllipseSpans({0, 0}, {50, 0}, {0, 50}, clip, clipped);
  for (const SDL_Rect& r : clipped) EXPECT_TRUE(r.x >= 0 && r.y >= 0) << r.x << "," << r.y;
  EXPECT_FALSE(clipped.empty());
  std::vector<SDL_Rect> flat;
  // Both axes lie along x, so their cross product is zero and the ellipse has no area.
  EllipseSpans({200, 200}, {50, 0}, {100, 0}, clip, flat);
  EXPECT_TRUE(flat.empty());
}

TEST(ShapeSpans, OnlyAnOpaqueUprightFullScreenRectangleCoversThePicture) {
  // Corners run top left, top right, bottom right, bottom left. The sides are not put in order, so
  // passing a left greater than the right gives a mirrored rectangle.
  const auto rect = [](float l, float t, float r, float b, Color color) {
    DrawItem item;
    item.kind = DrawKind::Rectangle;
    item.corners = {Vec2{l, t}, Vec2{r, t}, Vec2{r, b}, Vec2{l, b}};
    item.color = color;
    return item;
  };
  const Color opaque = Color::Rgb(10, 20, 30);
  EXPECT_TRUE(CoversPicture(rect(-28, -19, 568, 979, opaque), 540, 960));
  EXPECT_TRUE(CoversPicture(rect(0, 0, 540, 960, opaque), 540, 960));
  // One column or one row short is enough to refuse: whatever lies beneath would still show there.
  EXPECT_FALSE(CoversPicture(rect(0, 0, 539, 960, opaque), 540, 960));
  EXPECT_FALSE(CoversPicture(rect(0, 1, 540, 960, opaque), 540, 960));
  DrawItem translucent = rect(-28, -19, 568, 979, opaque);
  translucent.color.a = 0.5f;
  EXPECT_FALSE(CoversPicture(translucent, 540, 960));
  // This ellipse is large enough to cover all of the picture, so the refusal must come from its
  // kind and not from its extent.
  DrawItem ellipse = rect(-1000, -1000, 2000, 2000, opaque);
  ellipse.kind = DrawKind::Ellipse;
  EXPECT_FALSE(CoversPicture(ellipse, 540, 960));
  DrawItem turned = rect(-100, -100, 700, 1100, opaque);
  // Even with this corner moved, the shape reaches past the picture on all sides. It is refused
  // because its sides are no longer upright.
  turned.corners[0].x += 5;
  EXPECT_FALSE(CoversPicture(turned, 540, 960));
  // Mirrored (corners in the other order) is still upright.
  DrawItem mirrored = rect(568, -19, -28, 979, opaque);
  EXPECT_TRUE(CoversPicture(mirrored, 540, 960));
}

// Writes the rectangles as "x,y wxh" separated by spaces, and an empty list as an empty string.
// Comparing text gives readable failures, but it also makes the order of the rectangles part of
// what is expected.
std::string Rects(const std::vector<SDL_Rect>& rects) {
  std::string out;
  for (const SDL_Rect& r : rects) {
    out += (out.empty() ? "" : " ") + std::to_string(r.x) + "," + std::to_string(r.y) + " " +
           std::to_string(r.w) + "x" + std::to_string(r.h);
  }
  return out;
}

TEST(Damage, MergesNearRectanglesAndFallsBackToTheWholePicture) {
  const SDL_Rect picture{0, 0, 540, 960};
  // In the chain case the first two span 0 to 20 and 60 to 80, a gap of 40. The third, 30 to 50,
  // leaves gaps of 10 on both sides, so merging has to go on until nothing more joins. In the last
  // case 500 of 960 rows are damaged, just over half, and the whole picture is redrawn.
  const struct {
    const char* label;
    std::vector<SDL_Rect> damage;
    std::string merged;
  } cases[] = {
      {"nothing changed", {}, ""},
      {"one", {{10, 20, 30, 40}}, "10,20 30x40"},
      {"overlapping ones become their union", {{10, 10, 50, 50}, {40, 40, 50, 50}}, "10,10 80x80"},
      {"a narrow gap is drawn over", {{10, 10, 50, 50}, {70, 10, 50, 50}}, "10,10 110x50"},
      {"far apart stay apart", {{10, 10, 50, 50}, {400, 800, 50, 50}}, "10,10 50x50 400,800 50x50"},
      // The first two are too far apart until the third joins the first.
      {"chains merge", {{0, 0, 20, 20}, {60, 0, 20, 20}, {30, 0, 20, 20}}, "0,0 80x20"},
      {"clipped to the picture", {{-30, 900, 100, 100}}, "0,900 70x60"},
      {"outside the picture: nothing", {{600, 10, 30, 30}}, ""},
      {"over half of the picture: all of it", {{0, 0, 540, 500}}, "0,0 540x960"},
  };
  for (const auto& c : cases) EXPECT_EQ(Rects(MergeDamage(c.damage, picture)), c.merged) << c.label;
  // Many scattered rectangles: one pass over the picture.
  std::vector<SDL_Rect> scattered;
  // Three columns 200 apart and four rows 240 apart, too distant to merge. Together they cover
  // only 1200 of 518400 pixels, so it is not their area that brings on the full redraw.
  for (int i = 0; i < 12; ++i) scattered.push_back(SDL_Rect{(i % 3) * 200, (i / 3) * 240, 10, 10});
  EXPECT_EQ(Rects(MergeDamage(scattered, picture)), "0,0 540x960");
}

TEST(Damage, ItemsDifferOnlyInWhatTheyDraw) {
  DrawItem a;
  a.kind = DrawKind::Rectangle;
  a.corners = {Vec2{0, 0}, Vec2{10, 0}, Vec2{10, 10}, Vec2{0, 10}};
  a.objectName = "One";
  DrawItem b = a;
  b.objectName = "Other";
  EXPECT_TRUE(SameLook(a, b)) << "the name draws nothing";
  b.text = "ignored for shapes";
  EXPECT_TRUE(SameLook(a, b));
  // Starting again from a copy of the first item keeps each check to a single difference.
  b = a;
  b.corners[2].x = 10.5f;
  EXPECT_FALSE(SameLook(a, b));
  b = a;
  b.color.a = 0.5f;
  EXPECT_FALSE(SameLook(a, b));
  b = a;
  b.kind = DrawKind::Ellipse;
  EXPECT_FALSE(SameLook(a, b));
  // For texts the comparison looks at other fields than for shapes: the string and the angle
  // count, the corners do not.
  DrawItem text;
  text.kind = DrawKind::Text;
  text.text = "12";
  DrawItem other = text;
  other.text = "13";
  EXPECT_FALSE(SameLook(text, other));
  other = text;
  other.angle = 5;
  EXPECT_FALSE(SameLook(text, other));
  other = text;
  other.corners[0].x = 99;  // texts are placed by their anchor, not by corners
  EXPECT_TRUE(SameLook(text, other));
  // Bounds cover every pixel the quad touches, with the padding.
  EXPECT_EQ(
      Rects({OutputBounds({Vec2{10.2f, 5.5f}, Vec2{20.7f, 5.5f}, Vec2{20.7f, 9.1f}, Vec2{10.2f, 9.1f}}, 1)}),
      "9,4 13x7");
}

using Change = ForegroundState::Change;

// The window events of one case in the order they arrive, and the reports they must lead to.
struct SequenceCase {
  const char* label;
  std::vector<Change> changes;
  std::string reported;  // "B" for each background report, "F" for each foreground one
};

// A report is due only when the overall answer flips. In the minimise case FocusLost gives "B",
// Hidden and Minimised add nothing, Shown and Restored are not enough without the focus, and
// FocusGained gives "F".
TEST(ForegroundState, ReportsEachChangeOnce) {
  const SequenceCase cases[] = {
      {"focus away and back", {Change::FocusLost, Change::FocusGained}, "BF"},
      {"minimise (focus goes too), restore, focus",
       {Change::FocusLost, Change::Hidden, Change::Minimised, Change::Shown, Change::Restored,
        Change::FocusGained},
       "BF"},
      {"minimise first, focus after",
       {Change::Minimised, Change::FocusLost, Change::Restored, Change::FocusGained},
       "BF"},
      {"restored but not focused stays away", {Change::FocusLost, Change::Minimised, Change::Restored}, "B"},
      {"focus back while still minimised stays away", {Change::Minimised, Change::FocusGained}, "B"},
      {"nothing to report when already in front",
       {Change::FocusGained, Change::Restored, Change::Shown, Change::AppForeground},
       ""},
      {"the system sends the app away",
       {Change::AppBackground, Change::FocusLost, Change::AppForeground, Change::FocusGained},
       "BF"},
      {"repeated losses",
       {Change::FocusLost, Change::FocusLost, Change::FocusGained, Change::FocusGained, Change::FocusLost},
       "BFB"},
  };
  for (const SequenceCase& c : cases) {
    // A fresh state counts as in front, so each case starts from there and a first FocusGained
    // reports nothing.
    ForegroundState state;
    std::string reported;
    for (Change change : c.changes) {
      // The optional says whether there is anything to report, its value which way. A held false
      // means the foreground, so the two tests must stay separate.
      if (const std::optional<bool> background = state.Apply(change)) {
        reported += *background ? "B" : "F";
      }
    }
    EXPECT_EQ(reported, c.reported) << c.label;
    // The last report must agree with the state itself; with no report the state is still in
    // front.
    EXPECT_EQ(state.Background(), !c.reported.empty() && c.reported.back() == 'B') << c.label;
  }
}

TEST(FrameSchedule, FramesAreDueOnAGridThatDoesNotDrift) {
  constexpr double kPeriod = 1.0 / 60.0;
  FrameSchedule schedule(kPeriod);
  const double origin = 100.0;
  EXPECT_DOUBLE_EQ(schedule.NextFrameStart(origin), origin);
  // Each frame wakes a little late (sleep overshoot) and works a while; every frame is still
  // due on the grid, so after a thousand frames the schedule is a thousand periods on.
  double now = origin;
  double due = origin;
  for (int k = 1; k <= 1000; ++k) {
    // The lateness varies from 0 to 2.4 ms, and with 3 ms of work stays well under the period of
    // 16.7 ms, so no frame here counts as a stall.
    now = due + 0.0004 * (k % 7) + 0.003;  // late wake-up plus the frame's work
    // Were the next start counted from now instead of from the last due time, these delays would
    // add up to more than three seconds over the loop.
    due = schedule.NextFrameStart(now);
    ASSERT_NEAR(due, origin + k * kPeriod, 1e-9) << "frame " << k;
  }
  // A frame a little late (less than a period) starts at once; the next is due on the grid.
  const double gridNext = origin + 1001 * kPeriod;
  // Half a period past its due time, the call returns that time, already gone by, so the caller
  // has nothing to wait for. The grid is not moved, and the following frame is due at 1002
  // periods.
  const double late = gridNext + 0.5 * kPeriod;
  EXPECT_DOUBLE_EQ(schedule.NextFrameStart(late), gridNext);
  EXPECT_NEAR(schedule.NextFrameStart(late + 0.001), origin + 1002 * kPeriod, 1e-9);
}

TEST(FrameSchedule, AStallStartsTheGridAnewInsteadOfRacingToCatchUp) {
  constexpr double kPeriod = 1.0 / 60.0;
  FrameSchedule schedule(kPeriod);
  // These two calls only set the grid going from 0, so that the jump to 0.5 comes as a stall in a
  // running schedule.
  schedule.NextFrameStart(0.0);
  schedule.NextFrameStart(0.001);
  // Half a second away (a dragged window): the next frame starts now, and the one after a
  // period later, not at once.
  EXPECT_DOUBLE_EQ(schedule.NextFrameStart(0.5), 0.5);
  // The grid now starts at 0.5: the next frames are due at about 0.5167 and 0.5333, with none of
  // the roughly 30 missed ones made up.
  EXPECT_NEAR(schedule.NextFrameStart(0.501), 0.5 + kPeriod, 1e-12);
  EXPECT_NEAR(schedule.NextFrameStart(0.5 + kPeriod + 0.002), 0.5 + 2 * kPeriod, 1e-12);
}

TEST(VsyncCheck, FindsPresentsThatDoNotWait) {
  constexpr double kPeriod = 1.0 / 60.0;
  // Feeds a new check the same interval again and again and returns its last answer, which is true
  // once presents have been found not to wait.
  const auto verdict = [](double interval, int frames) {
    VsyncCheck check(kPeriod);
    bool paced = false;
    for (int i = 0; i < frames; ++i) paced = check.FrameTook(interval);
    return paced;
  };
  // The fewest frames that can give a verdict: the warm-up, then one full sample. It falls on the
  // very last of them, which the check with one frame less pins down.
  const int enough = VsyncCheck::kWarmUpFrames + VsyncCheck::kSampleFrames;
  EXPECT_TRUE(verdict(0.001, enough)) << "a present that returns at once";
  EXPECT_FALSE(verdict(0.001, enough - 1)) << "not judged before a whole stretch";
  EXPECT_FALSE(verdict(kPeriod, 10 * enough)) << "a 60 Hz display";
  // At 13.3 ms these frames are shorter than the 16.7 ms period, yet the display is being waited
  // for. The limit must leave room for displays somewhat faster than the period.
  EXPECT_FALSE(verdict(1.0 / 75.0, 10 * enough)) << "a 75 Hz display";
  EXPECT_FALSE(verdict(0.05, 10 * enough)) << "slow frames prove nothing";

  // Slow start-up frames are not counted; a slow stretch does not end the watch.
  VsyncCheck check(kPeriod);
  for (int i = 0; i < VsyncCheck::kWarmUpFrames; ++i) EXPECT_FALSE(check.FrameTook(2.0));
  // A whole sample of slow frames ends without a verdict, and the next sample must be judged on
  // its own frames only.
  for (int i = 0; i < VsyncCheck::kSampleFrames; ++i) EXPECT_FALSE(check.FrameTook(0.04));
  bool paced = false;
  for (int i = 0; i < VsyncCheck::kSampleFrames; ++i) paced = check.FrameTook(0.0005);
  EXPECT_TRUE(paced);
  EXPECT_FALSE(check.Honoured());
  // Once given, the verdict is not taken back, even by a frame of exactly the right length.
  EXPECT_TRUE(check.FrameTook(kPeriod)) << "the verdict stays";
}

TEST(IntervalStats, PercentilesOfTheFrameIntervals) {
  IntervalStats stats;
  // With nothing added there is no interval to pick, and the answer is zero.
  EXPECT_EQ(stats.Percentile(0.5), 0.0);
  // 98 steady frames, one short and one stall longer than the histogram holds.
  for (int i = 0; i < 98; ++i) stats.Add(1.0 / 60.0);
  stats.Add(0.0021);
  stats.Add(0.5);
  EXPECT_EQ(stats.Count(), 100);
  // Results come in steps of 0.1 ms: 1/60 s is 0.016667 and is reported as 0.0167. The tolerance
  // is far smaller than a step, so the exact step is being checked.
  EXPECT_NEAR(stats.Percentile(0.5), 0.0167, 1e-9);
  EXPECT_NEAR(stats.Percentile(0.01), 0.0021, 1e-9);
  EXPECT_NEAR(stats.Percentile(0.99), 0.0167, 1e-9);
  // The stall of 0.5 s is counted but reported as 0.1 s, the longest the histogram can tell. Of
  // 100 intervals it is the last in order, so the 0.99 percentile is still a steady frame.
  EXPECT_NEAR(stats.Percentile(1.0), 0.1, 1e-9);
  EXPECT_NEAR(stats.Percentile(0.0), 0.0021, 1e-9);
}

TEST(WindowKeys, F11AndAltEnterSwitchTheFullScreen) {
  // Num Lock is a state and not a held key, so it must not stop F11. Ctrl and Shift do, leaving
  // those combinations free, and Enter needs Alt, of either side, without Ctrl.
  const struct {
    SDL_Keycode key;
    Uint16 modifiers;
    bool toggles;
  } cases[] = {
      {SDLK_F11, KMOD_NONE, true},
      {SDLK_F11, KMOD_NUM, true},
      {SDLK_F11, KMOD_LCTRL, false},
      {SDLK_F11, KMOD_LSHIFT, false},
      {SDLK_RETURN, KMOD_LALT, true},
      {SDLK_RETURN, KMOD_RALT, true},
      {SDLK_KP_ENTER, KMOD_LALT, true},
      {SDLK_RETURN, KMOD_NONE, false},
      {SDLK_RETURN, KMOD_LALT | KMOD_LCTRL, false},
      {SDLK_F10, KMOD_NONE, false},
      {SDLK_a, KMOD_LALT, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsFullscreenKey(c.key, c.modifiers), c.toggles)
        << SDL_GetKeyName(c.key) << " with modifiers " << c.modifiers;
  }
}

}  // namespace
}  // namespace platform
