/*
 * Turns the program's arguments into an Options value or one error message, and builds the help
 * and version texts. Both ParseCommandLine overloads end in a single Parser::Run, which splits an
 * argument into name and value, looks the name up in kOptionDefs, and lets Apply check the value
 * and store it in options_. The first failure stops the parse. Rules that involve two options, and
 * the drawing of a seed, wait until the loop is over. HelpText prints from the same table that Run
 * looks names up in.
 */
#include "app/CommandLine.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <random>
#include <set>
#include <vector>

#include "kljucevi/Kljucevi.hpp"

#ifndef BANANORBIT_VERSION
#error "BANANORBIT_VERSION must be defined by the build"
#endif

namespace app {
namespace {

// One row per option: the parser, the help text and the duplicate check all read this table,
// so an option cannot be accepted without being documented.
struct OptionDef {
  std::string_view name;
  // Run decides by this field alone whether the option consumes a value; the text itself serves
  // only the help and the "expects" message.
  std::string_view valueName;  // empty for a switch
  std::string_view help;
};

// A new row needs a matching branch in Apply, or the option is found here and then refused as
// "listed but not handled". HelpText prints the rows in this order.
constexpr OptionDef kOptionDefs[] = {
    {"--data-dir", "DIR", "folder of the saved game and log (default: XDG data home)"},
    {"--assets", "DIR", "asset folder (default: beside the binary, or installed)"},
    {"--seed", "N", "seed of the random source, 0..2^64-1 (default: a fresh one)"},
    {"--window", "WxH", "window size in pixels, sides 1..16384 (default: 540x960)"},
    {"--fullscreen", "", "open the window full screen"},
    {"--headless", "", "run without a window or sound device (the null backend)"},
    {"--frames", "N", "stop after N frames (N >= 1); not with --seconds"},
    {"--seconds", "S", "stop after S seconds of real time (S > 0)"},
    {"--script", "FILE", "play the timed input in FILE (see below)"},
    {"--dump-store", "", "print the stored keys, types and values as JSON at the end"},
    {"--dump-platform", "",
     "print the state of the desktop stand-ins of the phone services as JSON at the end"},
    {"--consent-region", "REGION",
     "where the consent platform places the player: eea or other (default: the locale)"},
    {"--no-ads", "", "every advertisement load fails with no fill"},
    {"--network", "STATE", "the network the phone services see: online or offline (default: the desktop's)"},
    {"--screenshot", "FILE", "save the last frame drawn to FILE (PNG)"},
    {"--log-file", "FILE", "also write the log to FILE"},
    {"--log-level", "LEVEL",
     "lowest level of the lines logged: debug (every shot of the aiming player), info (default), warning or "
     "error"},
    {"--world", "N", "start world N (1..{worlds}) at once, as a restart does"},
    {"--autoplay", "", "let the aiming player play (demo mode)"},
    {"--version", "", "print the version and exit"},
    {"--help", "", "print this help and exit (also -h)"},
};

// Matches the whole name including the dashes, so "--head" does not find "--headless". The pointer
// leads into the constant table and stays valid for the whole run.
const OptionDef* FindOptionDef(std::string_view name) {
  for (const OptionDef& def : kOptionDefs) {
    if (def.name == name) return &def;
  }
  return nullptr;
}

std::string Quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

// from_chars refuses a leading '+', accepts nothing after the number only if we check `ptr`,
// and for doubles accepts "inf" and "nan", which no option wants; all of that is handled here.
template <typename T>
std::optional<T> ParseWhole(std::string_view text) {
  T value{};
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // "12x" stops with ptr at the 'x' and is refused, as is a number too large for T, which sets ec.
  // For an unsigned T a leading '-' is refused too, so "-1" is no seed.
  if (ec != std::errc() || ptr != end || text.empty()) return std::nullopt;
  return value;
}

std::optional<double> ParseFiniteDouble(std::string_view text) {
  std::optional<double> value = ParseWhole<double>(text);
  if (!value || !std::isfinite(*value)) return std::nullopt;
  return value;
}

// Holds the state of one parse so that each option handler can report in the same words.
class Parser {
 public:
  // Good for one call per Parser: options_ and seen_ are not reset, so a second call would report
  // options of the first as given twice.
  ParseResult Run(std::span<const std::string_view> args) {
    for (std::size_t i = 0; i < args.size(); ++i) {
      std::string_view arg = args[i];
      // Done before the dash checks, which would refuse a single dash, and before the duplicate
      // check, so that "-h --help" counts as the same option twice.
      if (arg == "-h") arg = "--help";
      if (!arg.starts_with("--")) {
        if (arg.size() > 1 && arg.starts_with('-')) {
          return Fail("unknown option " + Quoted(arg) + "; see --help");
        }
        return Fail("unexpected argument " + Quoted(arg) + "; options start with '--', see --help");
      }
      std::string_view name = arg;
      std::optional<std::string_view> value;
      // Only the first '=' splits, so "--script=a=b" gives the value "a=b". "--script=" gives a
      // present but empty value, which differs from no value at all: it does not take the next
      // argument.
      if (std::size_t eq = arg.find('='); eq != std::string_view::npos) {
        name = arg.substr(0, eq);
        value = arg.substr(eq + 1);
      }
      const OptionDef* def = FindOptionDef(name);
      if (def == nullptr) return Fail("unknown option " + Quoted(name) + "; see --help");
      // The name is stored without its value, so "--seed=1 --seed 2" is caught although the two
      // are written differently.
      if (!seen_.insert(name).second) {
        return Fail(std::string(name) + " is given more than once");
      }
      if (def->valueName.empty()) {
        if (value) return Fail(std::string(name) + " takes no value; got " + Quoted(*value));
      } else if (!value) {
        // A following option is taken as a forgotten value, not as the value itself:
        // "--script --headless" is far more likely a mistake than a file named "--headless".
        if (i + 1 >= args.size() || args[i + 1].starts_with("--")) {
          return Fail(std::string(name) + " expects " + std::string(def->valueName) + " but none was given");
        }
        // Moves i past the value so that the loop does not read it as an option. A value with a
        // single dash gets through: "--frames -5" is refused later by the range check in Apply.
        value = args[++i];
      }
      // A switch passes an empty value, which Apply does not look at. When Apply returns false,
      // error_ already holds the message.
      if (!Apply(name, value.value_or(std::string_view{}))) return Fail(error_);
    }
    // Pairs are checked after the loop so that the order of the options makes no difference.
    if (options_.frames && options_.seconds) {
      return Fail("--frames and --seconds cannot be used together; choose one");
    }
    if (options_.fullscreen && options_.headless) {
      return Fail("--fullscreen needs a window and cannot be used with --headless");
    }
    if (options_.screenshot && options_.headless) {
      // A headless run draws nothing that could be saved.
      return Fail("--screenshot " + options_.screenshot->string() +
                  " needs a window and cannot be used with --headless");
    }
    if (!options_.seedGiven) {
      std::random_device device;
      // Two draws fill the 64 bits, one the upper half and one the lower. seedGiven stays false,
      // which marks the seed as drawn here.
      options_.seed = (static_cast<std::uint64_t>(device()) << 32) ^ device();
    }
    return ParseResult{options_, {}};
  }

