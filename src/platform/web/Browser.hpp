#pragma once

#include <optional>
#include <string>

// What the page tells the game about the browser, and what the game asks of the browser, for the
// browser build's side of each platform seam. Every call is made on the page's one thread.
namespace platform::web {

// The browser's own view of the connection (navigator.onLine).
bool Online();
// Whether the player asked the system for less motion (prefers-reduced-motion); nothing when the
// browser cannot say.
std::optional<bool> PrefersReducedMotion();
// Opens the address in a new tab, without giving that tab a handle on this one; false when the
// browser refused (a blocked pop-up).
bool OpenTab(const std::string& address);

// The Notifications API. Permission: "granted", "denied", "default" (not asked yet) or
// "unsupported".
std::string NotificationPermission();
// Asks for permission at the player's next tap (browsers allow the question only during a
// gesture); the answer arrives as a NotificationEvent of kind Permission.
void AskNotificationPermissionAtNextTap();
// Shows a notification under our id; false when the browser did not take it.
bool ShowNotification(unsigned id, const std::string& title, const std::string& body,
                      const std::string& icon);
void CloseNotification(unsigned id);
struct NotificationEvent {
  enum class Kind { Clicked, Closed, Permission } kind;
  unsigned id = 0;  // Clicked, Closed
};
// The next event the page recorded since the last call, if any.
std::optional<NotificationEvent> NextNotificationEvent();

// Copies the data folder to the browser's storage now (the page also does so every few seconds
// and when it is hidden).
void SaveDataFolder();
// Calls `report` with a description of every error the page sees (window errors, unhandled
// promise rejections, an abort of the program).
void WatchPageErrors(void (*report)(const char* what));

}  // namespace platform::web
