#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// The platform's open-address operation: hands a web address to the system browser. On the
// desktop it starts `xdg-open` with the address as its single argument (never through a shell, so
// nothing in the address is interpreted), does not wait for it, and reaps it when it ends.
// Callers decide which addresses are allowed; this layer only refuses an empty one.
namespace platform {

// What opens an address; true when it was handed on. Tests install one that records the address
// instead of launching anything.
using UrlOpener = std::function<bool(const std::string& address)>;

// Opens `address` with the current opener (the desktop launcher unless one was set).
bool OpenUrl(std::string_view address);

// Replaces the opener; an empty function puts the desktop launcher back.
void SetUrlOpener(UrlOpener opener);

// The argument vector the desktop launcher starts: the program "xdg-open", then the address as
// one argument.
std::vector<std::string> UrlLauncherArguments(std::string_view address);

// Starts argv[0] (looked up in PATH) with `argv` as its argument vector, without a shell and
// without waiting; a background thread reaps it when it exits, so it never stays a zombie. The
// child's process id, or -1 (with a log line) when it could not be started.
int SpawnDetached(const std::vector<std::string>& argv);

}  // namespace platform
