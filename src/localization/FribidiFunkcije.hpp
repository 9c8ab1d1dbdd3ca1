#pragma once

#include <fribidi.h>

#include <string>

namespace lokalizacija {

// GNU FriBidi, opened the first time an Arabic text is shaped instead of linked: a game shown in
// any other language never needs it. The functions are those of FriBidi's own header.
struct FribidiFunkcije {
  decltype(&fribidi_get_bidi_types) bidiTipovi = nullptr;
  decltype(&fribidi_get_bracket_types) tipoviZagrada = nullptr;
  decltype(&fribidi_get_par_embedding_levels_ex) nivoiPasusa = nullptr;
  decltype(&fribidi_get_joining_types) tipoviSpajanja = nullptr;
  decltype(&fribidi_join_arabic) spojiArapski = nullptr;
  decltype(&fribidi_shape) oblikuj = nullptr;
  decltype(&fribidi_reorder_line) preurediRed = nullptr;
  std::string greska;  // why FriBidi cannot be used; empty when it can
};

inline constexpr const char* kFribidiSoname = "libfribidi.so.0";

// Opens the library of that name and looks its functions up; logs nothing.
FribidiFunkcije UcitajFribidi(const char* soname);

// The game's FriBidi, opened once by whichever thread asks first; a library that cannot be used
// is logged as an error once, and Arabic lines then stay unjoined in their logical order.
const FribidiFunkcije& Fribidi();

}  // namespace lokalizacija
