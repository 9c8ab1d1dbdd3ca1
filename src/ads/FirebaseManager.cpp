/*
 * Takes the analytics SDK through its start-up and sends the game's events to it. Start asks for
 * the dependency check; from then on SDK callbacks raise atomic flags, and Update turns a raised
 * flag into the next call, ending with the remote value copied into
 * ads::revokeConsentSettingsRequired. Callbacks find the manager through the static instance and
 * leave it alone when it is null. LogEvent and LogUserTotalEarnings stand outside that chain and
 * look at _firebaseApp to tell whether they can send.
 */
#include "ads/FirebaseManager.hpp"

#include <chrono>
#include <cmath>
#include <ctime>
#include <sstream>

#include "ads/RemoteSwitches.hpp"
#include "consent/GDPRController.hpp"
#include "kljucevi/Kljucevi.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Statics.hpp"
#include "platform/log/Log.hpp"
#include "platform/store/Store.hpp"

using platform::Log;
namespace analytics = platform::sdk::analytics;

FirebaseManager* FirebaseManager::instance = nullptr;

void FirebaseManager::ResetStatics() { instance = nullptr; }

namespace {

const bool registered = platform::Statics::Register("FirebaseManager", &FirebaseManager::ResetStatics);

const char* Bool(bool value) { return value ? "True" : "False"; }

// A time as the SDK's default date-time text writes it ("12/25/2026 04:30:00").
std::string DateText(std::int64_t ms) {
  const std::time_t seconds = static_cast<std::time_t>(ms / 1000);
  std::tm local{};
  // localtime_r fills the caller's own tm; the shared one of localtime could be overwritten by
  // another thread, and this also runs on the SDK's thread.
  localtime_r(&seconds, &local);
  char text[32];
  std::strftime(text, sizeof text, "%m/%d/%Y %H:%M:%S", &local);
  return text;
}

}  // namespace

FirebaseManager::FirebaseManager() { instance = this; }

// Only the base part is copied: the app pointer, the queue and the flags start from their
// defaults, so a copy goes through the start-up itself.
FirebaseManager::FirebaseManager(const FirebaseManager& other) : BehaviourOf(other) { instance = this; }

void FirebaseManager::Awake() {
  instance = this;
  platform::GameObject::DontDestroyOnLoad(&GetGameObject());
}

void FirebaseManager::OnDestroy() {
  // A newer manager may have taken instance over, and it must stay reachable.
  if (instance == this) instance = nullptr;
}

void FirebaseManager::Start() { InitializeFirebase(); }

void FirebaseManager::InitializeFirebase() {
  analytics::CheckDependenciesAsync(
      [](analytics::DependencyStatus status) {
        FirebaseManager* manager = instance;
        if (manager == nullptr) return;
        if (status == analytics::DependencyStatus::Available) {
          manager->initFirebase = true;
          return;
        }
        // No flag is raised on this path, so the chain ends here: LogEvent goes on queueing and
        // the consent switch keeps its value.
        manager->_firebaseApp = nullptr;
        Log::Error("Could not resolve all Firebase dependencies: " +
                   std::string(analytics::DependencyStatusName(status)));
      },
      /*onMainThread=*/true);
}

void FirebaseManager::Update() {
  // At most one step runs in a frame, the earliest in the chain first. exchange reads and clears
  // in one atomic operation, so a flag raised meanwhile by another thread is not wiped unseen.
  if (initFirebase.exchange(false)) {
    InitFirebase();
  } else if (firebaseInitialized.exchange(false)) {
    FetchDataAsync();
  } else if (fetchComplete.exchange(false)) {
    FetchRemoteConfigData();
  }
}

void FirebaseManager::InitFirebase() {
  Log::Info("FireBase InitializeFirebase");
  _firebaseApp = analytics::App::DefaultInstance();
  analytics::RemoteConfig::SetDefaultsAsync({{kRevokeConsentKey, true}}, [] {
    if (instance != nullptr) instance->firebaseInitialized = true;
  });
}

void FirebaseManager::FetchDataAsync() {
  Log::Info("Fetching data...");
  analytics::RemoteConfig::FetchAndActivateAsync([](analytics::TaskStatus task, bool /*activated*/) {
    if (instance != nullptr) instance->FetchComplete(task);
  });
}