 private:
  ParseResult Fail(std::string message) { return ParseResult{std::nullopt, std::move(message)}; }

  // Returns false in every case, so that a branch of Apply can record the message and fail in one
  // statement. "--frames 0" gives "--frames expects a whole number of frames, 1 or more; got '0'".
  bool Expect(std::string_view name, std::string_view what, std::string_view got) {
    error_ = std::string(name) + " expects " + std::string(what) + "; got " + Quoted(got);
    return false;
  }

  // Refuses only an empty path; whether the file or folder exists is not checked here.
  bool Path(std::string_view name, std::string_view value, std::optional<std::filesystem::path>& target) {
    if (value.empty()) return Expect(name, "a path", value);
    target = std::filesystem::path(std::string(value));
    return true;
  }

  // Expects a name that FindOptionDef has found. Text is copied into options_, because `value` is
  // only a view of the caller's argument.
  bool Apply(std::string_view name, std::string_view value) {
    if (name == "--data-dir") return Path(name, value, options_.dataDir);
    if (name == "--assets") return Path(name, value, options_.assetsDir);
    if (name == "--script") return Path(name, value, options_.script);
    if (name == "--screenshot") return Path(name, value, options_.screenshot);
    if (name == "--log-file") return Path(name, value, options_.logFile);
    if (name == "--seed") {
      std::optional<std::uint64_t> seed = ParseWhole<std::uint64_t>(value);
      if (!seed) return Expect(name, "a whole number from 0 to 18446744073709551615", value);
      options_.seed = *seed;
      // Keeps Run from drawing a seed over this one; the number alone could not tell, since
      // "--seed 0" equals the default.
      options_.seedGiven = true;
      return true;
    }
    if (name == "--window") {
      std::size_t x = value.find_first_of("xX");
      std::optional<int> width, height;
      // Without an 'x' both sides stay unset and the format message follows. "540x960" splits into
      // 540 and 960; in "540x960x2" the height would be "960x2", which is refused.
      if (x != std::string_view::npos) {
        width = ParseWhole<int>(value.substr(0, x));
        height = ParseWhole<int>(value.substr(x + 1));
      }
      if (!width || !height) return Expect(name, "WxH, e.g. 540x960", value);
      // The message below and the --window help row spell out 16384, so a change of kMaxWindowSide
      // must be carried into both.
      if (*width < 1 || *width > kMaxWindowSide || *height < 1 || *height > kMaxWindowSide) {
        return Expect(name, "each side from 1 to 16384", value);
      }
      options_.windowWidth = *width;
      options_.windowHeight = *height;
      return true;
    }
    if (name == "--frames") {
      std::optional<int> frames = ParseWhole<int>(value);
      if (!frames || *frames < 1) return Expect(name, "a whole number of frames, 1 or more", value);
      options_.frames = *frames;
      return true;
    }
    if (name == "--seconds") {
      std::optional<double> seconds = ParseFiniteDouble(value);
      if (!seconds || *seconds <= 0) return Expect(name, "a number of seconds above 0, e.g. 2.5", value);
      options_.seconds = *seconds;
      return true;
    }
    if (name == "--world") {
      std::optional<int> world = ParseWhole<int>(value);
      if (!world || *world < 1 || *world > kljucevi::kBrojSvetova) {
        return Expect(name, "a world number from 1 to " + std::to_string(kljucevi::kBrojSvetova), value);
      }
      options_.world = *world;
      return true;
    }
    if (name == "--log-level") {
      if (value != "debug" && value != "info" && value != "warning" && value != "error") {
        return Expect(name, "debug, info, warning or error", value);
      }
      options_.logLevel = std::string(value);
      return true;
    }
    if (name == "--consent-region") {
      if (value != "eea" && value != "other") return Expect(name, "eea or other", value);
      options_.consentRegion = std::string(value);
      return true;
    }
    if (name == "--network") {
      if (value != "online" && value != "offline") return Expect(name, "online or offline", value);
      options_.network = std::string(value);
      return true;
    }
    if (name == "--fullscreen") return Set(options_.fullscreen);
    if (name == "--headless") return Set(options_.headless);
    if (name == "--dump-store") return Set(options_.dumpStore);
    if (name == "--dump-platform") return Set(options_.dumpPlatform);
    if (name == "--no-ads") return Set(options_.noAds);
    if (name == "--autoplay") return Set(options_.autoplay);
    if (name == "--version") return Set(options_.version);
    if (name == "--help") return Set(options_.help);
    // Reached only when a table row has no branch above.
    error_ = "option " + Quoted(name) + " is listed but not handled";
    return false;
  }

