/*
 * Keeps lifetime revenue, play sessions and the age of the exchange rates in the store. Revenue
 * enters through the static addNewUserEarningsEvent, to which Start subscribes; the handler adds
 * it to the stored total and then reports through EventLoggingController. Gaining focus runs
 * CheckIfNewSession, which resumes the last session or calls NewSession; losing focus or quitting
 * runs SetSessionEnd, whose two stored values the next check relies on. Start also begins a rates
 * download when the last good one is too old. Times come from the replaceable Now.
 */
#include "ads/UserEarningsController.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <sstream>

#include <nlohmann/json.hpp>

#include "ads/CurrencyConversationHelper.hpp"
#include "ads/EventLoggingController.hpp"
#include "kljucevi/Kljucevi.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Statics.hpp"
#include "platform/log/Log.hpp"
#include "platform/net/Downloader.hpp"
#include "platform/sdk/StandInConfig.hpp"
#include "platform/sdk/StandIns.hpp"
#include "platform/store/Store.hpp"

using platform::Log;
using platform::Store;

UserEarningsController* UserEarningsController::instance = nullptr;
UserEarningsController::EarningsEvent UserEarningsController::addNewUserEarningsEvent;
std::function<UserEarningsController::Clock::time_point()> UserEarningsController::Now = [] {
  return Clock::now();
};

// Handlers capture the controller they belong to, so they are dropped together with instance; Now
// goes back to the real clock in case it was replaced.
void UserEarningsController::ResetStatics() {
  instance = nullptr;
  addNewUserEarningsEvent.Clear();
  Now = [] { return Clock::now(); };
}

namespace {

const bool registered =
    platform::Statics::Register("UserEarningsController", &UserEarningsController::ResetStatics);

// Default stream formatting keeps six significant digits, so 1234567 becomes "1.23457e+06". The
// time spent is stored in this form, and strtod reads it back.
std::string Number(double value) {
  std::ostringstream text;
  text << value;
  return text.str();
}

std::optional<date_time_number::Clock::time_point> ReadTime(const Store& store,
                                                            const kljucevi::Kljuc<std::string>& key) {
  if (!kljucevi::Postoji(store, key)) return std::nullopt;
  return date_time_number::FromText(kljucevi::Procitaj(store, key));
}

}  // namespace

void UserEarningsController::EarningsEvent::Raise(float amount, bool fromAd) {
  // Works on a copy, so a handler may subscribe or unsubscribe without upsetting the loop. One
  // removed during a raise is still called in that raise; one added waits for the next.
  const auto now = handlers_;
  for (const auto& [token, handler] : now) handler(amount, fromAd);
}

int UserEarningsController::EarningsEvent::Subscribe(AddNewUserEarnings handler) {
  // Tokens start at 1 and are not reused, even after Clear(), so the initial subscription_ of 0
  // matches no handler.
  handlers_.emplace_back(next_, std::move(handler));
  return next_++;
}

void UserEarningsController::EarningsEvent::Unsubscribe(int token) {
  std::erase_if(handlers_, [token](const auto& h) { return h.first == token; });
}

// The floors must stay in ascending order, because the revenue handler stops at the first one not
// exceeded. The number in each event name is the floor in cents: 0.50 goes with 0050.
UserEarningsController::UserEarningsController()
    : _userEarningsFloorList{{0.05f, "ltv_0005"}, {0.10f, "ltv_0010"}, {0.50f, "ltv_0050"},
                             {1.00f, "ltv_0100"}, {5.00f, "ltv_0500"}, {10.00f, "ltv_1000"}} {}

UserEarningsController::UserEarningsController(const UserEarningsController& other)
    : BehaviourOf(other), _userEarningsFloorList(other._userEarningsFloorList) {}

void UserEarningsController::Awake() {
  // The first controller stays; a later one destroys its own object and leaves instance as it is.
  if (instance != nullptr && instance != this) {
    platform::GameObject::Destroy(&GetGameObject());
    return;
  }
  instance = this;
  platform::GameObject::DontDestroyOnLoad(&GetGameObject());
}

void UserEarningsController::OnDestroy() {
  // A refused duplicate must not take away the surviving controller's "sessions" entry.
  if (instance != this) return;
  instance = nullptr;
  addNewUserEarningsEvent.Unsubscribe(subscription_);
  platform::sdk::PlatformDump::Unregister("sessions");
}

