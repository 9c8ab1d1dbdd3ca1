#pragma once

#include <string>
#include <string_view>

// The desktop's own version of the native utility library: registered on the Android class bridge
// under the library's class name, with the static "getInstance" and the instance methods
// "IsNetworkAvailable" (the machine's network interfaces) and
// "ReturnDeviceLocalizationFullNameOnDaviridEreVadov" (the user's locale as a language key).

// The language key of the game (e.g. "Srpski") for a POSIX locale name such as "sr_RS.UTF-8",
// "pt_BR" or "de"; "Engleski" when the locale is empty or names no language the game has.
std::string LanguageKeyForLocale(std::string_view locale);

// Registers (again) the desktop library on the bridge; returns true so it can run at start-up.
bool RegisterDesktopMiscellaneousLibrary();
