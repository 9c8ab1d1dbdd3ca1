#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

// The desktop stand-in of the app-analytics SDK: its dependency check and app object, events and
// user properties, remote configuration and the crash-report log lines.
//
// An event is kept only when the player's analytics consent allows it at the moment it is
// logged (a child's never): it then goes to the outbox in the data folder
// ("analytics-outbox.jsonl", see AnalyticsOutbox.hpp), capped by size and age. User properties
// set under consent, the next event number and the batch being uploaded are in "analytics.json".
// Batches of up to 100 events are posted over https only when assets/config.json names an upload
// address (none by default) and the consent still allows it; each batch carries an id
// ("batchId") that stays the same when it is sent again, so the server can drop a repeat. Any 2xx
// answer means delivered: the batch's lines are removed. A failure keeps the batch and waits
// before trying again (uploadRetrySeconds, doubling up to an hour). A choice without analytics
// on the consent form deletes everything waiting (DeleteWaitingData).
// Remote configuration is a small JSON object fetched over https from the configured address
// (none by default, so a fetch fails and the defaults stay).
namespace platform::sdk::analytics {

enum class DependencyStatus {
  Available = 0,
  UnavailableDisabled,
  UnavailableInvalid,
  UnavailableMissing,
  UnavailablePermission,
  UnavailableUpdaterequired,
  UnavailableUpdating,
  UnavailableOther,
};
std::string_view DependencyStatusName(DependencyStatus status);

// Checks the SDK's dependencies; the answer comes after a short delay, on the main thread when
// `onMainThread` (the SDK's main-thread continuation), else on the SDK's thread. A stand-in
// setting makes it answer UnavailableMissing.
void CheckDependenciesAsync(std::function<void(DependencyStatus)> continuation, bool onMainThread);

// The default app; analytics calls are made only once the game holds it. Taking it sends what
// an earlier run left waiting in the outbox (when an upload address is set and consent allows).
class App {
 public:
  static App* DefaultInstance();
};

inline constexpr const char* kParameterValue = "value";
inline constexpr const char* kParameterCurrency = "currency";

struct Parameter {
  std::string name;
  std::variant<double, std::string> value;
};

// Main thread.
void LogEvent(const std::string& name, const std::vector<Parameter>& parameters = {});
void SetUserProperty(const std::string& name, const std::string& value);
// The player withdrew analytics consent: the events waiting in the outbox (and the damaged lines
// set aside), the user properties and the batch being formed are deleted, so that nothing
// recorded before can leave if consent is given again. The consent platform calls it when a
// choice without analytics is made.
void DeleteWaitingData();
// A line for the crash report (kept in memory, written into a report if the game crashes).
void CrashlyticsLog(const std::string& line);

enum class LastFetchStatus { Success = 0, Failure = 1, Pending = 2 };
enum class FetchFailureReason { Invalid = 0, Throttled = 1, Error = 2 };
enum class TaskStatus { Completed, Faulted, Canceled };

struct ConfigInfo {
  // Milliseconds since 1970-01-01 UTC; 0 when nothing was fetched yet.
  std::int64_t fetchTimeMs = 0;
  LastFetchStatus lastFetchStatus = LastFetchStatus::Failure;
  FetchFailureReason lastFetchFailureReason = FetchFailureReason::Invalid;
  std::int64_t throttledEndTimeMs = 0;
};

// Remote configuration: defaults, then the fetched values once activated. A fetched document is
// refused unless it is a JSON object no larger than the configured cap; of its members only keys
// that have a default and a value of the default's type are taken, the others are logged and
// dropped. Main thread, except where a continuation says otherwise.
class RemoteConfig {
 public:
  // The continuation runs on the main thread.
  static void SetDefaultsAsync(std::map<std::string, nlohmann::json> defaults,
                               std::function<void()> continuation);
  // Fetches and activates; the continuation runs on the main thread with how the task ended and
  // whether new values were activated. A fetch while another is under way leaves the info Pending.
  static void FetchAndActivateAsync(std::function<void(TaskStatus, bool)> continuation);
  // Activates what was fetched and not yet activated; the continuation runs on the SDK's thread.
  static void ActivateAsync(std::function<void(bool)> continuation);
  static ConfigInfo Info();
  // The value in force: the activated one, else the default; false for an unknown key.
  static bool GetBoolean(const std::string& key);
  static nlohmann::json ValuesInForce();
};

// The outbox and state, for --dump-platform.
nlohmann::json DumpState();
// Forgets this run's in-memory state (statics reset).
void ResetState();
// Uploads of the outbox that are waiting for an answer.
bool UploadInFlight();

// What "analytics.json" holds: the user properties, how many events were acknowledged over the
// installation's life, the next event's sequence number, and the batch in flight, if any.
struct AnalyticsState {
  struct Batch {
    std::string id;
    std::uint64_t firstSeq = 0;
    std::uint64_t lastSeq = 0;
  };
  nlohmann::json userProperties = nlohmann::json::object();
  std::uint64_t uploaded = 0;
  std::uint64_t nextSeq = 1;
  std::optional<Batch> batch;
};
// Reads the file's text; nothing, with `error` saying why, when it is not such a file.
std::optional<AnalyticsState> ParseAnalyticsState(std::string_view text, std::string& error);

}  // namespace platform::sdk::analytics
