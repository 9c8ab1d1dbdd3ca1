#include "platform/sdk/Analytics.hpp"

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <sstream>

#include "platform/core/MainThreadQueue.hpp"
#include "platform/core/Statics.hpp"
#include "platform/log/Log.hpp"
#include "platform/net/Downloader.hpp"
#include "platform/resources/Documents.hpp"
#include "platform/resources/JsonInteger.hpp"
#include "platform/resources/SideFile.hpp"
#include "platform/sdk/AnalyticsConsent.hpp"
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
constexpr std::int64_t kDefaultThrottleMs = 60 * 1000;

std::int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

std::string IsoTime(std::int64_t ms) {
  const std::time_t seconds = static_cast<std::time_t>(ms / 1000);
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
  char full[48];
  std::snprintf(full, sizeof full, "%s.%03dZ", text, static_cast<int>(ms % 1000));
  return full;
}

std::filesystem::path DataFolder() {
  Store* store = Store::Current();
  return store != nullptr ? store->FilePath().parent_path() : std::filesystem::path();
}

// The outbox and user properties: main thread only.
struct Outbox {
  bool loaded = false;
  std::filesystem::path folder;
  std::vector<nlohmann::json> events;  // every line of the outbox file
  nlohmann::json userProperties = nlohmann::json::object();
  std::size_t uploaded = 0;
  bool uploadInFlight = false;
  AnalyticsConfig config;
};

Outbox& TheOutbox() {
  static Outbox outbox;
  return outbox;
}

void SaveState(const Outbox& o) {
  if (o.folder.empty()) return;
  WriteSideFile(o.folder / kStateFile,
                nlohmann::json{{"userProperties", o.userProperties}, {"uploaded", o.uploaded}}.dump(2) + "\n",
                "analytics stand-in");
}

Outbox& Loaded() {
  Outbox& o = TheOutbox();
  if (o.loaded) return o;
  o.loaded = true;
  o.config = ReadAnalyticsConfig();
  o.folder = DataFolder();
  if (o.folder.empty()) return o;
  std::ifstream in(o.folder / kOutboxFile);
  std::string line;
  while (std::getline(in, line)) {
    nlohmann::json event = nlohmann::json::parse(line, nullptr, false);
    if (event.is_object()) o.events.push_back(std::move(event));
  }
  const SideFileRead state = ReadSideFile(o.folder / kStateFile, kAnalyticsStateMaxBytes, "analytics stand-in");
  if (state.Ok()) {
    std::string error;
    if (std::optional<AnalyticsState> s = ParseAnalyticsState(state.bytes, error)) {
      o.userProperties = std::move(s->userProperties);
      o.uploaded = std::min(s->uploaded, o.events.size());
    } else {
      SetSideFileAside(o.folder / kStateFile, "cannot be read (" + error + ")", "analytics stand-in");
    }
  }
  return o;
}

void Upload() {
  Outbox& o = Loaded();
  if (o.uploadInFlight || o.uploaded >= o.events.size() || o.config.uploadAddress.empty()) return;
  if (!AnalyticsConsent::Granted()) return;
  const std::size_t count = std::min(kBatch, o.events.size() - o.uploaded);
  nlohmann::json batch = nlohmann::json::array();
  for (std::size_t i = 0; i < count; ++i) batch.push_back(o.events[o.uploaded + i]);
  net::HttpRequest request;
  request.url = o.config.uploadAddress;
  request.method = "POST";
  request.body = nlohmann::json{{"events", batch}, {"userProperties", o.userProperties}}.dump();
  request.maxBytes = 4096;
  o.uploadInFlight = true;
  net::Downloader::Send(std::move(request), [count](const net::HttpResponse& response) {
    Outbox& box = Loaded();
    box.uploadInFlight = false;
    if (!response.Ok()) {
      Log::Warning("analytics stand-in: upload of " + std::to_string(count) + " events failed (" +
                   (response.transportOk ? "status " + std::to_string(response.status) : response.error) +
                   "); they stay in the outbox");
      return;
    }
    box.uploaded += count;
    SaveState(box);
    Log::Info("analytics stand-in: uploaded " + std::to_string(count) + " events");
    Upload();
  });
}

