/*
 * Pins the table of languages: row order, exact lookup keys, and the script and display name of
 * the rows that differ from the rest. A row's stored position must equal its index in the table.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "localization/Jezici.hpp"

using namespace lokalizacija;

TEST(Jezici, EighteenDistinctKeysInPickerOrder) {
  const auto& jezici = SviJezici();
  std::set<std::string_view> kljucevi;
  for (std::size_t i = 0; i < jezici.size(); ++i) {
    EXPECT_EQ(jezici[i].pozicija, static_cast<int>(i));
    EXPECT_FALSE(jezici[i].prikaz.empty());
    kljucevi.insert(jezici[i].kljuc);
    // Compares addresses, not contents: lookup must return the row inside the table, and two rows
    // sharing a key could not both pass.
    EXPECT_EQ(NadjiJezik(jezici[i].kljuc), &jezici[i]);
  }
  EXPECT_EQ(kljucevi.size(), 18u);
  EXPECT_EQ(jezici[0].kljuc, kPodrazumevaniJezik);
  EXPECT_EQ(jezici[17].kljuc, "Poljski");
}

TEST(Jezici, KeysAreExactAndCaseSensitive) {
  EXPECT_EQ(NadjiJezik("engleski"), nullptr);
  EXPECT_EQ(NadjiJezik("Engleski "), nullptr);
  EXPECT_EQ(NadjiJezik(""), nullptr);
}

TEST(Jezici, SpecialScriptsAndDisplayNames) {
  for (const Jezik& j : SviJezici()) {
    PosebnoPismo ocekivano = j.kljuc == kArapski      ? PosebnoPismo::Arapsko
                             : j.kljuc == kTajlandski ? PosebnoPismo::Tajlandsko
                                                      : PosebnoPismo::Nema;
    EXPECT_EQ(j.pismo, ocekivano) << j.kljuc;
  }
  // Russian: a Latin P followed by six Cyrillic letters (two bytes each in UTF-8).
  const Jezik* ruski = NadjiJezik("Ruski");
  ASSERT_NE(ruski, nullptr);
  EXPECT_EQ(ruski->prikaz, "P\u0423\u0421\u0421\u041A\u0418\u0419");
  // One byte for the Latin P plus 6 x 2 for the Cyrillic letters; a Cyrillic first letter would
  // give 14.
  EXPECT_EQ(ruski->prikaz.size(), 13u);
  EXPECT_EQ(NadjiJezik("Arapski")->prikaz, "\u0627\u0644\u0639\u0631\u0628\u064A\u0629");
  EXPECT_EQ(NadjiJezik("Tajlandski")->pozicija, 14);
}
