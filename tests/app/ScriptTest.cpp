/*
 * Checks the scripts that drive the game, from text to input events. Tables of single lines and
 * short texts go through app::ParseScript, and real files in a temporary folder go through
 * app::LoadScript, which adds the file's name to the errors. The last part hands parsed commands
 * to app::ScriptPlayer and calls it once per frame with times made up by the test, so neither a
 * clock nor a window is needed. There a script must be loaded before the first frame is fed, and
 * the objects it may tap or await come from a map the test can change between frames.
 */
#include "app/Script.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/log/Log.hpp"

namespace {

using app::ScriptCommand;
using Kind = ScriptCommand::Kind;
using platform::InputEvent;
using platform::KeyCode;

// ---- parsing ----

TEST(ScriptParse, EachCommand) {
  // One script line and the command it must give. Fields that the command does not use are
  // expected to keep their defaults: an empty position, an empty name and KeyCode::None.
  struct Case {
    std::string_view line;
    Kind kind;
    double at;
    platform::Vec2 position;
    std::string name;
    KeyCode key;
  };
  // The rows also fix the rules for blanks and names: blanks around an object or file name are cut
  // but those inside it stay, key names may be in lower case, Escape gives the same key code as
  // the back button, and tabs or runs of blanks separate words as one blank does.
  const Case cases[] = {
      {"at 1.5 tap 270 480", Kind::Tap, 1.5, {270, 480}, "", KeyCode::None},
      {"at 0 press 0 0", Kind::Press, 0, {0, 0}, "", KeyCode::None},
      {"at 2 release 12.5 959", Kind::Release, 2, {12.5f, 959}, "", KeyCode::None},
      {"at 3 tap-object Play", Kind::TapObject, 3, {}, "Play", KeyCode::None},
      {"at 3 tap-object   Sound On Button  ", Kind::TapObject, 3, {}, "Sound On Button", KeyCode::None},
      {"at 4 back", Kind::Back, 4, {}, "", KeyCode::None},
      {"at 5 background", Kind::Background, 5, {}, "", KeyCode::None},
      {"at 6 foreground", Kind::Foreground, 6, {}, "", KeyCode::None},
      {"at 7 key Space", Kind::Key, 7, {}, "", KeyCode::Space},
      {"at 7 key f5", Kind::Key, 7, {}, "", KeyCode::F5},
      {"at 7 key Escape", Kind::Key, 7, {}, "", KeyCode::Back},
      {"at 8 quit", Kind::Quit, 8, {}, "", KeyCode::None},
      {"at 8 screenshot shots/map 1.png ", Kind::Screenshot, 8, {}, "shots/map 1.png", KeyCode::None},
      {"at 9 await NastaviDugme", Kind::Await, 9, {}, "NastaviDugme", KeyCode::None},
      {"\tat  9\ttap  1   2  ", Kind::Tap, 9, {1, 2}, "", KeyCode::None},
  };
  for (const Case& c : cases) {
    app::ScriptParseResult result = app::ParseScript(c.line);
    // Asserted, together with the size below, because commands[0] would read past the end of an
    // empty list.
    ASSERT_TRUE(result.Ok()) << c.line << ": " << result.error;
    ASSERT_EQ(result.commands.size(), 1u) << c.line;
    const ScriptCommand& command = result.commands[0];
    EXPECT_EQ(command.kind, c.kind) << c.line;
    EXPECT_DOUBLE_EQ(command.at, c.at) << c.line;
    // Compared exactly, which works because the coordinates in the table, 12.5 among them, have an
    // exact float value.
    EXPECT_EQ(command.position, c.position) << c.line;
    EXPECT_EQ(command.name, c.name) << c.line;
    EXPECT_EQ(command.key, c.key) << c.line;
    EXPECT_EQ(command.line, 1) << c.line;
  }
}

TEST(ScriptParse, CommentsAndBlankLinesKeepLineNumbers) {
  const char* text =
      "# start the game\r\n"
      "\r\n"
      "at 1 tap-object Play\r\n"
      "   # a comment after blanks\n"
      "\t\n"
      "at 2 back";  // no newline at the end
  app::ScriptParseResult result = app::ParseScript(text);
  ASSERT_TRUE(result.Ok()) << result.error;
  ASSERT_EQ(result.commands.size(), 2u);
  EXPECT_EQ(result.commands[0].line, 3);
  EXPECT_EQ(result.commands[0].name, "Play");  // the '\r' is not part of the name
  EXPECT_EQ(result.commands[1].line, 6);
  EXPECT_EQ(result.commands[1].kind, Kind::Back);
}

TEST(ScriptParse, EmptyScriptIsGood) {
  app::ScriptParseResult result = app::ParseScript("# nothing to do\n\n");
  EXPECT_TRUE(result.Ok()) << result.error;
  EXPECT_TRUE(result.commands.empty());
}

TEST(ScriptParse, SortedByTimeKeepingTextOrderForEqualTimes) {
  // Sorted by time, the lines come as 3 (0.5 s), then 2, 4 and 5 (all 1 s, in the order of the
  // text), then 1 (2 s). An unstable sort could mix up the three keys.
  app::ScriptParseResult result = app::ParseScript(
      "at 2 quit\n"
      "at 1 key A\n"
      "at 0.5 background\n"
      "at 1 key B\n"
      "at 1 key C\n");
  ASSERT_TRUE(result.Ok()) << result.error;
  std::vector<int> lines;
  // The line number serves as the identity of a command, which shows the order without comparing
  // the other fields.
  for (const ScriptCommand& c : result.commands) lines.push_back(c.line);
  EXPECT_EQ(lines, (std::vector<int>{3, 2, 4, 5, 1}));
}

TEST(ScriptParse, BadLinesGiveTheLineAndTheProblem) {
  struct Case {
    std::string text;
    std::string expected;
  };
  // Some rows guard against lenient number parsing: '1s' and '2O' (with a letter O) begin with a
  // good number but must be refused whole. 'nan' is a number to the usual parsers, but every
  // comparison with it is false, so it could neither be sorted by time nor come due.
  const Case cases[] = {
      {"at 1 jump",
       "line 1: unknown command 'jump'; expected one of tap, press, release, "
       "tap-object, await, back, background, foreground, key, screenshot, quit"},
      {"\n# fine\nTap 1 2", "line 3: expected 'at SECONDS COMMAND'; got 'Tap'"},
      {"at", "line 1: 'at' needs a time in seconds and a command"},
      {"at 1",
       "line 1: missing command after the time; expected one of tap, press, release, "
       "tap-object, await, back, background, foreground, key, screenshot, quit"},
      {"at soon tap 1 2", "line 1: bad time 'soon'; expected seconds, e.g. 1.5"},
      {"at 1s tap 1 2", "line 1: bad time '1s'; expected seconds, e.g. 1.5"},
      {"at nan quit", "line 1: bad time 'nan'; expected seconds, e.g. 1.5"},
      {"at -0.5 tap 1 2", "line 1: time '-0.5' is negative; times count from the start"},
      {"at 1 tap 10", "line 1: tap expects X Y (pixels from the top-left corner)"},
      {"at 1 press", "line 1: press expects X Y (pixels from the top-left corner)"},
      {"at 1 tap 10 20 30", "line 1: tap takes only X Y; unexpected '30'"},
      {"at 1 release ten 20", "line 1: release: bad X 'ten'; expected a number of pixels"},
      {"at 1 tap 10 2O", "line 1: tap: bad Y '2O'; expected a number of pixels"},
      {"at 1 tap -1 20", "line 1: tap: X '-1' is negative; pixels count from the top-left corner"},
      {"at 1 tap-object", "line 1: tap-object expects an object name"},
      {"at 1 tap-object   \t", "line 1: tap-object expects an object name"},
      {"at 1 screenshot", "line 1: screenshot expects a file name (PNG)"},
      {"at 1 await", "line 1: await expects an object name"},
      {"at 1 back now", "line 1: back takes no arguments; unexpected 'now'"},
      {"at 1 quit 0", "line 1: quit takes no arguments; unexpected '0'"},
      {"at 1 background x", "line 1: background takes no arguments; unexpected 'x'"},
      {"at 1 key", "line 1: key expects a key name, e.g. Space, Return, A or F5"},
      {"at 1 key Space Return", "line 1: key takes one key name; unexpected 'Return'"},
      {"at 1 key Hyper",
       "line 1: unknown key 'Hyper'; expected a letter, a digit, Space, Return, "
       "Backspace, Tab, Left, Right, Up, Down, F1..F12 or Escape"},
      // The first bad line is reported, even after good ones.
      {"at 1 tap 1 2\nat 2 back\n\nat 3 hop",
       "line 4: unknown command 'hop'; expected one of tap, "
       "press, release, tap-object, await, back, background, "
       "foreground, key, screenshot, quit"},
  };
  for (const Case& c : cases) {
    app::ScriptParseResult result = app::ParseScript(c.text);
    EXPECT_FALSE(result.Ok()) << c.text;
    // The whole message is compared, so a change of wording, or a new command in the list of
    // expected ones, has to be made here too.
    EXPECT_EQ(result.error, c.expected);
    // An error leaves no commands at all, not even those read before it: in the last row two good
    // lines come before the bad one.
    EXPECT_TRUE(result.commands.empty()) << c.text;
  }
}

// Gives each test an empty folder of its own for script files and removes it afterwards.
class ScriptFile : public testing::Test {
 protected:
  void SetUp() override {
    // The process number keeps test programs that run at the same time apart. Within one program
    // the tests run one after another, so they can use the same name in turn.
    dir_ = std::filesystem::temp_directory_path() / ("bananorbit-script-test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
  }
  // gtest calls this after a failed ASSERT in the test's body too, so a failing test leaves no
  // files behind.
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // Binary mode writes the bytes as given, which the tests of the size limit rely on. The stream
  // is a temporary that closes at the end of its statement, so the file is complete when the path
  // is returned.
  std::filesystem::path Write(const std::string& name, const std::string& text) {
    std::filesystem::path path = dir_ / name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }

  std::filesystem::path dir_;
};

TEST_F(ScriptFile, LoadsAFile) {
  // The three bytes are the UTF-8 byte-order mark, which has to be skipped or the first line would
  // not begin with 'at'. The literal is split after them because a hex escape takes in all hex
  // digits that follow, and the 'a' of 'at' is one.
  std::filesystem::path path = Write("run.txt",
                                     "\xEF\xBB\xBF"
                                     "at 0.25 tap 5 6\nat 0.5 quit\n");
  app::ScriptParseResult result = app::LoadScript(path);
  ASSERT_TRUE(result.Ok()) << result.error;
  ASSERT_EQ(result.commands.size(), 2u);
  EXPECT_EQ(result.commands[0].kind, Kind::Tap);
  EXPECT_EQ(result.commands[1].kind, Kind::Quit);
}

TEST_F(ScriptFile, ErrorsNameTheFile) {
  std::filesystem::path path = Write("bad.txt", "at 1 tap 1 2\nat x quit\n");
  // The file's path comes first and then the same text that ParseScript gives for that line.
  EXPECT_EQ(app::LoadScript(path).error,
            path.string() + ": line 2: bad time 'x'; expected seconds, e.g. 1.5");

  // Never created, so opening it fails and the system's own reason appears in the message.
  std::filesystem::path missing = dir_ / "missing.txt";
  EXPECT_EQ(app::LoadScript(missing).error,
            "cannot use the script " + missing.string() + ": cannot be read (No such file or directory)");
}

// A folder used to read as an empty script, and a file that never ends was read until memory ran
// out; both are refused with the file's name.
TEST_F(ScriptFile, FoldersAndEndlessOrHugeFilesAreRefusedByName) {
  const std::filesystem::path folder = dir_ / "scripts";
  std::filesystem::create_directory(folder);
  EXPECT_EQ(app::LoadScript(folder).error,
            "cannot use the script " + folder.string() + ": is a folder, not a file");

  // This device has no end and no size that could be looked up beforehand, so the limit must hold
  // while reading.
  EXPECT_EQ(app::LoadScript("/dev/zero").error,
            "cannot use the script /dev/zero: larger than the limit of 4194304 bytes (4 MiB)");

  // Grows to 4194305 bytes, one over the limit. The filling makes one long comment line, so the
  // content is a good script and only its size can be the reason for the refusal.
  std::string big = "at 1 quit\n";
  big.resize(4 * 1024 * 1024 + 1, '#');
  const std::filesystem::path huge = Write("huge.txt", big);
  EXPECT_EQ(app::LoadScript(huge).error,
            "cannot use the script " + huge.string() + ": larger than the limit of 4194304 bytes (4 MiB)");
  // Cuts off the one byte too many. What is left is still a command and a comment, so it must
  // parse as well as be read.
  big.resize(4 * 1024 * 1024);
  EXPECT_TRUE(app::LoadScript(Write("just.txt", big)).Ok()) << "a script of exactly the limit is read";
}

// ---- playing ----

// Events as short words, so that a failing comparison shows the whole sequence readably.
std::string Describe(const InputEvent& e) {
  // Names only the keys the player tests use; another key is shown as its number, which still
  // tells two keys apart.
  static const std::map<KeyCode, std::string> kKeys = {
      {KeyCode::Space, "Space"}, {KeyCode::Back, "Back"}, {KeyCode::A, "A"}};
  // Coordinates are cut to whole pixels, so the tests below use whole numbers and cannot see a
  // difference of a fraction.
  auto at = [&] {
    return " " + std::to_string(static_cast<int>(e.position.x)) + "," +
           std::to_string(static_cast<int>(e.position.y));
  };
  auto key = [&] {
    auto found = kKeys.find(e.key);
    return " " + (found == kKeys.end() ? std::to_string(static_cast<int>(e.key)) : found->second);
  };
  // There is no default case, so a compiler that checks switches over enums can point out an event
  // type added later. The return after the switch covers values outside the enum.
  switch (e.type) {
    case InputEvent::Type::PointerDown: return "down" + at();
    case InputEvent::Type::PointerMove: return "move" + at();
    case InputEvent::Type::PointerUp: return "up" + at();
    case InputEvent::Type::KeyDown: return "keydown" + key();
    case InputEvent::Type::KeyUp: return "keyup" + key();
    case InputEvent::Type::Background: return "background";
    case InputEvent::Type::Foreground: return "foreground";
    case InputEvent::Type::Quit: return "quit";
    case InputEvent::Type::PadConnected: return "pad connected";
    case InputEvent::Type::PadDisconnected: return "pad disconnected";
  }
  return "?";
}

// Plays a script frame by frame and records what each Feed call emitted.
class Player : public testing::Test {
 protected:
  // The scripts given here must be good ones. ASSERT works only in a function that returns void,
  // so the result goes into player_ instead of being returned.
  void Load(std::string_view text) {
    app::ScriptParseResult parsed = app::ParseScript(text);
    ASSERT_TRUE(parsed.Ok()) << parsed.error;
    // The resolver stands in for the scene: it notes each name asked for and looks it up in
    // objects_ at that moment, so a test can add or move an object between two frames.
    player_.emplace(std::move(parsed.commands), [this](const std::string& name) {
      resolverCalls_.push_back(name);
      auto found = objects_.find(name);
      // The optional is spelled out because the two branches of the conditional need a common
      // type, which nullopt and a bare Vec2 do not have.
      return found == objects_.end() ? std::nullopt : std::optional<platform::Vec2>(found->second);
    });
  }

