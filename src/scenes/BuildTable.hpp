#pragma once

namespace platform { class Engine; }

namespace scenes {

// Registers the game's scenes in build order: 0 start-up, 1 loading, 2 game.
void RegisterBuildTable(platform::Engine& engine);

}  // namespace scenes
