#include <gtest/gtest.h>

#include <string>

#include "localization/ArapskiOblikovac.hpp"

using lokalizacija::OblikujArapski;

// Expected strings worked out by hand from FriBidi's documented behaviour (the Unicode joining
// rules of ArabicShaping.txt, the presentation forms of the Arabic Presentation Forms-B block and
// the Unicode bidi algorithm for a right-to-left paragraph):
//
// "مَرحبا 12" = meem, fatha, reh, hah, beh, alef, space, '1', '2'.
//  - the fatha (U+064E) is dropped and the digits become U+0661 U+0662;
//  - joining: meem (dual) is followed by reh, so it is initial (U+FEE3); reh (right-joining) is
//    final (U+FEAE) and does not join forward, so hah starts a new group: initial (U+FEA3); beh
//    between hah and alef is medial (U+FE92); alef closes the word: final (U+FE8E);
//  - levels: letters are R (level 1), the Arabic-Indic digits are AN (level 2 in a right-to-left
//    paragraph), the space between R and AN resolves to R (level 1);
//  - display order: the whole line reversed (levels >= 1), then the level-2 run reversed back, so
//    the digits keep their order at the left: U+0661 U+0662, space, alef, beh, hah, reh, meem.
TEST(ArapskiOblikovac, WordDigitsAndDiacriticFromHandDerivedFixture) {
  const std::string ulaz = "\u0645\u064E\u0631\u062D\u0628\u0627 12";
  const std::string ocekivano = "\u0661\u0662 \uFE8E\uFE92\uFEA3\uFEAE\uFEE3";
  EXPECT_EQ(OblikujArapski(ulaz), ocekivano);
}

// "سلام": seen initial (U+FEB3); lam + alef after a joining letter become the final lam-alef
// ligature (U+FEFC) in one code point; alef does not join forward, so meem stands isolated
// (U+FEE1). Reversed for display: meem, lam-alef, seen.
TEST(ArapskiOblikovac, LamAlefBecomesOneLigature) {
  EXPECT_EQ(OblikujArapski("\u0633\u0644\u0627\u0645"), "\uFEE1\uFEFC\uFEB3");
}

// Each line is its own paragraph; Western text inside stays readable left to right.
// Line 1: beh alone is isolated (U+FE8F). Line 2: "OK" then space then teh alone (U+FE95):
// in a right-to-left paragraph "OK" is an L run at level 2, so the display is teh, space, "OK".
TEST(ArapskiOblikovac, LinesAreShapedSeparatelyAndLatinKeepsItsOrder) {
  EXPECT_EQ(OblikujArapski("\u0628\nOK \u062A"), "\uFE8F\n\uFE95 OK");
}

TEST(ArapskiOblikovac, DiacriticsDroppedDigitsConvertedEmptyStaysEmpty) {
  EXPECT_EQ(OblikujArapski(""), "");
  EXPECT_EQ(OblikujArapski("\u064B\u0650\u0651\u0652\u0670"), "");
  EXPECT_EQ(OblikujArapski("0123456789"), "\u0660\u0661\u0662\u0663\u0664\u0665\u0666\u0667\u0668\u0669");
}

TEST(ArapskiOblikovac, InvalidUtf8BecomesReplacementCharacters) {
  const std::string ulaz = std::string("\xC3") + "\xFF";
  EXPECT_EQ(OblikujArapski(ulaz), "\uFFFD\uFFFD");
}
