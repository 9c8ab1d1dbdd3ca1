#include "app/App.hpp"

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "app/InstanceLock.hpp"
#include "app/Paths.hpp"
#include "app/Script.hpp"
#include "app/Session.hpp"
#include "platform/backend/null/DeferredAudio.hpp"
#include "platform/backend/null/NullBackend.hpp"
#include "platform/backend/sdl/SdlBackend.hpp"
#include "platform/log/Log.hpp"
#include "platform/net/Downloader.hpp"
#include "platform/physics/Picking.hpp"
#include "platform/sdk/OpenUrl.hpp"
#include "platform/sdk/SdkThread.hpp"
#include "platform/sdk/StandIns.hpp"

namespace app {
namespace {

// A headless frame is exactly this long, so headless runs repeat to the frame.
constexpr double kHeadlessFrameTime = 1.0 / 60.0;
// A window frame is measured (the window paces the loop: vsync, or a sleep to the next frame
// time). The first frame has nothing to measure and counts as one frame at 60 a second; a frame
// after a stall (a dragged window, a debugger, a minimised window waking up) counts as at most
// this long, so real-time waits do not jump ahead by the whole stall.
constexpr double kFirstWindowFrameTime = 1.0 / 60.0;
constexpr double kMaxWindowFrameTime = 0.25;

// The signal that asked a headless run to stop (0: none). The window gets SIGINT and SIGTERM
// from SDL as a quit event; a headless run has no window to close, so these handlers stand in.
volatile std::sig_atomic_t stopSignal = 0;

void NoteStopSignal(int signal) { stopSignal = signal; }

void CatchStopSignals() {
  stopSignal = 0;
  struct sigaction action {};
  action.sa_handler = NoteStopSignal;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

void ReleaseStopSignals() {
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

// Holds the stop signals for as long as a headless run lasts.
struct StopSignals {
  explicit StopSignals(bool headless) : active(headless) {
    if (active) CatchStopSignals();
  }
  ~StopSignals() {
    if (active) ReleaseStopSignals();
  }
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;
  bool active;
};

int Fail(const std::string& message) {
  std::fprintf(stderr, "bananorbit: %s\n", message.c_str());
  return 1;
}

// The script is read before anything opens, so that a bad one costs nothing. Empty without
// --script; the exit status when the script cannot be used.
std::optional<int> ReadScript(const Options& options, std::vector<ScriptCommand>& commands) {
  if (!options.script) return std::nullopt;
  ScriptParseResult parsed = LoadScript(*options.script);
  if (!parsed.Ok()) {
    std::fprintf(stderr, "bananorbit: %s\n", parsed.error.c_str());
    return kUsageExitStatus;
  }
  commands = std::move(parsed.commands);
  if (options.headless) {
    for (const ScriptCommand& command : commands) {
      if (command.kind != ScriptCommand::Kind::Screenshot) continue;
      std::fprintf(
          stderr,
          "bananorbit: %s: line %d: screenshot %s needs a window and cannot be used with --headless\n",
          options.script->string().c_str(), command.line, command.name.c_str());
      return kUsageExitStatus;
    }
  }
  return std::nullopt;
}

// The data folder exists and the log file is open in it (or where --log-file says).
std::optional<std::string> OpenDataFolderAndLog(const std::filesystem::path& dataDir,
                                                const Options& options) {
  std::error_code ec;
  std::filesystem::create_directories(dataDir, ec);
  if (ec) return "cannot use the data folder " + dataDir.string() + ": " + ec.message();
  const std::filesystem::path logFile = options.logFile.value_or(dataDir / "bananorbit.log");
  // A player's run keeps no lines in memory (only tests read them), and the file and the
  // terminal get the level asked for.
  platform::Log::SetRecording(false);
  const platform::LogLevel level =
      platform::LogLevelFromName(options.logLevel).value_or(platform::LogLevel::Info);
  platform::Log::SetFileLevel(level);
  platform::Log::SetStderrLevel(level);
  if (!platform::Log::OpenFile(logFile.string())) {
    return "cannot write the log file " + logFile.string() + " (is the data folder writable?)";
  }
  return std::nullopt;
}

// The null backends for --headless, else the window and the sound device (silence when there
// is no sound device). False when the window cannot be opened.
bool ChooseBackends(const Options& options, const std::filesystem::path& assets, SessionOptions& so) {
  if (options.headless) {
    // Nobody sits at a headless run: a link the game opens is only written to the log.
    platform::SetUrlOpener([](const std::string& address) {
      platform::Log::Info("headless: not opening " + address);
      return false;
    });
    auto video = std::make_unique<platform::NullVideo>(options.windowWidth, options.windowHeight);
    video->SetRecording(false);  // nobody looks at a headless run's frames
    so.video = std::move(video);
    so.audio = std::make_unique<platform::NullAudio>();
    return true;
  }
  platform::VideoOptions vo;
  vo.width = options.windowWidth;
  vo.height = options.windowHeight;
  vo.fullscreen = options.fullscreen;
  vo.dataDir = so.dataDir.string();
  so.video = platform::CreateSdlVideo(vo, assets.string());
  if (!so.video) return false;
  // The sound device opens on its own thread once two frames are on the screen; until it is
  // there (or for good, when there is none) sounds are kept silent. Opening it loads OpenAL and
  // the sound server's libraries, and the dynamic loader that keeps busy held up the first
  // frame's event handling by a few milliseconds when it opened at once.
  so.audio = std::make_unique<platform::DeferredAudio>([] { return platform::CreateOpenAlAudio(); }, 2);
  return true;
}

struct LoopResult {
  std::int64_t frames = 0;
  bool screenshotFailed = false;
  int stoppedBy = 0;  // the signal that stopped a headless run
};

// The frame loop: the script's input for each frame, the frame, the script's screenshots, until
// the game quits or --frames / --seconds are reached.
LoopResult RunFrames(const Options& options, Session& session, ScriptPlayer& player) {
  platform::Engine& engine = session.GetEngine();
  using Clock = std::chrono::steady_clock;
  auto last = Clock::now();
  LoopResult result;
  std::vector<platform::InputEvent> events;
  for (;;) {
    if (stopSignal != 0) {
      result.stoppedBy = stopSignal;
      break;
    }
    double dt = kHeadlessFrameTime;
    if (!options.headless) {
      engine.Video().WaitForNextFrame();
      const auto now = Clock::now();
      const double elapsed = std::chrono::duration<double>(now - last).count();
      last = now;
      dt = result.frames == 0 ? kFirstWindowFrameTime : std::min(elapsed, kMaxWindowFrameTime);
    }
    events.clear();
    player.Feed(engine.RealTime() + dt, events);
    for (const auto& e : events) engine.QueueInput(e);
    session.Step(dt);
    // A headless frame takes far less than its 1/60 s, so the stand-ins' thread would answer
    // some frames late, and later still on a busy machine: what is due by the frame's time is
    // answered before the next frame, so that a seed and a script repeat to the frame.
    if (options.headless) {
      platform::sdk::SdkThread::WaitUntilCaughtUp(5.0);
      // Likewise the downloads: an exchange started in this frame is answered in the next one.
      platform::net::Downloader::WaitUntilIdle(3.0);
    }
    ++result.frames;
    for (const std::string& file : player.TakeScreenshots()) {
      if (!engine.Video().SaveScreenshot(file)) {
        std::fprintf(stderr, "bananorbit: the screenshot %s was not written (see the log)\n", file.c_str());
        result.screenshotFailed = true;
      }
    }
    if (engine.QuitRequested()) break;
    if (options.frames && result.frames >= *options.frames) break;
    if (options.seconds && engine.RealTime() + 1e-9 >= *options.seconds) break;
  }
  return result;
}

}  // namespace

int Run(const Options& options) {
  if (options.help) {
    std::cout << HelpText();
    return 0;
  }
  if (options.version) {
    std::cout << VersionText() << "\n";
    return 0;
  }

  std::vector<ScriptCommand> commands;
  if (std::optional<int> status = ReadScript(options, commands)) return *status;

  std::string searched;
  const auto assets = FindAssetsDir(options.assetsDir, searched);
  if (!assets) return Fail("no assets folder found (looked in " + searched + "); give one with --assets DIR");

  const StopSignals stopSignals(options.headless);
  const std::filesystem::path dataDir = options.dataDir.value_or(DefaultDataDir());
  // The lock comes before the log: a second start must not write into the running game's log.
  InstanceLock instanceLock;
  {
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    std::string detail;
    // A folder that cannot be made is refused just below, with its own message.
    const InstanceLock::Outcome outcome =
        ec ? InstanceLock::Outcome::Unavailable : instanceLock.Acquire(dataDir, detail);
    switch (outcome) {
      case InstanceLock::Outcome::Held: break;
      case InstanceLock::Outcome::Busy: {
        const std::string holder = detail.empty() ? "" : " (process " + detail + ")";
        std::fprintf(stderr,
                     "bananorbit: the game is already running on the data folder %s%s; switch to that "
                     "game, or close it first (another folder can be given with --data-dir DIR)\n",
                     dataDir.string().c_str(), holder.c_str());
        return kAlreadyRunningExitStatus;
      }
      case InstanceLock::Outcome::Unavailable:
        // Opening the store says what is wrong with an unwritable folder; a file system without
        // locks (some network shares) only loses the guard against a second game.
        if (ec) break;
        std::fprintf(stderr,
                     "bananorbit: warning: cannot lock the data folder (%s); a second game on it "
                     "would not be stopped\n",
                     detail.c_str());
        break;
    }
  }
  if (std::optional<std::string> problem = OpenDataFolderAndLog(dataDir, options)) return Fail(*problem);
  platform::Log::Info(VersionText() + " starting; seed " + std::to_string(options.seed) +
                      (options.seedGiven ? "" : " (drawn)") + "; data in " + dataDir.string() +
                      "; assets in " + assets->string());

  SessionOptions so;
  so.dataDir = dataDir;
  so.assetsDir = *assets;
  so.seed = options.seed;
  so.world = options.world;
  so.autoplay = options.autoplay;
  so.standIns.consentRegion = options.consentRegion;
  so.standIns.noAds = options.noAds;
  so.standIns.network = options.network;
  if (!ChooseBackends(options, *assets, so)) {
    return Fail("cannot open the game window (see the log above); try --headless");
  }

  std::unique_ptr<Session> session;
  try {
    session = std::make_unique<Session>(std::move(so));
  } catch (const StartError& e) {
    return Fail(e.what());
  }
  platform::Engine& engine = session->GetEngine();

  ScriptPlayer player(std::move(commands),
                      [&engine](const std::string& name) -> std::optional<platform::Vec2> {
                        const platform::GameObject* object = engine.Find(name);
                        if (!object) return std::nullopt;
                        return platform::ButtonScreenPosition(*object);
                      });
  const LoopResult loop = RunFrames(options, *session, player);

  int status = loop.screenshotFailed ? 1 : 0;
  if (loop.stoppedBy != 0) {
    platform::Log::Info(std::string("stopping: ") + (loop.stoppedBy == SIGINT ? "SIGINT" : "SIGTERM") +
                        " received");
    status = 128 + loop.stoppedBy;
  }
  if (options.screenshot && !engine.Video().SaveScreenshot(options.screenshot->string())) {
    std::fprintf(stderr, "bananorbit: the screenshot %s was not written (see the log)\n",
                 options.screenshot->string().c_str());
    status = 1;
  }
  // The stand-ins are asked before the shutdown, while the objects that run them still exist.
  const std::string platformDump = options.dumpPlatform ? platform::sdk::PlatformDump::Dump().dump() : "";
  engine.Shutdown();
  if (options.dumpStore) std::cout << session->GetStore().DumpJson() << "\n";
  if (options.dumpPlatform) std::cout << platformDump << "\n";
  platform::Log::Info("stopped after " + std::to_string(loop.frames) + " frames");
  session.reset();
  platform::Log::CloseFile();
  return status;
}

}  // namespace app