void UserEarningsController::Start() {
  // Should Start still reach a refused duplicate, a second subscription would count each revenue
  // twice.
  if (instance != this) return;
  subscription_ = addNewUserEarningsEvent.Subscribe(
      [this](float amount, bool isAd) { AddNewUserEarningsHandler(amount, isAd); });
  platform::sdk::PlatformDump::Register("sessions", [] {
    Store* store = kljucevi::Skladiste();
    nlohmann::json state = nlohmann::json::object();
    if (store == nullptr || instance == nullptr) return state;
    state["SessionsCount"] = instance->GetSessionsCount();
    state["StartSessionTimestamp"] = kljucevi::Procitaj(*store, kljucevi::StartSessionTimestamp);
    state["EndSessionTimestamp"] = kljucevi::Procitaj(*store, kljucevi::EndSessionTimestamp);
    state["TimeSpentInApplication"] = kljucevi::Procitaj(*store, kljucevi::TimeSpentInApplication);
    state["currentSessionSeconds"] = instance->GetCurrentSessionTimeSpan().count();
    return state;
  });
  // A launch is the first focus the application gets.
  CheckIfNewSession();
  if (IsRatesRefreshDue()) RefreshRates();
}

// ---- Revenue --------------------------------------------------------------------------------

void UserEarningsController::AddNewUserEarningsHandler(float newEarnings, bool isAd) {
  Store* store = kljucevi::Skladiste();
  if (store == nullptr) return;
  // A revenue is a finite amount of at least nothing; anything else would poison the lifetime
  // total for good, so it is refused and the total keeps its value.
  if (!std::isfinite(newEarnings) || newEarnings < 0) {
    Log::Warning("UserEarningsController: a revenue of " + Number(newEarnings) + " is refused");
    return;
  }
  float stored = kljucevi::Procitaj(*store, kljucevi::USER_TOTAL_EARNINGS_PREFS_KEY);
  if (!std::isfinite(stored) || stored < 0) {
    Log::Warning("UserEarningsController: the stored lifetime revenue (" + Number(stored) +
                 ") is not a sound amount; it starts again from 0");
    stored = 0;
  }
  // Two finite floats can still add up to infinity, as 3e38 and 3e38 do, hence the check on the
  // sum as well.
  const float total = stored + newEarnings;
  if (!std::isfinite(total)) {
    Log::Warning("UserEarningsController: the lifetime revenue would overflow; the revenue is refused");
    return;
  }
  kljucevi::Upisi(*store, kljucevi::USER_TOTAL_EARNINGS_PREFS_KEY, total);
  store->Save();
  if (EventLoggingController::instance != nullptr) {
    std::ostringstream text;
    text << total;
    EventLoggingController::instance->SetUserProperty(rev_property_name, text.str());
  }
  for (const UserEarningsFloors& floor : _userEarningsFloorList) {
    // The floor must be exceeded, not just reached. A total of 0.60 passes 0.05, 0.10 and 0.50 and
    // stops at 1.00, so one revenue can pass several floors; those reported before are filtered
    // out by their stored mark.
    if (!(total > floor.user_floor_value)) break;
    LogAppropriateEventIfNeeded(floor);
  }
  if (EventLoggingController::instance != nullptr) {
    // These get the new amount, not the total. Ad revenue goes to both, other revenue to the first
    // alone.
    EventLoggingController::instance->LogEventForCurrentSessionEarnings(newEarnings);
    if (isAd) EventLoggingController::instance->LogEventForCurrentSessionEarningsForAds(newEarnings);
  }
}

void UserEarningsController::LogAppropriateEventIfNeeded(const UserEarningsFloors& floor) {
  Store* store = kljucevi::Skladiste();
  if (store == nullptr || kljucevi::Postoji(*store, kljucevi::LogFloor(floor.event_name))) return;
  if (EventLoggingController::instance != nullptr) {
    EventLoggingController::instance->LogEventForUserEarningsFloors(floor.event_name);
  }
  // The key's presence is the mark. It is written after the event, so a stop in between repeats
  // the event rather than losing it.
  kljucevi::Upisi(*store, kljucevi::LogFloor(floor.event_name), std::int32_t{1});
  store->Save();
}

float UserEarningsController::GetUserAdsEarnings() {
  Store* store = kljucevi::Skladiste();
  return store != nullptr ? kljucevi::Procitaj(*store, kljucevi::USER_ADS_EARNINGS_PREFS_KEY) : 0.0f;
}

