#pragma once

#include <string>
#include <vector>

namespace harness {

struct ProcessResult {
  int exitStatus = -1;  // the exit status, or 128 + signal number when killed by a signal
  std::string out;
  std::string err;
};

// Runs a program with its arguments (no shell), extra environment entries ("NAME=value") added
// to the current environment, and collects its standard output and error.
ProcessResult RunProcess(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv = {});

}  // namespace harness
