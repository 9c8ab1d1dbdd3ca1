/*
 * Checks how named parameters on an animator turn into clips and callbacks. Setting a bool or
 * firing a trigger looks up what was bound to that name and plays the clip on the animation player
 * of the same object; only a real change of a bool counts. Parameters outlive the call, so the
 * tests also follow them through switching off and on, where they normally fall back to their
 * defaults. Most tests look at which clip plays directly after the call, without a Step.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RenderFixture.hpp"
#include "platform/log/Log.hpp"
#include "platform/render/Animation.hpp"
#include "platform/render/Animator.hpp"

namespace platform::test {
namespace {

// A button "PlayDugme" whose animator turns "dugmePritisnuto" into the clips "pritisnut"
// (scale down to 0.9 over 0.1 s) and "pusten" (back to 1).
class AnimatorTest : public RenderTest {
 protected:
  // The first clip name given to OnBool answers to true and the second to false. The entry clip
  // "miruje" has a single key and so simply holds the scale at 1.
  AnimatorTest() {
    button_ = engine_.CreateObject("PlayDugme");
    player_ = button_->AddComponent<Animation>();
    player_->AddClip(
        AnimationClip("pritisnut", 0.1f).Track("", AnimatedProperty::ScaleX, {{0, 1}, {0.1f, 0.9f}}));
    player_->AddClip(
        AnimationClip("pusten", 0.1f).Track("", AnimatedProperty::ScaleX, {{0, 0.9f}, {0.1f, 1}}));
    player_->AddClip(
        AnimationClip("treperi", 0.5f, true).Track("", AnimatedProperty::ColorA, {{0, 1}, {0.5f, 0}}));
    player_->AddClip(AnimationClip("miruje", 0.1f).Track("", AnimatedProperty::ScaleX, {{0, 1}}));
    animator_ = button_->AddComponent<Animator>();
    animator_->OnBool("dugmePritisnuto", "pritisnut", "pusten");
  }
  float ScaleX() const { return button_->GetTransform().LocalScale().x; }

  GameObject* button_;
  Animation* player_;
  Animator* animator_;
};

TEST_F(AnimatorTest, ABoolChangePlaysItsClip) {
  EXPECT_FALSE(animator_->GetBool("dugmePritisnuto"));
  animator_->SetBool("dugmePritisnuto", true);
  EXPECT_TRUE(animator_->GetBool("dugmePritisnuto"));
  EXPECT_TRUE(player_->IsPlaying("pritisnut"));
  // 12 frames are 0.2 s, twice the length of the clip, so the scale has settled on the last key.
  Step(12);
  EXPECT_NEAR(ScaleX(), 0.9f, 1e-4f);

  animator_->SetBool("dugmePritisnuto", false);
  EXPECT_TRUE(player_->IsPlaying("pusten"));
  Step(12);
  EXPECT_NEAR(ScaleX(), 1, 1e-4f);
}

TEST_F(AnimatorTest, SettingTheSameValueAgainDoesNotRestartTheClip) {
  animator_->SetBool("dugmePritisnuto", true);
  // 3 frames are 0.05 s, halfway through the clip; a restart would set the time back to 0.
  Step(3);
  const float time = player_->CurrentTime();
  animator_->SetBool("dugmePritisnuto", true);
  EXPECT_FLOAT_EQ(player_->CurrentTime(), time);
  animator_->SetBool("dugmePritisnuto", false);
  animator_->SetBool("dugmePritisnuto", false);
  EXPECT_FLOAT_EQ(player_->CurrentTime(), 0);
  EXPECT_TRUE(player_->IsPlaying("pusten"));
}

// Reading or firing an unknown name is harmless, and setting one creates it. With no clip bound to
// the name, nothing starts to play.
TEST_F(AnimatorTest, UnknownParametersReadAsFalseAndZero) {
  EXPECT_FALSE(animator_->GetBool("nema"));
  EXPECT_FLOAT_EQ(animator_->GetFloat("nema"), 0);
  animator_->SetTrigger("nema");  // no reaction, no failure
  EXPECT_FALSE(player_->IsPlaying());
  animator_->SetBool("novi", true);  // an undeclared bool is kept
  EXPECT_TRUE(animator_->GetBool("novi"));
  EXPECT_FALSE(player_->IsPlaying());
}

TEST_F(AnimatorTest, CallbacksHearChangesOfBoolsFloatsAndTriggers) {
  std::vector<std::string> heard;
  animator_->OnBoolChanged("treperiDugme", [&heard](Animator& a, bool on) {
    heard.push_back(a.GetGameObject().Name() + (on ? " on" : " off"));
  });
  animator_->OnFloatChanged(
      "brzina", [&heard](Animator&, float v) { heard.push_back("brzina " + std::to_string(int(v))); });
  animator_->OnTrigger("udarac", [&heard](Animator&) { heard.push_back("udarac"); });
  animator_->SetBool("treperiDugme", true);
  // Sets the value it already has, so the list below holds one "on" and not two.
  animator_->SetBool("treperiDugme", true);
  animator_->SetFloat("brzina", 3);
  EXPECT_FLOAT_EQ(animator_->GetFloat("brzina"), 3);
  animator_->SetTrigger("udarac");
  animator_->SetBool("treperiDugme", false);
  EXPECT_EQ(heard, (std::vector<std::string>{"PlayDugme on", "brzina 3", "udarac", "PlayDugme off"}));
}

TEST_F(AnimatorTest, ATriggerPlaysItsClip) {
  animator_->OnTrigger("klik", "pritisnut");
  animator_->SetTrigger("klik");
  EXPECT_TRUE(player_->IsPlaying("pritisnut"));
}

// Switching off returns both bools to false. The last switch-on therefore finds no bool to act on
// and leaves the entry clip playing.
TEST_F(AnimatorTest, SwitchingOffForgetsTheParametersAndSwitchingOnPlaysTheEntryClip) {
  animator_->AddBool("treperiDugme", false);
  animator_->OnBool("treperiDugme", "treperi", "miruje");
  animator_->SetEntryClip("miruje");
  animator_->SetBool("dugmePritisnuto", true);
  animator_->SetBool("treperiDugme", true);
  Step(3);

  button_->SetActive(false);
  EXPECT_FALSE(animator_->GetBool("dugmePritisnuto"));
  EXPECT_FALSE(animator_->GetBool("treperiDugme"));

  // Set while switched off: kept, and acted on at the switch-on, after the entry clip.
  animator_->SetBool("treperiDugme", true);
  EXPECT_FALSE(player_->IsPlaying());
  button_->SetActive(true);
  EXPECT_TRUE(animator_->GetBool("treperiDugme"));
  // The entry clip starts first and the kept bool then replaces it. In the opposite order "miruje"
  // would be playing here.
  EXPECT_TRUE(player_->IsPlaying("treperi"));

  button_->SetActive(false);
  button_->SetActive(true);
  EXPECT_TRUE(player_->IsPlaying("miruje"));
}

TEST_F(AnimatorTest, KeepingStateOnDisableKeepsTheValues) {
  animator_->SetKeepStateOnDisable(true);
  animator_->SetBool("dugmePritisnuto", true);
  // Only the animator is switched off, not its object; without the keep setting the value would
  // fall back to its default.
  animator_->SetEnabled(false);
  animator_->SetEnabled(true);
  EXPECT_TRUE(animator_->GetBool("dugmePritisnuto"));
}

TEST_F(AnimatorTest, ADisabledAnimatorKeepsChangesForItsSwitchOn) {
  // The object stays active and its player could play, so it is the disabled animator that holds
  // the clip back. The value is stored at once and its clip starts at the switch-on.
  animator_->SetEnabled(false);
  animator_->SetBool("dugmePritisnuto", true);
  EXPECT_FALSE(player_->IsPlaying());
  animator_->SetEnabled(true);
  EXPECT_TRUE(player_->IsPlaying("pritisnut"));
}

TEST_F(AnimatorTest, ADefaultOfTrueIsTheRestingValue) {
  animator_->AddBool("vidljiv", true);
  EXPECT_TRUE(animator_->GetBool("vidljiv"));
  animator_->SetBool("vidljiv", false);
  // Switching off restores the declared default, which is true here, rather than clearing the bool
  // to false.
  button_->SetActive(false);
  EXPECT_TRUE(animator_->GetBool("vidljiv"));
}

// The bool is stored even though there is nothing to play its clip. The log is emptied after the
// binding, so the warning must come from SetBool.
TEST_F(AnimatorTest, WithoutAnAnimationPlayerAClipBindingOnlyWarns) {
  GameObject* plain = engine_.CreateObject("RestartDugme");
  auto* animator = plain->AddComponent<Animator>();
  animator->OnBool("dugmePritisnuto", "pritisnut", "pusten");
  Log::Clear();
  animator->SetBool("dugmePritisnuto", true);
  EXPECT_TRUE(animator->GetBool("dugmePritisnuto"));
  EXPECT_TRUE(Log::Contains("RestartDugme has no animation player"));
}

// The copied animator must find the player on its own object: neither the fixture's button nor the
// template may react to the copy's bool.
TEST_F(AnimatorTest, ACopiedButtonAnimatesItself) {
  GameObject* blueprint = engine_.CreateTemplate("Dugme");
  blueprint->AddComponent<Animation>()->AddClip(*player_->GetClip("pritisnut"));
  blueprint->AddComponent<Animator>()->OnBool("dugmePritisnuto", "pritisnut", "");
  GameObject* copy = GameObject::Instantiate(*blueprint);
  copy->GetComponent<Animator>()->SetBool("dugmePritisnuto", true);
  EXPECT_TRUE(copy->GetComponent<Animation>()->IsPlaying("pritisnut"));
  EXPECT_FALSE(player_->IsPlaying());
  EXPECT_FALSE(blueprint->GetComponent<Animator>()->GetBool("dugmePritisnuto"));
}

}  // namespace
}  // namespace platform::test
