#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

#include "platform/audio/AudioBackend.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/render/VideoBackend.hpp"
#include "platform/sdk/StandIns.hpp"
#include "platform/store/Store.hpp"

namespace app {

// Why the game cannot start (the data folder cannot be used, and the like); `what` is the
// message for the player or the tester.
class StartError : public std::runtime_error {
  using runtime_error::runtime_error;
};

struct SessionOptions {
  std::filesystem::path dataDir;
  std::filesystem::path assetsDir;
  std::uint64_t seed = 1;
  std::unique_ptr<platform::VideoBackend> video;
  std::unique_ptr<platform::AudioBackend> audio;
  // The scene booted first; when not given, the game scene (2) with a world, else start-up (0).
  std::optional<int> startScene;
  // Start world N (1..9) at once, as the end screen's restart does: the game scene opens on
  // that world's play screen instead of the world map. Unless a start scene is given, the
  // start-up and loading scenes are skipped, and with them the coordinator.
  std::optional<int> world;
  // The scenes by build index; the game's own table when not given.
  std::function<void(platform::Engine&)> buildTable;
  // The aiming player plays by itself (the demo mode), going on to the next attempt after each
  // end of attempt.
  bool autoplay = false;
  // What the desktop stand-ins of the phone services are told (consent region, no ads, ...).
  platform::sdk::StandInSettings standIns;
};

// One run of the game: the store in the data folder, the engine on the given backends with the
// game's build table, from a fresh process state (statics reset, the random source seeded). The
// binary and the test harness both boot the game through it, so they run the same code.
class Session {
 public:
  // Throws StartError when the data folder or the level file cannot be used, or the world is
  // not one of 1 to 9.
  explicit Session(SessionOptions options);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  platform::Engine& GetEngine() { return *engine_; }
  platform::Store& GetStore() { return *store_; }
  const std::filesystem::path& DataDir() const { return dataDir_; }
  void Step(double realDeltaSeconds) { engine_->Step(realDeltaSeconds); }

 private:
  std::filesystem::path dataDir_;
  std::unique_ptr<platform::Store> store_;  // outlives the engine, which commits into it
  std::unique_ptr<platform::Engine> engine_;
};

}  // namespace app
