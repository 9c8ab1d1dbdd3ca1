/*
 * Exercises engine services that keep state for the whole process: the random source, the log, and
 * pointer and key input. The random and log tests call static functions directly, while the input
 * test pushes events into the fixture's video backend and lets Step carry them to Input.
 */
#include <set>

#include "EngineFixture.hpp"
#include "platform/core/Random.hpp"
#include "platform/input/Input.hpp"

namespace platform::test {
namespace {

TEST(RandomTest, ASeedRepeatsTheSameDrawsAndRangesHoldTheirBounds) {
  Random::Seed(42);
  std::vector<int> first;
  for (int i = 0; i < 100; ++i) first.push_back(Random::Range(0, 100));
  Random::Seed(42);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(Random::Range(0, 100), first[static_cast<std::size_t>(i)]);

  std::set<int> seen;
  for (int i = 0; i < 10000; ++i) {
    const int v = Random::Range(0, 100);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 100);
    seen.insert(v);
    const float f = Random::Range(-2.5f, 2.5f);
    ASSERT_GE(f, -2.5f);
    ASSERT_LE(f, 2.5f);
    const Vec3 p = Random::InsideUnitSphere();
    ASSERT_LE(Vec3::Dot(p, p), 1.0f);
  }
  // The fixed seed makes this repeatable. Each of the 100 values is expected about 100 times in
  // 10000 draws.
  EXPECT_EQ(seen.size(), 100u) << "every value of the range comes up";
  // The upper bound of an integer range is exclusive, so -3 to -2 can give only -3. An empty range
  // gives its bound back.
  EXPECT_EQ(Random::Range(5, 5), 5);
  EXPECT_EQ(Random::Range(-3, -2), -3);
}

TEST(LogTest, TestsReadEveryLineWithItsLevelAndFrame) {
  Log::SetStderrEnabled(false);
  Log::Clear();
  Log::SetFrame(12);
  Log::Info("Aktivan Svet je 3");
  Log::Error("something failed");
  // Switched back on before the first ASSERT, which could leave the test early and keep later
  // tests silent.
  Log::SetStderrEnabled(true);
  const auto lines = Log::Lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].level, LogLevel::Info);
  EXPECT_EQ(lines[0].text, "Aktivan Svet je 3");
  EXPECT_EQ(lines[0].frame, 12);
  EXPECT_EQ(lines[1].level, LogLevel::Error);
  EXPECT_TRUE(Log::Contains("Svet je"));
  EXPECT_EQ(Log::Count("failed"), 1u);
}

TEST_F(EngineTest, PointerPositionsUseABottomLeftOriginAndAReleaseInThePressFrameWaits) {
  Video().PushEvent({InputEvent::Type::PointerDown, {100, 900}, KeyCode::None});
  Video().PushEvent({InputEvent::Type::PointerUp, {100, 900}, KeyCode::None});
  Step();
  // Both events arrive before the same Step. The release is held for the next one, so code that
  // polls once a frame sees the press first.
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_FALSE(Input::GetMouseButtonUp(0));
  // 900 px from the top is 60 px from the bottom of a 960 px screen.
  EXPECT_EQ(Input::MousePosition(), (Vec3{100, 60, 0}));
  Step();
  EXPECT_FALSE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_FALSE(Input::GetMouseButton(0));
  Step();
  EXPECT_FALSE(Input::GetMouseButtonUp(0));

  Video().PushEvent({InputEvent::Type::KeyDown, {}, KeyCode::Back});
  Step();
  EXPECT_TRUE(Input::BackKeyDown());
  Step();
  EXPECT_FALSE(Input::BackKeyDown());
  // No KeyUp was pushed: the key stays held, while the "down" signal lasts a single frame.
  EXPECT_TRUE(Input::GetKey(KeyCode::Back));
}

}  // namespace
}  // namespace platform::test
