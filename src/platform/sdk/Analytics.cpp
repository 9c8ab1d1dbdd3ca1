#include "platform/sdk/Analytics.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <deque>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <random>
#include <sstream>

#include "platform/core/MainThreadQueue.hpp"
#include "platform/core/Statics.hpp"
#include "platform/log/Log.hpp"
#include "platform/net/Downloader.hpp"
#include "platform/resources/Documents.hpp"
#include "platform/resources/JsonInteger.hpp"
#include "platform/resources/SideFile.hpp"
#include "platform/sdk/AnalyticsConsent.hpp"
#include "platform/sdk/AnalyticsOutbox.hpp"
#include "platform/sdk/CrashReports.hpp"
#include "platform/sdk/RemoteConfigDocument.hpp"
#include "platform/sdk/SdkThread.hpp"
#include "platform/sdk/StandInConfig.hpp"
#include "platform/sdk/StandIns.hpp"
#include "platform/store/Store.hpp"

namespace platform::sdk::analytics {
namespace {

constexpr const char* kOutboxFile = "analytics-outbox.jsonl";
constexpr const char* kStateFile = "analytics.json";
constexpr std::size_t kBatch = 100;
constexpr std::size_t kRunEventsKept = 1000;
// The wait assumed when a 429 answer names no positive retry delay.
constexpr std::int64_t kDefaultThrottleMs = 60 * 1000;

std::int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// An empty path means there is no store; the outbox then lives in memory only.
std::filesystem::path DataFolder() {
  Store* store = Store::Current();
  return store != nullptr ? store->FilePath().parent_path() : std::filesystem::path();
}

// A batch formed and not yet acknowledged: kept in the state file before it is posted, so that
// a batch whose answer never came (the game stopped first) goes again with the same id, and the
// server can drop the repeat.
using Batch = AnalyticsState::Batch;

nlohmann::json BatchJson(const Batch& batch) {
  return {{"id", batch.id}, {"firstSeq", batch.firstSeq}, {"lastSeq", batch.lastSeq}};
}

// The outbox and user properties: main thread only.
struct Outbox {
  bool loaded = false;
  std::filesystem::path folder;
  OutboxFile file;
  nlohmann::json userProperties = nlohmann::json::object();
  std::uint64_t nextSeq = 1;
  std::uint64_t uploaded = 0;  // events acknowledged, over the installation's life
  std::optional<Batch> batch;
  bool uploadInFlight = false;
  int failures = 0;             // uploads failed in a row
  bool waitingToRetry = false;  // a failed upload's back-off has not run out yet
  double retryInSeconds = 0;
  // This run's events, for --dump-platform (the newest kRunEventsKept), with their consent.
  std::deque<nlohmann::json> runEvents;
  AnalyticsConfig config;
};

Outbox& TheOutbox() {
  static Outbox outbox;
  return outbox;
}

// Bumped by ResetState, so that a back-off timer of one run never wakes the next.
std::uint64_t& Generation() {
  static std::uint64_t generation = 0;
  return generation;
}

std::int64_t ClockMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(StandInClock::Now().time_since_epoch())
      .count();
}

std::string NewBatchId() {
  std::random_device random;
  char text[33];
  std::snprintf(text, sizeof text, "%08x%08x%08x%08x", random(), random(), random(), random());
  return text;
}

// Writes the state file through a temporary file, synced before it replaces the old one.
void SaveState(const Outbox& o) {
  if (o.folder.empty()) return;
  nlohmann::json state{
      {"userProperties", o.userProperties}, {"uploaded", o.uploaded}, {"nextSeq", o.nextSeq}};
  if (o.batch) {
    state["batch"] = BatchJson(*o.batch);
  }
  WriteSideFile(o.folder / kStateFile, state.dump(2) + "\n", "analytics stand-in");
}

void ReadState(Outbox& o) {
  const std::filesystem::path file = o.folder / kStateFile;
  const SideFileRead read = ReadSideFile(file, kAnalyticsStateMaxBytes, "analytics stand-in");
  if (!read.Ok()) return;
  std::string error;
  std::optional<AnalyticsState> state = ParseAnalyticsState(read.bytes, error);
  if (!state) {
    SetSideFileAside(file, "cannot be read (" + error + "); it starts again", "analytics stand-in");
    return;
  }
  o.userProperties = std::move(state->userProperties);
  o.uploaded = state->uploaded;
  o.nextSeq = std::max<std::uint64_t>(1, state->nextSeq);
  o.batch = std::move(state->batch);
}

Outbox& Loaded() {
  Outbox& o = TheOutbox();
  if (o.loaded) return o;
  o.loaded = true;
  o.config = ReadAnalyticsConfig();
  o.folder = DataFolder();
  if (o.folder.empty()) return o;
  OutboxLimits limits;
  limits.maxBytes = std::max<std::size_t>(o.config.outboxMaxBytes, 4096);
  limits.maxAgeMs = static_cast<std::int64_t>(o.config.outboxMaxDays * 24 * 60 * 60 * 1000);
  o.file = OutboxFile(o.folder / kOutboxFile, limits);
  o.file.Open(ClockMs());
  ReadState(o);
  o.nextSeq = std::max(o.nextSeq, o.file.LastSeq() + 1);
  return o;
}

void Upload();

// After a failure the same batch waits, twice as long after each failure in a row (from the
// configured start up to an hour); a timer on the stand-ins' thread tries it again.
void BackOff(Outbox& o) {
  ++o.failures;
  const double start = std::max(0.01, o.config.uploadRetrySeconds);
  o.retryInSeconds = std::min(3600.0, start * std::pow(2.0, std::min(o.failures - 1, 20)));
  o.waitingToRetry = true;
  const std::uint64_t generation = Generation();
  SdkThread::Post(o.retryInSeconds, [generation] {
    MainThreadQueue::Enqueue([generation] {
      if (generation != Generation()) return;
      TheOutbox().waitingToRetry = false;
      Upload();
    });
  });
}

void Upload() {
  Outbox& o = Loaded();
  if (o.uploadInFlight || o.waitingToRetry || o.config.uploadAddress.empty() || o.folder.empty()) return;
  if (!AnalyticsConsent::Granted()) return;
  std::vector<OutboxEvent> events;
  if (o.batch) {
    events = o.file.Oldest(kBatch, o.batch->firstSeq);
    std::erase_if(events, [&](const OutboxEvent& e) { return e.seq > o.batch->lastSeq; });
    if (events.empty()) {
      // Its events are gone (past their age or the cap) before it was acknowledged.
      o.batch.reset();
      SaveState(o);
    }
  }
  if (!o.batch) {
    events = o.file.Oldest(kBatch);
    if (events.empty()) return;
    o.batch = Batch{NewBatchId(), events.front().seq, events.back().seq};
    SaveState(o);
  }
  nlohmann::json posted = nlohmann::json::array();
  for (const OutboxEvent& e : events) {
    posted.push_back({{"time", OutboxTimeText(e.timeMs)}, {"name", e.name}, {"parameters", e.parameters}});
  }
  net::HttpRequest request;
  request.url = o.config.uploadAddress;
  request.method = "POST";
  request.body =
      nlohmann::json{{"batchId", o.batch->id}, {"events", posted}, {"userProperties", o.userProperties}}.dump(
          -1, ' ', false, nlohmann::json::error_handler_t::replace);
  // Only the status says whether the batch arrived; whatever the server writes back is dropped.
  request.discardBody = true;
  o.uploadInFlight = true;
  const std::uint64_t generation = Generation();
  const Batch batch = *o.batch;
  const std::size_t count = events.size();
  net::Downloader::Send(std::move(request), [generation, batch, count](const net::HttpResponse& response) {
    if (generation != Generation()) return;
    Outbox& box = Loaded();
    box.uploadInFlight = false;
    if (!box.batch || box.batch->id != batch.id) {
      // Consent was withdrawn while it was on its way, and its events are deleted: a failure
      // is not tried again, a delivery removes nothing more.
      Log::Info("analytics stand-in: batch " + batch.id + " was on its way when consent was withdrawn (" +
                (response.Ok() ? "delivered" : "not delivered") + ")");
      if (response.Ok()) box.uploaded += count;
      SaveState(box);
      Upload();
      return;
    }
    if (!response.Ok()) {
      BackOff(box);
      char wait[32];
      std::snprintf(wait, sizeof wait, "%g", box.retryInSeconds);
      Log::Warning("analytics stand-in: upload of batch " + batch.id + " (" + std::to_string(count) +
                   " events) failed (" +
                   (response.transportOk ? "status " + std::to_string(response.status) : response.error) +
                   "); it stays in the outbox and is sent again in " + wait + " s");
      return;
    }
    box.failures = 0;
    box.file.DropThrough(batch.lastSeq);
    box.uploaded += count;
    box.batch.reset();
    SaveState(box);
    Log::Info("analytics stand-in: uploaded batch " + batch.id + " (" + std::to_string(count) + " events)");
    Upload();
  });
}

void Append(const std::string& name, const nlohmann::json& parameters) {
  Outbox& o = Loaded();
  // The consent the event is recorded under decides for good whether it may ever leave: an
  // event recorded without it is not written to the outbox at all, only shown in this run's
  // --dump-platform.
  const bool consented = AnalyticsConsent::Granted();
  o.runEvents.push_back({{"name", name}, {"parameters", parameters}, {"consent", consented}});
  if (o.runEvents.size() > kRunEventsKept) o.runEvents.pop_front();
  if (!consented || o.folder.empty()) return;
  OutboxEvent event;
  event.seq = o.nextSeq++;
  event.timeMs = ClockMs();
  event.consented = true;
  event.name = name;
  event.parameters = parameters;
  o.file.Append(event);
  Upload();
}

// Remote configuration: the defaults and values are read on the main thread and activated on
// the SDK's thread, so they are kept under a lock.
struct Remote {
  std::mutex mutex;
  std::map<std::string, nlohmann::json> defaults;
  std::map<std::string, nlohmann::json> fetched;
  std::map<std::string, nlohmann::json> active;
  bool fetchedPending = false;  // fetched and not activated yet
  // Set by FetchAndActivateAsync and cleared by EndFetch. A path that set it and skipped EndFetch
  // would make later fetches end as Faulted.
  bool fetching = false;
  ConfigInfo info;
};

Remote& TheRemote() {
  static Remote remote;
  return remote;
}

// The common end of a fetch. The continuation runs after the lock is released because it may call
// Info or GetBoolean, which take the same non-recursive mutex. A failure leaves the time of the
// last successful fetch as it was.
void EndFetch(LastFetchStatus status, FetchFailureReason reason, std::int64_t throttledUntil,
              const std::function<void(TaskStatus, bool)>& continuation, TaskStatus task, bool activated) {
  {
    Remote& r = TheRemote();
    std::lock_guard lock(r.mutex);
    r.fetching = false;
    r.info.lastFetchStatus = status;
    r.info.lastFetchFailureReason = reason;
    if (status == LastFetchStatus::Success) r.info.fetchTimeMs = NowMs();
    if (reason == FetchFailureReason::Throttled) r.info.throttledEndTimeMs = throttledUntil;
  }
  if (continuation) continuation(task, activated);
}

}  // namespace

