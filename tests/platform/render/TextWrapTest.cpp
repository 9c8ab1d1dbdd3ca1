#include "platform/render/TextWrap.hpp"

#include <gtest/gtest.h>

#include "platform/render/FontRuns.hpp"
#include "platform/render/LineBreaks.hpp"

namespace {

using platform::WrapLine;
using Lines = std::vector<std::string>;

// Every character is one unit wide, so the widths in the cases read off the strings.
float Chars(std::string_view s) {
  float n = 0;
  for (std::size_t i = 0; i < s.size(); i += platform::DecodeUtf8(s, i).second) ++n;
  return n;
}

struct WrapCase {
  const char* name;
  const char* line;
  float width;
  bool rightToLeft;
  Lines expected;
};

class TextWrapTest : public testing::TestWithParam<WrapCase> {};

TEST_P(TextWrapTest, BreaksWhereTheScriptAllows) {
  ASSERT_EQ(platform::LineBreakLibraryError(), "") << "the line breakers are part of the game's set-up";
  const WrapCase& c = GetParam();
  EXPECT_EQ(WrapLine(c.line, c.width, Chars, c.rightToLeft), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TextWrapTest,
    testing::Values(
        WrapCase{"fits", "tap to fire", 11, false, {"tap to fire"}},
        WrapCase{"noLimit", "tap to fire a banana", 0, false, {"tap to fire a banana"}},
        WrapCase{"greedy", "tap to fire a banana", 11, false, {"tap to fire", "a banana"}},
        WrapCase{"exactFitKeepsWordOnLine", "aaaa bbbb cc", 9, false, {"aaaa bbbb", "cc"}},
        WrapCase{"longWordAlone", "a verylongword b", 5, false, {"a", "verylongword", "b"}},
        WrapCase{"spacesDropAtBreaks", "aaa   bbb", 5, false, {"aaa", "bbb"}},
        // A hyphen is a place to break, but a full stop keeps to its word.
        WrapCase{"afterHyphen", "multi-coloured sphere.", 8, false, {"multi-", "coloured", "sphere."}},
        // Display-order right-to-left text: the words read first stand at the end of the string.
        WrapCase{"rightToLeftFromTheEnd", "e d c b a", 4, true, {"b a", "d c", "e"}},
        WrapCase{"rightToLeftFits", "c b a", 5, true, {"c b a"}},
        // Japanese between characters, never before 。 or a small kana (ッ, ょ).
        WrapCase{"japanese",
                 "\u30D0\u30CA\u30CA\u3092\u6483\u3063\u3066\u30B5\u30EB\u306B\u5F53\u3066\u3088\u3046\u3002",
                 5,
                 false,
                 {"\u30D0\u30CA\u30CA\u3092", "\u6483\u3063\u3066\u30B5\u30EB", "\u306B\u5F53\u3066\u3088",
                  "\u3046\u3002"}},
        // Chinese likewise, the comma staying at the end of its line.
        WrapCase{"chinese",
                 "\u70B9\u51FB\u53D1\u5C04\u9999\u8549\uFF0C\u51FB\u4E2D\u7334\u5B50\u3002",
                 6,
                 false,
                 {"\u70B9\u51FB\u53D1\u5C04\u9999", "\u8549\uFF0C\u51FB\u4E2D\u7334", "\u5B50\u3002"}},
        // Thai at word ends found by the dictionary: "tap" "to" "fire" "banana".
        WrapCase{"thai",
                 "\u0E41\u0E15\u0E30\u0E40\u0E1E\u0E37\u0E48\u0E2D\u0E22\u0E34\u0E07\u0E01\u0E25\u0E49"
                 "\u0E27\u0E22",
                 8,
                 false,
                 {"\u0E41\u0E15\u0E30\u0E40\u0E1E\u0E37\u0E48\u0E2D",
                  "\u0E22\u0E34\u0E07\u0E01\u0E25\u0E49\u0E27\u0E22"}},
        // Korean between words, at its spaces.
        WrapCase{"korean",
                 "\uBC14\uB098\uB098\uB97C \uC3F4\uC11C \uC6D0\uC22D\uC774\uB97C",
                 7,
                 false,
                 {"\uBC14\uB098\uB098\uB97C \uC3F4\uC11C", "\uC6D0\uC22D\uC774\uB97C"}},
        // Latin and Chinese in one line.
        WrapCase{"mixed", "Bananorbit\u662F\u6E38\u620F", 11, false, {"Bananorbit\u662F", "\u6E38\u620F"}}),
    [](const testing::TestParamInfo<WrapCase>& p) { return p.param.name; });

// Where libunibreak cannot be opened, Chinese and Japanese still break between characters, and
// the closing and opening signs still keep to their neighbours.
TEST(SimpleLineBreaks, BreakAfterSpacesAndAroundIdeographsButNotBeforeClosingSigns) {
  using platform::SimpleLineBreaks;
  using Breaks = std::vector<std::size_t>;
  EXPECT_EQ(SimpleLineBreaks("tap  to fire"), (Breaks{5, 8}));
  EXPECT_EQ(SimpleLineBreaks(""), Breaks{});
  // 猴子。 : after each ideograph, not before the full stop.
  EXPECT_EQ(SimpleLineBreaks("\u7334\u5B50\u3002"), (Breaks{3}));
  // 「猴」 : not after the opening bracket, not before the closing one.
  EXPECT_EQ(SimpleLineBreaks("\u300C\u7334\u300D\u5B50"), (Breaks{9}));
  // ちょっと : not before the small kana.
  EXPECT_EQ(SimpleLineBreaks("\u3061\u3087\u3063\u3068"), (Breaks{9}));
  // Latin next to an ideograph may break.
  EXPECT_EQ(SimpleLineBreaks("ab\u7334"), (Breaks{2}));
}

// The full rules agree with the simple ones on those cases, and never break inside a character.
TEST(LineBreaks, FallOnCharacterBoundariesOnly) {
  const std::string line = "\u7334\u5B50\u3002 Bananorbit \u0E41\u0E15\u0E30\u0E40\u0E1E\u0E37\u0E48\u0E2D";
  const std::vector<std::size_t> breaks = platform::LineBreaks(line);
  ASSERT_FALSE(breaks.empty());
  for (std::size_t at : breaks) {
    ASSERT_GT(at, 0u);
    ASSERT_LT(at, line.size());
    EXPECT_NE(static_cast<unsigned char>(line[at]) & 0xC0, 0x80) << "break inside a character at " << at;
  }
  EXPECT_EQ(platform::LineBreaks("\u7334\u5B50\u3002"), platform::SimpleLineBreaks("\u7334\u5B50\u3002"));
}

}  // namespace