void UserEarningsController::SetUserAdsEarnings(float value) {
  if (Store* store = kljucevi::Skladiste()) kljucevi::Upisi(*store, kljucevi::USER_ADS_EARNINGS_PREFS_KEY, value);
}

float UserEarningsController::getUserTotalEarningsInUsDollarsForLevelComplete(int levelIndex) {
  Store* store = kljucevi::Skladiste();
  if (store == nullptr) return 0;
  const float total = kljucevi::Procitaj(*store, kljucevi::USER_TOTAL_EARNINGS_PREFS_KEY);
  kljucevi::Upisi(*store, kljucevi::UserTotalEarningsNivoa(levelIndex), total);
  // The result is the revenue since the previous level's record: with 0.50 now and 0.30 recorded
  // for level 2, level 3 gives 0.20. Level 0 has no predecessor and gives the whole total.
  const float previous =
      levelIndex - 1 < 0 ? 0.0f : kljucevi::Procitaj(*store, kljucevi::UserTotalEarningsNivoa(levelIndex - 1));
  return total - previous;
}

// ---- Sessions -------------------------------------------------------------------------------

void UserEarningsController::OnApplicationQuit() {
  // Quitting ends the session like losing focus does (the store is committed after the quit
  // hooks), so that the next launch sees when it ended and the time spent.
  if (instance == this) SetSessionEnd();
}

void UserEarningsController::OnApplicationFocus(bool focused) {
  if (instance != this) return;
  if (focused) {
    CheckIfNewSession();
  } else {
    SetSessionEnd();
  }
}

void UserEarningsController::CheckIfNewSession() {
  Store* store = kljucevi::Skladiste();
  if (store == nullptr) return;
  const Clock::time_point now = Now();
  if (!kljucevi::Postoji(*store, kljucevi::EndSessionTimestamp)) {
    // On a first launch an end 31 s ago is made up, just beyond the 30 s gap, so that the check
    // below starts a session.
    kljucevi::Upisi(*store, kljucevi::EndSessionTimestamp, date_time_number::ToText(now - std::chrono::seconds(31)));
  }
  const auto end = ReadTime(*store, kljucevi::EndSessionTimestamp);
  const double since = end ? std::chrono::duration<double>(now - *end).count() : kSessionGapSeconds + 1;
  // A gap of exactly 30 s still resumes. An end time that cannot be read was given 31 s above and
  // starts a new session.
  if (since > kSessionGapSeconds) {
    NewSession();
    checkedOnce_ = true;
    return;
  }
  const auto start = ReadTime(*store, kljucevi::StartSessionTimestamp);
  currentSessionStartTime = start ? *start : now;
  if (!checkedOnce_) {
    // A launch within 30 s of the last end goes on with that session: the time already spent
    // is the stored total less what of it the resumed session will count again, so the total
    // is neither lost nor counted twice.
    const std::string spent = kljucevi::Procitaj(*store, kljucevi::TimeSpentInApplication);
    char* parsed = nullptr;
    const double seconds = std::strtod(spent.c_str(), &parsed);
    // With 500 s stored and 120 s between start and end, totalTimeSpan becomes 380 s. The resumed
    // session counts from its old start, so the sum is 500 s plus the gap. Later focus changes
    // skip this, as totalTimeSpan is then already in memory.
    const double counted = end ? std::chrono::duration<double>(*end - currentSessionStartTime).count() : 0;
    if (parsed != spent.c_str())
      totalTimeSpan = std::chrono::duration<double>(std::max(0.0, seconds - counted));
  }
  checkedOnce_ = true;
}

void UserEarningsController::SetSessionEnd() {
  Store* store = kljucevi::Skladiste();
  if (store == nullptr) return;
  // The running session is not reset here, so a return within the gap simply goes on with it.
  kljucevi::Upisi(*store, kljucevi::TimeSpentInApplication,
                  Number((totalTimeSpan + GetCurrentSessionTimeSpan()).count()));
  kljucevi::Upisi(*store, kljucevi::EndSessionTimestamp, date_time_number::ToText(Now()));
}

