/*
 * Runs the whole game inside a test process, on a null video and a null audio device, with no
 * window or sound. A session is built over a data folder of its own and moves only when a test
 * steps it, by a fixed frame time. Input is queued on the video device and reaches the game in the
 * next step, so the helpers for taps, keys and background queue first and step afterwards. Higher
 * up, an automatic player fires single shots or plays an attempt, whose result is read back from
 * the log.
 */
#include "Harness.hpp"

#include <cstdlib>

#include "platform/sdk/OpenUrl.hpp"
#include "platform/sdk/SdkThread.hpp"

#include "platform/sdk/Calendar.hpp"
#include "platform/sdk/DesktopDialog.hpp"
#include "platform/sdk/NetworkSettings.hpp"
#include "scenes/BuildTable.hpp"

#include <cmath>
#include <stdexcept>

#include "app/Paths.hpp"
#include "platform/physics/Picking.hpp"
#include "play/kontrola.hpp"
#include "services/BrojeviScena.hpp"

namespace harness {

Game::Game() : Game(Options{}) {}

Game::Game(Options options)
    : options_(options), dataDir_("bananorbit-game"), dataPath_(dataDir_.Path() / "data") {
  // A test never starts a browser: addresses the game opens are only recorded.
  platform::SetUrlOpener([this](const std::string& adresa) {
    openedUrls_.push_back(adresa);
    return true;
  });
  platform::SetProgramSpawner([this](const std::vector<std::string>& argv) {
    startedPrograms_.push_back(argv);
    return 1;
  });
  platform::SetLocalCalendarYear(options_.calendarYear);
  Boot();
}

Game::~Game() {
  // The session goes first, while the recorders are still installed, so an address opened during
  // its teardown is still only recorded.
  session_.reset();
  platform::SetUrlOpener({});
  platform::SetProgramSpawner({});
  platform::SetLocalCalendarYear(std::nullopt);
}

// Gives the pending presses up to 60 frames to drain, then runs one more frame whatever the
// outcome; the result tells only whether they drained.
bool Game::AwaitDialogPresses() {
  const bool reported = StepUntil([] { return platform::sdk::DesktopDialog::PressesPending() == 0; }, 60);
  Step();
  return reported;
}

void Game::Boot() {
  // The desktop's settings (its wish for less animation) are GIO's in-memory defaults in a test,
  // whatever the machine's own desktop says.
  setenv("GSETTINGS_BACKEND", "memory", 1);
  platform::Log::SetStderrLevel(platform::LogLevel::Warning);
  // Log checks after a relaunch therefore see the new run's lines only.
  platform::Log::Clear();
  std::string searched;
  const auto assets = app::FindAssetsDir(std::nullopt, searched);
  if (!assets) throw std::runtime_error("the harness found no assets folder in " + searched);
  auto video = std::make_unique<platform::NullVideo>(options_.width, options_.height);
  auto audio = std::make_unique<platform::NullAudio>();
  // The session takes ownership of both devices below; these raw pointers stay usable only as long
  // as that session lives, and each boot replaces them.
  video_ = video.get();
  audio_ = audio.get();
  app::SessionOptions so;
  so.dataDir = dataPath_;
  so.assetsDir = *assets;
  so.seed = options_.seed;
  so.video = std::move(video);
  so.audio = std::move(audio);
  so.startScene = options_.startScene;
  so.world = options_.world;
  so.buildTable = options_.buildTable;
  // A build table given in the options wins, whatever consentFlow says.
  if (!so.buildTable && !options_.consentFlow) so.buildTable = scenes::RegisterBuildTableBezPocetka;
  so.autoplay = options_.autoplay;
  so.standIns = options_.standIns;
  session_ = std::make_unique<app::Session>(std::move(so));
}

// The old session is gone before the new one is built on the same data path, so stored keys carry
// over while pointers into the old engine become invalid.
void Game::Relaunch() {
  session_->GetEngine().Shutdown();
  session_.reset();
  Boot();
}

void Game::Step(int frames) {
  for (int i = 0; i < frames; ++i) {
    session_->Step(options_.frameTime);
    // The stand-ins answer on their own thread; what is due by now is answered before the next
    // frame, so a test sees the same frames whatever the machine's speed.
    platform::sdk::SdkThread::WaitUntilCaughtUp(5.0);
  }
}

void Game::StepSeconds(double seconds) {
  // Rounds up to whole frames: 2.9 s at 1/64 s is 185.6, so 186 frames. The small subtraction
  // keeps a quotient such as 60.0000000001 at 60 instead of 61.
  Step(static_cast<int>(std::ceil(seconds / options_.frameTime - 1e-9)));
}

// The condition is tested before each frame and once after the last, so one that already holds
// costs no frame.
bool Game::StepUntil(const std::function<bool()>& done, int maxFrames) {
  for (int i = 0; i < maxFrames; ++i) {
    if (done()) return true;
    Step();
  }
  return done();
}

bool Game::ContinueFromLoading() {
  // The indicator stays up for 300 waits of at least a frame each.
  constexpr int kMaxFrames = 1200;
  if (!StepUntil([this] { return Find("NastaviDugme") != nullptr; }, kMaxFrames)) return false;
  if (!TapObject("NastaviDugme")) return false;
  return StepUntil([this] { return Engine().ActiveSceneIndex() == scena::kIgra; }, 60);
}

void Game::Queue(platform::InputEvent::Type type, platform::Vec2 at, platform::KeyCode key) {
  video_->PushEvent({type, at, key});
}

void Game::Press(float x, float y) {
  Queue(platform::InputEvent::Type::PointerDown, {x, y});
  Step();
}

void Game::Release(float x, float y) {
  Queue(platform::InputEvent::Type::PointerUp, {x, y});
  Step();
}

void Game::Tap(float x, float y) {
  Press(x, y);
  Release(x, y);
}

// True means the tap was sent, not that the button reacted to it.
bool Game::TapObject(const std::string& name) {
  const platform::GameObject* object = Find(name);
  if (!object) return false;
  const auto at = platform::ButtonScreenPosition(*object);
  if (!at) return false;
  Tap(at->x, at->y);
  return true;
}

void Game::Back() { Key(platform::KeyCode::Back); }

void Game::Key(platform::KeyCode key) {
  Queue(platform::InputEvent::Type::KeyDown, {}, key);
  Step();
  Queue(platform::InputEvent::Type::KeyUp, {}, key);
  Step();
}

void Game::Background() {
  Queue(platform::InputEvent::Type::Background);
  Step();
}

void Game::Foreground() {
  Queue(platform::InputEvent::Type::Foreground);
  Step();
}

std::vector<std::string> Game::SoundsPlayed() const {
  std::vector<std::string> out;
  for (const auto& p : audio_->Plays()) out.push_back(p.clip);
  return out;
}

}  // namespace harness