std::string_view DependencyStatusName(DependencyStatus status) {
  switch (status) {
    case DependencyStatus::Available: return "Available";
    case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
    case DependencyStatus::UnavailableInvalid: return "UnavailableInvalid";
    case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
    case DependencyStatus::UnavailablePermission: return "UnavailablePermission";
    case DependencyStatus::UnavailableUpdaterequired: return "UnavailableUpdaterequired";
    case DependencyStatus::UnavailableUpdating: return "UnavailableUpdating";
    case DependencyStatus::UnavailableOther: return "UnavailableOther";
  }
  // Reached only by a value outside the enum, such as one cast from an integer.
  return "UnavailableOther";
}

void CheckDependenciesAsync(std::function<void(DependencyStatus)> continuation, bool onMainThread) {
  const DependencyStatus status = GetStandInSettings().analyticsDependenciesMissing
                                      ? DependencyStatus::UnavailableMissing
                                      : DependencyStatus::Available;
  const double delay = ReadAnalyticsConfig().dependencyCheckSeconds;
  // The status and delay are worked out before posting, on the caller's thread, so the SDK's
  // thread only delivers the answer.
  SdkThread::Post(delay, [status, onMainThread, continuation = std::move(continuation)] {
    if (onMainThread) {
      MainThreadQueue::Enqueue([status, continuation] { continuation(status); });
    } else {
      continuation(status);
    }
  });
}

