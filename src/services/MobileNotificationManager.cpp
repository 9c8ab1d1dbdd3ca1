/*
 * Turns reminder requests into local notifications on a single channel and logs when one is opened
 * or received. Start registers that channel, reports a notification that was opened earlier,
 * listens for further ones and then clears what is pending. Callers reach the object through
 * `_instance`, which is null before Awake and after OnDestroy.
 */
#include "services/MobileNotificationManager.hpp"

#include <chrono>

#include "platform/core/GameObject.hpp"
#include "platform/core/Statics.hpp"
#include "platform/log/Log.hpp"
#include "platform/sdk/LocalNotifications.hpp"
#include "platform/sdk/StandIns.hpp"

using namespace platform;
using platform::sdk::LocalNotifications;

MobileNotificationManager* MobileNotificationManager::_instance = nullptr;

void MobileNotificationManager::ResetStatics() { _instance = nullptr; }

namespace {

const bool registered =
    platform::Statics::Register("MobileNotificationManager", &MobileNotificationManager::ResetStatics);

void Otvorena(const LocalNotifications::Notification& n) { Log::Info("Notification opened: " + n.title); }

}  // namespace

void MobileNotificationManager::Awake() {
  _instance = this;
  GameObject::DontDestroyOnLoad(&GetGameObject());
}

void MobileNotificationManager::OnDestroy() {
  // Leaves the pointer alone when a newer manager has already taken it over.
  if (_instance == this) _instance = nullptr;
}

void MobileNotificationManager::Start() {
  LocalNotifications::RegisterChannel(
      {std::string(kKanal), std::string(kImeKanala), std::string(kOpisKanala), kVaznost});
  // Takes up a notification opened before this point, which the listener registered below would
  // not have seen.
  if (auto otvorena = LocalNotifications::TakeOpened()) Otvorena(*otvorena);
  // A click on a reminder while the game runs brings it to the front and is reported the same way.
  LocalNotifications::OnOpened(&Otvorena);
  // Reminders left from an earlier run are dropped, since the player is here now.
  CancelAllNotifications();
}

void MobileNotificationManager::ScheduleNotification(const std::string& /*title*/, const std::string& body,
                                                     int inSeconds, const std::string& /*iconId*/) {
  LocalNotifications::Notification n;
  n.text = body;
  n.smallIcon = std::string(kMalaIkona);
  n.largeIcon = std::string(kVelikaIkona);
  n.channel = std::string(kKanal);
  // The delay becomes an absolute time in Unix seconds: 604800 means the same time of day seven
  // days later in UTC.
  n.fireTime = sdk::StandInClock::UnixNow() + inSeconds;
  LocalNotifications::Schedule(n);
  LocalNotifications::OnReceived([](const LocalNotifications::Notification& primljena) {
    Log::Info("Notification received: id " + std::to_string(primljena.id) + ", title \"" + primljena.title +
              "\", text \"" + primljena.text + "\", channel " + primljena.channel);
  });
}

void MobileNotificationManager::CancelAllNotifications() { LocalNotifications::CancelAll(); }
