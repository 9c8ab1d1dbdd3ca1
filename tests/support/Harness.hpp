#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "TempDir.hpp"
#include "app/Session.hpp"
#include "platform/backend/null/NullBackend.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/log/Log.hpp"
#include "platform/store/Store.hpp"
#include "play/AutoIgrac.hpp"

namespace harness {

// The game, booted headless for a test: a new temporary data folder, fresh statics, a fixed
// seed, the null backends and the game's own build table, exactly as the binary boots it. Time
// moves only when the test steps it, by a fixed frame time.
//
//   harness::Game game;
//   game.Step(10);
//   game.TapObject("PlayDugme");
//   EXPECT_TRUE(game.LogContains("Aktivan Svet je 1"));
class Game {
 public:
  struct Options {
    std::uint64_t seed = 1;
    int width = 540;
    int height = 960;
    // As the binary: the game scene (2) when a world is given, else start-up (0).
    std::optional<int> startScene;
    double frameTime = 1.0 / 60.0;
    // Start this world at once (as `--world N` does): the game scene opens on its play screen.
    std::optional<int> world;
    // The scenes by build index; the game's own table when not given (FirstSceneTest uses
    // scenes::RegisterProbnaBuildTable from ProbnaScena.hpp).
    std::function<void(platform::Engine&)> buildTable;
    // The aiming player plays by itself from the start (as `--autoplay` does).
    bool autoplay = false;
    // What the desktop stand-ins of the phone services are told (as --consent-region, --no-ads).
    platform::sdk::StandInSettings standIns;
    // The start-up scene runs its year of birth question and consent flow, as in the binary.
    // Off by default: most tests are about what comes after, and their start-up scene hands
    // over to the loading scene in its first frame. Tests of the flow turn it on.
    bool consentFlow = false;
    // The local calendar year the screens see; the clock's when not given.
    std::optional<int> calendarYear;
  };

  enum class Outcome { Passed, Lost, Unfinished };

  Game();
  explicit Game(Options options);
  ~Game();

  platform::Engine& Engine() { return session_->GetEngine(); }
  platform::Store& Store() { return session_->GetStore(); }
  platform::NullVideo& Video() { return *video_; }
  platform::NullAudio& Audio() { return *audio_; }
  // The data folder: a folder of its own inside the temporary one, so that what the game puts
  // beside it (the developer screenshots' "../Screen") goes away with it.
  const std::filesystem::path& DataDir() const { return dataPath_; }

  // Steps whole frames.
  void Step(int frames = 1);
  // Steps as many frames as make up `seconds` of real time (rounded up).
  void StepSeconds(double seconds);
  // Steps until `done` holds, at most `maxFrames`; false when it never did.
  bool StepUntil(const std::function<bool()>& done, int maxFrames);

  // From the loading scene into the game scene, as a player does: steps until the continue
  // button "NastaviDugme" shows, taps it, and steps until the game scene (index 2) is loaded.
  // False when the button never showed, or the game scene did not follow.
  bool ContinueFromLoading();

  // Pointer at screen pixels from the top-left corner. Each takes one frame.
  void Press(float x, float y);
  void Release(float x, float y);
  // Press in one frame, release in the next.
  void Tap(float x, float y);
  // Taps the centre of the named active object's button collider, as the camera that sees it
  // shows it; false (and no frames) when there is no such object on screen.
  bool TapObject(const std::string& name);
  void Back();  // the back key, down in one frame and up in the next
  void Key(platform::KeyCode key);
  void Background();  // one frame
  void Foreground();  // one frame

  // Steps until the dialog library's thread has reported every press of the two-button dialog
  // (at most a second), then one frame more so that what was handed to the main thread runs;
  // false when a press was never reported.
  bool AwaitDialogPresses();

  // Programs the game started (network settings), in order (nothing is started for real).
  const std::vector<std::vector<std::string>>& StartedPrograms() const { return startedPrograms_; }

  // The web addresses the game asked to open, in order (nothing is opened for real).
  const std::vector<std::string>& OpenedUrls() const { return openedUrls_; }

  platform::GameObject* Find(const std::string& name) { return Engine().Find(name); }

  // The log since the game booted.
  std::vector<platform::LogLine> LogLines() const { return platform::Log::Lines(); }
  bool LogContains(const std::string& fragment) const { return platform::Log::Contains(fragment); }
  std::size_t LogCount(const std::string& fragment) const { return platform::Log::Count(fragment); }
  // Names of the clips started so far, in order.
  std::vector<std::string> SoundsPlayed() const;

  // Ends this run and boots a new one on the same data folder, as a second launch would.
  void Relaunch();

  // --- the aiming player -----------------------------------------------------------------
  // Closes the tutorial overlay of the current attempt, if one is open (with the back key), and
  // waits until the attempt is playable; false when it never became playable.
  bool ReadyToFire(int maxFrames = 600);
  // Fires one banana at `target` as soon as the sphere points where it must, then steps until
  // that banana has landed (or the attempt ended). False when no shot came within `maxFrames`.
  bool FireAt(AutoIgrac::Cilj target, int maxFrames = 1200);
  // Lets the aiming player play the current attempt to its end; the outcome, or Unfinished
  // when `maxSeconds` of real time were not enough.
  Outcome PlayAttempt(double maxSeconds = 600);
  // The end decided by the last attempt: a world passed, lost, or not yet over.
  Outcome LastOutcome() const;
  AutoIgrac& Player();

 private:
  void Boot();
  void Queue(platform::InputEvent::Type type, platform::Vec2 at = {},
             platform::KeyCode key = platform::KeyCode::None);

  Options options_;
  TempDir dataDir_;
  std::filesystem::path dataPath_;
  platform::NullVideo* video_ = nullptr;
  platform::NullAudio* audio_ = nullptr;
  std::unique_ptr<app::Session> session_;
  std::vector<std::string> openedUrls_;
  std::vector<std::vector<std::string>> startedPrograms_;
};

}  // namespace harness
