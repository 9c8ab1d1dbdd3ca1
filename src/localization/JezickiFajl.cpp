/*
 * Turns the bytes of a language file into a list of entries found by position. ProcitajJezickiFajl
 * checks size, syntax, nesting and the kind of the first node in that order, and only then walks
 * the container and builds the entries. A failure returns early with greska set and fajl empty. A
 * bad entry does not fail the read; Ispravan filters it out when a caller asks for its position.
 */
#include "localization/JezickiFajl.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <pugixml.hpp>

#include "platform/resources/Documents.hpp"

namespace lokalizacija {

namespace {

bool SamoRazmaci(const char* s) {
  for (; *s != '\0'; ++s) {
    if (*s != ' ' && *s != '\t' && *s != '\n' && *s != '\r') return false;
  }
  return true;
}

// Whitespace-only text is kept by the parser so that the space between two inline elements of an
// entry survives; between nodes of the document and the container it is no node at all.
bool JeRazmak(const pugi::xml_node& n) { return n.type() == pugi::node_pcdata && SamoRazmaci(n.value()); }

// Appends text and CDATA in document order and descends into child elements, so "Hit " followed by
// an element holding "all" gives "Hit all". Comments inside an entry add nothing. The recursion is
// as deep as the nesting, which the caller limits first.
void SakupiTekst(const pugi::xml_node& n, std::string& out) {
  for (pugi::xml_node dete : n.children()) {
    if (dete.type() == pugi::node_pcdata || dete.type() == pugi::node_cdata) {
      out += dete.value();
    } else if (dete.type() == pugi::node_element) {
      SakupiTekst(dete, out);
    }
  }
}

// The deepest element nesting of the document, found without recursion (the walker keeps its
// own place), so that the recursive text collector below is only ever given a shallow tree.
class MeracDubine : public pugi::xml_tree_walker {
 public:
  bool for_each(pugi::xml_node& n) override {
    // depth() is 0 for the container, hence the + 1: a container with plain entries measures 2.
    if (n.type() == pugi::node_element) najdublje = std::max(najdublje, depth() + 1);
    return true;
  }
  int najdublje = 0;
};

const char* OpisGreske(pugi::xml_node_type tip) {
  switch (tip) {
    case pugi::node_comment: return "a comment";
    case pugi::node_declaration: return "an XML declaration";
    case pugi::node_pi: return "a processing instruction";
    case pugi::node_doctype: return "a document type declaration";
    default: return "text";
  }
}

}  // namespace

const Unos* JezickiFajl::Ispravan(int pozicija) const {
  if (pozicija < 0 || pozicija >= static_cast<int>(unosi.size())) return nullptr;
  const Unos& u = unosi[static_cast<std::size_t>(pozicija)];
  // Only the presence of a scale is tested, so 0 or a negative number still passes.
  return u.element && u.skala ? &u : nullptr;
}

std::optional<float> ProcitajSkalu(std::string_view tekst) {
  auto razmak = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  while (!tekst.empty() && razmak(tekst.front())) tekst.remove_prefix(1);
  while (!tekst.empty() && razmak(tekst.back())) tekst.remove_suffix(1);
  // std::from_chars takes a minus sign but no plus sign, so the plus is dropped here.
  if (!tekst.empty() && tekst.front() == '+') tekst.remove_prefix(1);
  if (tekst.empty()) return std::nullopt;
  float vrednost = 0;
  auto [kraj, ec] =
      std::from_chars(tekst.data(), tekst.data() + tekst.size(), vrednost, std::chars_format::general);
  // Each test catches a different input: "abc" sets ec, "0.85x" parses but stops before the x, and
  // "inf" parses in full but is not finite.
  if (ec != std::errc() || kraj != tekst.data() + tekst.size() || !std::isfinite(vrednost)) {
    return std::nullopt;
  }
  return vrednost;
}

RezultatCitanja ProcitajJezickiFajl(std::string_view xml) {
  RezultatCitanja rezultat;
  const platform::DocumentLimits granice = platform::kLanguageFileLimits;
  if (xml.size() > granice.maxBytes) {
    rezultat.greska = "larger than the limit of " + platform::DescribeBytes(granice.maxBytes);
    return rezultat;
  }
  pugi::xml_document dokument;
  // Comments, declarations and processing instructions are kept as nodes: they take positions.
  constexpr unsigned kOpcije = pugi::parse_default | pugi::parse_comments | pugi::parse_pi |
                               pugi::parse_declaration | pugi::parse_doctype | pugi::parse_ws_pcdata;
  pugi::xml_parse_result parsiranje =
      dokument.load_buffer(xml.data(), xml.size(), kOpcije, pugi::encoding_utf8);
  if (!parsiranje) {
    rezultat.greska = std::string("not a valid XML document: ") + parsiranje.description() + " at byte " +
                      std::to_string(parsiranje.offset);
    return rezultat;
  }
  // Must run before SakupiTekst, whose recursion would otherwise follow whatever nesting the input
  // has.
  MeracDubine merac;
  dokument.traverse(merac);
  if (merac.najdublje > granice.maxDepth) {
    rezultat.greska = "nested deeper than the limit of " + std::to_string(granice.maxDepth) + " elements (" +
                      std::to_string(merac.najdublje) + ")";
    return rezultat;
  }
  pugi::xml_node kontejner = dokument.first_child();
  while (kontejner && JeRazmak(kontejner)) kontejner = kontejner.next_sibling();
  if (!kontejner) {
    rezultat.greska = "the document is empty";
    return rezultat;
  }
  // An XML declaration is kept as a node, so a file that begins with one is refused here.
  if (kontejner.type() != pugi::node_element) {
    rezultat.greska = std::string("the document starts with ") + OpisGreske(kontejner.type()) +
                      " instead of the container element";
    return rezultat;
  }

  JezickiFajl fajl;
  for (pugi::xml_node dete : kontejner.children()) {
    // Skipped whitespace takes no position, but a comment does: entry, comment, entry gives
    // positions 0, 1 and 2.
    if (JeRazmak(dete)) continue;
    Unos unos;
    if (dete.type() == pugi::node_element) {
      unos.element = true;
      SakupiTekst(dete, unos.tekst);
      // Without an attribute, skala stays empty and the entry still holds its position.
      if (pugi::xml_attribute prvi = dete.first_attribute()) unos.skala = ProcitajSkalu(prvi.value());
    } else {
      unos.tekst = dete.value();
    }
    fajl.unosi.push_back(std::move(unos));
  }
  rezultat.fajl = std::move(fajl);
  return rezultat;
}

}  // namespace lokalizacija
