#pragma once

namespace platform {
class Engine;
}

namespace scenes {

// Registers the game's scenes in build order, at the numbers of services/BrojeviScena.hpp:
// start-up, loading, game. Reads the level table first, so that an unusable level file stops
// the start (kontrola::GreskaNivoa) before any scene is built.
void RegisterBuildTable(platform::Engine& engine);

// The same table with a start-up scene that hands over to the loading scene in its first frame,
// without the year of birth question and the consent flow: for tests of everything after them.
void RegisterBuildTableBezPocetka(platform::Engine& engine);

// A scene scena::kPocetna that hands over to the loading scene in its first frame. Shared with
// other build tables, such as the tests' trial table.
void RegisterPocetna(platform::Engine& engine);

}  // namespace scenes