  // One call is one frame. The list of events starts empty each time, so the result holds only
  // what this frame emitted, and the same time may be fed more than once.
  std::vector<std::string> Feed(double realTime) {
    std::vector<InputEvent> events;
    player_->Feed(realTime, events);
    std::vector<std::string> words;
    for (const InputEvent& e : events) words.push_back(Describe(e));
    return words;
  }

  using Words = std::vector<std::string>;
  // Optional because the player can be built only once a test has a parsed script; Load fills it,
  // and Feed must not be called before that.
  std::optional<app::ScriptPlayer> player_;
  std::map<std::string, platform::Vec2> objects_;
  // The names in the order asked, which shows when the player looks an object up and how often.
  std::vector<std::string> resolverCalls_;
};

TEST_F(Player, TapPressesThisFrameAndReleasesTheNext) {
  Load("at 0.5 tap 100 200");
  EXPECT_EQ(Feed(0.0), Words{});
  EXPECT_EQ(Feed(0.49), Words{});
  // A command is due when the frame's time equals its own, not only once it has passed.
  EXPECT_EQ(Feed(0.5), Words{"down 100,200"});
  // The release is still owed, so the script is not finished although its only command has been
  // played.
  EXPECT_FALSE(player_->Finished());
  EXPECT_EQ(Feed(0.51), Words{"up 100,200"});
  EXPECT_TRUE(player_->Finished());
  EXPECT_EQ(Feed(0.52), Words{});
}

TEST_F(Player, ReleaseComesInTheNextFrameEvenIfItsTimeHasPassed) {
  // A late first frame must not squeeze press and release into one frame.
  Load("at 0 tap 1 2");
  EXPECT_EQ(Feed(10.0), Words{"down 1,2"});
  // The same time is fed again and the release still comes: it depends on the next call and not on
  // time having gone by.
  EXPECT_EQ(Feed(10.0), Words{"up 1,2"});
}

TEST_F(Player, CommandIsPlayedInTheFrameWhoseSummedTimeReachesIt) {
  // A headless run adds 1/60 per frame; after 120 frames the sum is a little under two seconds
  // (1.9999999999999978), and the command written for second 2 belongs to that frame.
  Load("at 2 key Space");
  double realTime = 0;
  int frame = 0;
  int pressedAt = -1;
  // The limit of 130 frames ends the loop if the key never comes; pressedAt then stays at -1 and
  // the check fails.
  while (frame < 130 && pressedAt < 0) {
    ++frame;
    realTime += 1.0 / 60.0;
    if (!Feed(realTime).empty()) pressedAt = frame;
  }
  // A plain comparison of the sum with 2 would press the key only in frame 121.
  EXPECT_EQ(pressedAt, 120);
}

TEST_F(Player, SeveralCommandsInOneFrameComeInScriptOrder) {
  Load(
      "at 0.1 background\n"
      "at 0.2 key Space\n"
      "at 0.2 press 5 5\n"
      "at 0.3 foreground\n"
      "at 0.3 back\n"
      "at 0.4 release 5 6\n"
      "at 0.9 quit\n");
  // The six commands up to 0.4 s are all due at 0.45 and come in one frame. A key goes down and up
  // in separate frames, so the two releases are missing here, while press and release are commands
  // of their own and may share a frame.
  EXPECT_EQ(Feed(0.45),
            (Words{"background", "keydown Space", "down 5,5", "foreground", "keydown Back", "up 5,6"}));
  // Pending key releases come in the order in which the keys went down.
  EXPECT_EQ(Feed(0.5), (Words{"keyup Space", "keyup Back"}));
  EXPECT_FALSE(player_->Finished());
  EXPECT_EQ(Feed(1.0), Words{"quit"});
  EXPECT_TRUE(player_->Finished());
}

TEST_F(Player, PointerCommandWaitsForAPendingTapRelease) {
  // Two taps due in one frame: the second presses only after the first has released, and the
  // quit behind it waits too so the order stays that of the script.
  Load(
      "at 1 tap 10 10\n"
      "at 1 tap 20 20\n"
      "at 1 quit\n");
  EXPECT_EQ(Feed(1.0), Words{"down 10,10"});
  // The owed release comes first and frees the pointer for the second tap. The quit follows in the
  // same frame, as it does not wait for that tap's release.
  EXPECT_EQ(Feed(1.02), (Words{"up 10,10", "down 20,20", "quit"}));
  // The second release is still delivered after the quit, and only then is the script finished.
  EXPECT_EQ(Feed(1.04), Words{"up 20,20"});
  EXPECT_TRUE(player_->Finished());
}

TEST_F(Player, SameKeyTwiceAlternatesDownAndUp) {
  Load(
      "at 0 key A\n"
      "at 0 key A\n"
      "at 0 back\n");
  // The second A cannot go down while the first is held. The back command behind it waits as well,
  // although its own key is free, so that the order stays that of the script.
  EXPECT_EQ(Feed(0), Words{"keydown A"});
  EXPECT_EQ(Feed(0), (Words{"keyup A", "keydown A", "keydown Back"}));
  EXPECT_EQ(Feed(0), (Words{"keyup A", "keyup Back"}));
}

TEST_F(Player, TapObjectIsResolvedWhenDue) {
  Load("at 2 tap-object Play Button\n");
  objects_["Play Button"] = {270, 700};
  EXPECT_EQ(Feed(1.0), Words{});
  EXPECT_TRUE(resolverCalls_.empty());   // not asked before the command is due
  objects_["Play Button"] = {300, 650};  // the button moved before the tap was due
  EXPECT_EQ(Feed(2.0), Words{"down 300,650"});
  EXPECT_EQ(Feed(2.02), Words{"up 300,650"});
  // Asked once for the whole tap: the release uses the position found for the press, so an object
  // that moves in between does not split the two.
  EXPECT_EQ(resolverCalls_, std::vector<std::string>{"Play Button"});
}

TEST_F(Player, UnresolvedTapObjectIsLoggedAndSkipped) {
  // The log is shared by the whole test program, so lines from earlier tests have to go before the
  // count below can be exactly one.
  platform::Log::Clear();
  Load(
      "# the menu\n"
      "at 1 tap-object Missing\n"
      "at 1 tap 4 4\n");
  // The skipped command costs no frame: the next tap is pressed in the same one.
  EXPECT_EQ(Feed(1.0), Words{"down 4,4"});
  EXPECT_TRUE(platform::Log::Contains("script line 2: no object named 'Missing' to tap"));
  EXPECT_EQ(platform::Log::Count("no object named"), 1u);
  EXPECT_EQ(Feed(1.1), Words{"up 4,4"});
  EXPECT_TRUE(player_->Finished());
}

TEST_F(Player, ScreenshotsAreHandedToTheLoopOnceInTheFrameTheyAreDue) {
  Load("at 0.5 screenshot a.png\nat 0.5 tap 1 2\nat 1 screenshot b.png\n");
  // Nothing is due yet, so there is neither an event nor a screenshot to hand over.
  EXPECT_EQ(Feed(0.25), Words{});
  EXPECT_TRUE(player_->TakeScreenshots().empty());
  EXPECT_EQ(Feed(0.5), Words{"down 1,2"});
  // A screenshot gives no input event; it waits in the player until it is fetched after the
  // frame's Feed.
  EXPECT_EQ(player_->TakeScreenshots(), std::vector<std::string>{"a.png"});
  EXPECT_TRUE(player_->TakeScreenshots().empty()) << "each is handed over once";
  EXPECT_EQ(Feed(1.0), Words{"up 1,2"});
  EXPECT_EQ(player_->TakeScreenshots(), std::vector<std::string>{"b.png"});
  EXPECT_TRUE(player_->Finished());
}

TEST_F(Player, AwaitHoldsTheScriptAndShiftsEveryLaterCommandByTheTimeHeld) {
  // The await comes due at 1 s and is met at 3.25 s, so it holds the script for 2.25 s. The tap
  // moves from 1.5 to 3.75 s and the back key from 2 to 4.25 s, which keeps the gaps between them
  // as written.
  Load("at 1 await Dugme\nat 1.5 tap 5 6\nat 2 back\n");
  EXPECT_EQ(Feed(1.0), Words{});
  EXPECT_EQ(Feed(1.5), Words{}) << "held: the button is not there";
  EXPECT_EQ(Feed(3.0), Words{});
  objects_["Dugme"] = {1, 1};
  EXPECT_EQ(Feed(3.25), Words{}) << "held 2.25 s: the tap is now due at 3.75";
  EXPECT_FALSE(player_->Finished());
  // Past the written time of 1.5 s but short of the shifted 3.75 s, so nothing may come yet.
  EXPECT_EQ(Feed(3.7), Words{});
  EXPECT_EQ(Feed(3.75), Words{"down 5,6"});
  EXPECT_EQ(Feed(3.8), Words{"up 5,6"});
  EXPECT_EQ(Feed(4.25), Words{"keydown Back"});
}

TEST_F(Player, EmptyScriptIsFinishedAtOnce) {
  Load("");
  // True before any frame has been fed, so a loop that asks first need not run one for an empty
  // script.
  EXPECT_TRUE(player_->Finished());
  EXPECT_EQ(Feed(0), Words{});
}

}  // namespace
