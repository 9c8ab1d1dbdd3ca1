/*
 * Checks how key codes, their names and SDL's key codes map to each other. Names are tested in
 * both directions, SDL keys only towards the game's codes. A key without a match gives nullopt
 * when looked up by name, but KeyCode::None when it comes from SDL.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include "platform/backend/sdl/SdlInput.hpp"
#include "platform/input/InputEvent.hpp"

namespace platform {
namespace {

TEST(KeyCodeNames, EveryKeyRoundTripsThroughItsName) {
  // Walks the numeric values of the enum, so every value from A to Back must be a key with a name.
  // A key added between the two is covered without a change here; one placed outside them is not.
  for (int i = static_cast<int>(KeyCode::A); i <= static_cast<int>(KeyCode::Back); ++i) {
    const auto code = static_cast<KeyCode>(i);
    const std::string_view name = KeyCodeName(code);
    EXPECT_NE(name, "None") << "code " << i << " has no name";
    EXPECT_EQ(KeyCodeFromName(name), code) << name;
  }
}

struct NameCase {
  const char* name;
  std::optional<KeyCode> code;
};

TEST(KeyCodeNames, ReadsNamesIgnoringCase) {
  // Only case is ignored: "Space " with its trailing space and the shortened "Esc" are refused.
  // "None" is refused too, although KeyCodeName returns it for KeyCode::None.
  const NameCase cases[] = {
      {"S", KeyCode::S},
      {"s", KeyCode::S},
      {"space", KeyCode::Space},
      {"SPACE", KeyCode::Space},
      {"Return", KeyCode::Return},
      {"f5", KeyCode::F5},
      {"F12", KeyCode::F12},
      {"0", KeyCode::Alpha0},
      {"9", KeyCode::Alpha9},
      {"Back", KeyCode::Back},
      {"escape", KeyCode::Back},
      {"Escape", KeyCode::Back},
      {"backspace", KeyCode::Backspace},
      {"Tab", KeyCode::Tab},
      {"down", KeyCode::Down},
      {"", std::nullopt},
      {"None", std::nullopt},
      {"F13", std::nullopt},
      {"Esc", std::nullopt},
      {"10", std::nullopt},
      {"Space ", std::nullopt},
  };
  for (const NameCase& c : cases) EXPECT_EQ(KeyCodeFromName(c.name), c.code) << '"' << c.name << '"';
  // Back is read from both "Back" and "Escape" but has only this one name when written.
  EXPECT_EQ(KeyCodeName(KeyCode::Back), "Back");
  EXPECT_EQ(KeyCodeName(KeyCode::Alpha3), "3");
  EXPECT_EQ(KeyCodeName(KeyCode::None), "None");
}

TEST(KeyCodeNames, MapsSdlKeys) {
  // Escape and SDLK_AC_BACK, which SDL reports for the back button on Android, share one code, so
  // the game handles both alike. Left Shift and F13 stand for keys that have no code.
  const std::pair<SDL_Keycode, KeyCode> cases[] = {
      {SDLK_ESCAPE, KeyCode::Back},
      {SDLK_AC_BACK, KeyCode::Back},
      {SDLK_a, KeyCode::A},
      {SDLK_z, KeyCode::Z},
      {SDLK_0, KeyCode::Alpha0},
      {SDLK_9, KeyCode::Alpha9},
      {SDLK_F1, KeyCode::F1},
      {SDLK_F12, KeyCode::F12},
      {SDLK_SPACE, KeyCode::Space},
      {SDLK_RETURN, KeyCode::Return},
      {SDLK_BACKSPACE, KeyCode::Backspace},
      {SDLK_TAB, KeyCode::Tab},
      {SDLK_LEFT, KeyCode::Left},
      {SDLK_RIGHT, KeyCode::Right},
      {SDLK_UP, KeyCode::Up},
      {SDLK_DOWN, KeyCode::Down},
      {SDLK_LSHIFT, KeyCode::None},
      {SDLK_F13, KeyCode::None},
  };
  for (const auto& [sdl, code] : cases) {
    EXPECT_EQ(KeyCodeFromSdl(sdl), code) << SDL_GetKeyName(sdl);
  }
}

}  // namespace
}  // namespace platform
