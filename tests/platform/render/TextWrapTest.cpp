#include "platform/render/TextWrap.hpp"

#include <gtest/gtest.h>

namespace {

using platform::WrapLine;
using Lines = std::vector<std::string>;

// Every character is one unit wide, so the widths in the cases read off the strings.
float Chars(std::string_view s) { return static_cast<float>(s.size()); }

struct WrapCase {
  const char* name;
  const char* line;
  float width;
  bool rightToLeft;
  Lines expected;
};

class TextWrapTest : public testing::TestWithParam<WrapCase> {};

TEST_P(TextWrapTest, BreaksAtSpaces) {
  const WrapCase& c = GetParam();
  EXPECT_EQ(WrapLine(c.line, c.width, Chars, c.rightToLeft), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TextWrapTest,
    testing::Values(WrapCase{"fits", "tap to fire", 11, false, {"tap to fire"}},
                    WrapCase{"noLimit", "tap to fire a banana", 0, false, {"tap to fire a banana"}},
                    WrapCase{"greedy", "tap to fire a banana", 11, false, {"tap to fire", "a banana"}},
                    WrapCase{"exactFitKeepsWordOnLine", "aaaa bbbb cc", 9, false, {"aaaa bbbb", "cc"}},
                    WrapCase{"longWordAlone", "a verylongword b", 5, false, {"a", "verylongword", "b"}},
                    WrapCase{"spacesCollapseAtBreaks", "aaa   bbb", 5, false, {"aaa", "bbb"}},
                    // Display-order right-to-left text: the words read first stand at the end of the string.
                    WrapCase{"rightToLeftFromTheEnd", "e d c b a", 4, true, {"b a", "d c", "e"}},
                    WrapCase{"rightToLeftFits", "c b a", 5, true, {"c b a"}}),
    [](const testing::TestParamInfo<WrapCase>& p) { return p.param.name; });

}  // namespace
