#pragma once

#include <array>
#include <string_view>

// What each entry of a language file means. The files hold entries only and are addressed by
// position, so this table is the one place that says which text belongs at which position, where
// the game shows it and whether anything reads it. Translators work from it.
namespace lokalizacija {

enum class Citalac {
  Nijedan,     // kept so later positions stay where they are; never shown
  IgraScena,   // the game scene's loader
  PrvaScena,   // the first scene's loader
  Podsetnici,  // the reminder notifications
};

struct ZnacenjeUnosa {
  int pozicija;
  std::string_view opis;  // the English text and where it appears
  Citalac citalac;
};

inline constexpr int kBrojUnosa = 51;

// Every entry in position order (element i has position i).
const std::array<ZnacenjeUnosa, kBrojUnosa>& SviUnosi();

}  // namespace lokalizacija
