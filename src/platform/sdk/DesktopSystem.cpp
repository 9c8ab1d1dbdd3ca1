#include "platform/sdk/DesktopSystem.hpp"

#ifdef __EMSCRIPTEN__
#include "platform/web/Browser.hpp"
#else
#include <gio/gio.h>
#endif

#include <chrono>
#include <future>
#include <mutex>
#include <optional>

#include "platform/core/LateLibrary.hpp"
#include "platform/sdk/NetworkState.hpp"
#include "platform/sdk/StandIns.hpp"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include <cstdlib>

#include "platform/log/Log.hpp"

namespace platform {

bool IsUsableNetworkInterface(const NetworkInterfaceEntry& entry) {
  const bool up = (entry.flags & IFF_UP) != 0;
  const bool running = (entry.flags & IFF_RUNNING) != 0;
  const bool loopback = (entry.flags & IFF_LOOPBACK) != 0;
  const bool ipAddress = entry.family == AF_INET || entry.family == AF_INET6;
  return up && running && !loopback && ipAddress;
}

std::vector<NetworkInterfaceEntry> ListNetworkInterfaces() {
  std::vector<NetworkInterfaceEntry> entries;
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) {
    Log::Warning("Network check: the network interfaces cannot be listed");
    return entries;
  }
  for (const ifaddrs* it = list; it != nullptr; it = it->ifa_next) {
    NetworkInterfaceEntry entry;
    entry.name = it->ifa_name != nullptr ? it->ifa_name : "";
    entry.flags = it->ifa_flags;
    entry.family = it->ifa_addr != nullptr ? it->ifa_addr->sa_family : AF_UNSPEC;
    entries.push_back(std::move(entry));
  }
  freeifaddrs(list);
  return entries;
}

bool HasNetworkConnection() {
  const std::string& given = sdk::GetStandInSettings().network;
  if (!given.empty()) return given == "online";
#ifdef __EMSCRIPTEN__
  // In a page the browser's own view is the one that holds (navigator.onLine).
  return web::Online();
#endif
  if (std::optional<bool> online = NetworkManagerOnline()) return *online;
  if (!HasDefaultRoute()) return false;
  // A default route through an interface that is down is no connection either.
  for (const NetworkInterfaceEntry& entry : ListNetworkInterfaces()) {
    if (IsUsableNetworkInterface(entry)) {
      return true;
    }
  }
  return false;
}

std::string UserMessagesLocale(const EnvironmentReader& getVariable) {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = getVariable(name);
    if (value == nullptr || *value == '\0') {
      continue;
    }
    const std::string_view locale(value);
    // "C" and "POSIX" (with or without a codeset, e.g. "C.UTF-8") name no language.
    const std::string_view language = locale.substr(0, locale.find_first_of(".@"));
    if (language == "C" || language == "POSIX") {
      return {};
    }
    return std::string(locale);
  }
  return {};
}

std::string UserMessagesLocale() {
  return UserMessagesLocale([](const char* name) { return std::getenv(name); });
}

#ifdef __EMSCRIPTEN__

// In a page the player's wish comes from the browser (prefers-reduced-motion), at once.
std::optional<bool> ReadDesktopReducedMotion() { return web::PrefersReducedMotion(); }

std::optional<bool> DesktopPrefersReducedMotion() { return web::PrefersReducedMotion(); }

#else

namespace {

// GIO is opened by the thread that reads the setting, not linked: it and the libraries it needs
// would otherwise be loaded and relocated before the first frame, for one answer that comes
// later anyway. Without it there is no answer, as on a desktop without the schema.
struct Gio {
  decltype(&g_settings_schema_source_get_default) schemaSourceDefault = nullptr;
  decltype(&g_settings_schema_source_lookup) schemaLookup = nullptr;
  decltype(&g_settings_schema_has_key) schemaHasKey = nullptr;
  decltype(&g_settings_schema_unref) schemaUnref = nullptr;
  decltype(&g_settings_new) settingsNew = nullptr;
  decltype(&g_settings_get_boolean) getBoolean = nullptr;
  decltype(&g_object_unref) objectUnref = nullptr;
  bool ready = false;
};

const Gio& OpenGio() {
  static const Gio gio = [] {
    Gio g;
    LateLibrary library("libgio-2.0.so.0");
    g.ready = library.Find("g_settings_schema_source_get_default", g.schemaSourceDefault) &&
              library.Find("g_settings_schema_source_lookup", g.schemaLookup) &&
              library.Find("g_settings_schema_has_key", g.schemaHasKey) &&
              library.Find("g_settings_schema_unref", g.schemaUnref) &&
              library.Find("g_settings_new", g.settingsNew) &&
              library.Find("g_settings_get_boolean", g.getBoolean) &&
              library.Find("g_object_unref", g.objectUnref);
    if (!g.ready) Log::Debug("desktop: " + library.Error());
    return g;
  }();
  return gio;
}

}  // namespace

std::optional<bool> ReadDesktopReducedMotion() {
  constexpr const char* kSchema = "org.gnome.desktop.interface";
  constexpr const char* kKey = "enable-animations";
  const Gio& gio = OpenGio();
  if (!gio.ready) return std::nullopt;
  // Looked up first: GIO aborts the program for a schema that is not installed.
  GSettingsSchemaSource* source = gio.schemaSourceDefault();
  if (source == nullptr) return std::nullopt;
  GSettingsSchema* schema = gio.schemaLookup(source, kSchema, TRUE);
  if (schema == nullptr) return std::nullopt;
  const bool hasKey = gio.schemaHasKey(schema, kKey) != FALSE;
  gio.schemaUnref(schema);
  if (!hasKey) return std::nullopt;
  GSettings* settings = gio.settingsNew(kSchema);
  const bool animations = gio.getBoolean(settings, kKey) != FALSE;
  gio.objectUnref(settings);
  return !animations;
}

std::optional<bool> DesktopPrefersReducedMotion() {
  // Started once, read once; the answer is kept for the rest of the run.
  static std::future<std::optional<bool>> reading = std::async(std::launch::async, ReadDesktopReducedMotion);
  static std::mutex mutex;
  static std::optional<std::optional<bool>> answer;
  std::lock_guard<std::mutex> lock(mutex);
  if (!answer && reading.valid() && reading.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
    answer = reading.get();
  }
  return answer ? *answer : std::nullopt;
}

#endif

}  // namespace platform