namespace harness {

// Created on first use and kept across scene loads, with igraSam off so that it waits for orders.
// After a relaunch, call this again instead of keeping the old reference.
AutoIgrac& Game::Player() {
  platform::GameObject* o = Find("AutoIgrac");
  if (!o) {
    o = Engine().CreateObject("AutoIgrac");
    o->AddComponent<AutoIgrac>()->igraSam = false;
    platform::GameObject::DontDestroyOnLoad(o);
  }
  return *o->GetComponent<AutoIgrac>();
}

// maxFrames counts rounds: one that presses Back takes two frames, the others one.
bool Game::ReadyToFire(int maxFrames) {
  for (int i = 0; i < maxFrames; ++i) {
    if (kontrola::gamePlay && !kontrola::upaljenTut && !kontrola::pauza && !kontrola::krajIgre &&
        !kontrola::blokirajPucanje && Find("GamePlay")) {
      return true;
    }
    if (kontrola::upaljenTut && !kontrola::pauza) {
      Back();
    } else {
      Step();
    }
  }
  return false;
}

bool Game::FireAt(AutoIgrac::Cilj target, int maxFrames) {
  if (!ReadyToFire()) return false;
  AutoIgrac& player = Player();
  const int before = player.ispaljeno;
  player.PucajJednom(target);
  for (int i = 0; i < maxFrames && player.ispaljeno == before; ++i) Step();
  if (player.ispaljeno == before) return false;
  // The tap lands in the next frame; then the banana flies until it has landed.
  Step(2);
  // ReadyToFire left blokirajPucanje false, so without the two frames above this wait could end
  // before the shot had begun.
  return StepUntil([] { return !kontrola::blokirajPucanje || kontrola::krajIgre; }, maxFrames);
}

Game::Outcome Game::PlayAttempt(double maxSeconds) {
  AutoIgrac& player = Player();
  player.igraSam = true;
  const int frames = static_cast<int>(maxSeconds / options_.frameTime);
  const bool ended = StepUntil([] { return kontrola::krajIgre; }, frames);
  player.igraSam = false;
  return ended ? LastOutcome() : Outcome::Unfinished;
}

// Reads the log from the newest line back and stops at the first line starting with "Biram Svet",
// so the result of an earlier attempt isn't taken for this one's.
Game::Outcome Game::LastOutcome() const {
  const auto lines = platform::Log::Lines();
  for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
    if (it->text.find("Prosao Svet - Kraj Igre") != std::string::npos) return Outcome::Passed;
    if (it->text.find("******** Kraj Igre") != std::string::npos) return Outcome::Lost;
    if (it->text.rfind("Biram Svet", 0) == 0) break;  // the attempt that is playing now
  }
  return Outcome::Unfinished;
}

}  // namespace harness
