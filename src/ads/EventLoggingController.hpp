#pragma once

#include <string>

#include "platform/core/Behaviour.hpp"

// Sends the revenue events and the total-revenue user property, once the analytics manager holds
// its app; until then each call is skipped (the user property's log line is written anyway).
class EventLoggingController : public platform::BehaviourOf<EventLoggingController> {
 public:
  static EventLoggingController* instance;
  static void ResetStatics();

  void Awake() override;
  void OnDestroy() override;

  static bool CanLogEvents();

  void LogEventForUserEarningsFloors(const std::string& eventName);
  void SetUserProperty(const std::string& propertyName, const std::string& prop_value);
  void LogEventForCurrentSessionEarnings(float currentSessionRevenue);
  void LogEventForCurrentSessionEarningsForAds(float currentSessionRevenueForAds);
};
