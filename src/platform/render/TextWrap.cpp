#include "platform/render/TextWrap.hpp"

#include "platform/render/LineBreaks.hpp"

namespace platform {

namespace {

// The part of `line` in [from, to) without the spaces at either end: spaces where a line
// breaks are not drawn.
std::string Piece(std::string_view line, std::size_t from, std::size_t to) {
  while (from < to && line[from] == ' ') ++from;
  while (to > from && line[to - 1] == ' ') --to;
  return std::string(line.substr(from, to - from));
}

}  // namespace

std::vector<std::string> WrapLine(std::string_view line, float maxWidth,
                                  const std::function<float(std::string_view)>& measure, bool rightToLeft) {
  if (!(maxWidth > 0) || measure(line) <= maxWidth) return {std::string(line)};
  // The places a line may start: its start, every break its scripts allow, and its end.
  std::vector<std::size_t> bounds{0};
  for (std::size_t at : LineBreaks(line)) bounds.push_back(at);
  bounds.push_back(line.size());
  const std::size_t last = bounds.size() - 1;

  // Greedy filling from the reading start: the front of the string for left-to-right text, the
  // back for right-to-left text. Each piece runs from one bound to a later one.
  std::vector<std::pair<std::size_t, std::size_t>> pieces;
  const auto fits = [&](std::size_t from, std::size_t to) {
    return measure(Piece(line, bounds[from], bounds[to])) <= maxWidth;
  };
  if (!rightToLeft) {
    std::size_t from = 0;
    while (from < last) {
      std::size_t to = from + 1;
      while (to < last && fits(from, to + 1)) ++to;
      pieces.emplace_back(from, to);
      from = to;
    }
  } else {
    std::size_t to = last;
    while (to > 0) {
      std::size_t from = to - 1;
      while (from > 0 && fits(from - 1, to)) --from;
      pieces.emplace_back(from, to);
      to = from;
    }
  }
  std::vector<std::string> lines;
  lines.reserve(pieces.size());
  for (const auto& [from, to] : pieces) {
    std::string piece = Piece(line, bounds[from], bounds[to]);
    if (!piece.empty()) lines.push_back(std::move(piece));
  }
  if (lines.empty()) lines.emplace_back();
  return lines;
}

}  // namespace platform