void Append(const nlohmann::json& event) {
  Outbox& o = Loaded();
  o.events.push_back(event);
  if (!o.folder.empty()) {
    std::ofstream out(o.folder / kOutboxFile, std::ios::app);
    out << event.dump() << "\n";
  }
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
  bool fetching = false;
  ConfigInfo info;
};

Remote& TheRemote() {
  static Remote remote;
  return remote;
}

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
  return "UnavailableOther";
}

void CheckDependenciesAsync(std::function<void(DependencyStatus)> continuation, bool onMainThread) {
  const DependencyStatus status = GetStandInSettings().analyticsDependenciesMissing
                                      ? DependencyStatus::UnavailableMissing
                                      : DependencyStatus::Available;
  const double delay = ReadAnalyticsConfig().dependencyCheckSeconds;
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
  Append(nlohmann::json{{"time", IsoTime(NowMs())}, {"name", name}, {"parameters", params}});
}

void SetUserProperty(const std::string& name, const std::string& value) {
  Outbox& o = Loaded();
  o.userProperties[name] = value;
  SaveState(o);
}

void CrashlyticsLog(const std::string& line) { CrashReports::AddCrashLogLine(line); }

void RemoteConfig::SetDefaultsAsync(std::map<std::string, nlohmann::json> defaults,
                                    std::function<void()> continuation) {
  SdkThread::Post(0, [defaults = std::move(defaults), continuation = std::move(continuation)]() mutable {
    {
      Remote& r = TheRemote();
      std::lock_guard lock(r.mutex);
      r.defaults = std::move(defaults);
    }
    MainThreadQueue::Enqueue(std::move(continuation));
  });
}

void RemoteConfig::FetchAndActivateAsync(std::function<void(TaskStatus, bool)> continuation) {
  const AnalyticsConfig config = Loaded().config;
  {
    Remote& r = TheRemote();
    std::lock_guard lock(r.mutex);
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
      activated = r.active != *taken;
      r.active = std::move(*taken);
      r.fetchedPending = false;
    }
    EndFetch(LastFetchStatus::Success, FetchFailureReason::Invalid, 0, continuation, TaskStatus::Completed,
             activated);
  };
  net::Downloader::Send(std::move(request), std::move(answered));
}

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
  for (const auto& [key, value] : r.defaults) values[key] = value;
  for (const auto& [key, value] : r.active) values[key] = value;
  return values;
}

nlohmann::json DumpState() {
  Outbox& o = Loaded();
  nlohmann::json events = nlohmann::json::object();
  for (const nlohmann::json& e : o.events) {
    // The outbox holds what any earlier version, or anyone, wrote there.
    const auto found = e.find("name");
    const std::string name = found != e.end() && found->is_string() ? found->get<std::string>() : "";
    events[name].push_back(e.contains("parameters") ? e["parameters"] : nlohmann::json::object());
  }
  return nlohmann::json{{"events", events},
                        {"userProperties", o.userProperties},
                        {"remoteValues", RemoteConfig::ValuesInForce()},
                        {"uploaded", o.uploaded},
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
  if (j.contains("uploaded")) {
    const auto uploaded = JsonInteger<std::size_t>(j["uploaded"]);
    if (!uploaded) {
      error = "\"uploaded\" is not a count";
      return std::nullopt;
    }
    state.uploaded = *uploaded;
  }
  return state;
}

void ResetState() {
  TheOutbox() = Outbox{};
  Remote& r = TheRemote();
  std::lock_guard lock(r.mutex);
  r.defaults.clear();
  r.fetched.clear();
  r.active.clear();
  r.fetchedPending = false;
  r.fetching = false;
  r.info = ConfigInfo{};
}

bool UploadInFlight() { return TheOutbox().uploadInFlight; }

namespace {
const bool kStaticsRegistered = Statics::Register("platform::sdk::analytics", &ResetState);
}  // namespace

}  // namespace platform::sdk::analytics
