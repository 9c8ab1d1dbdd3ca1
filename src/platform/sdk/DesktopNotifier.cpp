/*
 * Notifications are sent over the session bus as asynchronous calls, and answers and signals come
 * back through callbacks. Connect opens the bus, and the constructor subscribes to clicks and
 * closings. Notify and Close queue messages, and Process must be called regularly, since it is
 * what runs the reply and signal callbacks. The ids given to the shown callback are the ones later
 * passed to the activated and closed callbacks.
 */
#include "platform/sdk/DesktopNotifier.hpp"

#include <systemd/sd-bus.h>

#include <cstring>
#include <utility>

#include "platform/log/Log.hpp"

namespace platform::sdk {
namespace {

constexpr const char* kService = "org.freedesktop.Notifications";
constexpr const char* kPath = "/org/freedesktop/Notifications";
constexpr const char* kInterface = "org.freedesktop.Notifications";

// sd-bus returns negative errno values, so the sign is removed first: -2 gives the text for errno
// 2.
std::string Why(int r) { return std::strerror(r < 0 ? -r : r); }

}  // namespace

// One Notify call in flight: its callback, freed with its slot.
struct DesktopNotifier::Pending {
  std::function<void(std::uint32_t)> shown;
};

std::unique_ptr<DesktopNotifier> DesktopNotifier::Connect() {
  sd_bus* bus = nullptr;
  const int r = sd_bus_open_user(&bus);
  if (r < 0) {
    Log::Info("Notifications: no session bus (" + Why(r) + "), reminders cannot be shown on the desktop");
    return nullptr;
  }
  // The constructor is private, so make_unique cannot reach it.
  return std::unique_ptr<DesktopNotifier>(new DesktopNotifier(bus));
}

// Hands its own address to both signal handlers, so the object must stay in place while the slots
// exist. A failed subscription is only logged; notifications can still be sent.
DesktopNotifier::DesktopNotifier(sd_bus* bus) : bus_(bus) {
  auto signal = [](sd_bus_message* m, void* self, sd_bus_error*) -> int {
    auto* me = static_cast<DesktopNotifier*>(self);
    std::uint32_t id = 0;
    const char* action = nullptr;
    // The text read here belongs to the message and is valid only during this callback. "default"
    // is the action key that Notify sends.
    if (sd_bus_message_read(m, "us", &id, &action) >= 0 && action != nullptr &&
        std::strcmp(action, "default") == 0 && me->activated_) {
      me->activated_(id);
    }
    return 0;
  };
  auto closed = [](sd_bus_message* m, void* self, sd_bus_error*) -> int {
    auto* me = static_cast<DesktopNotifier*>(self);
    std::uint32_t id = 0;
    std::uint32_t reason = 0;
    // The reason is read because the signal carries two numbers, but each closing is reported
    // alike.
    if (sd_bus_message_read(m, "uu", &id, &reason) >= 0 && me->closed_) me->closed_(id);
    return 0;
  };
  // The service sends both signals to the connection that showed the notification, from its
  // unique name; the ids tell ours from others'.
  int r = sd_bus_match_signal(bus_, &actionSlot_, nullptr, kPath, kInterface, "ActionInvoked", signal, this);
  if (r >= 0)
    r = sd_bus_match_signal(bus_, &closedSlot_, nullptr, kPath, kInterface, "NotificationClosed", closed,
                            this);
  if (r < 0) Log::Warning("Notifications: cannot listen for clicks on the session bus (" + Why(r) + ")");
}

DesktopNotifier::~DesktopNotifier() {
  // The slots go before the bus, so no signal handler can run with this object while the bus is
  // flushed and closed.
  sd_bus_slot_unref(actionSlot_);
  sd_bus_slot_unref(closedSlot_);
  sd_bus_flush_close_unref(bus_);
}

void DesktopNotifier::Notify(const std::string& appName, const std::string& icon, const std::string& summary,
                             const std::string& body, std::function<void(std::uint32_t)> shown) {
  sd_bus_message* m = nullptr;
  int r = sd_bus_message_new_method_call(bus_, &m, kService, kPath, kInterface, "Notify");
  // Each step runs only if the one before succeeded, so r keeps the first error for the log line
  // at the end. The 0 means that no existing notification is replaced.
  if (r >= 0)
    r = sd_bus_message_append(m, "susss", appName.c_str(), 0u, icon.c_str(), summary.c_str(), body.c_str());
  // One action, the default one, so that a click on the notification is reported.
  if (r >= 0) r = sd_bus_message_append(m, "as", 2, "default", "Open");
  if (r >= 0) r = sd_bus_message_append(m, "a{sv}", 1, "desktop-entry", "s", "bananorbit");
  // An expiry of -1 leaves the display time to the service.
  if (r >= 0) r = sd_bus_message_append(m, "i", -1);
  // Owned here until the call is under way, so a failure on the way frees it and can still answer
  // the caller.
  auto pending = std::make_unique<Pending>(Pending{std::move(shown)});
  auto reply = [](sd_bus_message* answer, void* data, sd_bus_error*) -> int {
    auto* p = static_cast<Pending*>(data);  // freed with the call's slot
    std::uint32_t id = 0;
    // A call that timed out also arrives here as an error, so the caller gets id 0 in that case
    // too.
    if (sd_bus_message_is_method_error(answer, nullptr)) {
      const sd_bus_error* e = sd_bus_message_get_error(answer);
      Log::Info(std::string("Notifications: the desktop's notification service did not take it (") +
                (e != nullptr && e->name != nullptr ? e->name : "error") + ")");
    } else if (sd_bus_message_read(answer, "u", &id) < 0) {
      id = 0;
    }
    if (p->shown) p->shown(id);
    return 0;
  };
  if (r >= 0) {
    sd_bus_slot* slot = nullptr;
    // The timeout is in microseconds: 5 * 1000 * 1000 is five seconds.
    r = sd_bus_call_async(bus_, &slot, m, reply, pending.get(), 5 * 1000 * 1000);
    if (r >= 0) {
      // The slot owns the callback from here: freed after the answer, or when the bus closes
      // before one came.
      sd_bus_slot_set_destroy_callback(slot, [](void* data) { delete static_cast<Pending*>(data); });
      // Given up only after the destroy callback is set, so there is exactly one owner at each
      // point.
      static_cast<void>(pending.release());
      // A floating slot is kept alive by the bus; without this, the unref below would cancel the
      // call.
      sd_bus_slot_set_floating(slot, 1);
      sd_bus_slot_unref(slot);
    }
  }
  sd_bus_message_unref(m);
  if (r < 0) {
    Log::Info("Notifications: cannot send to the desktop's notification service (" + Why(r) + ")");
    // On this path the callback runs before Notify returns, not later from Process.
    if (pending && pending->shown) pending->shown(0);
  }
}

void DesktopNotifier::Close(std::uint32_t id) {
  sd_bus_message* m = nullptr;
  int r = sd_bus_message_new_method_call(bus_, &m, kService, kPath, kInterface, "CloseNotification");
  if (r >= 0) r = sd_bus_message_append(m, "u", id);
  // Without a cookie no reply is asked for, so only a failure to send is noticed, not a refusal by
  // the service.
  if (r >= 0) r = sd_bus_send(bus_, m, nullptr);
  sd_bus_message_unref(m);
  if (r < 0)
    Log::Info("Notifications: cannot close notification " + std::to_string(id) + " (" + Why(r) + ")");
}

// Holds one callback; a later call replaces it, and an empty function turns reporting off.
void DesktopNotifier::OnActivated(std::function<void(std::uint32_t)> activated) {
  activated_ = std::move(activated);
}

void DesktopNotifier::OnClosed(std::function<void(std::uint32_t)> closed) { closed_ = std::move(closed); }

void DesktopNotifier::Process() {
  // Each step handles at most one message. The limit of 64 keeps a flood of messages from holding
  // up the caller; what remains waits for the next call.
  for (int i = 0; i < 64; ++i) {
    const int r = sd_bus_process(bus_, nullptr);
    if (r <= 0) {
      if (r < 0) Log::Warning("Notifications: the session bus failed (" + Why(r) + ")");
      break;
    }
  }
}

}  // namespace platform::sdk