App* App::DefaultInstance() {
  static App app;
  // Events an earlier run left waiting (its upload failed, or the game stopped before the
  // answer came) go as soon as the app is taken, not only once the next event is logged. Any
  // thread may take the app; the outbox is the main thread's.
  const std::uint64_t generation = Generation();
  MainThreadQueue::Enqueue([generation] {
    if (generation == Generation()) Upload();
  });
  return &app;
}

void LogEvent(const std::string& name, const std::vector<Parameter>& parameters) {
  nlohmann::json params = nlohmann::json::object();
  for (const Parameter& p : parameters) {
    if (const double* d = std::get_if<double>(&p.value)) {
      params[p.name] = std::isfinite(*d) ? nlohmann::json(*d) : nlohmann::json(nullptr);
    } else {
      params[p.name] = std::get<std::string>(p.value);
    }
  }
  Append(name, params);
}

void SetUserProperty(const std::string& name, const std::string& value) {
  Outbox& o = Loaded();
  // Like an event, a property set without consent is not kept, so it can never be sent later.
  if (!AnalyticsConsent::Granted()) return;
  o.userProperties[name] = value;
  SaveState(o);
}

void DeleteWaitingData() {
  Outbox& o = Loaded();
  if (o.folder.empty()) return;
  // Everything recorded under the consent now withdrawn goes: the events waiting, the user
  // properties and the batch formed of them. An upload already under way cannot be called
  // back; its answer finds nothing left to remove.
  const bool deleted = o.file.DeleteAll();
  o.userProperties = nlohmann::json::object();
  o.batch.reset();
  // The failures' wait was for the batch just deleted; what is recorded under a later yes goes
  // at once. A back-off timer still to come finds nothing to send, or sends the new events.
  o.failures = 0;
  o.waitingToRetry = false;
  std::erase_if(o.runEvents, [](const nlohmann::json& e) { return e["consent"].get<bool>(); });
  SaveState(o);
  Log::Info(std::string("analytics stand-in: consent withdrawn; ") +
            (deleted ? "the events waiting to be sent and the user properties are deleted"
                     : "the user properties are deleted, the events waiting could not all be"));
}

