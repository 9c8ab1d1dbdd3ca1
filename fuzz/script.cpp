// An input script (--script FILE): parsed, and when good played for a few frames as the run loop
// plays it.
#include <vector>

#include "FuzzSupport.hpp"
#include "app/Script.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::QuietLog();
  app::ScriptParseResult parsed = app::ParseScript(fuzz::Text(data, size));
  if (!parsed.Ok()) {
    if (!parsed.commands.empty()) __builtin_trap();  // a bad script gives no commands
    return 0;
  }
  app::ScriptPlayer player(std::move(parsed.commands),
                           [](const std::string& name) -> std::optional<platform::Vec2> {
                             if (name.size() % 2 == 0) return std::nullopt;
                             return platform::Vec2{1, 2};
                           });
  std::vector<platform::InputEvent> events;
  for (int frame = 1; frame <= 120; ++frame) {
    events.clear();
    player.Feed(frame / 60.0, events);
    (void)player.TakeScreenshots();
  }
  return 0;
}
