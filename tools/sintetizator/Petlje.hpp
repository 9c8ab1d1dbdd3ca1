#pragma once

// The game's sounds as the synthesizer makes them: their names (the file names under
// assets/audio, without extension), their format, and the tempo of the two loops. The tests
// read the same table, so a loop's length is checked against the tempo it was composed in.

#include <array>
#include <string_view>

namespace sintetizator {

inline constexpr int kStopa = 44100;  // samples per second of every sound

// A loop is a whole number of beats long; at these tempos a beat is a whole number of samples
// (44100 * 60 / bpm), so the loop's length in samples is exact and the seam falls on a beat.
struct Petlja {
  int bpm;
  int udaraca;  // beats in the loop

  constexpr int UzorakaPoUdarcu() const { return kStopa * 60 / bpm; }
  constexpr int Uzoraka() const { return UzorakaPoUdarcu() * udaraca; }
};

inline constexpr Petlja kMuzika{126, 12 * 4};  // twelve bars of 4/4, about 22.9 s
inline constexpr Petlja kTiktak{120, 4};       // tick, tock, tick, tock: 2 s

static_assert(kStopa * 60 % kMuzika.bpm == 0 && kStopa * 60 % kTiktak.bpm == 0,
              "a beat must be a whole number of samples");
static_assert(kMuzika.UzorakaPoUdarcu() % 4 == 0, "a sixteenth note must be a whole number of samples");

struct Opis {
  std::string_view ime;
  int kanala;
  bool petlja;
};

// Every file the tool writes.
inline constexpr std::array<Opis, 13> kSvi = {{
    {"muzika", 2, true},
    {"klik", 1, false},
    {"ispaljena", 1, false},
    {"pogodak", 1, false},
    {"tiktak", 1, true},
    {"izgubio", 1, false},
    {"prosao", 1, false},
    {"smanjen", 1, false},
    {"bomba", 1, false},
    {"upozorenje", 1, false},
    {"povecan", 1, false},
    {"zakljucano", 1, false},
    {"nastavi", 1, false},
}};

}  // namespace sintetizator
