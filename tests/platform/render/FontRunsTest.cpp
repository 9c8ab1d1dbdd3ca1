#include "platform/render/FontRuns.hpp"

#include <gtest/gtest.h>

namespace {

using platform::FontRun;
using platform::IsUnshapedArabic;
using platform::SplitFontRuns;

// Font 0 has Thai letters and the space only (as the Thai font lacks digits and "!"); font 1
// has everything but Thai.
bool Has(std::size_t font, char32_t cp) {
  const bool thai = cp >= 0x0E00 && cp <= 0x0E7F;
  return font == 0 ? (thai || cp == U' ') : !thai;
}

std::vector<std::pair<std::size_t, std::string>> Flat(const std::vector<FontRun>& runs) {
  std::vector<std::pair<std::size_t, std::string>> out;
  for (const FontRun& r : runs) out.emplace_back(r.font, r.text);
  return out;
}

TEST(FontRuns, MissingSignsGoToTheFallbackAndSpacesStayWithTheirWord) {
  // "คุณมีเวลา 90 วินาที!" in the Thai font: the digits and "!" come from the fallback.
  const std::string line = "\u0E04\u0E38\u0E13 90 \u0E27\u0E34!";
  using Runs = std::vector<std::pair<std::size_t, std::string>>;
  EXPECT_EQ(Flat(SplitFontRuns(line, 2, Has)),
            (Runs{{0, "\u0E04\u0E38\u0E13 "}, {1, "90 "}, {0, "\u0E27\u0E34"}, {1, "!"}}));
  EXPECT_EQ(Flat(SplitFontRuns("tap!", 2, Has)), (Runs{{1, "tap!"}}));
  EXPECT_TRUE(SplitFontRuns("", 2, Has).empty());
  // Nobody has it: the text's own font draws its missing-glyph box.
  EXPECT_EQ(Flat(SplitFontRuns("\u0E04", 1, [](std::size_t, char32_t) { return false; })),
            (Runs{{0, "\u0E04"}}));
  // A broken byte does not split or lose anything.
  EXPECT_EQ(Flat(SplitFontRuns("a\xFF"
                               "b",
                               2, Has)),
            (Runs{{1,
                   "a\xFF"
                   "b"}}));
}

TEST(FontRuns, UnshapedArabicIsToldFromShapedAndFromOtherText) {
  EXPECT_TRUE(IsUnshapedArabic("\u0627\u0644\u0639\u0631\u0628\u064A\u0629"));  // العربية as stored
  EXPECT_FALSE(IsUnshapedArabic("\uFEE2\uFEDF\uFE8E"));                         // presentation forms
  EXPECT_FALSE(IsUnshapedArabic("\u0669\u0660 \uFEE2"));  // Arabic-Indic digits beside shaped letters
  EXPECT_FALSE(IsUnshapedArabic("English"));
  EXPECT_FALSE(IsUnshapedArabic(""));
}

}  // namespace
