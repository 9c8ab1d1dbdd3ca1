/*
 * Keeps the game's scheduled notifications in memory and in a side file, and hands them to the
 * desktop when their time comes. The calls that register, schedule or cancel first read the file
 * and then hook Poll into the frame loop; Poll moves due entries out of the pending list, saves,
 * and delivers them. The desktop answers through callbacks, which record the ids it gave and route
 * clicks back to the game. All of it shares one State without a lock, so it must stay on one
 * thread.
 */
#include "platform/sdk/LocalNotifications.hpp"

#include <climits>
#include <filesystem>
#include <map>
#include <memory>
#include <system_error>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/engine/Engine.hpp"
#include "platform/core/Statics.hpp"
#include "platform/log/Log.hpp"
#include "platform/render/VideoBackend.hpp"
#include "platform/resources/Documents.hpp"
#include "platform/resources/JsonInteger.hpp"
#include "platform/resources/Resources.hpp"
#include "platform/resources/SideFile.hpp"
#include "platform/sdk/DesktopNotifier.hpp"
#include "platform/sdk/ServiceWindows.hpp"
#include "platform/sdk/StandIns.hpp"
#include "platform/store/Store.hpp"

namespace platform::sdk {
namespace {

using Notification = LocalNotifications::Notification;

// The file holds nextId, pending and shown; the rest lasts for this run.
struct State {
  bool loaded = false;
  // Empty until Load finds a store. While it is empty, Save does nothing and Schedule refuses.
  std::filesystem::path file;
  // Starts at 1 because Schedule returns 0 for a refusal.
  int nextId = 1;
  // Not saved, so the game has to register its channels in each run before it schedules on them.
  std::map<std::string, LocalNotifications::Channel> channels;
  // In the order of scheduling, not of fire time, which is why Poll looks at the whole list.
  std::vector<Notification> pending;
  // Delivered ones still on the desktop: our id -> the desktop's id.
  std::map<int, std::uint32_t> shown;
  // Finds the notification behind a desktop id when a click or a close comes in. It is filled by
  // this run's deliveries and not restored from the file.
  std::map<std::uint32_t, Notification> byDesktopId;
  // Makes a failed connection final until ResetStatics, rather than trying again at each delivery.
  bool connectTried = false;
  std::unique_ptr<DesktopNotifier> desktop;
  std::function<void(const Notification&)> received, opened;
  // Holds a click that came while no opened handler was set, until TakeOpened; a later click
  // replaces it.
  std::optional<Notification> openedOnce;
  bool polling = false;
};

State& S() {
  static State state;
  return state;
}

const bool registered =
    Statics::Register("platform::sdk::LocalNotifications", &LocalNotifications::ResetStatics);

nlohmann::json ToJson(const Notification& n) {
  return {{"id", n.id},
          {"title", n.title},
          {"text", n.text},
          {"smallIcon", n.smallIcon},
          {"largeIcon", n.largeIcon},
          {"channel", n.channel},
          {"fireTime", n.fireTime}};
}

// Accepts an entry whole or not at all. The id, the fire time and the text are required; the other
// fields may be missing.
std::optional<Notification> FromJson(const nlohmann::json& j) {
  if (!j.is_object()) return std::nullopt;
  // Tells a missing field from a wrong one: no "title" gives an empty string, but "title": 5 gives
  // nothing and rejects the entry.
  const auto text = [&j](const char* name, bool required) -> std::optional<std::string> {
    const auto it = j.find(name);
    if (it == j.end()) return required ? std::nullopt : std::optional<std::string>(std::string());
    return it->is_string() ? std::optional<std::string>(it->get<std::string>()) : std::nullopt;
  };
  Notification n;
  // Ids stay below the largest int, so that the next id after any of them is one too.
  const auto id = j.contains("id") ? JsonInteger<int>(j["id"], 1, INT_MAX - 1) : std::nullopt;
  const auto fireTime = j.contains("fireTime") ? JsonInteger<std::int64_t>(j["fireTime"]) : std::nullopt;
  const auto title = text("title", false), body = text("text", true), smallIcon = text("smallIcon", false),
             largeIcon = text("largeIcon", false), channel = text("channel", false);
  // Tests whether the values are present, not what they hold, so an empty string passes.
  if (!id || !fireTime || !title || !body || !smallIcon || !largeIcon || !channel) return std::nullopt;
  n.id = *id;
  n.fireTime = *fireTime;
  n.title = *title;
  n.text = *body;
  n.smallIcon = *smallIcon;
  n.largeIcon = *largeIcon;
  n.channel = *channel;
  return n;
}

// Rewrites the whole file, so it has to run after a change to pending, shown or nextId for that
// change to outlive the process.
void Save() {
  State& s = S();
  if (s.file.empty()) return;
  nlohmann::json doc{
      {"nextId", s.nextId}, {"pending", nlohmann::json::array()}, {"shown", nlohmann::json::array()}};
  for (const Notification& n : s.pending) doc["pending"].push_back(ToJson(n));
  for (const auto& [id, desktopId] : s.shown) doc["shown"].push_back({{"id", id}, {"desktopId", desktopId}});
  WriteSideFile(s.file, doc.dump(1) + "\n", "Notifications");
}

void Load() {
  State& s = S();
  if (s.loaded) return;
  // Set first, so there is one attempt per run, whatever comes of it.
  s.loaded = true;
  Store* store = Store::Current();
  if (store == nullptr) return;
  s.file = store->FilePath().parent_path() / LocalNotifications::kFileName;
  const SideFileRead read = ReadSideFile(s.file, kNotificationsMaxBytes, "Notifications");
  if (!read.Ok()) return;
  std::string error;
  std::optional<LocalNotifications::File> file = LocalNotifications::ParseFile(read.bytes, error);
  if (!file) {
    // The state keeps its defaults and s.file stays set, so the next Save begins a new list.
    SetSideFileAside(s.file, "is not a notification list (" + error + ")", "Notifications");
    return;
  }
  s.nextId = file->nextId;
  s.pending = std::move(file->pending);
  s.shown = std::move(file->shown);
}

// Connects at the first need, which is a delivery or the cancelling of something still shown.
// Returns null when there is no service.
DesktopNotifier* Desktop() {
  State& s = S();
  if (!s.connectTried) {
    s.connectTried = true;
    s.desktop = DesktopNotifier::Connect();
    if (s.desktop) {
      s.desktop->OnActivated([](std::uint32_t desktopId) {
        State& st = S();
        const auto it = st.byDesktopId.find(desktopId);
        if (it == st.byDesktopId.end()) return;  // not one of ours
        // A copy, because the handler may call CancelAll, which empties the map this entry lives
        // in.
        const Notification n = it->second;
        if (Engine* e = Engine::CurrentOrNull()) e->Video().RaiseWindow();
        if (st.opened) {
          st.opened(n);
        } else {
          st.openedOnce = n;
        }
      });
      s.desktop->OnClosed([](std::uint32_t desktopId) {
        State& st = S();
        const auto it = st.byDesktopId.find(desktopId);
        if (it == st.byDesktopId.end()) return;
        // Only the shown entry goes. The one in byDesktopId stays, so a click reported after the
        // close still finds its notification.
        st.shown.erase(it->second.id);
        Save();
      });
    }
  }
  return s.desktop.get();
}

// The name "bell" becomes art/ui/bell.svg. The result is empty when there is no name or no such
// file.
std::string IconPath(const std::string& name) {
  // The phone's drawable resources are the game's art on the desktop.
  if (name.empty()) return {};
  const std::string path = Resources::PathOf("art/ui/" + name + ".svg");
  // With an error code, exists does not throw on a file system error but returns false, and the
  // notification goes out without an icon.
  std::error_code ec;
  return !path.empty() && std::filesystem::exists(path, ec) ? path : std::string();
}

void Deliver(const Notification& n) {
  State& s = S();
  // Runs before the desktop is tried, so the game hears of the delivery even when nothing can be
  // shown.
  if (s.received) s.received(n);
  DesktopNotifier* desktop = Desktop();
  if (desktop == nullptr) {
    Log::Info("Notifications: no notification service on the desktop, the reminder \"" + n.text +
              "\" is not shown");
    return;
  }
  const std::string icon = IconPath(n.largeIcon);
  // A phone heads every notification with the app's name; a desktop notification's summary is
  // its title line, so one without a title of its own is headed by the game's name.
  const std::string summary = n.title.empty() ? std::string(LocalNotifications::kAppName) : n.title;
  // The lambda copies n because the answer may come after Deliver has returned, when the list in
  // Poll that n refers to is gone.
  desktop->Notify(LocalNotifications::kAppName, icon, summary, n.text, [n](std::uint32_t desktopId) {
    State& st = S();
    // An id of 0 means the desktop did not take it. Nothing is recorded, and the notification has
    // already left the pending list.
    if (desktopId == 0) {
      Log::Info("Notifications: the reminder \"" + n.text + "\" was not shown");
      return;
    }
    // The two maps are filled together: if notification 4 is shown as 17, shown[4] is 17, for
    // saving and closing, and byDesktopId[17] is the notification, for clicks.
    st.shown[n.id] = desktopId;
    st.byDesktopId[desktopId] = n;
    Save();
    Log::Info("Notifications: shown on the desktop as " + std::to_string(desktopId) + ": " + n.text);
  });
}

// Does not load anything itself; StartPolling registers it, and the callers of StartPolling run
// Load first.
nlohmann::json DumpState() {
  nlohmann::json pending = nlohmann::json::array();
  for (const Notification& n : S().pending) {
    pending.push_back({{"id", n.id},
                       {"fireTime", StandInClock::Utc(std::chrono::system_clock::time_point(
                                        std::chrono::seconds(n.fireTime)))},
                       {"title", n.title},
                       {"text", n.text},
                       {"channel", n.channel}});
  }
  nlohmann::json shown = nlohmann::json::array();
  for (const auto& [id, desktopId] : S().shown) shown.push_back(id);
  return {{"pending", pending}, {"shown", shown}};
}

void StartPolling() {
  State& s = S();
  // Without this check a second call would register Poll again, and it would run twice in a frame.
  if (s.polling) return;
  s.polling = true;
  PlatformDump::Register("notifications", &DumpState);
  ServiceWindows::EveryFrame(&LocalNotifications::Poll);
}

}  // namespace

std::optional<LocalNotifications::File> LocalNotifications::ParseFile(std::string_view text,
                                                                     std::string& error) {
  error.clear();
  if (auto depth = CheckJsonDepth(text, kConfigFileLimits.maxDepth)) {
    error = *depth;
    return std::nullopt;
  }
  const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    error = doc.is_discarded() ? "not JSON" : "not a JSON object";
    return std::nullopt;
  }
  File file;
  if (doc.contains("nextId")) {
    // INT_MAX is allowed here though no notification may have it as its id: it records that the
    // ids have run out, and Schedule then refuses. Without the key the count starts at 1.
    const auto nextId = JsonInteger<int>(doc["nextId"], 1, INT_MAX);
    if (!nextId) {
      error = "\"nextId\" is not a whole number from 1 to " + std::to_string(INT_MAX);
      return std::nullopt;
    }
    file.nextId = *nextId;
  }
  // Both lists are checked before they are walked. The contains test has to come first, because
  // operator[] on a const JSON object needs the key to exist.
  for (const char* list : {"pending", "shown"}) {
    if (doc.contains(list) && !doc[list].is_array()) {
      error = std::string("\"") + list + "\" is not a list";
      return std::nullopt;
    }
  }
  if (doc.contains("pending")) {
    for (const auto& j : doc["pending"]) {
      std::optional<Notification> n = FromJson(j);
      if (!n) {
        // Quotes at most 80 characters of the entry, to keep the message short.
        error = "a pending notification is not one: " + j.dump().substr(0, 80);
        return std::nullopt;
      }
      // Keeps new ids clear of the pending ones: with a nextId of 3 and a pending id of 7, it
      // becomes 8. The limit in FromJson keeps the addition from overflowing.
      if (n->id >= file.nextId) file.nextId = n->id + 1;
      file.pending.push_back(std::move(*n));
    }
  }
  if (doc.contains("shown")) {
    for (const auto& j : doc["shown"]) {
      const auto id = j.is_object() && j.contains("id") ? JsonInteger<int>(j["id"], 1, INT_MAX - 1) : std::nullopt;
      const auto desktopId =
          j.is_object() && j.contains("desktopId") ? JsonInteger<std::uint32_t>(j["desktopId"]) : std::nullopt;
      if (!id || !desktopId) {
        error = "a shown notification is not one: " + j.dump().substr(0, 80);
        return std::nullopt;
      }
      // If an id is listed twice, the later entry wins.
      file.shown[*id] = *desktopId;
    }
  }
  return file;
}

