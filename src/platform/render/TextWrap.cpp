/*
 * Wraps a line by cutting it into words, growing each piece a word at a time while its measured
 * width fits, and joining the pieces at the end. Words are views into the caller's line and pieces
 * are index ranges.
 */
#include "platform/render/TextWrap.hpp"

#include <algorithm>

namespace platform {

namespace {

std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && line[i] == ' ') ++i;
    const std::size_t start = i;
    while (i < line.size() && line[i] != ' ') ++i;
    if (i > start) words.push_back(line.substr(start, i - start));
  }
  return words;
}

std::string Join(const std::vector<std::string_view>& words, std::size_t from, std::size_t to) {
  std::string out;
  for (std::size_t i = from; i < to; ++i) {
    if (i > from) out += ' ';
    out += words[i];
  }
  return out;
}

}  // namespace

std::vector<std::string> WrapLine(std::string_view line, float maxWidth,
                                  const std::function<float(std::string_view)>& measure, bool rightToLeft) {
  // Written as a negation so that a NaN width also leaves the line whole. A line that fits keeps
  // its spaces as they were.
  if (!(maxWidth > 0) || measure(line) <= maxWidth) return {std::string(line)};
  const std::vector<std::string_view> words = Words(line);
  // A line of nothing but spaces comes back unchanged, so the result is never empty.
  if (words.empty()) return {std::string(line)};

  // Greedy filling from the reading start: the front of the string for left-to-right text, the
  // back for right-to-left text. Each piece is [from, to) in string order.
  std::vector<std::pair<std::size_t, std::size_t>> pieces;
  if (!rightToLeft) {
    std::size_t from = 0;
    while (from < words.size()) {
      // The first word is taken unmeasured, which guarantees progress when it is too wide.
      std::size_t to = from + 1;
      while (to < words.size() && measure(Join(words, from, to + 1)) <= maxWidth) ++to;
      pieces.emplace_back(from, to);
      from = to;
    }
  } else {
    std::size_t to = words.size();
    while (to > 0) {
      // With room for two words, "A B C" gives "B C", then "A".
      std::size_t from = to - 1;
      while (from > 0 && measure(Join(words, from - 1, to)) <= maxWidth) --from;
      pieces.emplace_back(from, to);
      to = from;
    }
  }
  std::vector<std::string> lines;
  lines.reserve(pieces.size());
  for (const auto& [from, to] : pieces) lines.push_back(Join(words, from, to));
  return lines;
}

}  // namespace platform
