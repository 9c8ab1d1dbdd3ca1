#pragma once

#include <array>
#include <string_view>

namespace scenes {

// One source of the sound bank: the sound file it plays (audio/<ime>.ogg in the assets folder,
// loaded by name), whether it repeats, and its volume.
struct ZvukBanke {
  std::string_view ime;
  bool petlja;
  float jacina;
};

// The bank's sources in index order: every caller names a sound by its place here.
inline constexpr std::array<ZvukBanke, 12> kZvuciBanke = {{
    {"muzika", true, 0.6f},    // 0 background music
    {"klik", false, 1},        // 1 button click
    {"ispaljena", false, 1},   // 2 banana fired
    {"pogodak", false, 1},     // 3 monkey hit
    {"tiktak", true, 1},       // 4 countdown ticking
    {"izgubio", false, 1},     // 5 attempt lost
    {"prosao", false, 1},      // 6 world passed
    {"smanjen", false, 1},     // 7 monkey shrunk
    {"bomba", false, 1},       // 8 bomb fired
    {"upozorenje", false, 1},  // 9 bomb warning
    {"povecan", false, 1},     // 10 shrunken monkey grows back
    {"zakljucano", false, 1},  // 11 locked world tapped
}};

// The loading scene's continue button.
inline constexpr std::string_view kZvukNastavi = "nastavi";

}  // namespace scenes
