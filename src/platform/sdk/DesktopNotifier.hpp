#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

struct sd_bus;
struct sd_bus_slot;

// The desktop's notification service (org.freedesktop.Notifications) on the session bus, over
// sd-bus: shows a notification with a default action, closes one, and reports a click on one.
// Nothing blocks: calls are sent and their answers read by `Process`, which the notification
// stand-in calls every frame on the main thread. The bus is the one DBUS_SESSION_BUS_ADDRESS
// names (or the user's usual one).
namespace platform::sdk {

class DesktopNotifier {
 public:
  // Null (with a log line, never a failure) when there is no session bus.
  static std::unique_ptr<DesktopNotifier> Connect();
  ~DesktopNotifier();
  DesktopNotifier(const DesktopNotifier&) = delete;
  DesktopNotifier& operator=(const DesktopNotifier&) = delete;

  // Sends the notification; `shown` gets the service's id for it, or 0 when the service did not
  // take it (no service on the bus, or it refused), once the answer arrives.
  void Notify(const std::string& appName, const std::string& icon, const std::string& summary,
              const std::string& body, std::function<void(std::uint32_t id)> shown);
  void Close(std::uint32_t id);
  // Called with the service's id when the player clicks a notification (its default action).
  void OnActivated(std::function<void(std::uint32_t id)> activated);
  // Called with the service's id when a notification goes away.
  void OnClosed(std::function<void(std::uint32_t id)> closed);
  // Sends what waits and handles every answer and signal that arrived.
  void Process();

 private:
  explicit DesktopNotifier(sd_bus* bus);
  struct Pending;

  sd_bus* bus_;
  sd_bus_slot* actionSlot_ = nullptr;
  sd_bus_slot* closedSlot_ = nullptr;
  std::function<void(std::uint32_t)> activated_;
  std::function<void(std::uint32_t)> closed_;
};

}  // namespace platform::sdk
