#pragma once

#include <string>
#include <string_view>

#include "platform/core/Behaviour.hpp"

// A thin layer over the phone's local-notification service, on its own kept-alive object
// "MobileNotificationManager" made by the loading scene: it registers the notification channel,
// schedules one notification and cancels all of them. The coordinator's ZakaziNotifikacije and
// ObrisiNotifikacije decide when and with which text.
class MobileNotificationManager : public platform::BehaviourOf<MobileNotificationManager> {
 public:
  static constexpr std::string_view kKanal = "channel_id";
  static constexpr std::string_view kImeKanala = "Main Channel";
  static constexpr std::string_view kOpisKanala = "Simple Notifications";
  static constexpr int kVaznost = 4;  // high
  static constexpr std::string_view kMalaIkona = "app_icon_small";
  static constexpr std::string_view kVelikaIkona = "app_icon_large";

  // The single manager, set when its object is created.
  static MobileNotificationManager* _instance;
  static void ResetStatics();

  MobileNotificationManager() = default;
  MobileNotificationManager(const MobileNotificationManager& other) = default;

  void Awake() override;
  // Registers the channel, reports a notification that opened the game, cancels all.
  void Start() override;
  void OnDestroy() override;

  // A notification with `body`, no title, the two icons, firing `inSeconds` from the device's
  // current time, on the channel. `title` and `iconId` are not used.
  void ScheduleNotification(const std::string& title, const std::string& body, int inSeconds,
                            const std::string& iconId);
  // Every notification of the game, pending or already shown.
  void CancelAllNotifications();
};
