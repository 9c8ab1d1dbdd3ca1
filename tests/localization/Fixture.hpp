#pragma once

#include <fstream>
#include <sstream>
#include <string>

namespace lokalizacija_test {

// The small language file under data/: 51 entries "tekst N" (entry 5 with inline markup, 6 in a
// CDATA section, 7 on two lines and under another element name), scales cycling 1, 0.5, 1.25,
// 0.8 by position.
inline std::string ProbniFajl() {
  std::ifstream in(std::string(LOKALIZACIJA_TEST_DATA) + "/Probni.xml", std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

inline float ProbnaSkala(int pozicija) {
  constexpr float kSkale[] = {1.0f, 0.5f, 1.25f, 0.8f};
  return kSkale[pozicija % 4];
}

inline std::string ProbniTekst(int pozicija) {
  switch (pozicija) {
    case 5: return "tekst 5 sa oznakom";
    case 6: return "tekst 6 & <cdata>";
    case 7: return "tekst 7\nu dva reda";
    default: return "tekst " + std::to_string(pozicija);
  }
}

// `xml` with `umetak` put right before the `n`-th occurrence (from 0) of "<unos" or "<drugo".
inline std::string UmetniPreUnosa(std::string xml, int n, const std::string& umetak) {
  std::size_t pos = 0;
  for (int i = 0; i <= n; ++i) {
    pos = xml.find("\n  <", pos == 0 ? 0 : pos + 1);
  }
  xml.insert(pos + 3, umetak);
  return xml;
}

}  // namespace lokalizacija_test
