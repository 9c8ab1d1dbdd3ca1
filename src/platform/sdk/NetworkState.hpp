#pragma once

#include <optional>
#include <string_view>

// Whether the desktop is online, from the desktop's own view of it: NetworkManager's state over
// the system D-Bus where NetworkManager runs, otherwise whether the kernel has a default route.
namespace platform {

// NetworkManager's "State" property as online (CONNECTED_GLOBAL) or not; nullopt when there is
// no system bus or no NetworkManager on it (a log line says which, once per run).
std::optional<bool> NetworkManagerOnline();

// Whether the routing tables (the text of /proc/net/route and /proc/net/ipv6_route) hold a
// default route that is up.
bool HasDefaultRoute(std::string_view ipv4Routes, std::string_view ipv6Routes);
// ... of this machine now.
bool HasDefaultRoute();

}  // namespace platform
