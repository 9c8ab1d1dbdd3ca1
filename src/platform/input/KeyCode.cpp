/*
 * Translates between key names and KeyCode values through one constant table that is read in both
 * directions. Looking up a name compares the whole text without regard to case, while looking up a
 * code takes the first row that holds it. Both are linear scans with no state to set up, so the
 * order of the rows alone decides which name a code with two names gets.
 */
#include "platform/input/InputEvent.hpp"

#include <array>
#include <cctype>
#include <utility>

namespace platform {
namespace {

struct NamedKey {
  std::string_view name;
  KeyCode code;
};

// Every code's canonical name first; "Escape" comes after "Back" so that KeyCodeName keeps
// answering "Back" for the back key.
constexpr std::array kNamedKeys{
    NamedKey{"None", KeyCode::None},
    NamedKey{"A", KeyCode::A},
    NamedKey{"B", KeyCode::B},
    NamedKey{"C", KeyCode::C},
    NamedKey{"D", KeyCode::D},
    NamedKey{"E", KeyCode::E},
    NamedKey{"F", KeyCode::F},
    NamedKey{"G", KeyCode::G},
    NamedKey{"H", KeyCode::H},
    NamedKey{"I", KeyCode::I},
    NamedKey{"J", KeyCode::J},
    NamedKey{"K", KeyCode::K},
    NamedKey{"L", KeyCode::L},
    NamedKey{"M", KeyCode::M},
    NamedKey{"N", KeyCode::N},
    NamedKey{"O", KeyCode::O},
    NamedKey{"P", KeyCode::P},
    NamedKey{"Q", KeyCode::Q},
    NamedKey{"R", KeyCode::R},
    NamedKey{"S", KeyCode::S},
    NamedKey{"T", KeyCode::T},
    NamedKey{"U", KeyCode::U},
    NamedKey{"V", KeyCode::V},
    NamedKey{"W", KeyCode::W},
    NamedKey{"X", KeyCode::X},
    NamedKey{"Y", KeyCode::Y},
    NamedKey{"Z", KeyCode::Z},
    NamedKey{"0", KeyCode::Alpha0},
    NamedKey{"1", KeyCode::Alpha1},
    NamedKey{"2", KeyCode::Alpha2},
    NamedKey{"3", KeyCode::Alpha3},
    NamedKey{"4", KeyCode::Alpha4},
    NamedKey{"5", KeyCode::Alpha5},
    NamedKey{"6", KeyCode::Alpha6},
    NamedKey{"7", KeyCode::Alpha7},
    NamedKey{"8", KeyCode::Alpha8},
    NamedKey{"9", KeyCode::Alpha9},
    NamedKey{"Space", KeyCode::Space},
    NamedKey{"Return", KeyCode::Return},
    NamedKey{"Backspace", KeyCode::Backspace},
    NamedKey{"Tab", KeyCode::Tab},
    NamedKey{"Left", KeyCode::Left},
    NamedKey{"Right", KeyCode::Right},
    NamedKey{"Up", KeyCode::Up},
    NamedKey{"Down", KeyCode::Down},
    NamedKey{"F1", KeyCode::F1},
    NamedKey{"F2", KeyCode::F2},
    NamedKey{"F3", KeyCode::F3},
    NamedKey{"F4", KeyCode::F4},
    NamedKey{"F5", KeyCode::F5},
    NamedKey{"F6", KeyCode::F6},
    NamedKey{"F7", KeyCode::F7},
    NamedKey{"F8", KeyCode::F8},
    NamedKey{"F9", KeyCode::F9},
    NamedKey{"F10", KeyCode::F10},
    NamedKey{"F11", KeyCode::F11},
    NamedKey{"F12", KeyCode::F12},
    NamedKey{"PadA", KeyCode::PadA},
    NamedKey{"PadB", KeyCode::PadB},
    NamedKey{"PadStart", KeyCode::PadStart},
    NamedKey{"PadLeft", KeyCode::PadLeft},
    NamedKey{"PadRight", KeyCode::PadRight},
    NamedKey{"PadUp", KeyCode::PadUp},
    NamedKey{"PadDown", KeyCode::PadDown},
    NamedKey{"Back", KeyCode::Back},
    NamedKey{"Escape", KeyCode::Back},
};

// The length test comes first, so "F1" does not match "F10", and one counter can then index both
// views without running past either.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // std::tolower is defined only for unsigned char values and EOF, so a char that may be
    // negative, such as a byte of non-ASCII text, is converted before the call.
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

}  // namespace

// Tries the rows in order: "escape" passes over "Back" and matches the later "Escape" row, which
// also yields KeyCode::Back. Digits go by their character, so "7" gives Alpha7 while "Alpha7"
// gives nullopt, as does empty text.
std::optional<KeyCode> KeyCodeFromName(std::string_view name) {
  for (const NamedKey& key : kNamedKeys) {
    // "None" names the absence of a key; a script cannot press it.
    if (key.code != KeyCode::None && EqualsIgnoringCase(key.name, name)) return key.code;
  }
  return std::nullopt;
}

// The view returned points at a string literal, so it stays valid for the whole run and the caller
// need not copy it.
std::string_view KeyCodeName(KeyCode code) {
  for (const NamedKey& key : kNamedKeys) {
    if (key.code == code) return key.name;
  }
  // Reached only by a code without a row, for example an enumerator added to KeyCode but not to
  // the table. KeyCodeFromName does not turn this text back into a code.
  return "None";
}

}  // namespace platform
