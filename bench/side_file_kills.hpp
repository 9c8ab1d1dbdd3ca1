#pragma once

#include <filesystem>
#include <string>

namespace killtest {

// The kill test's side-file mode (see side_file_kills.cpp): `rounds` kills per side file, in
// folders under `root`. Prints a line per file; returns the number of rounds with a problem.
int RunSideFiles(const std::string& binary, int rounds, const std::filesystem::path& root);

}  // namespace killtest
