// The browser build's notification service: the same DesktopNotifier the reminders stand-in
// uses on the desktop, over the page's Notifications API instead of D-Bus.
#include <deque>
#include <string>
#include <utility>

#include "platform/log/Log.hpp"
#include "platform/sdk/DesktopNotifier.hpp"
#include "platform/web/Browser.hpp"

namespace platform::sdk {
namespace {

struct Waiting {
  std::uint32_t id;
  std::string summary;
  std::string body;
  std::function<void(std::uint32_t)> shown;
};

// One page, one notifier: what waits for the player's answer to the permission question, and
// the answers to hand over at the next Process.
struct BrowserNotes {
  std::uint32_t nextId = 1;
  bool asked = false;
  std::deque<Waiting> waiting;
  std::deque<std::pair<std::function<void(std::uint32_t)>, std::uint32_t>> answers;
};

BrowserNotes& Notes() {
  static BrowserNotes notes;
  return notes;
}

}  // namespace

struct DesktopNotifier::Pending {};

std::unique_ptr<DesktopNotifier> DesktopNotifier::Connect() {
  if (web::NotificationPermission() == "unsupported") {
    Log::Info("Notifications: this browser has no notifications, reminders cannot be shown");
    return nullptr;
  }
  Notes() = BrowserNotes{};
  return std::unique_ptr<DesktopNotifier>(new DesktopNotifier(nullptr));
}

DesktopNotifier::DesktopNotifier(sd_bus* bus) : bus_(bus) {}

DesktopNotifier::~DesktopNotifier() {
  // The page has no bus and no subscriptions to end.
  static_cast<void>(bus_);
  static_cast<void>(actionSlot_);
  static_cast<void>(closedSlot_);
}

void DesktopNotifier::Notify(const std::string& /*appName*/, const std::string& /*icon*/,
                             const std::string& summary, const std::string& body,
                             std::function<void(std::uint32_t id)> shown) {
  BrowserNotes& notes = Notes();
  const std::uint32_t id = notes.nextId++;
  const std::string permission = web::NotificationPermission();
  if (permission == "granted") {
    const bool ok = web::ShowNotification(id, summary, body, "");
    notes.answers.emplace_back(std::move(shown), ok ? id : 0);
  } else if (permission == "default") {
    // The question may only be asked during a tap: it is asked at the next one, and the
    // notification waits for the answer.
    if (!notes.asked) {
      notes.asked = true;
      web::AskNotificationPermissionAtNextTap();
      Log::Info("Notifications: the browser will ask the player at the next tap");
    }
    notes.waiting.push_back(Waiting{id, summary, body, std::move(shown)});
  } else {
    notes.answers.emplace_back(std::move(shown), 0);
  }
}

void DesktopNotifier::Close(std::uint32_t id) {
  BrowserNotes& notes = Notes();
  for (auto it = notes.waiting.begin(); it != notes.waiting.end(); ++it) {
    if (it->id == id) {
      notes.waiting.erase(it);
      return;
    }
  }
  web::CloseNotification(id);
}

void DesktopNotifier::OnActivated(std::function<void(std::uint32_t id)> activated) {
  activated_ = std::move(activated);
}

void DesktopNotifier::OnClosed(std::function<void(std::uint32_t id)> closed) { closed_ = std::move(closed); }

void DesktopNotifier::Process() {
  BrowserNotes& notes = Notes();
  while (std::optional<web::NotificationEvent> event = web::NextNotificationEvent()) {
    switch (event->kind) {
      case web::NotificationEvent::Kind::Clicked:
        if (activated_) activated_(event->id);
        break;
      case web::NotificationEvent::Kind::Closed:
        if (closed_) closed_(event->id);
        break;
      case web::NotificationEvent::Kind::Permission: {
        notes.asked = false;
        const bool granted = web::NotificationPermission() == "granted";
        Log::Info(std::string("Notifications: the player ") + (granted ? "allowed" : "refused") +
                  " notifications");
        for (Waiting& w : notes.waiting) {
          const bool ok = granted && web::ShowNotification(w.id, w.summary, w.body, "");
          notes.answers.emplace_back(std::move(w.shown), ok ? w.id : 0);
        }
        notes.waiting.clear();
        break;
      }
    }
  }
  auto answers = std::move(notes.answers);
  notes.answers.clear();
  for (auto& [shown, id] : answers) {
    if (shown) shown(id);
  }
}

}  // namespace platform::sdk
