#pragma once

#include "app/CommandLine.hpp"

namespace app {

// The exit status of a start refused because a game is already running on its data folder.
inline constexpr int kAlreadyRunningExitStatus = 3;

// Runs the game as the command line asks: boots a session on the SDL or the null backend, plays
// the script, steps frames until the window closes, the game quits or the frame or time limit
// is reached, then writes the screenshot and the store dump. Returns the process exit status:
// 0 after a normal run, 1 when the game could not start, kUsageExitStatus for a bad script,
// kAlreadyRunningExitStatus when another game holds the data folder, and 128 + N after a
// headless run stopped by SIGINT or SIGTERM (N), which closes the store as a normal end does.
int Run(const Options& options);

}  // namespace app
