/*
 * Supplies the game scene's slot-to-entry table to the shared loader and reloads the language on
 * each enable.
 */
#include "localization/xmlParser.hpp"

// An entry is repeated where several slots show it: slots 59 and 60 both show entry 11. The count
// must stay equal to kBrojSlotova.
const std::vector<int>& xmlParser::Pozicije() {
  static const std::vector<int> kPozicije{
      0,  0,  1,  2,  2,  3,  3,  4,  4,  5,   // 0-9
      5,  6,  6,  7,  7,  8,  9,  12, 12, 13,  // 10-19
      13, 14, 15, 15, 16, 16, 17, 17, 18, 19,  // 20-29
      20, 21, 22, 23, 24, 25, 26, 27, 28, 29,  // 30-39
      4,  31, 32, 33, 34, 35, 35, 36, 16, 16,  // 40-49
      43, 43, 43, 44, 44, 46, 46, 10, 10, 11,  // 50-59
      11, 31, 32, 33, 34, 36, 38, 37, 37, 30,  // 60-69
      30, 47, 48, 49, 50,                      // 70-74
  };
  return kPozicije;
}

xmlParser::xmlParser() : LokalizovaniTekstovi(Pozicije()) {}

void xmlParser::OnEnable() { PromeniJezik(); }

std::vector<platform::TextMesh*> xmlParser::SkaliraSeKaoUnos4() const {
  return {imeJezikaScale, imeJezikaScaleShadow};
}