// The task status is only logged; what happens next hangs on lastFetchStatus. Only Success leads
// on to fetchComplete, so a failed or pending fetch does not cause the remote value to be read.
void FirebaseManager::FetchComplete(analytics::TaskStatus task) {
  switch (task) {
    case analytics::TaskStatus::Canceled: Log::Info("Fetch canceled."); break;
    case analytics::TaskStatus::Faulted: Log::Info("Fetch encountered an error."); break;
    case analytics::TaskStatus::Completed: Log::Info("Fetch completed successfully!"); break;
  }
  const analytics::ConfigInfo info = analytics::RemoteConfig::Info();
  switch (info.lastFetchStatus) {
    case analytics::LastFetchStatus::Success: {
      const std::int64_t fetchTime = info.fetchTimeMs;
      // The activate answer comes on the SDK's thread: it only logs and raises the flag that
      // the next frame's poll picks up. The manager outlives it or the flag is never read.
      analytics::RemoteConfig::ActivateAsync([fetchTime](bool activated) {
        Log::Info("<color=red>Remote data loaded and ready (last fetch time " + DateText(fetchTime) +
                  " status: Task<bool>(" + Bool(activated) + ")</color>");
        if (FirebaseManager* manager = instance) manager->fetchComplete = true;
      });
      break;
    }
    case analytics::LastFetchStatus::Failure:
      switch (info.lastFetchFailureReason) {
        case analytics::FetchFailureReason::Throttled:
          Log::Info("Fetch throttled until " + DateText(info.throttledEndTimeMs));
          break;
        case analytics::FetchFailureReason::Error: Log::Info("Fetch failed for unknown reason"); break;
        case analytics::FetchFailureReason::Invalid: break;
      }
      break;
    case analytics::LastFetchStatus::Pending: Log::Info("Latest Fetch call still pending."); break;
  }
}

void FirebaseManager::FetchRemoteConfigData() {
  Log::Info("FetchRemoteConfigData...");
  ads::revokeConsentSettingsRequired = analytics::RemoteConfig::GetBoolean(kRevokeConsentKey);
  Log::Info(std::string("FetchRemoteConfigData...") + Bool(ads::revokeConsentSettingsRequired) + " " +
            Bool(analytics::RemoteConfig::GetBoolean(kRevokeConsentKey)));
}

void FirebaseManager::LogEvent(const std::string& message) {
  // A child's play is not analysed: not sent, not queued.
  if (GDPRController::IsUserUnderAge()) return;
  if (_firebaseApp == nullptr) {
    _messagesQueueForLog.push_back(message);
    return;
  }
  analytics::LogEvent(message);
  Log::Info("event logged on firebase--->" + message);
}

void FirebaseManager::LogUserTotalEarnings(double newUserEarnings) {
  if (GDPRController::IsUserUnderAge()) return;
  if (!std::isfinite(newUserEarnings) || newUserEarnings < 0) {
    Log::Warning("FirebaseManager: a revenue of " + std::to_string(newUserEarnings) + " is refused");
    return;
  }
  platform::Store* store = kljucevi::Skladiste();
  double total = newUserEarnings;
  if (store != nullptr) {
    // A stored value that is NaN, infinite or negative is left out: 1.5 stored and 0.25 new give
    // 1.75, but -3 stored gives 0.25.
    const double stored = static_cast<double>(kljucevi::Procitaj(*store, kljucevi::TotalEarningsPrefsKey));
    if (std::isfinite(stored) && stored >= 0) total += stored;
    // The store keeps a float, so the check is made on the cast: 1e39 is finite as a double but
    // not as a float.
    if (!std::isfinite(static_cast<float>(total))) {
      Log::Warning("FirebaseManager: the running total would overflow; the revenue is refused");
      return;
    }
    kljucevi::Upisi(*store, kljucevi::TotalEarningsPrefsKey, static_cast<float>(total));
    store->Save();
  }
  std::ostringstream text;
  text << total;
  Log::Info("TestTresHold ----> totalUserEarnings ---> " + text.str());
  // By now the total is stored, so a revenue that comes before the app still counts in it; its
  // events are not queued.
  if (_firebaseApp == nullptr) return;
  const std::vector<analytics::Parameter> parameters = {{analytics::kParameterValue, newUserEarnings},
                                                        {analytics::kParameterCurrency, std::string("USD")}};
  analytics::LogEvent("ltv_total_full", parameters);
  analytics::LogEvent("ltv_total", parameters);
  analytics::CrashlyticsLog("LogUserTotalEarnings");
}
