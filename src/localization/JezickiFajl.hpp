#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Reader of a language file. The whole file is one XML document whose first node is the
// container; the container's child nodes, in document order, are the entries, addressed only by
// their position from 0 (element names are never read). Whitespace between elements is no node;
// any other node (a comment, loose text, a processing instruction) still takes a position, which
// is why the files hold entry elements and nothing else. An entry's first attribute (whatever its
// name) is its uniform scale, its text is everything the element contains with markup removed.
namespace lokalizacija {

struct Unos {
  bool element = false;  // false: a comment or other node standing in an entry's place
  std::string tekst;
  std::optional<float> skala;  // empty when there is no first attribute or it is no number
};

struct JezickiFajl {
  std::vector<Unos> unosi;

  // The entry at `pozicija` when it is an element with a valid scale; null otherwise.
  const Unos* Ispravan(int pozicija) const;
};

struct RezultatCitanja {
  std::optional<JezickiFajl> fajl;
  std::string greska;  // why there is no file
};

// Reads the document `xml`. Fails on a document that does not parse or whose first node is not
// an element.
RezultatCitanja ProcitajJezickiFajl(std::string_view xml);

// A decimal number with '.' as the separator, whatever the process's locale ("1", "0.85",
// "-2.5e-1"); surrounding whitespace is allowed. Empty for anything else, infinities and NaN.
std::optional<float> ProcitajSkalu(std::string_view tekst);

}  // namespace lokalizacija
