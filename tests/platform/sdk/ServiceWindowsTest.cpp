// The service windows on the shared overlay layer: a window holds the game's input from the moment
// it opens until the frame after it closed, a tap is a press and a release on the same button, the
// back key goes to the window on top, and the windows read nothing while one of the phone's own
// screens (a modal overlay that does not yield) is up.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/backend/null/NullBackend.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Statics.hpp"
#include "platform/input/Input.hpp"
#include "platform/physics/Picking.hpp"
#include "platform/sdk/Overlay.hpp"
#include "platform/sdk/ServiceWindows.hpp"

namespace platform::sdk {
namespace {

// Counts the pointer presses and releases and the back keys the game sees.
class GameInput : public BehaviourOf<GameInput> {
 public:
  void Update() override {
    presses += Input::GetMouseButtonDown(0) ? 1 : 0;
    releases += Input::GetMouseButtonUp(0) ? 1 : 0;
    backs += Input::BackKeyDown() ? 1 : 0;
  }
  int presses = 0;
  int releases = 0;
  int backs = 0;
};

class ServiceWindowsTest : public ::testing::Test {
 protected:
  ServiceWindowsTest() {
    Statics::ResetAll();
    engine_ = std::make_unique<Engine>(std::make_unique<NullVideo>(540, 960), std::make_unique<NullAudio>(),
                                       nullptr);
    game_ = engine_->CreateObject("Game")->AddComponent<GameInput>();
    Step();
  }
  ~ServiceWindowsTest() override {
    engine_.reset();
    Statics::ResetAll();
  }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine_->Step(1.0 / 60.0);
  }
  NullVideo& Video() { return static_cast<NullVideo&>(engine_->Video()); }

  // A window with two buttons; each tap is written down, and "CloseButton" closes it.
  GameObject& OpenWindow(const std::string& name) {
    GameObject& w = ServiceWindows::Part(name, ServiceWindows::Root(), {0, 0, -2});
    ServiceWindows::Backdrop(w, Color{0, 0, 0, 0.5f}, 0);
    ServiceWindows::Button(name + "CloseButton", w, {0, 1, 0}, {2, 0.8f}, "ui/dugmeZeleno", "Close",
                           Color::White(), 3);
    ServiceWindows::Button(name + "OtherButton", w, {0, -1, 0}, {2, 0.8f}, "ui/dugmeDrvo", "Other",
                           Color::White(), 3);
    ServiceWindows::Open(w, {[this, name, &w](const std::string& button) {
                               taps_.push_back(button);
                               if (button == name + "CloseButton") ServiceWindows::Close(w);
                             },
                             [this, name, &w] {
                               backs_.push_back(name);
                               ServiceWindows::Close(w);
                             }});
    return w;
  }

  Vec2 At(const std::string& name) {
    GameObject* o = GameObject::Find(name);
    EXPECT_NE(o, nullptr) << name;
    const std::optional<Vec2> at = o ? ButtonScreenPosition(*o) : std::nullopt;
    EXPECT_TRUE(at.has_value()) << name << " is on screen";
    return at.value_or(Vec2{-1, -1});
  }
  void Press(Vec2 at) {
    Video().PushEvent({InputEvent::Type::PointerDown, at, KeyCode::None});
    Step();
  }
  void Release(Vec2 at) {
    Video().PushEvent({InputEvent::Type::PointerUp, at, KeyCode::None});
    Step();
  }
  void Back() {
    Video().PushEvent({InputEvent::Type::KeyDown, {}, KeyCode::Back});
    Step();
    Video().PushEvent({InputEvent::Type::KeyUp, {}, KeyCode::Back});
    Step();
  }

  std::unique_ptr<Engine> engine_;
  GameInput* game_ = nullptr;
  std::vector<std::string> taps_;
  std::vector<std::string> backs_;
};

TEST_F(ServiceWindowsTest, ATapThatClosesTheWindowIsHeldFromTheGameWhichGetsTheNextOne) {
  OpenWindow("Window");
  EXPECT_TRUE(Input::SystemScreenUp()) << "the window holds the input from the moment it opens";
  // Game code that reads the input after the window in the same frame.
  GameInput* later = engine_->CreateObject("LaterGame")->AddComponent<GameInput>();
  Step();
  const Vec2 close = At("WindowCloseButton");
  Press(close);
  Release(close);
  EXPECT_EQ(taps_, std::vector<std::string>{"WindowCloseButton"});
  EXPECT_EQ(GameObject::Find("Window"), nullptr) << "closed at the end of the frame of the release";
  EXPECT_FALSE(Input::SystemScreenUp());
  EXPECT_EQ(game_->presses + later->presses, 0);
  EXPECT_EQ(game_->releases + later->releases, 0) << "the release that closed it never reaches the game";

  Press(close);
  Release(close);
  EXPECT_EQ(game_->presses, 1) << "the game has its input back";
  EXPECT_EQ(game_->releases, 1);
  EXPECT_EQ(taps_.size(), 1u);
  EXPECT_NE(GameObject::Find("ServiceWindows"), nullptr) << "the overlay stays for the next window";
}

TEST_F(ServiceWindowsTest, PressAndReleaseMustBothBeOnTheSameButton) {
  OpenWindow("Window");
  Step();
  const Vec2 close = At("WindowCloseButton");
  const Vec2 other = At("WindowOtherButton");
  const Vec2 backdrop{270, 900};
  Press(other);
  Release(close);
  Press(backdrop);
  Release(close);
  Press(close);
  Release(backdrop);
  EXPECT_TRUE(taps_.empty());
  Press(other);
  Release(other);
  EXPECT_EQ(taps_, std::vector<std::string>{"WindowOtherButton"});
  EXPECT_NE(GameObject::Find("Window"), nullptr);
  EXPECT_EQ(game_->presses + game_->releases, 0) << "taps off the buttons are swallowed too";
}

TEST_F(ServiceWindowsTest, TheBackKeyGoesToTheWindowOnTopAndNeverToTheGame) {
  OpenWindow("Lower");
  OpenWindow("Upper");
  Step();
  Back();
  EXPECT_EQ(backs_, std::vector<std::string>{"Upper"});
  EXPECT_NE(GameObject::Find("Lower"), nullptr);
  EXPECT_TRUE(Input::SystemScreenUp()) << "the lower window still holds the input";
  Back();
  EXPECT_EQ(backs_, (std::vector<std::string>{"Upper", "Lower"}));
  EXPECT_EQ(game_->backs, 0);
  Back();
  EXPECT_EQ(game_->backs, 1);
}

TEST_F(ServiceWindowsTest, TheWindowsReadNothingWhileOneOfThePhonesOwnScreensIsUp) {
  OpenWindow("Window");
  // A two-button dialog or a consent form: modal, and it does not yield.
  OverlayBuilder dialog(*engine_, "Dialog", 20, true);
  Step();
  const Vec2 close = At("WindowCloseButton");
  Press(close);
  Release(close);
  Back();
  EXPECT_TRUE(taps_.empty());
  EXPECT_TRUE(backs_.empty());

  GameObject::Destroy(dialog.Root());
  Step();
  Press(close);
  Release(close);
  EXPECT_EQ(taps_, std::vector<std::string>{"WindowCloseButton"});
  EXPECT_EQ(game_->presses + game_->releases + game_->backs, 0);
}

}  // namespace
}  // namespace platform::sdk
