/*
 * Pins down the language table and the lookups on it. The first test walks the rows to check their
 * order and looks each one up by its key; the second tries keys that are nearly right; the last
 * ties a language to its script and its name on screen, and a script to its font.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "localization/Jezici.hpp"

using namespace lokalizacija;

TEST(Jezici, TwentyOneDistinctKeysInPickerOrder) {
  const auto& jezici = SviJezici();
  std::set<std::string_view> kljucevi;
  for (std::size_t i = 0; i < jezici.size(); ++i) {
    EXPECT_EQ(jezici[i].pozicija, static_cast<int>(i));
    EXPECT_FALSE(jezici[i].prikaz.empty());
    kljucevi.insert(jezici[i].kljuc);
    // Compares addresses, so the lookup must hand back the table's own row, not a copy. Two rows
    // with one key could not both pass.
    EXPECT_EQ(NadjiJezik(jezici[i].kljuc), &jezici[i]);
  }
  EXPECT_EQ(kljucevi.size(), 21u);
  EXPECT_EQ(jezici[0].kljuc, kPodrazumevaniJezik);
  EXPECT_EQ(jezici[17].kljuc, "Poljski");
  EXPECT_EQ(jezici[18].kljuc, "Japanski");
  EXPECT_EQ(jezici[19].kljuc, "Kineski");
  EXPECT_EQ(jezici[20].kljuc, "Korejski");
}

TEST(Jezici, KeysAreExactAndCaseSensitive) {
  EXPECT_EQ(NadjiJezik("engleski"), nullptr);
  // A trailing blank is not trimmed off: a key that is nearly right gives null, not the default
  // language.
  EXPECT_EQ(NadjiJezik("Engleski "), nullptr);
  EXPECT_EQ(NadjiJezik(""), nullptr);
}

TEST(Jezici, SpecialScriptsAndDisplayNames) {
  for (const Jezik& j : SviJezici()) {
    const bool cjk = j.kljuc == "Japanski" || j.kljuc == "Kineski" || j.kljuc == "Korejski";
    // Languages not named here are expected to need no special script, so a new one that does need
    // it has to be added to this choice.
    PosebnoPismo ocekivano = j.kljuc == kArapski      ? PosebnoPismo::Arapsko
                             : j.kljuc == kTajlandski ? PosebnoPismo::Tajlandsko
                             : cjk                    ? PosebnoPismo::IstocnoAzijsko
                                                      : PosebnoPismo::Nema;
    EXPECT_EQ(j.pismo, ocekivano) << j.kljuc;
  }
  // Russian: a Latin P followed by six Cyrillic letters (two bytes each in UTF-8).
  const Jezik* ruski = NadjiJezik("Ruski");
  ASSERT_NE(ruski, nullptr);
  EXPECT_EQ(ruski->prikaz, "P\u0423\u0421\u0421\u041A\u0418\u0419");
  EXPECT_EQ(ruski->prikaz.size(), 13u);
  EXPECT_EQ(NadjiJezik("Arapski")->prikaz, "\u0627\u0644\u0639\u0631\u0628\u064A\u0629");
  EXPECT_EQ(NadjiJezik("Tajlandski")->pozicija, 14);
  // Each named in its own script: Japanese, Simplified Chinese, Korean.
  EXPECT_EQ(NadjiJezik("Japanski")->prikaz, "\u65E5\u672C\u8A9E");
  EXPECT_EQ(NadjiJezik("Kineski")->prikaz, "\u7B80\u4F53\u4E2D\u6587");
  EXPECT_EQ(NadjiJezik("Korejski")->prikaz, "\uD55C\uAD6D\uC5B4");
  for (PosebnoPismo pismo :
       {PosebnoPismo::Nema, PosebnoPismo::Arapsko, PosebnoPismo::Tajlandsko, PosebnoPismo::IstocnoAzijsko}) {
    EXPECT_FALSE(FontZaPismo(pismo).empty());
  }
  EXPECT_EQ(FontZaPismo(PosebnoPismo::IstocnoAzijsko), kCjkFont);
}
