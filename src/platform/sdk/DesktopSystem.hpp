#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What the desktop tells about the machine, for the desktop answers of the Android bridge.
namespace platform {

// One network interface as the system lists it: its flags (IFF_*) and the address family of one
// of its addresses (AF_INET, AF_INET6, ... ; AF_UNSPEC when the entry has no address).
struct NetworkInterfaceEntry {
  std::string name;
  unsigned int flags = 0;
  int family = 0;
};

// Whether the entry is a usable connection: up, running, not loopback, with an IPv4 or IPv6
// address.
bool IsUsableNetworkInterface(const NetworkInterfaceEntry& entry);

// The machine's interface entries now (one per address); empty when they cannot be listed.
std::vector<NetworkInterfaceEntry> ListNetworkInterfaces();

// Whether the machine is online now: NetworkManager's state where it runs, otherwise a default
// route through a usable interface.
bool HasNetworkConnection();

// The locale the user chose for messages, in the order POSIX gives the variables: LC_ALL, then
// LC_MESSAGES, then LANG; the first set, non-empty one wins. Empty when that one is "C" or
// "POSIX" or none is set. `getVariable` reads one variable (null when unset); the default reads
// the process environment.
using EnvironmentReader = std::function<const char*(const char* name)>;
std::string UserMessagesLocale(const EnvironmentReader& getVariable);
std::string UserMessagesLocale();

// Whether the desktop asks applications for less animation, as far as it can be read: GNOME's
// "enable-animations" of org.gnome.desktop.interface, through GIO's settings (no shell, no other
// program). The first call starts the reading on a thread of its own and answers nothing; later
// calls answer once it is done. Nothing when the desktop says nothing (no such setting).
std::optional<bool> DesktopPrefersReducedMotion();
// The reading itself, on the calling thread (what the thread above runs).
std::optional<bool> ReadDesktopReducedMotion();

}  // namespace platform
