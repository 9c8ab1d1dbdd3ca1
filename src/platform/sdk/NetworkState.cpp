/*
 * Answers whether the machine is online from two separate sources: NetworkManager's state on the
 * system bus, and the kernel's routing tables read as text. NetworkManagerOnline gives nullopt
 * when it cannot tell, which leaves the caller to ask HasDefaultRoute. The route parser works on
 * plain text, so it runs on any table handed to it.
 */
#include "platform/sdk/NetworkState.hpp"

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/log/Log.hpp"

#ifdef BANANORBIT_HAVE_SD_BUS
#include <systemd/sd-bus.h>
#endif

namespace platform {
namespace {

// A file that cannot be opened gives an empty string, which the parser reads as a table without
// routes.
std::string ReadAll(const char* path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::atomic<bool> saidWhyNoNetworkManager{false};

void SayOnce(const std::string& why) {
  // exchange returns the old value, so one caller logs even when threads race; a later failure for
  // another reason stays silent.
  if (!saidWhyNoNetworkManager.exchange(true))
    Log::Info(why + "; the network state comes from the default route");
}

}  // namespace

std::optional<bool> NetworkManagerOnline() {
#ifdef BANANORBIT_HAVE_SD_BUS
  sd_bus* bus = nullptr;
  if (sd_bus_open_system(&bus) < 0) {
    SayOnce("no system D-Bus");
    return std::nullopt;
  }
  sd_bus_error error{nullptr, nullptr, 0};  // SD_BUS_ERROR_NULL, without its C99 literal
  std::uint32_t state = 0;
  const int r =
      sd_bus_get_property_trivial(bus, "org.freedesktop.NetworkManager", "/org/freedesktop/NetworkManager",
                                  "org.freedesktop.NetworkManager", "State", &error, 'u', &state);
  // Stays empty when the call fails, so "no answer" is kept apart from "offline".
  std::optional<bool> online;
  if (r < 0) {
    SayOnce(std::string("NetworkManager does not answer on the system D-Bus (") +
            (error.message ? error.message : "no reply") + ")");
  } else {
    constexpr std::uint32_t kConnectedGlobal = 70;
    // The states rise with connectivity: 60, connected to the site only, counts as offline.
    online = state >= kConnectedGlobal;
  }
  sd_bus_error_free(&error);
  sd_bus_unref(bus);
  return online;
#else
  SayOnce("built without D-Bus");
  return std::nullopt;
#endif
}

bool HasDefaultRoute(std::string_view ipv4Routes, std::string_view ipv6Routes) {
  constexpr unsigned kRouteUp = 0x1;
  std::istringstream v4{std::string(ipv4Routes)};
  std::string line;
  std::getline(v4, line);  // the header
  while (std::getline(v4, line)) {
    std::istringstream fields(line);
    std::string interface, destination, gateway, flags, refs, use, metric, mask;
    if (!(fields >> interface >> destination >> gateway >> flags >> refs >> use >> metric >> mask)) continue;
    const unsigned flagBits = static_cast<unsigned>(std::strtoul(flags.c_str(), nullptr, 16));
    if (destination == "00000000" && mask == "00000000" && (flagBits & kRouteUp) != 0 && interface != "lo") {
      return true;
    }
  }
  // destination, prefix length, source, source prefix, next hop, metric, refs, use, flags, device
  std::istringstream v6{std::string(ipv6Routes)};
  // Unlike the IPv4 table this one has no header, so the first line is already a route.
  while (std::getline(v6, line)) {
    std::istringstream fields(line);
    std::string destination, prefix, source, sourcePrefix, nextHop, metric, refs, use, flags, device;
    if (!(fields >> destination >> prefix >> source >> sourcePrefix >> nextHop >> metric >> refs >> use >>
          flags >> device)) {
      continue;
    }
    const unsigned flagBits = static_cast<unsigned>(std::strtoul(flags.c_str(), nullptr, 16));
    if (destination == std::string(32, '0') && prefix == "00" && (flagBits & kRouteUp) != 0 &&
        device != "lo") {
      return true;
    }
  }
  return false;
}

bool HasDefaultRoute() {
  return HasDefaultRoute(ReadAll("/proc/net/route"), ReadAll("/proc/net/ipv6_route"));
}

}  // namespace platform