void CrashlyticsLog(const std::string& line) { CrashReports::AddCrashLogLine(line); }

void RemoteConfig::SetDefaultsAsync(std::map<std::string, nlohmann::json> defaults,
                                    std::function<void()> continuation) {
  // The lambda is mutable so the captured map and continuation can be moved out. The new map
  // replaces the old defaults rather than merging with them.
  SdkThread::Post(0, [defaults = std::move(defaults), continuation = std::move(continuation)]() mutable {
    {
      Remote& r = TheRemote();
      std::lock_guard lock(r.mutex);
      r.defaults = std::move(defaults);
    }
    // Queued only after the defaults are in place, so the continuation can already read them.
    MainThreadQueue::Enqueue(std::move(continuation));
  });
}

void RemoteConfig::FetchAndActivateAsync(std::function<void(TaskStatus, bool)> continuation) {
  const AnalyticsConfig config = Loaded().config;
  {
    Remote& r = TheRemote();
    std::lock_guard lock(r.mutex);
    // Tested and set under one lock, so two callers cannot both start a request. The refused
    // caller gets Faulted, and the running fetch later overwrites Pending with its own result.
    if (r.fetching) {
      r.info.lastFetchStatus = LastFetchStatus::Pending;
      MainThreadQueue::Enqueue(
          [continuation = std::move(continuation)] { continuation(TaskStatus::Faulted, false); });
      return;
    }
    r.fetching = true;
  }
  if (config.remoteConfigAddress.empty()) {
    Log::Info("remote configuration: no address configured, the defaults stay");
    // Goes through the SDK's thread and the main queue, so even this immediate failure reaches the
    // continuation after the call has returned.
    SdkThread::Post(0.2, [continuation = std::move(continuation)] {
      MainThreadQueue::Enqueue([continuation] {
        EndFetch(LastFetchStatus::Failure, FetchFailureReason::Error, 0, continuation, TaskStatus::Faulted,
                 false);
      });
    });
    return;
  }
  net::HttpRequest request;
  request.url = config.remoteConfigAddress;
  request.maxBytes = config.remoteConfigMaxBytes;
  request.timeoutSeconds = 10;
  auto answered = [continuation = std::move(continuation)](const net::HttpResponse& response) {
    // Handled before the general failure so that throttling keeps its own reason and end time. A
    // retry delay of 30 gives 30000 ms; 0 gives the default 60000.
    if (response.transportOk && response.status == 429) {
      const std::int64_t wait =
          response.retryAfterSeconds > 0 ? response.retryAfterSeconds * 1000 : kDefaultThrottleMs;
      EndFetch(LastFetchStatus::Failure, FetchFailureReason::Throttled, NowMs() + wait, continuation,
               TaskStatus::Faulted, false);
      return;
    }
    if (!response.Ok()) {
      Log::Warning("remote configuration: fetch failed (" +
                   (response.transportOk ? "status " + std::to_string(response.status) : response.error) +
                   ")");
      EndFetch(LastFetchStatus::Failure, FetchFailureReason::Error, 0, continuation, TaskStatus::Faulted,
               false);
      return;
    }
    bool activated = false;
    {
      Remote& r = TheRemote();
      // A unique_lock, because the refusal path must unlock before EndFetch locks the same mutex;
      // holding it there would deadlock.
      std::unique_lock lock(r.mutex);
      std::optional<std::map<std::string, nlohmann::json>> taken =
          TakeRemoteValues(response.body, r.defaults);
      if (!taken) {
        lock.unlock();
        EndFetch(LastFetchStatus::Failure, FetchFailureReason::Error, 0, continuation, TaskStatus::Faulted,
                 false);
        return;
      }
      r.fetched = *taken;
      // Compared before the move below empties `taken`. A fetch that brings the same values again
      // ends as Completed with false.
      activated = r.active != *taken;
      r.active = std::move(*taken);
      r.fetchedPending = false;
    }
    // On success Invalid stands for "no failure reason".
    EndFetch(LastFetchStatus::Success, FetchFailureReason::Invalid, 0, continuation, TaskStatus::Completed,
             activated);
  };
  net::Downloader::Send(std::move(request), std::move(answered));
}

