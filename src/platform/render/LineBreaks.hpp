#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Where a line of UTF-8 text may be broken, by the Unicode line breaking rules (UAX #14) that
// libunibreak implements, with Thai words found by libthai's dictionary (Thai writes no spaces
// between words, and UAX #14 leaves such scripts to a dictionary). Chinese and Japanese may break
// between most characters but not before closing punctuation or small kana; Latin, Arabic and
// Korean text between words. The answer is the byte offsets, in increasing order and each
// strictly inside the line, at which a new line may start.
//
// Both libraries are opened at the first call instead of linked: only text that is set in a font
// needs them, and a start that draws only kept texts sets none. Without libunibreak the line
// breaks by SimpleLineBreaks; without libthai's dictionary Thai breaks only at spaces (each is
// logged once). Safe to call from any thread.
std::vector<std::size_t> LineBreaks(std::string_view line);

// The rules used when libunibreak cannot be opened: after a run of spaces, and before and after
// each ideograph, kana or Hangul syllable, except before closing punctuation and the marks that
// may not begin a line in Chinese and Japanese.
std::vector<std::size_t> SimpleLineBreaks(std::string_view line);

// Empty when libunibreak and libthai's dictionary are there (opening them if they are not open
// yet); otherwise why not, as logged.
std::string LineBreakLibraryError();

}  // namespace platform
