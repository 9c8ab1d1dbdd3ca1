#include "platform/sdk/DesktopSystem.hpp"

#include <optional>

#include "platform/sdk/NetworkState.hpp"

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

}  // namespace platform