void UserEarningsController::NewSession() {
  Store* store = kljucevi::Skladiste();
  if (store == nullptr) return;
  const Clock::time_point now = Now();
  currentSessionStartTime = now;
  currentSessionTimeSpan = std::chrono::duration<double>(0);
  totalTimeSpan = std::chrono::duration<double>(0);
  // Must be asked before the new start is written below: no start yet means no earlier session,
  // and the total stays 0. Otherwise the stored time, which already includes the session just
  // ended, becomes the base: 300 s before plus a 60 s session gives 360 s.
  if (kljucevi::Postoji(*store, kljucevi::StartSessionTimestamp)) {
    const std::string spent = kljucevi::Procitaj(*store, kljucevi::TimeSpentInApplication);
    char* end = nullptr;
    const double seconds = std::strtod(spent.c_str(), &end);
    if (end != spent.c_str() && seconds >= 0) totalTimeSpan = std::chrono::duration<double>(seconds);
  }
  kljucevi::Upisi(*store, kljucevi::StartSessionTimestamp, date_time_number::ToText(now));
  const bool counted = kljucevi::Postoji(*store, kljucevi::SessionsCount);
  kljucevi::Upisi(*store, kljucevi::SessionsCount,
                  counted ? kljucevi::Procitaj(*store, kljucevi::SessionsCount, 0) + 1 : std::int32_t{1});
}

int UserEarningsController::GetSessionsCount() const {
  Store* store = kljucevi::Skladiste();
  return store != nullptr ? kljucevi::Procitaj(*store, kljucevi::SessionsCount) : 1;
}

std::chrono::duration<double> UserEarningsController::GetTimeSpentInApplication() const {
  return totalTimeSpan + GetCurrentSessionTimeSpan();
}

// Wall time since the session's start, short spells without focus included. Until a session has
// been started or resumed, the start is the clock's zero and the result means nothing.
std::chrono::duration<double> UserEarningsController::GetCurrentSessionTimeSpan() const {
  return currentSessionTimeSpan + std::chrono::duration<double>(Now() - currentSessionStartTime);
}

// ---- Exchange rates -------------------------------------------------------------------------

bool UserEarningsController::IsRatesRefreshDue() {
  Store* store = kljucevi::Skladiste();
  // Without a store the time of a download could not be kept, so none is asked for.
  if (store == nullptr) return false;
  const auto last = ReadTime(*store, kljucevi::currency_fetch_success_time_prefs_key);
  if (!last) return true;
  currentDate = Now();
  oldDate = *last;
  const double minutes = std::chrono::duration<double, std::ratio<60>>(currentDate - oldDate).count();
  Log::Warning("difference.Minutes: " + Number(minutes));
  return minutes > min_time_diff_between_requests;
}

void UserEarningsController::RefreshRates() {
  const platform::sdk::RevenueConfig config = platform::sdk::ReadRevenueConfig();
  if (config.currencyRatesAddress.empty()) {
    Log::Info("UserEarningsController: no exchange rates address configured; the cached rates stay");
    return;
  }
  platform::net::HttpRequest request;
  request.url = config.currencyRatesAddress;
  request.maxBytes = config.currencyRatesMaxBytes;
  refreshRunning_ = true;
  // The answer may come after this controller is gone, so it looks instance up instead of
  // capturing this. The running flag is cleared before the early returns, so a failed download
  // clears it too.
  platform::net::Downloader::Send(std::move(request), [](const platform::net::HttpResponse& response) {
    UserEarningsController* self = instance;
    if (self != nullptr) self->refreshRunning_ = false;
    if (!response.transportOk) {
      Log::Warning("UserEarningsController: exchange rates download failed: " + response.error);
      return;
    }
    // An error page or a damaged document would replace good rates; only a sound one is kept.
    if (!response.Ok() || !CurrencyConversationHelper::IsValidRatesDocument(response.body)) {
      Log::Warning("UserEarningsController: the downloaded exchange rates are refused (status " +
                   std::to_string(response.status) + "); the cached rates stay");
      return;
    }
    CurrencyConversationHelper::StoreJsonInMemory(response.body);
    Store* store = kljucevi::Skladiste();
    if (store == nullptr) return;
    // Written only after a sound document is stored: a failed or refused download leaves the old
    // time, and the next launch may try again without waiting out 1440 minutes.
    kljucevi::Upisi(*store, kljucevi::currency_fetch_success_time_prefs_key, date_time_number::ToText(Now()));
    store->Save();
    Log::Info("UserEarningsController: exchange rates refreshed");
  });
}
