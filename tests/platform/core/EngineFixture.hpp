#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/backend/null/NullBackend.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/core/Time.hpp"
#include "platform/log/Log.hpp"

namespace platform::test {

// A bare engine on the null backends, stepped at 60 frames a second.
class EngineTest : public ::testing::Test {
 protected:
  static constexpr double kFrame = 1.0 / 60.0;

  EngineTest() : engine_(std::make_unique<NullVideo>(540, 960), std::make_unique<NullAudio>(), nullptr) {}

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine_.Step(kFrame);
  }
  // The cast holds because the constructor hands the engine a NullVideo.
  NullVideo& Video() { return static_cast<NullVideo&>(engine_.Video()); }

  Engine engine_;
};

// Writes every hook it gets into a shared journal as "name:Hook".
class Spy : public BehaviourOf<Spy> {
 public:
  Spy(std::vector<std::string>* journal, std::string label) : journal_(journal), label_(std::move(label)) {}

  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override {
    Note("Update");
    ++updates;
  }
  void FixedUpdate() override {
    Note("FixedUpdate");
    ++fixedUpdates;
  }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  void OnApplicationPause(bool paused) override { Note(paused ? "Pause" : "Resume"); }

  int updates = 0;
  int fixedUpdates = 0;

 private:
  // A null journal is allowed: the hooks then leave only the counters, which is enough for tests
  // that just count calls.
  void Note(const char* hook) {
    if (journal_) journal_->push_back(label_ + ":" + hook);
  }
  std::vector<std::string>* journal_;
  std::string label_;
};

// The hooks of one label, in order, without the per-frame ones unless asked.
inline std::vector<std::string> Hooks(const std::vector<std::string>& journal, const std::string& label,
                                      bool perFrame = false) {
  std::vector<std::string> out;
  for (const std::string& line : journal) {
    // The match is anchored at position 0 and includes the colon, so label "a" takes "a:Start" but
    // not "ab:Start".
    if (line.rfind(label + ":", 0) != 0) continue;
    const std::string hook = line.substr(label.size() + 1);
    if (!perFrame && (hook == "Update" || hook == "FixedUpdate" || hook == "LateUpdate")) continue;
    out.push_back(hook);
  }
  return out;
}

}  // namespace platform::test
