/*
 * Feeds lists of words to the command line parser and compares the resulting options, or the exact
 * error message, with what is expected. A result holds options only when Ok() is true, so the
 * tests assert that before they read them. Tables of cases cover both ways of writing a value, the
 * ends of the allowed ranges, and the combinations that are refused. The last tests check the
 * argc/argv entry, which drops the program name, and the layout of the help and version texts.
 */
#include "app/CommandLine.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

// Copies the braced words into the list the parser takes, so that a test can write Parse({}) for
// an empty command line.
app::ParseResult Parse(std::initializer_list<std::string_view> args) {
  std::vector<std::string_view> list(args);
  return app::ParseCommandLine(list);
}

TEST(CommandLine, NoArgumentsGiveTheDefaults) {
  app::ParseResult result = Parse({});
  ASSERT_TRUE(result.Ok()) << result.error;
  const app::Options& o = *result.options;
  // Options without a default are empty optionals when not given, which is why they can be tested
  // as bools. The window size and the seed always have a value instead.
  EXPECT_FALSE(o.dataDir || o.assetsDir || o.script || o.screenshot || o.logFile);
  // A seed is drawn even when none is given, so only this flag tells a chosen seed from a random
  // one.
  EXPECT_FALSE(o.seedGiven);
  EXPECT_EQ(o.windowWidth, 540);
  EXPECT_EQ(o.windowHeight, 960);
  EXPECT_FALSE(o.fullscreen || o.headless || o.dumpStore || o.autoplay || o.version || o.help);
  EXPECT_FALSE(o.frames || o.seconds || o.world);
}

TEST(CommandLine, SeedIsFreshWhenNotGiven) {
  // Two 64-bit draws from the random device agreeing is not something a working parser does.
  app::ParseResult a = Parse({});
  app::ParseResult b = Parse({});
  ASSERT_TRUE(a.Ok() && b.Ok());
  EXPECT_NE(a.options->seed, b.options->seed);
}

// Every option but --headless, which cannot go with --screenshot (GoodValues has it).
TEST(CommandLine, EveryOptionInBothForms) {
  // The first list gives each value as the next word, the second after '=', and the second also
  // uses the short -h. Both must lead to the same options. --seconds is left out because it cannot
  // go with --frames. The values differ from the defaults, such as 720x1280 against 540x960, so an
  // ignored option would be noticed.
  const std::vector<std::vector<std::string_view>> forms = {
      {"--data-dir",
       "/tmp/data",
       "--assets",
       "/opt/assets",
       "--seed",
       "18446744073709551615",
       "--window",
       "720x1280",
       "--frames",
       "300",
       "--script",
       "run.txt",
       "--dump-store",
       "--screenshot",
       "shot.png",
       "--log-file",
       "log.txt",
       "--world",
       "9",
       "--autoplay",
       "--version",
       "--help"},
      {"--data-dir=/tmp/data", "--assets=/opt/assets", "--seed=18446744073709551615", "--window=720x1280",
       "--frames=300", "--script=run.txt", "--dump-store", "--screenshot=shot.png", "--log-file=log.txt",
       "--world=9", "--autoplay", "--version", "-h"},
  };
  for (const auto& args : forms) {
    app::ParseResult result = app::ParseCommandLine(args);
    ASSERT_TRUE(result.Ok()) << result.error;
    const app::Options& o = *result.options;
    EXPECT_EQ(o.dataDir, std::filesystem::path("/tmp/data"));
    EXPECT_EQ(o.assetsDir, std::filesystem::path("/opt/assets"));
    // The largest 64-bit unsigned value, 2^64 - 1, which a detour through a signed or
    // floating-point type would spoil.
    EXPECT_EQ(o.seed, 18446744073709551615ULL);
    EXPECT_TRUE(o.seedGiven);
    EXPECT_EQ(o.windowWidth, 720);
    EXPECT_EQ(o.windowHeight, 1280);
    EXPECT_FALSE(o.headless);
    EXPECT_FALSE(o.fullscreen);
    EXPECT_EQ(o.frames, 300);
    EXPECT_FALSE(o.seconds);
    EXPECT_EQ(o.script, std::filesystem::path("run.txt"));
    EXPECT_TRUE(o.dumpStore);
    EXPECT_EQ(o.screenshot, std::filesystem::path("shot.png"));
    EXPECT_EQ(o.logFile, std::filesystem::path("log.txt"));
    EXPECT_EQ(o.world, 9);
    EXPECT_TRUE(o.autoplay);
    EXPECT_TRUE(o.version);
    EXPECT_TRUE(o.help);
  }
}