  static bool Set(bool& flag) {
    flag = true;
    return true;
  }

  Options options_;
  // Views of the caller's arguments, which must therefore outlive the parse.
  std::set<std::string_view, std::less<>> seen_;
  std::string error_;
};

}  // namespace

ParseResult ParseCommandLine(std::span<const std::string_view> args) { return Parser().Run(args); }

ParseResult ParseCommandLine(int argc, const char* const* argv) {
  std::vector<std::string_view> args;
  // Starts at 1 to skip the program name; with argc 0 or 1 the list stays empty and the defaults
  // apply.
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  return ParseCommandLine(args);
}

std::string HelpText() {
  std::string text =
      "usage: bananorbit [OPTIONS]\n"
      "\n"
      "Opens the game in a window. With --headless the same game runs without one,\n"
      "for --frames or --seconds, driven by an input --script.\n"
      "\n"
      "options (a value may also be written --opt=VALUE):\n";
  std::size_t column = 0;
  for (const OptionDef& def : kOptionDefs) {
    // The 1 is the space between name and value. It is counted for switches too, so the column is
    // never narrower than a row's left part and the unsigned subtraction below cannot wrap.
    column = std::max(column, def.name.size() + 1 + def.valueName.size());
  }
  for (const OptionDef& def : kOptionDefs) {
    std::string left = std::string(def.name);
    if (!def.valueName.empty()) left += " " + std::string(def.valueName);
    std::string help(def.help);
    if (const auto at = help.find("{worlds}"); at != std::string::npos) {
      // 8 is the length of "{worlds}". Filling in the number here keeps the help in step with the
      // limit Apply checks.
      help.replace(at, 8, std::to_string(kljucevi::kBrojSvetova));
    }
    // The longest left part, "--consent-region REGION", has 23 characters, so "--seed N" with 8
    // gets 23 - 8 + 2 = 17 spaces.
    text += "  " + left + std::string(column - left.size() + 2, ' ') + help + "\n";
  }
  // Unlike the option rows, this list is typed by hand: a new script command has to be added here
  // as well.
  text +=
      "\n"
      "script lines: at SECONDS COMMAND, one per line, where COMMAND is one of\n"
      "  tap X Y | press X Y | release X Y | tap-object NAME | await NAME | back |\n"
      "  background | foreground | key NAME | screenshot FILE | quit\n"
      "  SECONDS is real time since the start; X Y are pixels from the top-left corner;\n"
      "  blank lines and lines starting with '#' are ignored.\n"
      "\n"
      "exit status: 0 when the run ends normally, 2 for bad arguments or a bad script.\n";
  return text;
}

// The macro must expand to a quoted string; a bare 0.1.0 would not compile.
std::string VersionText() { return std::string("bananorbit ") + BANANORBIT_VERSION; }

}  // namespace app
