#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Breaks one line of text at spaces so that every piece measures at most `maxWidth` (whatever
// unit `measure` answers in); a single word wider than that stays whole on its own line. Runs of
// spaces collapse where the line breaks. A right-to-left text is already in display order (its
// first word is the rightmost), so its pieces are taken from the end of the string: the first
// line returned holds the words read first. `maxWidth` <= 0 leaves the line whole.
std::vector<std::string> WrapLine(std::string_view line, float maxWidth,
                                  const std::function<float(std::string_view)>& measure,
                                  bool rightToLeft = false);

}  // namespace platform