// With nothing pending the active values stay and the continuation gets false. It runs after the
// lock is released, so it may read the configuration.
void RemoteConfig::ActivateAsync(std::function<void(bool)> continuation) {
  SdkThread::Post(0, [continuation = std::move(continuation)] {
    bool changed = false;
    {
      Remote& r = TheRemote();
      std::lock_guard lock(r.mutex);
      if (r.fetchedPending) {
        changed = r.active != r.fetched;
        r.active = r.fetched;
        r.fetchedPending = false;
      }
    }
    continuation(changed);
  });
}

ConfigInfo RemoteConfig::Info() {
  Remote& r = TheRemote();
  std::lock_guard lock(r.mutex);
  return r.info;
}

// An active value that is not a boolean is passed over, so the default still gets its turn.
bool RemoteConfig::GetBoolean(const std::string& key) {
  Remote& r = TheRemote();
  std::lock_guard lock(r.mutex);
  for (const auto* values : {&r.active, &r.defaults}) {
    const auto found = values->find(key);
    if (found != values->end() && found->second.is_boolean()) return found->second.get<bool>();
  }
  return false;
}

nlohmann::json RemoteConfig::ValuesInForce() {
  Remote& r = TheRemote();
  std::lock_guard lock(r.mutex);
  nlohmann::json values = nlohmann::json::object();
  // Defaults go in first so that active values overwrite them under the same key.
  for (const auto& [key, value] : r.defaults) values[key] = value;
  for (const auto& [key, value] : r.active) values[key] = value;
  return values;
}

