#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.hpp"
#include "platform/input/InputEvent.hpp"

namespace app {

// One line of an input script (`--script FILE`):
//   at SECONDS tap X Y          press and release at a screen point, in two consecutive frames
//   at SECONDS press X Y        pointer down
//   at SECONDS release X Y      pointer up
//   at SECONDS tap-object NAME  tap at the button of the active object NAME (rest of the line)
//   at SECONDS await NAME       hold the script until the active object NAME's button is on
//                               screen; the time held is added to every later command's time
//   at SECONDS back             the back key (Escape), pressed and released
//   at SECONDS background       the application goes to the background
//   at SECONDS foreground       ... and comes back
//   at SECONDS key NAME         a key by name ("Space", "F5", "A"), pressed and released
//   at SECONDS screenshot FILE  save the frame drawn in that frame as a PNG (rest of the line)
//   at SECONDS quit             close the window
// SECONDS is real time since the run started; X Y are pixels from the top-left corner.
struct ScriptCommand {
  enum class Kind {
    Tap,
    Press,
    Release,
    TapObject,
    Await,
    Back,
    Background,
    Foreground,
    Key,
    Screenshot,
    Quit
  };

  double at = 0;
  Kind kind = Kind::Quit;
  platform::Vec2 position{};                        // Tap, Press, Release
  std::string name;                                 // TapObject, Await: the object; Screenshot: the file
  platform::KeyCode key = platform::KeyCode::None;  // Key
  int line = 0;                                     // 1-based line in the script text
};

// The commands sorted by time (commands at the same time keep their order in the text), or the
// first error as "line N: what is wrong".
struct ScriptParseResult {
  std::vector<ScriptCommand> commands;
  std::string error;

  bool Ok() const { return error.empty(); }
};

// Blank lines and lines whose first non-blank character is '#' are ignored.
ScriptParseResult ParseScript(std::string_view text);
// Reads and parses a script file; errors start with the file's path ("run.txt: line 3: ...").
ScriptParseResult LoadScript(const std::filesystem::path& path);

// Turns a parsed script into input events, frame by frame. The run loop calls Feed once per
// frame, before the engine reads input, with the real time since the run started.
//
// A tap (and back, and key) presses in the frame it is due and releases in the next Feed call,
// so that the game sees a down frame and an up frame as it would from a finger. Commands due in
// the same frame are emitted in script order; a pointer command due while a tap's release is
// still pending waits for the next frame (after that release), and likewise a key pressed again
// while its release is pending, so that downs and ups always alternate. Commands after such a
// waiting one wait with it, keeping the script's order.
class ScriptPlayer {
 public:
  // Gives the screen position (top-left pixels) of the named object's button, or nothing when
  // no active object of that name has one. Asked when a tap-object command is played.
  using Resolver = std::function<std::optional<platform::Vec2>(const std::string& objectName)>;

  ScriptPlayer(std::vector<ScriptCommand> commands, Resolver resolver);

  // Appends to `out` the events due at `realTime` (seconds since the start).
  void Feed(double realTime, std::vector<platform::InputEvent>& out);

  // The files of the screenshot commands played since the last call; the run loop saves the
  // frame it has just drawn into each.
  std::vector<std::string> TakeScreenshots();

  // True when every command has been played and no release is pending.
  bool Finished() const;

 private:
  // Emits one command's events, or returns false when it must wait for the next frame.
  bool Play(const ScriptCommand& command, std::vector<platform::InputEvent>& out);

  std::vector<ScriptCommand> commands_;
  Resolver resolver_;
  std::size_t next_ = 0;
  std::vector<platform::InputEvent> pendingReleases_;
  std::vector<std::string> screenshots_;
  double delay_ = 0;           // real time the script has been held by awaits
  double awaitingSince_ = -1;  // when the await being held began; -1 when none is
};

}  // namespace app
