/*
 * Checks how the clip player moves its tracks through time and writes them to objects. The fixture
 * puts a sprite and a player with three clips on one object; a test starts a clip, steps whole
 * frames of 1/60 s, and compares the transform or colour with the value worked out by hand, so 15
 * frames are a quarter of a one-second clip. Starting a clip applies its first frame at once, and
 * each later frame advances the clock and samples again. The two tests at the end use a track and
 * a clip alone, without an engine.
 */
#include <gtest/gtest.h>

#include "RenderFixture.hpp"
#include "platform/core/Time.hpp"
#include "platform/log/Log.hpp"
#include "platform/render/Animation.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/render/TextMesh.hpp"

namespace platform::test {
namespace {

// Leaves room for rounding in the summed frame times, yet is far below the 10/60 = 0.167 that x
// moves in one frame, so being a single frame off still fails.
constexpr float kTolerance = 1e-3f;

// An object "sfera" with a sprite and a clip player holding:
//   "pomeri"  1 s once: position x 0 -> 10, sprite alpha 1 -> 0
//   "krug"    1 s loop: position x 0 -> 10
//   "pauza"   1 s once on real time: position x 0 -> 10
class AnimationTest : public RenderTest {
 protected:
  // The sprite is there for the colour tracks to write to. An empty track path means the player's
  // own object.
  AnimationTest() {
    object_ = engine_.CreateObject("sfera");
    sprite_ = object_->AddComponent<SpriteRenderer>(SpriteShape::Ellipse, Vec2{1, 1}, Color::White());
    player_ = object_->AddComponent<Animation>();
    player_->AddClip(AnimationClip("pomeri", 1)
                         .Track("", AnimatedProperty::PositionX, {{0, 0}, {1, 10}})
                         .Track("", AnimatedProperty::ColorA, {{0, 1}, {1, 0}}));
    player_->AddClip(
        AnimationClip("krug", 1, true).Track("", AnimatedProperty::PositionX, {{0, 0}, {1, 10}}));
    player_->AddClip(
        AnimationClip("pauza", 1).UseRealTime().Track("", AnimatedProperty::PositionX, {{0, 0}, {1, 10}}));
  }
  float X() const { return object_->GetTransform().LocalPosition().x; }

  // Created through engine_ and never deleted by the fixture.
  GameObject* object_;
  SpriteRenderer* sprite_;
  Animation* player_;
};

TEST_F(AnimationTest, InterpolatesPositionAndColourThenHoldsTheLastFrame) {
  AddCamera();
  ASSERT_TRUE(player_->Play("pomeri"));
  EXPECT_FLOAT_EQ(X(), 0);  // the first frame applies at once
  EXPECT_TRUE(player_->IsPlaying("pomeri"));

  // 15 frames are 0.25 s: x = 10 * 0.25 = 2.5 and alpha = 1 - 0.25 = 0.75.
  Step(15);
  EXPECT_NEAR(X(), 2.5f, kTolerance);
  EXPECT_NEAR(sprite_->GetColor().a, 0.75f, kTolerance);
  EXPECT_NEAR(player_->CurrentTime(), 0.25f, kTolerance);
  EXPECT_NEAR(player_->NormalizedTime(), 0.25f, kTolerance);
  auto drawn = video_->ItemsOf("sfera");
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_NEAR(drawn[0]->color.a, 0.75f, kTolerance);  // the frame shows this frame's sample

  Step(15);
  EXPECT_NEAR(X(), 5, kTolerance);
  EXPECT_NEAR(sprite_->GetColor().a, 0.5f, kTolerance);

  // This brings the total to 1.5 s, past the end of the clip, so the values must stop exactly at
  // the last keys. The clip stays the current one although it no longer plays.
  Step(60);
  EXPECT_FLOAT_EQ(X(), 10);
  EXPECT_FLOAT_EQ(sprite_->GetColor().a, 0);
  EXPECT_FALSE(player_->IsPlaying());
  EXPECT_EQ(player_->CurrentClip(), "pomeri");
  EXPECT_FLOAT_EQ(player_->NormalizedTime(), 1);

  // Held, not rewound, while nothing plays; another Play starts again from the beginning.
  object_->GetTransform().SetLocalPosition({7, 0, 0});
  Step(5);
  EXPECT_FLOAT_EQ(X(), 7);
  ASSERT_TRUE(player_->Play("pomeri"));
  EXPECT_FLOAT_EQ(X(), 0);
}

// Starts "pomeri" on `player` from its own Update in a chosen frame.
class Starter : public BehaviourOf<Starter> {
 public:
  // The frame is compared with Time::FrameCount(), which is 2 during the second Step of a fresh
  // engine.
  explicit Starter(std::int64_t frame) : frame_(frame) {}
  void Update() override {
    // The player is assigned after construction, so an unset one is passed over. Comparing for
    // equality starts the clip in that one frame only.
    if (player && Time::FrameCount() == frame_) player->Play("pomeri");
  }
  Animation* player = nullptr;

