/*
 * Turns script text into input events in two stages. ParseScript cuts the text into lines, has
 * ParseLine fill one ScriptCommand from each, and returns them ordered by time; LoadScript puts a
 * file read in front of that. ScriptPlayer then walks the ordered list with next_: Feed decides
 * which commands are due and Play appends their events. The up half of a tap or key waits in
 * pendingReleases_ until the next Feed, and time lost to awaits collects in delay_, which moves
 * the due time of what is left.
 */
#include "app/Script.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/log/Log.hpp"
#include "platform/resources/Documents.hpp"

namespace app {
namespace {

using platform::InputEvent;
using platform::KeyCode;
using Kind = ScriptCommand::Kind;

// Frame times add up with rounding ("1/60" sixty times is not exactly 1), and a command written
// for second 1 must still be played in the frame that the loop thinks of as second 1.
constexpr double kDueTolerance = 1e-6;

// Error texts quote this list. It repeats the words of kCommandWords by hand, so a new command has
// to be added to both.
constexpr std::string_view kCommandList =
    "tap, press, release, tap-object, await, back, background, foreground, key, screenshot, quit";

struct CommandWord {
  std::string_view word;
  Kind kind;
};

constexpr CommandWord kCommandWords[] = {
    {"tap", Kind::Tap},
    {"press", Kind::Press},
    {"release", Kind::Release},
    {"tap-object", Kind::TapObject},
    {"await", Kind::Await},
    {"back", Kind::Back},
    {"background", Kind::Background},
    {"foreground", Kind::Foreground},
    {"key", Kind::Key},
    {"screenshot", Kind::Screenshot},
    {"quit", Kind::Quit},
};

// '\n' is missing because ParseScript has already cut the text there; '\r' is present so that
// Windows line ends are trimmed away.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v'; }

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// Takes the next blank-separated word off the front of `rest`; empty when there is none.
std::string_view NextWord(std::string_view& rest) {
  rest = Trim(rest);
  std::size_t end = 0;
  while (end < rest.size() && !IsBlank(rest[end])) ++end;
  // From "  at 1.5 tap" this returns "at" and leaves " 1.5 tap" in `rest`; the next call trims the
  // blank.
  std::string_view word = rest.substr(0, end);
  rest.remove_prefix(end);
  return word;
}

// Accepts a word only when all of it is a number. "1.5s" stops before the end and fails, "1e999"
// is out of range, and "inf" and "nan" do parse but are turned away by isfinite. from_chars
// ignores the locale, so the decimal sign is a point everywhere.
std::optional<double> ParseNumber(std::string_view text) {
  double value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (text.empty() || ec != std::errc() || ptr != end || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::string Quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

// Parses one line that is not blank or a comment; returns the error text without the
// "line N: " prefix, or nothing when the command is good.
std::optional<std::string> ParseLine(std::string_view rest, ScriptCommand& command) {
  // Each step takes its word off the front of `rest`, so the checks must stay in the order of the
  // words. After an error `command` may be half filled; ParseScript drops it.
  std::string_view at = NextWord(rest);
  if (at != "at") {
    return "expected 'at SECONDS COMMAND'; got " + Quoted(at);
  }
  std::string_view timeText = NextWord(rest);
  if (timeText.empty()) return "'at' needs a time in seconds and a command";
  std::optional<double> time = ParseNumber(timeText);
  if (!time) return "bad time " + Quoted(timeText) + "; expected seconds, e.g. 1.5";
  if (*time < 0) return "time " + Quoted(timeText) + " is negative; times count from the start";
  command.at = *time;

  std::string_view word = NextWord(rest);
  if (word.empty()) return "missing command after the time; expected one of " + std::string(kCommandList);
  auto found = std::find_if(std::begin(kCommandWords), std::end(kCommandWords),
                            [&](const CommandWord& c) { return c.word == word; });
  if (found == std::end(kCommandWords)) {
    return "unknown command " + Quoted(word) + "; expected one of " + std::string(kCommandList);
  }
  command.kind = found->kind;
  const std::string commandName(word);

  switch (command.kind) {
    case Kind::Tap:
    case Kind::Press:
    case Kind::Release: {
      float coordinates[2] = {0, 0};
      const char* axisNames[2] = {"X", "Y"};
      for (int axis = 0; axis < 2; ++axis) {
        std::string_view text = NextWord(rest);
        if (text.empty()) return commandName + " expects X Y (pixels from the top-left corner)";
        std::optional<double> value = ParseNumber(text);
        if (!value) {
          return commandName + ": bad " + axisNames[axis] + " " + Quoted(text) +
                 "; expected a number of pixels";
        }
        if (*value < 0) {
          return commandName + ": " + axisNames[axis] + " " + Quoted(text) +
                 " is negative; pixels count from the top-left corner";
        }
        coordinates[axis] = static_cast<float>(*value);
      }
      if (std::string_view extra = NextWord(rest); !extra.empty()) {
        return commandName + " takes only X Y; unexpected " + Quoted(extra);
      }
      command.position = {coordinates[0], coordinates[1]};
      return std::nullopt;
    }
    case Kind::TapObject:
    case Kind::Await: {
      // The name is the rest of the line, so blanks inside it survive: "await Play Button" looks
      // for "Play Button". A '#' here belongs to the name, since comments are recognized just at
      // the start of a line.
      std::string_view name = Trim(rest);
      if (name.empty()) return commandName + " expects an object name";
      command.name = std::string(name);
      return std::nullopt;
    }
    case Kind::Screenshot: {
      std::string_view file = Trim(rest);
      if (file.empty()) return "screenshot expects a file name (PNG)";
      command.name = std::string(file);
      return std::nullopt;
    }
    case Kind::Key: {
      std::string_view name = NextWord(rest);
      if (name.empty()) return "key expects a key name, e.g. Space, Return, A or F5";
      if (std::string_view extra = NextWord(rest); !extra.empty()) {
        return "key takes one key name; unexpected " + Quoted(extra);
      }
      // None counts as unknown too, because it is the value a command without a key holds.
      std::optional<KeyCode> key = platform::KeyCodeFromName(name);
      if (!key || *key == KeyCode::None) {
        return "unknown key " + Quoted(name) + "; expected a letter, a digit, Space, Return, " +
               "Backspace, Tab, Left, Right, Up, Down, F1..F12 or Escape";
      }
      command.key = *key;
      return std::nullopt;
    }
    case Kind::Back:
    case Kind::Background:
    case Kind::Foreground:
    case Kind::Quit:
      if (std::string_view extra = NextWord(rest); !extra.empty()) {
        return commandName + " takes no arguments; unexpected " + Quoted(extra);
      }
      return std::nullopt;
  }
  // Every Kind returns inside the switch; this covers a value outside the enumeration.
  return "unknown command " + Quoted(word);
}

// The key is left at its default. Play finds a pending pointer release by PointerUp together with
// KeyCode::None, so that default has to be None.
InputEvent PointerEvent(InputEvent::Type type, platform::Vec2 position) {
  InputEvent event;
  event.type = type;
  event.position = position;
  return event;
}

InputEvent KeyEvent(InputEvent::Type type, KeyCode key) {
  InputEvent event;
  event.type = type;
  event.key = key;
  return event;
}

InputEvent PlainEvent(InputEvent::Type type) {
  InputEvent event;
  event.type = type;
  return event;
}

}  // namespace

ScriptParseResult ParseScript(std::string_view text) {
  ScriptParseResult result;
  // Editors on some systems start a text file with a byte-order mark.
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  int lineNumber = 0;
  while (!text.empty()) {
    // Counted before blank and comment lines are skipped, so error messages give the line an
    // editor shows.
    ++lineNumber;
    std::size_t newline = text.find('\n');
    std::string_view line = text.substr(0, newline);
    // The last line may lack a newline: find then gives npos, the line is all that remains, and
    // removing text.size() ends the loop.
    text.remove_prefix(newline == std::string_view::npos ? text.size() : newline + 1);

    std::string_view content = Trim(line);
    if (content.empty() || content.front() == '#') continue;
    ScriptCommand command;
    command.line = lineNumber;
    if (std::optional<std::string> error = ParseLine(content, command)) {
      // One bad line fails the whole script; the commands parsed before it are not handed out.
      result.commands.clear();
      result.error = "line " + std::to_string(lineNumber) + ": " + *error;
      return result;
    }
    result.commands.push_back(std::move(command));
  }
  std::stable_sort(result.commands.begin(), result.commands.end(),
                   [](const ScriptCommand& a, const ScriptCommand& b) { return a.at < b.at; });
  return result;
}

ScriptParseResult LoadScript(const std::filesystem::path& path) {
  ScriptParseResult result;
  platform::DocumentText read = platform::ReadDocumentFile(path, platform::kScriptFileLimits.maxBytes);
  if (!read.text) {
    result.error = "cannot use the script " + read.error;
    return result;
  }
  result = ParseScript(*read.text);
  if (!result.Ok()) result.error = path.string() + ": " + result.error;
  return result;
}

ScriptPlayer::ScriptPlayer(std::vector<ScriptCommand> commands, Resolver resolver)
    : commands_(std::move(commands)), resolver_(std::move(resolver)) {
  // Feed stops at the first command that is not due, so it depends on this order, and a caller may
  // pass a list that did not come from ParseScript.
  std::stable_sort(commands_.begin(), commands_.end(),
                   [](const ScriptCommand& a, const ScriptCommand& b) { return a.at < b.at; });
}

void ScriptPlayer::Feed(double realTime, std::vector<InputEvent>& out) {
  // Releases from the previous frame go out before any new command, so an up precedes the next
  // down. Clearing the list also lets Play accept a command that had to wait for them.
  out.insert(out.end(), pendingReleases_.begin(), pendingReleases_.end());
  pendingReleases_.clear();
  // While an await holds the script, its clock stands still: the time waited is added to every
  // later command's time.
  if (awaitingSince_ >= 0) {
    // Adds the time since the last Feed and moves the mark, so no stretch is counted twice. An
    // await first held at 2.0 and looked at again at 2.5 and 3.0 adds 0.5 each time; delay_ is
    // then 1.0, and a command written for second 3 is due at 4.0. The await's own due time moves
    // along with realTime, so it is checked again in each frame.
    delay_ += realTime - awaitingSince_;
    awaitingSince_ = realTime;
  }
  while (next_ < commands_.size() && commands_[next_].at + delay_ <= realTime + kDueTolerance) {
    const ScriptCommand& command = commands_[next_];
    if (command.kind == Kind::Await) {
      // Without a resolver no object can be found, so an await then holds the script for good.
      if (!resolver_ || !resolver_(command.name)) {
        if (awaitingSince_ < 0) awaitingSince_ = realTime;
        break;
      }
      // The hold is over, but delay_ keeps its sum for the commands that follow.
      awaitingSince_ = -1;
      ++next_;
      continue;
    }
    // The command stays at next_ and is tried again in the next Feed. This wait is not added to
    // delay_, so later commands keep their times.
    if (!Play(command, out)) break;
    ++next_;
  }
}

std::vector<std::string> ScriptPlayer::TakeScreenshots() {
  std::vector<std::string> files;
  // The swap empties the member, so each file name is handed out once.
  files.swap(screenshots_);
  return files;
}

// Screenshot names not yet taken do not count here; the caller has to collect them with
// TakeScreenshots.
bool ScriptPlayer::Finished() const { return next_ >= commands_.size() && pendingReleases_.empty(); }

bool ScriptPlayer::Play(const ScriptCommand& command, std::vector<InputEvent>& out) {
  auto pending = [this](InputEvent::Type type, KeyCode key) {
    return std::any_of(pendingReleases_.begin(), pendingReleases_.end(),
                       [&](const InputEvent& e) { return e.type == type && e.key == key; });
  };
  const bool pointerPending = pending(InputEvent::Type::PointerUp, KeyCode::None);

  switch (command.kind) {
    case Kind::Tap:
    case Kind::TapObject: {
      // Tested before the name is resolved, so a waiting tap-object takes the button's position in
      // the frame it is really played.
      if (pointerPending) return false;
      platform::Vec2 position = command.position;
      if (command.kind == Kind::TapObject) {
        std::optional<platform::Vec2> resolved = resolver_ ? resolver_(command.name) : std::nullopt;
        if (!resolved) {
          platform::Log::Warning("script line " + std::to_string(command.line) + ": no object named '" +
                                 command.name + "' to tap");
          // A missing object counts as played: the script goes on after the warning instead of
          // hanging.
          return true;
        }
        position = *resolved;
      }
      out.push_back(PointerEvent(InputEvent::Type::PointerDown, position));
      // Two taps at second 1 spread over three frames: down A; then up A and down B; then up B.
      // The second tap finds this release pending and returns false in the first frame.
      pendingReleases_.push_back(PointerEvent(InputEvent::Type::PointerUp, position));
      return true;
    }
    case Kind::Press:
    case Kind::Release:
      // Neither queues a release, so a press lasts until the script's own release. Both still wait
      // for the up of an earlier tap.
      if (pointerPending) return false;
      out.push_back(PointerEvent(
          command.kind == Kind::Press ? InputEvent::Type::PointerDown : InputEvent::Type::PointerUp,
          command.position));
      return true;
    case Kind::Back:
    case Kind::Key: {
      KeyCode key = command.kind == Kind::Back ? KeyCode::Back : command.key;
      // Compared by key, so different keys do not wait for each other: A and B due together both
      // go down in this frame and up in the next.
      if (pending(InputEvent::Type::KeyUp, key)) return false;
      out.push_back(KeyEvent(InputEvent::Type::KeyDown, key));
      pendingReleases_.push_back(KeyEvent(InputEvent::Type::KeyUp, key));
      return true;
    }
    case Kind::Background: out.push_back(PlainEvent(InputEvent::Type::Background)); return true;
    case Kind::Foreground: out.push_back(PlainEvent(InputEvent::Type::Foreground)); return true;
    case Kind::Quit: out.push_back(PlainEvent(InputEvent::Type::Quit)); return true;
    case Kind::Screenshot: screenshots_.push_back(command.name); return true;
    case Kind::Await: return true;  // handled by Feed
  }
  return true;
}

}  // namespace app
