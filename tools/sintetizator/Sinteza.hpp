#pragma once

#include <string_view>
#include <vector>

#include "Petlje.hpp"

namespace sintetizator {

// One finished sound: interleaved samples in [-1, 1] at kStopa.
struct Zvuk {
  int kanala = 1;
  std::vector<double> uzorci;
};

Zvuk NapraviMuziku();
Zvuk NapraviTiktak();
// A one-shot effect by its file name ("klik", "bomba", ...); empty when the name is unknown.
Zvuk NapraviEfekat(std::string_view ime);

// Any sound of kSvi by name.
Zvuk Napravi(std::string_view ime);

}  // namespace sintetizator
