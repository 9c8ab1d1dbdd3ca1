#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace app {

// The exit status of a run refused because of its arguments or its input script.
inline constexpr int kUsageExitStatus = 2;

inline constexpr int kDefaultWindowWidth = 540;
inline constexpr int kDefaultWindowHeight = 960;
inline constexpr int kMaxWindowSide = 16384;

// Everything the `bananorbit` command line can say, filled in by ParseCommandLine before the
// game boots. Unset optionals mean "not given"; the run loop picks its own defaults for them
// (data folder under the XDG data home, assets beside the binary, run until the window closes).
struct Options {
  std::optional<std::filesystem::path> dataDir;    // --data-dir DIR
  std::optional<std::filesystem::path> assetsDir;  // --assets DIR
  // --seed N. When not given, a fresh random seed is drawn so that every run differs; the seed
  // is always usable, and `seedGiven` tells whether it came from the user (worth logging either
  // way, so that an interesting run can be repeated).
  std::uint64_t seed = 0;
  bool seedGiven = false;
  int windowWidth = kDefaultWindowWidth;  // --window WxH
  int windowHeight = kDefaultWindowHeight;
  bool fullscreen = false;                          // --fullscreen
  bool headless = false;                            // --headless
  std::optional<int> frames;                        // --frames N (N >= 1); never together with seconds
  std::optional<double> seconds;                    // --seconds S (S > 0)
  std::optional<std::filesystem::path> script;      // --script FILE
  bool dumpStore = false;                           // --dump-store
  bool dumpPlatform = false;                        // --dump-platform
  std::string consentRegion;                        // --consent-region eea|other (empty: locale)
  bool noAds = false;                               // --no-ads
  std::string network;                              // --network online|offline (empty: desktop's)
  std::optional<std::filesystem::path> screenshot;  // --screenshot FILE
  std::optional<std::filesystem::path> logFile;     // --log-file FILE
  std::string logLevel = "info";                    // --log-level debug|info|warning|error
  std::optional<int> world;                         // --world N (1..9)
  bool autoplay = false;                            // --autoplay
  bool version = false;                             // --version
  bool help = false;                                // --help (or -h)
};

// Either the parsed options or a one-line message saying which argument is wrong and what was
// expected; the caller prints the message and exits with kUsageExitStatus.
struct ParseResult {
  std::optional<Options> options;
  std::string error;

  bool Ok() const { return options.has_value(); }
};

// Parses the arguments after the program name. Values are given as "--opt value" or
// "--opt=value"; a value that itself starts with "--" must use the second form. Each option may
// be given once; unknown options and stray arguments are refused.
ParseResult ParseCommandLine(std::span<const std::string_view> args);
// The same for main's arguments; argv[0] (the program name) is skipped.
ParseResult ParseCommandLine(int argc, const char* const* argv);

// The usage text printed by --help: every option on one line.
std::string HelpText();
// "bananorbit 0.1.0", printed by --version.
std::string VersionText();

}  // namespace app
