#pragma once

#include <string>
#include <string_view>

namespace lokalizacija {

// Prepares Arabic UTF-8 text for a renderer that draws code points left to right one glyph each:
// diacritics (tashkeel, U+064B-U+065F and the superscript alef U+0670) are dropped, Western
// digits become Arabic-Indic digits (U+0660-U+0669), letters are joined and replaced by their
// presentation forms (lam-alef as one ligature), and every line ("\n" separated) is reordered
// from logical to display order as a right-to-left paragraph. Invalid UTF-8 bytes become U+FFFD.
std::string OblikujArapski(std::string_view utf8);

}  // namespace lokalizacija
