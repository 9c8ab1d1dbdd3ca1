#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "TempDir.hpp"
#include "kljucevi/Kljucevi.hpp"
#include "platform/audio/AudioClip.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/backend/null/NullBackend.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Random.hpp"
#include "platform/core/Statics.hpp"
#include "platform/core/Time.hpp"
#include "platform/input/Input.hpp"
#include "platform/log/Log.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "platform/physics/Picking.hpp"
#include "platform/render/Animator.hpp"
#include "platform/render/Camera.hpp"
#include "platform/store/Store.hpp"
#include "services/kontrolaZvuka.hpp"

namespace screens::test {

// A small scene of its own for each test: a store in a fresh folder, an engine on the null
// backends stepped at 60 frames a second, fresh statics, a HUD camera, and helpers for buttons,
// taps and the sound bank. A test that needs reloads registers its scene with `Scena` and loads
// it with `Ucitaj`; the build function runs again at every reload.
class ScreensTest : public ::testing::Test {
 protected:
  static constexpr double kFrame = 1.0 / 60.0;

  ScreensTest()
      : dir_("bananorbit-screens"),
        store_(Prepare(dir_)),
        engine_(std::make_unique<platform::NullVideo>(540, 960), std::make_unique<platform::NullAudio>(),
                store_.get()) {}

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine_.Step(kFrame);
  }
  // Steps until `seconds` of real time have passed (rounded up to whole frames).
  void StepSeconds(double seconds) {
    const int frames = static_cast<int>(seconds / kFrame + 0.999);
    Step(frames);
  }

  void Scena(std::function<void(platform::Engine&)> build) {
    indeksScene = engine_.SceneCount();
    engine_.AddScene("scena", [this, build](platform::Engine& e) {
      ++izgradnje;
      build(e);
    });
  }
  void Ucitaj() { engine_.LoadSceneNow(indeksScene); }

  platform::Camera* Kamera() {
    platform::GameObject* o = platform::GameObject::Create("HudCamera");
    o->GetTransform().SetLocalPosition({0, 0, -10});
    return o->AddComponent<platform::Camera>();
  }

  // A button: a 3D collider at (x, y) with an animator that declares "dugmePritisnuto".
  platform::GameObject* Dugme(const std::string& ime, float x, float y,
                              platform::GameObject* parent = nullptr, bool animator = true) {
    platform::GameObject* o = platform::GameObject::Create(ime, parent);
    o->GetTransform().SetLocalPosition({x, y, 0});
    o->AddComponent<platform::BoxCollider>()->SetSize({1, 1, 0.2f});
    if (animator) o->AddComponent<platform::Animator>()->AddBool("dugmePritisnuto");
    return o;
  }

  // Screen pixels (top-left origin) of the centre of a button.
  platform::Vec2 Mesto(const platform::GameObject& dugme) {
    auto p = platform::ButtonScreenPosition(dugme);
    EXPECT_TRUE(p.has_value()) << dugme.Name() << " is not on screen";
    return p.value_or(platform::Vec2{});
  }
  static constexpr platform::Vec2 kPrazno{10, 10};  // a corner with no button

  void Pritisni(platform::Vec2 at) { Dogadjaj(platform::InputEvent::Type::PointerDown, at); }
  void Pusti(platform::Vec2 at) { Dogadjaj(platform::InputEvent::Type::PointerUp, at); }
  void Dodirni(platform::Vec2 at) {
    Pritisni(at);
    Pusti(at);
  }
  void Dodirni(const platform::GameObject& dugme) { Dodirni(Mesto(dugme)); }
  // The back key down in one frame and up in the next.
  void Nazad() {
    engine_.QueueInput({platform::InputEvent::Type::KeyDown, {}, platform::KeyCode::Back});
    Step();
    engine_.QueueInput({platform::InputEvent::Type::KeyUp, {}, platform::KeyCode::Back});
    Step();
  }

  // The sound bank "Zvuci" with twelve sources, each with a clip named "zvuk<i>"; sources 0 and 4
  // loop.
  kontrolaZvuka* Banka() {
    platform::GameObject* o = platform::GameObject::Create("Zvuci");
    auto* banka = o->AddComponent<kontrolaZvuka>();
    for (int i = 0; i < kontrolaZvuka::kBrojZvukova; ++i) {
      platform::GameObject* izvor = platform::GameObject::Create("zvuk" + std::to_string(i), o);
      auto* s = izvor->AddComponent<platform::AudioSource>(
          platform::AudioClip::Tone("zvuk" + std::to_string(i), 440.0f + 10.0f * i, 1.0f), i == 0 || i == 4);
      banka->Zvuci.push_back(s);
    }
    return banka;
  }
  // Clip names started so far, in order.
  std::vector<std::string> Pusteno() {
    std::vector<std::string> out;
    for (const auto& p : Audio().Plays()) out.push_back(p.clip);
    return out;
  }
  platform::NullAudio& Audio() { return static_cast<platform::NullAudio&>(engine_.Audio()); }
  platform::Store& Skladiste() { return *store_; }

  static bool Pritisnuto(const platform::GameObject& dugme) {
    return dugme.GetComponent<platform::Animator>()->GetBool("dugmePritisnuto");
  }

  int izgradnje = 0;  // builds of the test's scene, the first load and every reload
  int indeksScene = 0;

 private:
  static std::unique_ptr<platform::Store> Prepare(const harness::TempDir& dir) {
    platform::Statics::ResetAll();
    platform::Random::Seed(1);
    platform::Input::Reset();
    platform::Log::SetStderrLevel(platform::LogLevel::Error);
    platform::Log::Clear();
    return platform::Store::Open(dir.Path());
  }
  void Dogadjaj(platform::InputEvent::Type type, platform::Vec2 at) {
    engine_.QueueInput({type, at, platform::KeyCode::None});
    Step();
  }

  harness::TempDir dir_;
  std::unique_ptr<platform::Store> store_;

 protected:
  platform::Engine engine_;
};

}  // namespace screens::test
