/*
 * Walks UTF-8 text one code point at a time, to cut a line into font runs and to spot unshaped
 * Arabic. Both scans advance by the length DecodeUtf8 returns, at least 1, so malformed bytes
 * cannot stall them.
 */
#include "platform/render/FontRuns.hpp"

namespace platform {

std::pair<char32_t, std::size_t> DecodeUtf8(std::string_view s, std::size_t i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char b0 = byte(i);
  std::size_t length = 0;
  char32_t cp = 0;
  if (b0 < 0x80) return {b0, 1};
  if ((b0 & 0xE0) == 0xC0) {
    length = 2;
    cp = b0 & 0x1F;
  } else if ((b0 & 0xF0) == 0xE0) {
    length = 3;
    cp = b0 & 0x0F;
  } else if ((b0 & 0xF8) == 0xF0) {
    length = 4;
    cp = b0 & 0x07;
  } else {
    return {0xFFFD, 1};
  }
  // A sequence cut short by the end of the text counts as one bad byte, which keeps the loop below
  // in bounds.
  if (i + length > s.size()) return {0xFFFD, 1};
  for (std::size_t k = 1; k < length; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return {0xFFFD, 1};
    // Each continuation byte adds six bits: C3 A9 starts as 3 and becomes (3 << 6) | 0x29 = 0xE9.
    cp = (cp << 6) | (byte(i + k) & 0x3F);
  }
  return {cp, length};
}

std::vector<FontRun> SplitFontRuns(std::string_view line, std::size_t fonts,
                                   const std::function<bool(std::size_t font, char32_t codepoint)>& has) {
  std::vector<FontRun> runs;
  std::size_t i = 0;
  while (i < line.size()) {
    const auto [cp, length] = DecodeUtf8(line, i);
    std::size_t font = 0;
    if (!runs.empty() && has(runs.back().font, cp)) {
      font = runs.back().font;
    } else {
      for (std::size_t f = 0; f < fonts; ++f) {
        if (has(f, cp)) {
          font = f;
          break;
        }
      }
    }
    if (runs.empty() || runs.back().font != font) runs.push_back({font, {}});
    // Copies the source bytes, not the decoded value, so the runs joined together equal the line.
    runs.back().text.append(line.substr(i, length));
    i += length;
  }
  return runs;
}

bool IsUnshapedArabic(std::string_view text) {
  bool plainLetter = false;
  for (std::size_t i = 0; i < text.size();) {
    const auto [cp, length] = DecodeUtf8(text, i);
    i += length;
    if ((cp >= 0xFB50 && cp <= 0xFDFF) || (cp >= 0xFE70 && cp <= 0xFEFF)) return false;
    // Arabic digits and vowel marks fall outside this range, so alone they give false.
    if (cp >= 0x0620 && cp <= 0x064A) plainLetter = true;
  }
  return plainLetter;
}

}  // namespace platform
