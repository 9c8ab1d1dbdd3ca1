#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

// The code point starting at byte `i` of `s` and the number of bytes it takes; a byte that starts
// no valid sequence is taken alone, as U+FFFD.
std::pair<char32_t, std::size_t> DecodeUtf8(std::string_view s, std::size_t i);

// A piece of a line drawn with one font of a fallback chain (0 is the text's own font).
struct FontRun {
  std::size_t font = 0;
  std::string text;
};

// Splits a UTF-8 line into runs by font: each character goes to the font that drew the
// character before it when that font has it (so spaces, marks and punctuation stay with their
// word), otherwise to the first font of the chain that has it, otherwise to font 0 (which then
// draws its missing-glyph box). `has(font, codepoint)` answers for fonts 0 to `fonts` - 1.
// Bytes that are not valid UTF-8 stay with the run they are in.
std::vector<FontRun> SplitFontRuns(std::string_view line, std::size_t fonts,
                                   const std::function<bool(std::size_t font, char32_t codepoint)>& has);

// True when the text holds Arabic letters in their plain (logical, unshaped) form and none in
// presentation forms: such text still needs joining and right-to-left ordering when it is drawn.
// Text that went through the game's Arabic shaper is in presentation forms and display order.
bool IsUnshapedArabic(std::string_view text);

}  // namespace platform
