/*
 * Feeds language files to the reader as strings and checks what comes back: a list of entries, or
 * no file and a message in greska. Entries are known only by their position among the container's
 * child nodes, so several tests look at what takes up a position and what does not. Ispravan gives
 * an entry only when it is an element with a readable scale; the raw list in unosi also shows the
 * unusable ones.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "Fixture.hpp"
#include "localization/JezickiFajl.hpp"

using namespace lokalizacija;
using namespace lokalizacija_test;

TEST(JezickiFajl, EntriesByPositionWithTextAndScale) {
  RezultatCitanja r = ProcitajJezickiFajl(ProbniFajl());
  ASSERT_TRUE(r.fajl) << r.greska;
  ASSERT_EQ(r.fajl->unosi.size(), 51u);
  for (int i = 0; i < 51; ++i) {
    const Unos* u = r.fajl->Ispravan(i);
    ASSERT_NE(u, nullptr) << i;
    EXPECT_EQ(u->tekst, ProbniTekst(i)) << i;
    EXPECT_FLOAT_EQ(*u->skala, ProbnaSkala(i)) << i;
  }
  // One past the end and a negative position both give null, so a caller may ask without checking
  // the range first.
  EXPECT_EQ(r.fajl->Ispravan(51), nullptr);
  EXPECT_EQ(r.fajl->Ispravan(-1), nullptr);
}

TEST(JezickiFajl, CommentOrLooseTextBetweenEntriesShiftsLaterPositions) {
  for (const std::string umetak : {"<!-- napomena -->", "slobodan tekst", "<?obrada x?>"}) {
    SCOPED_TRACE(umetak);
    RezultatCitanja r = ProcitajJezickiFajl(UmetniPreUnosa(ProbniFajl(), 3, umetak));
    ASSERT_TRUE(r.fajl) << r.greska;
    ASSERT_EQ(r.fajl->unosi.size(), 52u);
    EXPECT_EQ(r.fajl->Ispravan(2)->tekst, "tekst 2");
    // The inserted node holds position 3: no entry there any more.
    EXPECT_FALSE(r.fajl->unosi[3].element);
    EXPECT_EQ(r.fajl->Ispravan(3), nullptr);
    // From here on each position holds the entry that was one before it: position 4 shows "tekst
    // 3" at scale 0.8.
    for (int i = 4; i < 48; ++i) {
      ASSERT_NE(r.fajl->Ispravan(i), nullptr) << i;
      EXPECT_EQ(r.fajl->Ispravan(i)->tekst, ProbniTekst(i - 1)) << i;
      EXPECT_FLOAT_EQ(*r.fajl->Ispravan(i)->skala, ProbnaSkala(i - 1)) << i;
    }
  }
}

TEST(JezickiFajl, WhitespaceBetweenEntriesTakesNoPosition) {
  // The blank runs around b and c, the last one with a carriage return, add nothing to the list,
  // so two entries are left.
  RezultatCitanja r = ProcitajJezickiFajl("\n<a>\n\n\t<b s='2'>x</b>   <c s='3'> y <i>z</i></c>\r\n</a>\n");
  ASSERT_TRUE(r.fajl) << r.greska;
  ASSERT_EQ(r.fajl->unosi.size(), 2u);
  EXPECT_EQ(r.fajl->Ispravan(0)->tekst, "x");
  EXPECT_FLOAT_EQ(*r.fajl->Ispravan(0)->skala, 2.0f);
  // Spaces inside an entry are its text.
  EXPECT_EQ(r.fajl->Ispravan(1)->tekst, " y z");
}

TEST(JezickiFajl, FirstAttributeIsTheScaleWhateverItsName) {
  // Entry 0 takes 0.7 from zzz and ignores skala. The other three, with no attribute, a word and a
  // decimal comma, stay in the list as elements without a scale.
  RezultatCitanja r = ProcitajJezickiFajl(
      "<a><e zzz='0.7' skala='9'>t</e><e>bez</e><e s='veliko'>los</e><e s='1,5'>zarez</e></a>");
  ASSERT_TRUE(r.fajl) << r.greska;
  ASSERT_EQ(r.fajl->unosi.size(), 4u);
  EXPECT_FLOAT_EQ(*r.fajl->Ispravan(0)->skala, 0.7f);
  for (int i = 1; i < 4; ++i) {
    EXPECT_TRUE(r.fajl->unosi[static_cast<std::size_t>(i)].element);
    EXPECT_FALSE(r.fajl->unosi[static_cast<std::size_t>(i)].skala) << i;
    EXPECT_EQ(r.fajl->Ispravan(i), nullptr) << i;
  }
}

TEST(JezickiFajl, DocumentsThatAreRefused) {
  struct Slucaj {
    const char* opis;
    std::string xml;
    const char* uGresci;
  };
  // The declaration and comment cases are well-formed XML; they are refused because something
  // stands before the container.
  const Slucaj slucajevi[] = {
      {"unclosed element", "<a><e s='1'>x</a>", "not a valid XML document"},
      {"truncated", ProbniFajl().substr(0, 200), "not a valid XML document"},
      {"empty", "", "No document element"},
      {"only whitespace", " \n\t", "No document element"},
      {"declaration first", "<?xml version=\"1.0\"?><a><e s='1'>x</e></a>", "XML declaration"},
      {"comment first", "<!-- jezik --><a><e s='1'>x</e></a>", "comment"},
      {"not XML at all", "{\"json\": true}", ""},
  };
  for (const Slucaj& s : slucajevi) {
    RezultatCitanja r = ProcitajJezickiFajl(s.xml);
    EXPECT_FALSE(r.fajl) << s.opis;
    EXPECT_NE(r.greska.find(s.uGresci), std::string::npos) << s.opis << ": " << r.greska;
    EXPECT_FALSE(r.greska.empty()) << s.opis;
  }
}

// The text of an entry is collected by walking into its elements; a file nested far deeper than
// any language needs used to overflow the stack there. Deep and oversized files are refused,
// with the limit in the message, before anything walks them.
TEST(JezickiFajl, DeepOrOversizedDocumentsAreRefusedWithTheLimit) {
  // The result is dubina + 2 elements deep, as the container and the entry count too. The text
  // sits in the innermost element, so reading it back proves that all the levels were walked.
  auto Ugnezdeno = [](int dubina) {
    std::string xml = "<a><e s='1'>";
    for (int i = 0; i < dubina; ++i) xml += "<b>";
    xml += "x";
    for (int i = 0; i < dubina; ++i) xml += "</b>";
    return xml + "</e></a>";
  };
  RezultatCitanja duboko = ProcitajJezickiFajl(Ugnezdeno(100000));
  EXPECT_FALSE(duboko.fajl);
  EXPECT_NE(duboko.greska.find("nested deeper than the limit of 32 elements"), std::string::npos)
      << duboko.greska;

  RezultatCitanja granica = ProcitajJezickiFajl(Ugnezdeno(30));
  ASSERT_TRUE(granica.fajl) << "32 elements deep (container, entry and 30 inside) is allowed: "
                            << granica.greska;
  EXPECT_EQ(granica.fajl->unosi.at(0).tekst, "x");

  std::string veliki = ProbniFajl();
  // Pads with blanks to 1048577 bytes, one over the limit. Blanks after the container are allowed
  // in XML, so only the size can cause the refusal.
  veliki.resize(1024 * 1024 + 1, ' ');
  RezultatCitanja preveliki = ProcitajJezickiFajl(veliki);
  EXPECT_FALSE(preveliki.fajl);
  EXPECT_EQ(preveliki.greska, "larger than the limit of 1048576 bytes (1 MiB)");
}

TEST(JezickiFajl, ScaleSyntax) {
  struct Slucaj {
    const char* tekst;
    std::optional<float> vrednost;
  };
  // Blanks around the number, a plus sign and a negative value are accepted; a decimal comma,
  // trailing letters, inf, nan and a number too large for a float are not.
  const Slucaj slucajevi[] = {
      {"1", 1.0f},           {"0.85", 0.85f},         {" 2.5 ", 2.5f},        {"+1.5", 1.5f},
      {"-0.5", -0.5f},       {"1e-1", 0.1f},          {".5", 0.5f},           {"1,5", std::nullopt},
      {"", std::nullopt},    {"abc", std::nullopt},   {"1.5x", std::nullopt}, {"inf", std::nullopt},
      {"nan", std::nullopt}, {"1e999", std::nullopt}, {"++1", std::nullopt},
  };
  for (const Slucaj& s : slucajevi) {
    std::optional<float> v = ProcitajSkalu(s.tekst);
    ASSERT_EQ(v.has_value(), s.vrednost.has_value()) << '"' << s.tekst << '"';
    if (v) {
      EXPECT_FLOAT_EQ(*v, *s.vrednost) << s.tekst;
    }
  }
}
