#pragma once

#include <array>
#include <string_view>

// The languages the game is translated into, defined once: the key that is stored under "jezik"
// and names the language file, the name the settings screen shows, and what the key needs beyond
// plain text. Keys are compared as exact, case-sensitive strings.
namespace lokalizacija {

enum class PosebnoPismo {
  Nema,
  Arapsko,         // texts are shaped for right-to-left display
  Tajlandsko,      // drawn with the Thai font
  IstocnoAzijsko,  // Chinese, Japanese and Korean: drawn with the CJK font
};

struct Jezik {
  int pozicija;  // order of the language picker and the settings screen
  std::string_view kljuc;
  std::string_view jezik;  // the language in English, for maintainers
  std::string_view prikaz;
  PosebnoPismo pismo;
};

inline constexpr int kBrojJezika = 21;
inline constexpr std::string_view kPodrazumevaniJezik = "Engleski";
inline constexpr std::string_view kArapski = "Arapski";
inline constexpr std::string_view kTajlandski = "Tajlandski";
// Folder of the language files among the packaged text resources.
inline constexpr std::string_view kFolderJezika = "Lokalizacija/";

// Font families the loaders put on their texts.
inline constexpr std::string_view kObicanFont = "Noto Sans";
inline constexpr std::string_view kTaiFont = "Noto Sans Thai";
inline constexpr std::string_view kArapskiFont = "Noto Sans Arabic";
inline constexpr std::string_view kCjkFont = "Droid Sans Fallback";

// The family a text in `pismo` is drawn with.
std::string_view FontZaPismo(PosebnoPismo pismo);

// Every language in picker order (element i has position i).
const std::array<Jezik, kBrojJezika>& SviJezici();

// The row of `kljuc`; null when it is no language of the game.
const Jezik* NadjiJezik(std::string_view kljuc);

}  // namespace lokalizacija