// Also drops the handlers and the desktop connection, and lets the next Load read the file again.
void LocalNotifications::ResetStatics() { S() = State{}; }

void LocalNotifications::RegisterChannel(const Channel& channel) {
  Load();
  StartPolling();
  // Registering the same id again replaces the channel.
  S().channels[channel.id] = channel;
}

int LocalNotifications::Schedule(Notification notification) {
  Load();
  StartPolling();
  State& s = S();
  if (s.channels.find(notification.channel) == s.channels.end()) {
    Log::Warning("Notifications: no channel \"" + notification.channel + "\", the notification is refused");
    return 0;
  }
  if (s.file.empty()) {
    Log::Warning("Notifications: there is no data folder, the notification is refused");
    return 0;
  }
  // Keeps the increment below from overflowing, so the largest id handed out is INT_MAX - 1, the
  // same limit FromJson accepts.
  if (s.nextId == INT_MAX) {
    Log::Warning("Notifications: no notification id is left, the notification is refused");
    return 0;
  }
  // Overwrites whatever id the caller put in. The refusals above return before this, so they use
  // up no id.
  notification.id = s.nextId++;
  s.pending.push_back(notification);
  Save();
  return notification.id;
}

void LocalNotifications::CancelAll() {
  Load();
  StartPolling();
  State& s = S();
  // Connects only if something is recorded as shown, which includes what an earlier run left in
  // the file.
  if (DesktopNotifier* desktop = s.shown.empty() ? nullptr : Desktop()) {
    for (const auto& [id, desktopId] : s.shown) desktop->Close(desktopId);
  }
  // Taken before the lists are cleared, to spare a write when there was nothing to cancel.
  const bool changed = !s.pending.empty() || !s.shown.empty();
  const std::int64_t now = StandInClock::UnixNow();
  int overdue = 0;
  for (const Notification& n : s.pending) overdue += n.fireTime <= now ? 1 : 0;
  if (overdue > 0) {
    // On a phone the system shows them while the game is closed; on this desktop only the
    // running game delivers, so these were never seen.
    Log::Info("Notifications: " + std::to_string(overdue) +
              " reminder(s) came due while the game was not running; cancelled unseen");
  }
  // nextId is left as it is, so a cancelled id is not given to a later notification.
  s.pending.clear();
  s.shown.clear();
  s.byDesktopId.clear();
  if (changed) Save();
}