nlohmann::json DumpState() {
  Outbox& o = Loaded();
  nlohmann::json events = nlohmann::json::object();
  nlohmann::json notRecorded = nlohmann::json::object();
  for (const nlohmann::json& e : o.runEvents) {
    (e["consent"].get<bool>() ? events : notRecorded)[e["name"].get<std::string>()].push_back(
        e["parameters"]);
  }
  nlohmann::json batch = nullptr;
  if (o.batch) batch = BatchJson(*o.batch);
  return nlohmann::json{{"events", events},
                        {"eventsNotRecordedWithoutConsent", notRecorded},
                        {"userProperties", o.userProperties},
                        {"remoteValues", RemoteConfig::ValuesInForce()},
                        {"uploaded", o.uploaded},
                        {"outboxBytes", o.file.Bytes()},
                        {"outboxWaiting", o.folder.empty() ? 0 : o.file.Oldest(std::size_t{1} << 30).size()},
                        {"batch", batch},
                        {"failedUploadsInARow", o.failures},
                        {"uploadAddressConfigured", !o.config.uploadAddress.empty()},
                        {"consentGranted", AnalyticsConsent::Granted()}};
}

std::optional<AnalyticsState> ParseAnalyticsState(std::string_view text, std::string& error) {
  error.clear();
  if (auto depth = CheckJsonDepth(text, kConfigFileLimits.maxDepth)) {
    error = *depth;
    return std::nullopt;
  }
  const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (!j.is_object()) {
    error = j.is_discarded() ? "not JSON" : "not a JSON object";
    return std::nullopt;
  }
  AnalyticsState state;
  if (j.contains("userProperties")) {
    if (!j["userProperties"].is_object()) {
      error = "\"userProperties\" is not an object";
      return std::nullopt;
    }
    state.userProperties = j["userProperties"];
  }
  for (const auto& [name, into] : {std::pair<const char*, std::uint64_t*>{"uploaded", &state.uploaded},
                                   std::pair<const char*, std::uint64_t*>{"nextSeq", &state.nextSeq}}) {
    if (!j.contains(name)) continue;
    const auto count = JsonInteger<std::uint64_t>(j[name]);
    if (!count) {
      error = std::string("\"") + name + "\" is not a count";
      return std::nullopt;
    }
    *into = *count;
  }
  if (j.contains("batch")) {
    const nlohmann::json& b = j["batch"];
    const auto first = b.is_object() && b.contains("firstSeq") ? JsonInteger<std::uint64_t>(b["firstSeq"]) : std::nullopt;
    const auto last = b.is_object() && b.contains("lastSeq") ? JsonInteger<std::uint64_t>(b["lastSeq"]) : std::nullopt;
    if (!first || !last || !b.contains("id") || !b["id"].is_string()) {
      error = "\"batch\" is not an upload batch";
      return std::nullopt;
    }
    state.batch = AnalyticsState::Batch{b["id"].get<std::string>(), *first, *last};
  }
  return state;
}

void ResetState() {
  TheOutbox() = Outbox{};
  ++Generation();
  Remote& r = TheRemote();
  std::lock_guard lock(r.mutex);
  r.defaults.clear();
  r.fetched.clear();
  r.active.clear();
  r.fetchedPending = false;
  r.fetching = false;
  r.info = ConfigInfo{};
}

// Uses TheOutbox rather than Loaded, so asking does not trigger reading the files.
bool UploadInFlight() { return TheOutbox().uploadInFlight; }

namespace {
// The constant exists only so that the registration runs during static initialization.
const bool kStaticsRegistered = Statics::Register("platform::sdk::analytics", &ResetState);
}  // namespace

}  // namespace platform::sdk::analytics
