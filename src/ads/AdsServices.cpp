/*
 * Builds the service objects one after another, taking each class's static instance pointer as the
 * sign that it already exists and skipping those that do.
 */
#include "ads/AdsServices.hpp"

#include "ads/AdsManager.hpp"
#include "ads/CrashlyticsInit.hpp"
#include "ads/EventLoggingController.hpp"
#include "ads/FirebaseManager.hpp"
#include "ads/UserEarningsController.hpp"
#include "platform/engine/Engine.hpp"

namespace ads {

void CreateServices(platform::Engine& engine) {
  if (FirebaseManager::instance == nullptr) {
    platform::GameObject* o = engine.CreateObject("FirebaseManager");
    o->AddComponent<FirebaseManager>();
    // CrashlyticsInit has no instance pointer of its own, so it shares the object and the check of
    // FirebaseManager.
    o->AddComponent<CrashlyticsInit>();
  }
  if (EventLoggingController::instance == nullptr) {
    engine.CreateObject("EventLoggingController")->AddComponent<EventLoggingController>();
  }
  if (AdsManager::Instance == nullptr) engine.CreateObject("AdsManager")->AddComponent<AdsManager>();
  if (UserEarningsController::instance == nullptr) {
    engine.CreateObject("UserEarningsController")->AddComponent<UserEarningsController>();
  }
}

}  // namespace ads