 private:
  std::int64_t frame_;
};

// Whichever order behaviours update in, a clip shows its first frame in the frame it starts:
// here the starter updates before the player it starts.
TEST_F(AnimationTest, APlayerLaterInTheFrameDoesNotAdvanceTheClipItWasJustGiven) {
  // The starter's object is made before the late one, so its Update runs first and the late player
  // still gets its own turn in frame 2. If that turn advanced the new clip, its first frame would
  // never be shown and the time would already be 1/60.
  auto* starter = engine_.CreateObject("pokretac")->AddComponent<Starter>(2);
  GameObject* late = engine_.CreateObject("kasni");
  starter->player = late->AddComponent<Animation>();
  starter->player->AddClip(*player_->GetClip("pomeri"));
  Step(2);
  EXPECT_TRUE(starter->player->IsPlaying("pomeri"));
  EXPECT_FLOAT_EQ(starter->player->CurrentTime(), 0);
  EXPECT_FLOAT_EQ(late->GetTransform().LocalPosition().x, 0);
  Step();
  EXPECT_NEAR(late->GetTransform().LocalPosition().x, 10.0f / 60, kTolerance);
}

TEST_F(AnimationTest, ALoopingClipWraps) {
  player_->Play("krug");
  // 1.25 s wraps to 0.25 s in the one-second loop, giving x = 2.5 where a clip without a loop
  // would hold 10.
  Step(75);  // 1.25 s
  EXPECT_NEAR(X(), 2.5f, kTolerance);
  EXPECT_TRUE(player_->IsPlaying("krug"));
  EXPECT_FALSE(player_->IsPlaying("pomeri"));
}

TEST_F(AnimationTest, GameTimeClipsFreezeAtTimeScaleZeroAndRealTimeClipsDoNot) {
  // The second player sits on its own object because both clips write position x and would
  // otherwise overwrite each other.
  GameObject* other = engine_.CreateObject("PauzaEkran");
  auto* otherPlayer = other->AddComponent<Animation>();
  otherPlayer->AddClip(*player_->GetClip("pauza"));
  player_->Play("pomeri");
  otherPlayer->Play("pauza");
  Step(15);
  engine_.SetTimeScale(0);
  // The game-time clip stays at 15 frames, 0.25 s, while the real-time clip has run 45 frames,
  // 0.75 s, and so stands at 7.5.
  Step(30);
  EXPECT_NEAR(X(), 2.5f, kTolerance);
  EXPECT_TRUE(player_->IsPlaying());
  EXPECT_NEAR(other->GetTransform().LocalPosition().x, 7.5f, kTolerance);

  engine_.SetTimeScale(1);
  // The frozen clip carries on from 0.25 s to 0.5 s; the pause is neither caught up nor does it
  // restart the clip.
  Step(15);
  EXPECT_NEAR(X(), 5, kTolerance);
}

TEST_F(AnimationTest, SpeedScalesTheClock) {
  player_->SetSpeed(2);
  player_->Play("pomeri");
  // 0.25 s at double speed is 0.5 s of the clip, so x = 5.
  Step(15);
  EXPECT_NEAR(X(), 5, kTolerance);
  player_->SetSpeed(-1);
  player_->Play("pomeri");  // backwards from the end
  EXPECT_FLOAT_EQ(X(), 10);
  Step(15);
  EXPECT_NEAR(X(), 7.5f, kTolerance);
  // Running backwards, the clip ends at time 0 and holds its first key there, just as a forward
  // run holds the last one.
  Step(60);
  EXPECT_FLOAT_EQ(X(), 0);
  EXPECT_FALSE(player_->IsPlaying());
}

TEST_F(AnimationTest, SwitchingTheObjectOrThePlayerOffStopsTheClip) {
  player_->Play("pomeri");
  Step(15);
  object_->SetActive(false);
  EXPECT_FALSE(player_->IsPlaying());
  object_->SetActive(true);
  Step(15);
  EXPECT_NEAR(X(), 2.5f, kTolerance);  // not resumed
  EXPECT_FALSE(player_->IsPlaying());

  // Starts from the beginning, so 15 frames lead to 2.5 again; a clip that carried on from where
  // it was stopped would reach 5.
  player_->Play("pomeri");
  Step(15);
  player_->SetEnabled(false);
  EXPECT_FALSE(player_->IsPlaying());
  Step(15);
  EXPECT_NEAR(X(), 2.5f, kTolerance);
}

TEST_F(AnimationTest, PlayDoesNothingWhereItCannotPlay) {
  object_->GetTransform().SetLocalPosition({3, 0, 0});
  object_->SetActive(false);
  EXPECT_FALSE(player_->Play("pomeri"));
  // A refused Play must not apply the first frame either, which would have set x to 0. The steps
  // after switching on show that the request was not saved up for later.
  EXPECT_FLOAT_EQ(X(), 3);
  object_->SetActive(true);
  Step(10);
  EXPECT_FLOAT_EQ(X(), 3);

  player_->SetEnabled(false);
  EXPECT_FALSE(player_->Play("pomeri"));
  player_->SetEnabled(true);

  Log::Clear();
  EXPECT_FALSE(player_->Play("nePostoji"));
  EXPECT_TRUE(Log::Contains("no clip \"nePostoji\""));
  EXPECT_FALSE(player_->IsPlaying());
  EXPECT_FALSE(player_->Play());  // no default clip
}

// Paths name children from the player's object downwards, one name per level. The colour track
// reaches the text component here just as it reaches a sprite elsewhere.
TEST_F(AnimationTest, TracksReachChildrenByPathAndStepTheActiveFlag) {
  GameObject* body = engine_.CreateObject("Telo", object_);
  GameObject* head = engine_.CreateObject("Glava", body);
  auto* label = head->AddComponent<TextMesh>("!", 1);
  GameObject* effect = engine_.CreateObject("efekat", object_);
  effect->SetActive(false);
  player_->AddClip(AnimationClip("MajmunEfekat", 1)
                       .Track("Telo/Glava", AnimatedProperty::ScaleX, {{0, 1}, {1, 3}})
                       .Track("Telo/Glava", AnimatedProperty::RotationZ, {{0, 0}, {1, 360}})
                       .Track("Telo/Glava", AnimatedProperty::ColorG, {{0, 1}, {1, 0}})
                       .Track("efekat", AnimatedProperty::Active, {{0, 0}, {0.5f, 1}, {0.9f, 0}}));
  ASSERT_TRUE(player_->Play("MajmunEfekat"));
  Step(15);
  EXPECT_NEAR(head->GetTransform().LocalScale().x, 1.5f, kTolerance);
  EXPECT_NEAR(head->GetTransform().LocalEulerAngles().z, 90, 0.05f);
  EXPECT_NEAR(label->GetColor().g, 0.75f, kTolerance);
  EXPECT_FALSE(effect->ActiveSelf());
  // 31 frames are 0.517 s, one past the key at 0.5 s, so rounding in the summed time cannot leave
  // the clip just short of it.
  Step(16);
  EXPECT_TRUE(effect->ActiveSelf());  // stepped on at 0.5 s, no blending
  Step(30);
  EXPECT_FALSE(effect->ActiveSelf());
  // The end value stays 360 and is not folded back to 0.
  EXPECT_NEAR(head->GetTransform().LocalEulerAngles().z, 360, 0.05f);

  // A clip naming a child that is not there still drives the rest, and says so once.
  Log::Clear();
  engine_.Destroy(body, 0);
  Step();
  ASSERT_TRUE(player_->Play("MajmunEfekat"));
  Step(40);
  EXPECT_TRUE(effect->ActiveSelf());
  // Three tracks point at the missing child and 40 frames sample them, yet there is a single
  // message.
  EXPECT_EQ(Log::Count("names a child that is not there"), 1u);
}

TEST_F(AnimationTest, AClipCanSwitchItsOwnObjectOff) {
  // The track acts on the object that carries the player, so reaching the key at 0.5 s switches
  // off the player too and ends its own clip.
  player_->AddClip(AnimationClip("nestani", 0.5f).Track("", AnimatedProperty::Active, {{0, 1}, {0.5f, 0}}));
  player_->Play("nestani");
  Step(40);
  EXPECT_FALSE(object_->ActiveSelf());
  EXPECT_FALSE(player_->IsPlaying());
}

TEST_F(AnimationTest, TheDefaultClipPlaysAtEverySwitchOn) {
  player_->SetDefaultClip("krug");
  object_->SetActive(false);
  object_->SetActive(true);
  EXPECT_TRUE(player_->IsPlaying("krug"));
  Step(30);
  EXPECT_NEAR(X(), 5, kTolerance);
  object_->SetActive(false);
  object_->SetActive(true);
  // The default clip starts over at each switch-on and applies its first frame right away, with no
  // Step in between.
  EXPECT_FLOAT_EQ(X(), 0);
  EXPECT_TRUE(player_->IsPlaying("krug"));
}

// The clip is copied along with the component, but the copied player writes to the copy's
// transform and leaves the template at 0.
TEST_F(AnimationTest, CopiesFromTemplatesPlayOnTheirOwnObject) {
  GameObject* blueprint = engine_.CreateTemplate("banana");
  auto* templatePlayer = blueprint->AddComponent<Animation>();
  templatePlayer->AddClip(*player_->GetClip("pomeri"));
  GameObject* copy = GameObject::Instantiate(*blueprint);
  auto* copyPlayer = copy->GetComponent<Animation>();
  ASSERT_NE(copyPlayer, nullptr);
  EXPECT_EQ(copyPlayer->ClipCount(), 1u);
  EXPECT_FALSE(templatePlayer->Play("pomeri"));  // a template is never switched on
  ASSERT_TRUE(copyPlayer->Play("pomeri"));
  Step(30);
  EXPECT_NEAR(copy->GetTransform().LocalPosition().x, 5, kTolerance);
  EXPECT_FLOAT_EQ(blueprint->GetTransform().LocalPosition().x, 0);
}

// Before the first key and after the last one the track holds the nearest value. In between it is
// linear: 0.75 lies halfway from 2 to 4, giving 3, and 1.5 halfway from 4 to 0, giving 2. An
// Active track does not blend but keeps a key's value until the next key is reached.
TEST(AnimationTrackTest, EvaluatesBetweenAndBeyondItsKeys) {
  AnimationTrack track{"", AnimatedProperty::PositionY, {{0.5f, 2}, {1, 4}, {2, 0}}};
  struct Case {
    float time, value;
  };
  for (const Case c : {Case{0, 2}, Case{0.5f, 2}, Case{0.75f, 3}, Case{1, 4}, Case{1.5f, 2}, Case{3, 0}}) {
    EXPECT_NEAR(track.Evaluate(c.time), c.value, 1e-5f) << "at " << c.time;
  }
  AnimationTrack step{"", AnimatedProperty::Active, {{0, 1}, {1, 0}}};
  EXPECT_FLOAT_EQ(step.Evaluate(0.99f), 1);
  EXPECT_FLOAT_EQ(step.Evaluate(1), 0);
}

// Given a length of 0 the clip takes the time of its latest key, 1.5. The keys arrive in reverse;
// once sorted, 0.75 lies halfway between 1 and 3, giving 2.
TEST(AnimationClipTest, LengthDefaultsToTheLastKeyAndKeysAreSorted) {
  AnimationClip clip("bez", 0);
  clip.Track("", AnimatedProperty::ScaleY, {{1.5f, 3}, {0, 1}});
  EXPECT_FLOAT_EQ(clip.Length(), 1.5f);
  EXPECT_FLOAT_EQ(clip.Tracks()[0].keys.front().time, 0);
  EXPECT_FLOAT_EQ(clip.Tracks()[0].Evaluate(0.75f), 2);
}

}  // namespace
}  // namespace platform::test
