#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The desktop stand-in of the phone's local-notification service. Pending notifications are
// kept in "notifications.json" in the data folder, so that they outlive the process as on a
// phone. While the game runs (also minimised or in the background) a notification whose fire
// time has come is delivered through the desktop's notification service (freedesktop
// notifications over D-Bus, DesktopNotifier); with no such service it is dropped with a log
// line. A click on a delivered one raises the game's window and reports it to the handler given
// to `OnOpened`. Fire times are on the phone's wall clock (StandInClock).
//
// Its state shows in --dump-platform as "notifications". Main thread only.
namespace platform::sdk {

class LocalNotifications {
 public:
  static constexpr const char* kFileName = "notifications.json";
  // The application's name, as the desktop shows it with each notification (and as the title
  // of one that has none).
  static constexpr const char* kAppName = "Bananorbit";

  struct Channel {
    std::string id;
    std::string name;
    std::string description;
    int importance = 3;
  };

  struct Notification {
    int id = 0;
    std::string title;
    std::string text;
    std::string smallIcon;
    std::string largeIcon;
    std::string channel;
    std::int64_t fireTime = 0;  // seconds since 1970, UTC
  };

  static void RegisterChannel(const Channel& channel);
  // Hands the notification to the service; its id, or 0 when it was refused (unknown channel,
  // no data folder).
  static int Schedule(Notification notification);
  // Cancels every notification of the game: the pending ones and those already on the desktop.
  static void CancelAll();
  static std::vector<Notification> Pending();

  // Called when a notification is delivered while the game runs, and when the player clicks one.
  static void OnReceived(std::function<void(const Notification&)> received);
  static void OnOpened(std::function<void(const Notification&)> opened);
  // The notification whose click started or brought back the game, once (then forgotten).
  static std::optional<Notification> TakeOpened();

  // Delivers what is due and handles the desktop's answers; run every frame.
  static void Poll();

  // What notifications.json holds.
  struct File {
    int nextId = 1;
    std::vector<Notification> pending;
    std::map<int, std::uint32_t> shown;  // our id -> the desktop's id
  };
  // Reads the file's text; nothing, with `error` saying why, when any of it is not what this
  // stand-in writes (a whole file or nothing: a damaged one is set aside as it is).
  static std::optional<File> ParseFile(std::string_view text, std::string& error);

  static void ResetStatics();
};

}  // namespace platform::sdk
