#pragma once

namespace platform { class Engine; }

namespace scenes {

// Registers the game's scenes in build order: 0 start-up, 1 loading, 2 game. Reads the level
// table first, so that an unusable level file stops the start (kontrola::GreskaNivoa) before
// any scene is built.
void RegisterBuildTable(platform::Engine& engine);

// Scene 0, start-up: hands over to the loading scene (index 1) in its first frame. Shared with
// other build tables, such as the tests' trial table.
void RegisterPocetna(platform::Engine& engine);

}  // namespace scenes
