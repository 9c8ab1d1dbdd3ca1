/*
 * Parses the command line and runs the game; a parse error goes to stderr with the usage status.
 */
#include <cstdio>

#include "app/App.hpp"
#include "app/CommandLine.hpp"

int main(int argc, char** argv) {
  const app::ParseResult parsed = app::ParseCommandLine(argc, argv);
  if (!parsed.Ok()) {
    std::fprintf(stderr, "bananorbit: %s\n", parsed.error.c_str());
    return app::kUsageExitStatus;
  }
  return app::Run(*parsed.options);
}
