#include "platform/sdk/LocalNotifications.hpp"

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <system_error>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/engine/Engine.hpp"
#include "platform/core/Statics.hpp"
#include "platform/log/Log.hpp"
#include "platform/render/VideoBackend.hpp"
#include "platform/resources/Resources.hpp"
#include "platform/sdk/DesktopNotifier.hpp"
#include "platform/sdk/ServiceWindows.hpp"
#include "platform/sdk/StandIns.hpp"
#include "platform/store/Store.hpp"

namespace platform::sdk {
namespace {

using Notification = LocalNotifications::Notification;

struct State {
  bool loaded = false;
  std::filesystem::path file;
  int nextId = 1;
  std::map<std::string, LocalNotifications::Channel> channels;
  std::vector<Notification> pending;
  // Delivered ones still on the desktop: our id -> the desktop's id.
  std::map<int, std::uint32_t> shown;
  std::map<std::uint32_t, Notification> byDesktopId;
  bool connectTried = false;
  std::unique_ptr<DesktopNotifier> desktop;
  std::function<void(const Notification&)> received, opened;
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

std::optional<Notification> FromJson(const nlohmann::json& j) {
  if (!j.is_object()) return std::nullopt;
  try {
    Notification n;
    n.id = j.at("id").get<int>();
    n.title = j.value("title", "");
    n.text = j.at("text").get<std::string>();
    n.smallIcon = j.value("smallIcon", "");
    n.largeIcon = j.value("largeIcon", "");
    n.channel = j.value("channel", "");
    n.fireTime = j.at("fireTime").get<std::int64_t>();
    return n;
  } catch (const nlohmann::json::exception&) {
    return std::nullopt;
  }
}

void Save() {
  State& s = S();
  if (s.file.empty()) return;
  nlohmann::json doc{
      {"nextId", s.nextId}, {"pending", nlohmann::json::array()}, {"shown", nlohmann::json::array()}};
  for (const Notification& n : s.pending) doc["pending"].push_back(ToJson(n));
  for (const auto& [id, desktopId] : s.shown) doc["shown"].push_back({{"id", id}, {"desktopId", desktopId}});
  // Written beside and renamed over, so a killed process leaves the old file or the new one.
  const std::filesystem::path temp = s.file.string() + ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << doc.dump(1) << '\n';
    if (!out) {
      Log::Error("Notifications: cannot write " + temp.string());
      return;
    }
  }
  std::error_code ec;
  std::filesystem::rename(temp, s.file, ec);
  if (ec) Log::Error("Notifications: cannot write " + s.file.string() + ": " + ec.message());
}

void Load() {
  State& s = S();
  if (s.loaded) return;
  s.loaded = true;
  Store* store = Store::Current();
  if (store == nullptr) return;
  s.file = store->FilePath().parent_path() / LocalNotifications::kFileName;
  std::ifstream in(s.file, std::ios::binary);
  if (!in) return;
  std::stringstream text;
  text << in.rdbuf();
  const nlohmann::json doc = nlohmann::json::parse(text.str(), nullptr, false);
  if (!doc.is_object()) {
    std::error_code ec;
    const std::filesystem::path aside = s.file.string() + ".damaged";
    std::filesystem::rename(s.file, aside, ec);
    Log::Warning("Notifications: " + s.file.string() + " is not a notification list; moved aside as " +
                 aside.string());
    return;
  }
  s.nextId = doc.value("nextId", 1);
  for (const auto& j : doc.value("pending", nlohmann::json::array())) {
    if (auto n = FromJson(j)) {
      s.pending.push_back(*n);
      if (n->id >= s.nextId) s.nextId = n->id + 1;
    }
  }
  for (const auto& j : doc.value("shown", nlohmann::json::array())) {
    if (j.is_object() && j.contains("id") && j.contains("desktopId") && j["id"].is_number_integer() &&
        j["desktopId"].is_number_unsigned()) {
      s.shown[j["id"].get<int>()] = j["desktopId"].get<std::uint32_t>();
    }
  }
}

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
        st.shown.erase(it->second.id);
        Save();
      });
    }
  }
  return s.desktop.get();
}

std::string IconPath(const std::string& name) {
  // The phone's drawable resources are the game's art on the desktop.
  if (name.empty()) return {};
  const std::string path = Resources::PathOf("art/ui/" + name + ".svg");
  std::error_code ec;
  return !path.empty() && std::filesystem::exists(path, ec) ? path : std::string();
}

void Deliver(const Notification& n) {
  State& s = S();
  if (s.received) s.received(n);
  DesktopNotifier* desktop = Desktop();
  if (desktop == nullptr) {
    Log::Info("Notifications: no notification service on the desktop, the reminder \"" + n.text +
              "\" is not shown");
    return;
  }
  const std::string icon = IconPath(n.largeIcon);
  desktop->Notify("Bananorbit", icon, n.title, n.text, [n](std::uint32_t desktopId) {
    State& st = S();
    if (desktopId == 0) {
      Log::Info("Notifications: the reminder \"" + n.text + "\" was not shown");
      return;
    }
    st.shown[n.id] = desktopId;
    st.byDesktopId[desktopId] = n;
    Save();
    Log::Info("Notifications: shown on the desktop as " + std::to_string(desktopId) + ": " + n.text);
  });
}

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
  if (s.polling) return;
  s.polling = true;
  PlatformDump::Register("notifications", &DumpState);
  ServiceWindows::EveryFrame(&LocalNotifications::Poll);
}

}  // namespace

void LocalNotifications::ResetStatics() { S() = State{}; }

void LocalNotifications::RegisterChannel(const Channel& channel) {
  Load();
  StartPolling();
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
  notification.id = s.nextId++;
  s.pending.push_back(notification);
  Save();
  return notification.id;
}

void LocalNotifications::CancelAll() {
  Load();
  StartPolling();
  State& s = S();
  if (DesktopNotifier* desktop = s.shown.empty() ? nullptr : Desktop()) {
    for (const auto& [id, desktopId] : s.shown) desktop->Close(desktopId);
  }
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

void LocalNotifications::OnOpened(std::function<void(const Notification&)> opened) {
  S().opened = std::move(opened);
}

std::optional<Notification> LocalNotifications::TakeOpened() {
  return std::exchange(S().openedOnce, std::nullopt);
}

void LocalNotifications::Poll() {
  State& s = S();
  const std::int64_t now = StandInClock::UnixNow();
  std::vector<Notification> due;
  for (auto it = s.pending.begin(); it != s.pending.end();) {
    if (it->fireTime <= now) {
      due.push_back(*it);
      it = s.pending.erase(it);
    } else {
      ++it;
    }
  }
  if (!due.empty()) {
    Save();
    for (const Notification& n : due) Deliver(n);
  }
  if (s.desktop) s.desktop->Process();
}

}  // namespace platform::sdk
