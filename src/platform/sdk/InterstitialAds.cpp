/*
 * Answers ad loads with locally built house ads, relays an ad's full-screen events to its
 * handlers, and keeps the count of ads served on disk. A load picks a world from that count, saves
 * it, and posts the answer to the SDK's thread; showing the ad then hands it to HouseAdBridge,
 * which can reach the private event methods as a friend. Two kinds of lock are in play, one for
 * the shared counters and one in each ad, and the code here takes them one after the other, not
 * nested.
 */
#include "platform/sdk/InterstitialAds.hpp"

#include <atomic>
#include <climits>
#include <filesystem>
#include <utility>

#include "platform/engine/Engine.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Statics.hpp"
#include "platform/log/Log.hpp"
#include "platform/resources/Documents.hpp"
#include "platform/resources/JsonInteger.hpp"
#include "platform/resources/SideFile.hpp"
#include "platform/sdk/HouseAd.hpp"
#include "platform/sdk/SdkThread.hpp"
#include "platform/sdk/StandInConfig.hpp"
#include "platform/sdk/StandIns.hpp"
#include "platform/store/Store.hpp"

namespace platform::sdk::ads {
namespace {

constexpr const char* kStateFile = "ads.json";

// Counters of what the house network has done; the SDK's thread and the main thread both count.
struct Counters {
  // Guards the fields below; ToJson, LoadCounters and SaveCounters expect the caller to hold it.
  std::mutex mutex;
  bool loaded = false;  // read back from the data folder this run
  // Empty until LoadCounters finds a data folder, and an empty path turns saving off.
  std::filesystem::path file;
  // The counts from here to failedToShow cover this run: they are written to the file but not read
  // back from it.
  int loadsRequested = 0;
  int filled = 0;
  int noFill = 0;
  int shown = 0;
  int closed = 0;
  int failedToShow = 0;
  int served = 0;  // every ad ever served on this machine; picks the next world's card
};

// Built on first use; C++ makes that initialisation safe when two threads arrive together.
Counters& TheCounters() {
  static Counters counters;
  return counters;
}

// An empty path means there is no store, and so nowhere to keep the counters.
std::filesystem::path DataFolder() {
  Store* store = Store::Current();
  return store != nullptr ? store->FilePath().parent_path() : std::filesystem::path();
}

// ParseServedEver looks for "servedEver" by this exact key, so the two must change together.
nlohmann::json ToJson(const Counters& c) {
  return nlohmann::json{{"loadsRequested", c.loadsRequested},
                        {"filled", c.filled},
                        {"noFill", c.noFill},
                        {"shown", c.shown},
                        {"closed", c.closed},
                        {"failedToShow", c.failedToShow},
                        {"servedEver", c.served}};
}

// Reads the file once per run, on the main thread (the first load request comes from there).
void LoadCounters(Counters& c) {
  if (c.loaded) return;
  // Set before the attempt, so a missing folder or an unreadable file is not tried again until
  // ResetState.
  c.loaded = true;
  const std::filesystem::path folder = DataFolder();
  if (folder.empty()) return;
  c.file = folder / kStateFile;
  const SideFileRead read = ReadSideFile(c.file, kAdsStateMaxBytes, "ads stand-in");
  if (!read.Ok()) return;
  std::string error;
  if (const std::optional<int> served = ParseServedEver(read.bytes, error)) {
    c.served = *served;
  } else {
    // c.served stays 0 and c.file stays set, so the save that follows in Load starts a new file.
    SetSideFileAside(c.file, "cannot be read (" + error + ")", "ads stand-in");
  }
}

void SaveCounters(const Counters& c) {
  if (c.file.empty()) return;
  WriteSideFile(c.file, ToJson(c).dump(2) + "\n", "ads stand-in");
}

}  // namespace

void InterstitialAd::Load(const std::string& adUnitId, const AdRequest& /*request*/,
                          LoadCompletion completion) {
  const AdsConfig config = ReadAdsConfig();
  int world = 1;
  {
    Counters& c = TheCounters();
    std::lock_guard lock(c.mutex);
    LoadCounters(c);
    ++c.loadsRequested;
    // The world comes from the count before it moves on: 0 gives world 1, 8 gives world 9, and 9
    // gives world 1 again. A load without fill leaves the count alone, so the next one picks the
    // same world.
    world = c.served % kHouseCardWorlds + 1;
    // Past the largest count the cards go round from the first again.
    if (config.fill) c.served = c.served == INT_MAX ? 0 : c.served + 1;
    // Saved at the request, not at the answer, so that two filled loads in flight together already
    // have different worlds.
    SaveCounters(c);
  }
  const bool fill = config.fill;
  // The lambda owns copies of all it needs, because it runs after Load has returned.
  SdkThread::Post(config.loadDelaySeconds, [adUnitId, world, fill, completion = std::move(completion)] {
    {
      Counters& c = TheCounters();
      std::lock_guard lock(c.mutex);
      // Both branches are int lvalues, so the increment lands on the chosen counter itself.
      ++(fill ? c.filled : c.noFill);
    }
    if (!fill) {
      completion(nullptr, AdError{kErrorNoFill, "No fill."});
      return;
    }
    // The ad has to be owned by a shared_ptr, since RaiseFailed calls shared_from_this. Past this
    // call it lives only as long as someone keeps the pointer.
    completion(std::make_shared<InterstitialAd>(adUnitId, world), std::nullopt);
  });
}

void InterstitialAd::Show() {
  bool fail = false;
  {
    std::lock_guard lock(mutex_);
    fail = shown_ || destroyed_;
    // Tested and set under one lock, so two calls cannot both go on. The ad counts as used even if
    // the checks below refuse it, and another try then gets kErrorAlreadyUsed.
    shown_ = true;
  }
  if (fail) {
    RaiseFailed(AdError{kErrorAlreadyUsed, "The ad has already been shown or was destroyed."});
    return;
  }
  if (GetStandInSettings().interstitialFailsToShow || Engine::CurrentOrNull() == nullptr) {
    RaiseFailed(AdError{kErrorInternal, "The ad could not be shown."});
    return;
  }
  HouseAdBridge::Open(*this, ReadAdsConfig().closeCountdownSeconds);
}

void InterstitialAd::Destroy() {
  {
    std::lock_guard lock(mutex_);
    // Marked before the screen goes, so a later Show fails.
    destroyed_ = true;
  }
  HouseAdBridge::TakeDown(*this);
}

ResponseInfo InterstitialAd::GetResponseInfo() const { return ResponseInfo{kAdapterClassName}; }

void InterstitialAd::OnAdFullScreenContentOpened(std::function<void()> handler) {
  std::lock_guard lock(mutex_);
  // There is one handler per event: a new one replaces the last, and an empty one silences the
  // event.
  opened_ = std::move(handler);
}
void InterstitialAd::OnAdFullScreenContentClosed(std::function<void()> handler) {
  std::lock_guard lock(mutex_);
  closed_ = std::move(handler);
}
void InterstitialAd::OnAdPaid(std::function<void(AdValue)> handler) {
  std::lock_guard lock(mutex_);
  paid_ = std::move(handler);
}
void InterstitialAd::OnAdFullScreenContentFailed(std::function<void(AdError)> handler) {
  std::lock_guard lock(mutex_);
  failed_ = std::move(handler);
}

// Each event is raised on the SDK's thread, with the handler taken under the lock and called
// outside it.
void InterstitialAd::RaiseOpened() {
  {
    Counters& c = TheCounters();
    std::lock_guard lock(c.mutex);
    ++c.shown;
  }
  std::function<void()> handler;
  {
    std::lock_guard lock(mutex_);
    handler = opened_;
  }
  // With the lock released, the handler may call back into this ad, for instance to set another
  // handler, without deadlocking on the non-recursive mutex. It runs on the calling thread, so the
  // caller must already be on the SDK's thread.
  if (handler) handler();
}

void InterstitialAd::RaiseClosed() {
  {
    Counters& c = TheCounters();
    std::lock_guard lock(c.mutex);
    ++c.closed;
  }
  std::function<void()> handler;
  {
    std::lock_guard lock(mutex_);
    handler = closed_;
  }
  if (handler) handler();
}

void InterstitialAd::RaisePaid(AdValue value) {
  std::function<void(AdValue)> handler;
  {
    std::lock_guard lock(mutex_);
    handler = paid_;
  }
  if (handler) handler(std::move(value));
}

// Unlike the other events this one starts on the thread that called Show, so it counts at once and
// posts the handler call. The captured self keeps the ad alive until then, and the handler is
// looked up when the call runs.
void InterstitialAd::RaiseFailed(AdError error) {
  {
    Counters& c = TheCounters();
    std::lock_guard lock(c.mutex);
    ++c.failedToShow;
  }
  SdkThread::Post(0, [self = shared_from_this(), error = std::move(error)] {
    std::function<void(AdError)> handler;
    {
      std::lock_guard lock(self->mutex_);
      handler = self->failed_;
    }
    if (handler) handler(error);
  });
}

// Does not read the file, so "servedEver" is 0 until the first load of the run.
nlohmann::json DumpState() {
  Counters& c = TheCounters();
  std::lock_guard lock(c.mutex);
  return ToJson(c);
}

std::optional<int> ParseServedEver(std::string_view text, std::string& error) {
  error.clear();
  // Checked before parsing, so text nested too deeply is turned away without building a document
  // from it.
  if (auto depth = CheckJsonDepth(text, kConfigFileLimits.maxDepth)) {
    error = *depth;
    return std::nullopt;
  }
  // With exceptions off, malformed text gives a discarded value, which is not an object either.
  const nlohmann::json state = nlohmann::json::parse(text, nullptr, false);
  if (!state.is_object()) {
    error = state.is_discarded() ? "not JSON" : "not a JSON object";
    return std::nullopt;
  }
  // A missing key and a value out of range end in the same error: {"servedEver": 12} gives 12,
  // while {} or -1 gives nothing.
  const auto served = state.contains("servedEver") ? JsonInteger<int>(state["servedEver"], 0) : std::nullopt;
  if (!served) error = "\"servedEver\" is not a whole number from 0 to " + std::to_string(INT_MAX);
  return served;
}

// Clearing the path as well means a SaveState before the next Load writes nothing, so the zeros
// set here do not replace the count on disk.
void ResetState() {
  Counters& c = TheCounters();
  std::lock_guard lock(c.mutex);
  c.loaded = false;
  c.file.clear();
  c.loadsRequested = c.filled = c.noFill = c.shown = c.closed = c.failedToShow = c.served = 0;
}

void SaveState() {
  Counters& c = TheCounters();
  std::lock_guard lock(c.mutex);
  SaveCounters(c);
}

namespace {
// The constant exists for its initialiser, which registers the reset during static initialisation.
const bool kStaticsRegistered = Statics::Register("platform::sdk::ads", &ResetState);
}  // namespace

}  // namespace platform::sdk::ads
