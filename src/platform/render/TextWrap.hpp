#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Breaks one line of text where its scripts allow (LineBreaks: between words, and between most
// Chinese and Japanese characters) so that every piece measures at most `maxWidth` (whatever unit
// `measure` answers in); a piece that cannot be broken and is wider than that stays whole on its
// own line. The spaces where the line breaks are dropped. A right-to-left text is already in
// display order (its first word is the rightmost), so its pieces are taken from the end of the
// string: the first line returned holds the words read first. `maxWidth` <= 0 leaves the line
// whole.
std::vector<std::string> WrapLine(std::string_view line, float maxWidth,
                                  const std::function<float(std::string_view)>& measure,
                                  bool rightToLeft = false);

}  // namespace platform