TEST(CommandLine, GoodValues) {
  // Each case brings its own check as a plain function pointer; the lambdas convert to one only
  // because they capture nothing.
  struct Case {
    std::vector<std::string_view> args;
    void (*check)(const app::Options&);
  };
  const Case cases[] = {
      {{"--seconds", "2.5"}, [](const app::Options& o) { EXPECT_DOUBLE_EQ(*o.seconds, 2.5); }},
      {{"--seconds=0.001"}, [](const app::Options& o) { EXPECT_DOUBLE_EQ(*o.seconds, 0.001); }},
      {{"--seed", "0"},
       [](const app::Options& o) {
         // Zero is a valid seed, so the flag and not the value must say that it was given.
         EXPECT_TRUE(o.seedGiven);
         EXPECT_EQ(o.seed, 0u);
       }},
      {{"--window", "1x16384"},
       [](const app::Options& o) {
         // Both ends of the allowed range for a side; BadArgumentsNameTheProblem goes one step
         // beyond each with 0 and 16385.
         EXPECT_EQ(o.windowWidth, 1);
         EXPECT_EQ(o.windowHeight, 16384);
       }},
      {{"--window=1080X1920"},
       [](const app::Options& o) {
         // A capital X separates the sides as well.
         EXPECT_EQ(o.windowWidth, 1080);
         EXPECT_EQ(o.windowHeight, 1920);
       }},
      {{"--fullscreen"}, [](const app::Options& o) { EXPECT_TRUE(o.fullscreen); }},
      {{"--headless", "--script", "run.txt"}, [](const app::Options& o) { EXPECT_TRUE(o.headless); }},
      {{"--frames", "1"}, [](const app::Options& o) { EXPECT_EQ(o.frames, 1); }},
      {{"--world", "1"}, [](const app::Options& o) { EXPECT_EQ(o.world, 1); }},
      {{"--dump-platform"}, [](const app::Options& o) { EXPECT_TRUE(o.dumpPlatform); }},
      {{"--consent-region", "eea"}, [](const app::Options& o) { EXPECT_EQ(o.consentRegion, "eea"); }},
      {{"--consent-region=other"}, [](const app::Options& o) { EXPECT_EQ(o.consentRegion, "other"); }},
      {{"--network", "offline"}, [](const app::Options& o) { EXPECT_EQ(o.network, "offline"); }},
      {{"--no-ads"},
       [](const app::Options& o) {
         EXPECT_TRUE(o.noAds);
         EXPECT_EQ(o.consentRegion, "");
       }},
      // A value that starts with "--" can still be passed with '='.
      {{"--script=--odd-name"},
       [](const app::Options& o) { EXPECT_EQ(o.script, std::filesystem::path("--odd-name")); }},
      // A value containing '=' keeps everything after the first one.
      {{"--data-dir=/tmp/a=b"},
       [](const app::Options& o) { EXPECT_EQ(o.dataDir, std::filesystem::path("/tmp/a=b")); }},
  };
  for (const Case& c : cases) {
    app::ParseResult result = app::ParseCommandLine(c.args);
    // ASSERT, because the check reads the options, which a failed parse does not have. The message
    // uses front(), so a case needs at least one word.
    ASSERT_TRUE(result.Ok()) << c.args.front() << ": " << result.error;
    c.check(*result.options);
  }
}

