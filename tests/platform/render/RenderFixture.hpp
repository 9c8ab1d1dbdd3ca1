#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/backend/null/NullBackend.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/render/Camera.hpp"

namespace platform::test {

// A bare engine on the null backends with a 540 x 960 screen, stepped at 60 frames a second.
// `AddCamera` gives the usual view: orthographic size 5 (96 pixels per world unit), centred on
// the world origin from z = -10.
class RenderTest : public ::testing::Test {
 protected:
  static constexpr double kFrame = 1.0 / 60.0;
  static constexpr int kWidth = 540;
  static constexpr int kHeight = 960;

  RenderTest()
      : video_(new NullVideo(kWidth, kHeight)),
        audio_(new NullAudio()),
        engine_(std::unique_ptr<VideoBackend>(video_), std::unique_ptr<AudioBackend>(audio_), nullptr) {}

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine_.Step(kFrame);
  }
  Camera* AddCamera(const std::string& name = "Main Camera", Vec3 position = {0, 0, -10}) {
    GameObject* object = engine_.CreateObject(name);
    object->GetTransform().SetLocalPosition(position);
    return object->AddComponent<Camera>();
  }
  const RenderFrame& Frame() const { return video_->LastFrame(); }

  NullVideo* video_;
  NullAudio* audio_;
  Engine engine_;
};

}  // namespace platform::test