std::vector<Notification> LocalNotifications::Pending() {
  Load();
  return S().pending;
}

void LocalNotifications::OnReceived(std::function<void(const Notification&)> received) {
  S().received = std::move(received);
}

// A click that came before the handler was set is not passed to it; the game collects that one
// with TakeOpened.
void LocalNotifications::OnOpened(std::function<void(const Notification&)> opened) {
  S().opened = std::move(opened);
}

std::optional<Notification> LocalNotifications::TakeOpened() {
  return std::exchange(S().openedOnce, std::nullopt);
}

void LocalNotifications::Poll() {
  State& s = S();
  const std::int64_t now = StandInClock::UnixNow();
  // Due entries are moved to a local list first, because a received handler may call Schedule or
  // CancelAll and change s.pending during the deliveries.
  std::vector<Notification> due;
  for (auto it = s.pending.begin(); it != s.pending.end();) {
    // The fire time itself counts as due: at 1000, entries for 990 and 1000 go out and one for
    // 1001 stays.
    if (it->fireTime <= now) {
      due.push_back(*it);
      it = s.pending.erase(it);
    } else {
      ++it;
    }
  }
  if (!due.empty()) {
    // Saved before the deliveries, so if the process ends partway through them, the next run does
    // not deliver the same ones again.
    Save();
    for (const Notification& n : due) Deliver(n);
  }
  // Uses the connection if there is one but does not open it, so frames with nothing due do not
  // reach for the desktop service.
  if (s.desktop) s.desktop->Process();
}

}  // namespace platform::sdk
