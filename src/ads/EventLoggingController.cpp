/*
 * Passes revenue events and user properties to the analytics SDK, with CanLogEvents as the gate in
 * front of each send. What the gate refuses is dropped, not queued, so a caller that needs it sent
 * must call again later. The amounts go out labelled USD without any conversion here, so they must
 * already be in dollars.
 */
#include "ads/EventLoggingController.hpp"

#include <sstream>

#include "ads/FirebaseManager.hpp"
#include "consent/GDPRController.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Statics.hpp"
#include "platform/log/Log.hpp"
#include "platform/sdk/Analytics.hpp"

using platform::Log;
namespace analytics = platform::sdk::analytics;

EventLoggingController* EventLoggingController::instance = nullptr;

void EventLoggingController::ResetStatics() { instance = nullptr; }

namespace {

const bool registered =
    platform::Statics::Register("EventLoggingController", &EventLoggingController::ResetStatics);

// Used for log text only. The stream's default of six significant digits turns 1234.567 into
// 1234.57, while the event itself carries the unrounded amount.
std::string FloatText(float value) {
  std::ostringstream text;
  text << value;
  return text.str();
}

void SendRevenue(const char* name, float amount) {
  analytics::LogEvent(name, {{analytics::kParameterValue, static_cast<double>(amount)},
                             {analytics::kParameterCurrency, std::string("USD")}});
}

}  // namespace

void EventLoggingController::Awake() {
  instance = this;
  platform::GameObject::DontDestroyOnLoad(&GetGameObject());
}

void EventLoggingController::OnDestroy() {
  // Another controller may have taken the pointer since, and it must keep it.
  if (instance == this) instance = nullptr;
}

// The order matters: the null check comes first because the next call goes through the pointer.
bool EventLoggingController::CanLogEvents() {
  // Nothing is logged for a player under the age of consent, whatever the consent platform says.
  return FirebaseManager::instance != nullptr && FirebaseManager::instance->IsFirebaseInitialized() &&
         !GDPRController::IsUserUnderAge();
}

void EventLoggingController::LogEventForUserEarningsFloors(const std::string& eventName) {
  if (!CanLogEvents()) return;
  Log::Error("EventLoggingController --> Logging event on Firebase " + eventName);
  analytics::LogEvent(eventName);
}

void EventLoggingController::SetUserProperty(const std::string& propertyName, const std::string& prop_value) {
  Log::Error("EventLoggingController --> SetUserProperty on Firebase " + propertyName + "  -  " + prop_value);
  if (CanLogEvents()) analytics::SetUserProperty(propertyName, prop_value);
}

void EventLoggingController::LogEventForCurrentSessionEarnings(float currentSessionRevenue) {
  if (!CanLogEvents()) return;
  SendRevenue("ltv_total", currentSessionRevenue);
  // Written after the send and behind the gate, so this line appears only for an event that was
  // handed to the SDK.
  Log::Error("EventLoggingController --> Logging event on Firebase ltv_total: " +
             FloatText(currentSessionRevenue));
}

void EventLoggingController::LogEventForCurrentSessionEarningsForAds(float currentSessionRevenueForAds) {
  if (!CanLogEvents()) return;
  SendRevenue("ltv_adrevenue", currentSessionRevenueForAds);
  Log::Error("EventLoggingController --> Logging event on Firebase ltv_adrevenue: " +
             FloatText(currentSessionRevenueForAds));
}