TEST(CommandLine, BadArgumentsNameTheProblem) {
  struct Case {
    std::vector<std::string_view> args;
    std::string expected;  // the whole message, so that the wording stays helpful
  };
  // The form is checked before the range: "540x" is not WxH, while "-5x960" is and fails on its
  // range. A next word starting with "--" is never taken as a value, so --data-dir reports none
  // given, but "-1" is taken and then refused. "--log-file=" does give a value, an empty one, and
  // gets another message. 18446744073709551616 is one above the largest seed. "inf" and "nan" need
  // refusing explicitly, as number parsers commonly accept them. A repeated option is refused even
  // when its two forms are mixed.
  const Case cases[] = {
      {{"--foo"}, "unknown option '--foo'; see --help"},
      {{"--foo=1"}, "unknown option '--foo'; see --help"},
      {{"-x"}, "unknown option '-x'; see --help"},
      {{"level2"}, "unexpected argument 'level2'; options start with '--', see --help"},
      {{"--window", "abc"}, "--window expects WxH, e.g. 540x960; got 'abc'"},
      {{"--window=540"}, "--window expects WxH, e.g. 540x960; got '540'"},
      {{"--window", "540x"}, "--window expects WxH, e.g. 540x960; got '540x'"},
      {{"--window", "-5x960"}, "--window expects each side from 1 to 16384; got '-5x960'"},
      {{"--window", "0x960"}, "--window expects each side from 1 to 16384; got '0x960'"},
      {{"--window", "540x16385"}, "--window expects each side from 1 to 16384; got '540x16385'"},
      {{"--window", "540x960x2"}, "--window expects WxH, e.g. 540x960; got '540x960x2'"},
      {{"--seed", "-1"}, "--seed expects a whole number from 0 to 18446744073709551615; got '-1'"},
      {{"--seed", "18446744073709551616"},
       "--seed expects a whole number from 0 to 18446744073709551615; got '18446744073709551616'"},
      {{"--seed", "12ab"}, "--seed expects a whole number from 0 to 18446744073709551615; got '12ab'"},
      {{"--frames", "0"}, "--frames expects a whole number of frames, 1 or more; got '0'"},
      {{"--frames", "1.5"}, "--frames expects a whole number of frames, 1 or more; got '1.5'"},
      {{"--frames", "99999999999"},
       "--frames expects a whole number of frames, 1 or more; got '99999999999'"},
      {{"--seconds", "0"}, "--seconds expects a number of seconds above 0, e.g. 2.5; got '0'"},
      {{"--seconds", "-2"}, "--seconds expects a number of seconds above 0, e.g. 2.5; got '-2'"},
      {{"--seconds", "inf"}, "--seconds expects a number of seconds above 0, e.g. 2.5; got 'inf'"},
      {{"--seconds", "nan"}, "--seconds expects a number of seconds above 0, e.g. 2.5; got 'nan'"},
      {{"--world", "0"}, "--world expects a world number from 1 to 9; got '0'"},
      {{"--world", "10"}, "--world expects a world number from 1 to 9; got '10'"},
      {{"--world", "two"}, "--world expects a world number from 1 to 9; got 'two'"},
      {{"--consent-region", "EEA"}, "--consent-region expects eea or other; got 'EEA'"},
      {{"--consent-region", "us"}, "--consent-region expects eea or other; got 'us'"},
      {{"--network", "up"}, "--network expects online or offline; got 'up'"},
      {{"--script"}, "--script expects FILE but none was given"},
      {{"--data-dir", "--headless"}, "--data-dir expects DIR but none was given"},
      {{"--seed"}, "--seed expects N but none was given"},
      {{"--log-file="}, "--log-file expects a path; got ''"},
      {{"--headless=yes"}, "--headless takes no value; got 'yes'"},
      {{"--seed", "1", "--seed=2"}, "--seed is given more than once"},
      {{"--frames", "10", "--seconds", "1"}, "--frames and --seconds cannot be used together; choose one"},
      {{"--fullscreen", "--headless"}, "--fullscreen needs a window and cannot be used with --headless"},
      // A headless run draws nothing: the picture could only fail to be written at the end.
      {{"--log-level", "loud"}, "--log-level expects debug, info, warning or error; got 'loud'"},
      {{"--headless", "--screenshot", "out/shot.png"},
       "--screenshot out/shot.png needs a window and cannot be used with --headless"},
  };
  for (const Case& c : cases) {
    app::ParseResult result = app::ParseCommandLine(c.args);
    // The expected message labels the failure, since it identifies the case better than the
    // arguments would.
    EXPECT_FALSE(result.Ok()) << c.expected;
    EXPECT_EQ(result.error, c.expected);
  }
}

TEST(CommandLine, ArgcArgvSkipsTheProgramName) {
  // The count of 4 includes the program name. Were it not skipped, it would be refused as an
  // unexpected argument, as 'level2' is above.
  const char* argv[] = {"bananorbit", "--headless", "--seed", "7"};
  app::ParseResult result = app::ParseCommandLine(4, argv);
  ASSERT_TRUE(result.Ok()) << result.error;
  EXPECT_TRUE(result.options->headless);
  EXPECT_EQ(result.options->seed, 7u);
}

TEST(CommandLine, HelpListsEveryOptionOnItsOwnLine) {
  const std::string help = app::HelpText();
  for (std::string_view option :
       {"--data-dir DIR", "--assets DIR", "--seed N", "--window WxH", "--fullscreen", "--headless",
        "--frames N", "--seconds S", "--script FILE", "--dump-store", "--screenshot FILE", "--log-file FILE",
        "--world N", "--autoplay", "--version", "--help"}) {
    // The line break and two spaces in front tie the match to the start of a line, so a mention
    // inside another option's description does not count. The space behind demands that the option
    // ends there and a description can follow.
    EXPECT_NE(help.find("\n  " + std::string(option) + " "), std::string::npos) << option;
  }
}

TEST(CommandLine, VersionNamesTheGameAndItsVersion) {
  const std::string version = app::VersionText();
  // ASSERT, because the substr below removes exactly these 11 characters and would throw on a
  // shorter text.
  ASSERT_TRUE(version.starts_with("bananorbit ")) << version;
  // The version comes from the build as MAJOR.MINOR.PATCH.
  std::string_view number = std::string_view(version).substr(11);
  // Two dots mean three parts, as in 1.2.3. The number itself is left open, so a new release does
  // not break the test.
  EXPECT_EQ(std::count(number.begin(), number.end(), '.'), 2) << version;
  // The empty check must come before front(). The cast is needed because isdigit is undefined for
  // negative char values.
  EXPECT_TRUE(!number.empty() && std::isdigit(static_cast<unsigned char>(number.front()))) << version;
}

}  // namespace
