#pragma once

#include <functional>
#include <string>
#include <vector>

// Opens the desktop's network settings, where a settings program is installed: GNOME's, KDE's or
// NetworkManager's connection editor, found in PATH and started without a shell.
namespace platform {

// The argument vector of the first installed settings program (`installed` tells whether a
// program name is found in PATH); empty when none is.
std::vector<std::string> NetworkSettingsCommand(const std::function<bool(const std::string&)>& installed);
// Whether `program` is an executable file in one of PATH's folders.
bool IsProgramInPath(const std::string& program);

// What starts a program (argv) without waiting; the process id or -1. Tests install one that
// records the command instead.
using ProgramSpawner = std::function<int(const std::vector<std::string>& argv)>;
void SetProgramSpawner(ProgramSpawner spawner);

// Opens the settings: true when a program was started, false (with a log line) when none is
// installed or it could not start.
bool OpenNetworkSettings();

}  // namespace platform
