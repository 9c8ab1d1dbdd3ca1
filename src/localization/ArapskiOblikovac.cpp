/*
 * Turns UTF-8 text in logical order into UTF-8 with Arabic letters joined and each line in display
 * order. OblikujArapski decodes the text, drops vowel marks, swaps digits and collects one line at
 * a time; OblikujRed runs that line through FriBidi, and Kodiraj writes the result. The output is
 * already reordered, so it must not be passed through again or given to a renderer that does its
 * own bidi.
 */
#include "localization/ArapskiOblikovac.hpp"

#include <vector>

#include "localization/FribidiFunkcije.hpp"

namespace lokalizacija {

namespace {

constexpr char32_t kZamena = 0xFFFD;

// Never fails: a byte that starts no valid sequence becomes one U+FFFD and decoding resumes at the
// next byte. E2 82 41 thus yields two replacements and then "A".
std::vector<char32_t> Dekodiraj(std::string_view s) {
  std::vector<char32_t> out;
  out.reserve(s.size());
  std::size_t i = 0;
  while (i < s.size()) {
    const auto b = static_cast<unsigned char>(s[i]);
    int duzina = 0;
    char32_t c = 0;
    if (b < 0x80) {
      duzina = 1;
      c = b;
    } else if ((b & 0xE0) == 0xC0) {
      duzina = 2;
      c = b & 0x1F;
    } else if ((b & 0xF0) == 0xE0) {
      duzina = 3;
      c = b & 0x0F;
    } else if ((b & 0xF8) == 0xF0) {
      duzina = 4;
      c = b & 0x07;
    }
    // The length check comes before the continuation bytes are read, so a sequence cut off at the
    // end stays within the buffer.
    bool ispravno = duzina > 0 && i + static_cast<std::size_t>(duzina) <= s.size();
    for (int k = 1; ispravno && k < duzina; ++k) {
      const auto n = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
      if ((n & 0xC0) != 0x80) {
        ispravno = false;
      } else {
        // Each continuation byte adds six bits: D8 B4 gives 0x18, then 0x600 | 0x34 = U+0634.
        c = (c << 6) | (n & 0x3F);
      }
    }
    // Overlong forms, surrogates and values past U+10FFFF are not text.
    static constexpr char32_t kNajmanje[] = {0, 0, 0x80, 0x800, 0x10000};
    // The table is indexed by sequence length: C0 80 decodes to 0, below the two-byte minimum of
    // 0x80, and is rejected.
    if (ispravno && (c < kNajmanje[duzina] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))) {
      ispravno = false;
    }
    if (ispravno) {
      out.push_back(c);
      i += static_cast<std::size_t>(duzina);
    } else {
      out.push_back(kZamena);
      ++i;
    }
  }
  return out;
}

// The reverse of Dekodiraj, choosing the shortest form: U+0634 becomes D8 B4. Values are expected
// to be at most U+10FFFF.
void Kodiraj(char32_t c, std::string& out) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

bool JeTaskil(char32_t c) { return (c >= 0x064B && c <= 0x065F) || c == 0x0670; }

// One line: bidi levels of a right-to-left paragraph, joining, shaping, then display order.
void OblikujRed(std::vector<FriBidiChar>& red) {
  if (red.empty()) return;
  const FribidiFunkcije& f = Fribidi();
  // Without a usable FriBidi the line keeps its logical order and unjoined letters, so text still
  // appears.
  if (!f.greska.empty()) return;
  const auto n = static_cast<FriBidiStrIndex>(red.size());
  std::vector<FriBidiCharType> tipovi(red.size());
  std::vector<FriBidiBracketType> zagrade(red.size());
  std::vector<FriBidiLevel> nivoi(red.size());
  std::vector<FriBidiArabicProp> spajanje(red.size());

  // The order of calls matters: bracket types need the character types, levels need both, and
  // joining needs the levels. All arrays run parallel to the line, one entry per character.
  f.bidiTipovi(red.data(), n, tipovi.data());
  f.tipoviZagrada(red.data(), n, tipovi.data(), zagrade.data());
  // The base direction is fixed as right-to-left, so a line that begins with a Latin word is still
  // laid out from the right.
  FriBidiParType smer = FRIBIDI_PAR_RTL;
  if (f.nivoiPasusa(tipovi.data(), zagrade.data(), n, &smer, nivoi.data()) == 0) {
    return;  // only on allocation failure; the line stays as it was
  }
  f.tipoviSpajanja(red.data(), n, spajanje.data());
  f.spojiArapski(tipovi.data(), n, nivoi.data(), spajanje.data());
  constexpr FriBidiFlags kZastavice = FRIBIDI_FLAGS_DEFAULT | FRIBIDI_FLAGS_ARABIC;
  // Shaping rewrites the line in place. The copy lets a failed reorder fall back to the untouched
  // line instead of shaped letters in the wrong order.
  std::vector<FriBidiChar> logicki = red;
  f.oblikuj(kZastavice, nivoi.data(), n, spajanje.data(), red.data());
  if (f.preurediRed(kZastavice, tipovi.data(), n, 0, smer, nivoi.data(), red.data(), nullptr) == 0) {
    red = std::move(logicki);  // only on allocation failure
  }
}

}  // namespace

std::string OblikujArapski(std::string_view utf8) {
  std::vector<FriBidiChar> red;
  std::string out;
  out.reserve(utf8.size() * 2);
  // Lines are handled separately so that reordering cannot carry characters across a newline.
  auto zavrsiRed = [&] {
    OblikujRed(red);
    for (FriBidiChar c : red) {
      // A lam-alef ligature leaves a filler where the alef was; it is no glyph.
      if (c != FRIBIDI_CHAR_FILL) Kodiraj(static_cast<char32_t>(c), out);
    }
    red.clear();
  };
  for (char32_t c : Dekodiraj(utf8)) {
    if (c == U'\n') {
      zavrsiRed();
      out += '\n';
    } else if (JeTaskil(c)) {
      // Skipping a mark before shaping makes the letters around it neighbours, so they can still
      // join.
      continue;
    } else if (c >= U'0' && c <= U'9') {
      // Maps by offset, so '7' becomes U+0667. Done before the bidi step, which then classes the
      // digits as Arabic numbers.
      red.push_back(static_cast<FriBidiChar>(0x0660 + (c - U'0')));
    } else {
      red.push_back(static_cast<FriBidiChar>(c));
    }
  }
  // The last line has no newline to trigger it; for empty input this does nothing.
  zavrsiRed();
  return out;
}

}  // namespace lokalizacija
