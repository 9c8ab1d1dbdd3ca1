#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "ads/DateTimeNumber.hpp"
#include "platform/core/Behaviour.hpp"

// A revenue floor: the lifetime revenue (US dollars) that must be exceeded, and the analytics
// event sent once, the first time it is.
class UserEarningsFloors {
 public:
  UserEarningsFloors(float floor, std::string eventName)
      : user_floor_value(floor), event_name(std::move(eventName)) {}

  float user_floor_value;
  std::string event_name;
};

// The revenue and session records on the kept-alive object "UserEarningsController": lifetime
// revenue with its floors and analytics events, the usage sessions (counted on focus changes and
// closed on quit),
// and the daily refresh of the exchange rates, downloaded without ever holding up a frame.
class UserEarningsController : public platform::BehaviourOf<UserEarningsController> {
 public:
  using Clock = date_time_number::Clock;
  using AddNewUserEarnings = std::function<void(float amountInUsDollars, bool fromAd)>;

  static constexpr double min_time_diff_between_requests = 1440.0;  // minutes
  static constexpr const char* rev_property_name = "total_rev_property";
  static constexpr double kSessionGapSeconds = 30.0;

  static UserEarningsController* instance;
  static void ResetStatics();

  // The revenue input: any revenue source raises it with an amount in US dollars.
  class EarningsEvent {
   public:
    void Raise(float amount, bool fromAd);
    int Subscribe(AddNewUserEarnings handler);
    void Unsubscribe(int token);
    void Clear() { handlers_.clear(); }

   private:
    std::vector<std::pair<int, AddNewUserEarnings>> handlers_;
    int next_ = 1;
  };
  static EarningsEvent addNewUserEarningsEvent;

  // The wall clock the records read; tests move it.
  static std::function<Clock::time_point()> Now;

  UserEarningsController();
  UserEarningsController(const UserEarningsController& other);

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void OnApplicationFocus(bool focused) override;
  void OnApplicationQuit() override;

  int GetSessionsCount() const;
  std::chrono::duration<double> GetTimeSpentInApplication() const;
  std::chrono::duration<double> GetCurrentSessionTimeSpan() const;
  void NewSession();
  float getUserTotalEarningsInUsDollarsForLevelComplete(int levelIndex);

  // The ads-only lifetime total under USER_ADS_EARNINGS_PREFS_KEY (the revenue handler does not
  // update it).
  static float GetUserAdsEarnings();
  static void SetUserAdsEarnings(float value);

  void AddNewUserEarningsHandler(float newEarnings, bool isAd);
  void CheckIfNewSession();
  void SetSessionEnd();

  bool IsRatesRefreshDue();
  // A refresh is under way (its answer not handled yet).
  bool RefreshRunning() const { return refreshRunning_; }

  const std::vector<UserEarningsFloors>& Floors() const { return _userEarningsFloorList; }

 private:
  void LogAppropriateEventIfNeeded(const UserEarningsFloors& floor);
  void RefreshRates();

  std::vector<UserEarningsFloors> _userEarningsFloorList;
  Clock::time_point currentDate{}, oldDate{};
  std::chrono::duration<double> totalTimeSpan{0};
  std::chrono::duration<double> currentSessionTimeSpan{0};
  Clock::time_point currentSessionStartTime{};
  int subscription_ = 0;
  bool refreshRunning_ = false;
  bool checkedOnce_ = false;  // the launch's first focus has been handled
};
