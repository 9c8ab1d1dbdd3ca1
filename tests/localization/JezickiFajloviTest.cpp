#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "localization/Jezici.hpp"
#include "localization/JezickiFajl.hpp"
#include "localization/Unosi.hpp"
#include "localization/xmlParser.hpp"
#include "platform/resources/Resources.hpp"

namespace lokalizacija {
// Names the language in test output instead of dumping the row's bytes.
void PrintTo(const Jezik& jezik, std::ostream* os) { *os << jezik.kljuc; }
}  // namespace lokalizacija

using namespace lokalizacija;

namespace {

const std::set<int> kNeCitaSe{};

std::string SirovFajl(std::string_view kljuc) {
  std::ifstream in(std::string(ASSETS_DIR) + "/" + std::string(kFolderJezika) + std::string(kljuc) + ".xml",
                   std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

bool SamoRazmaci(const std::string& s) {
  return std::all_of(s.begin(), s.end(),
                     [](unsigned char c) { return c == ' ' || c == '\n' || c == '\t' || c == '\r'; });
}

class JezickiFajlovi : public ::testing::TestWithParam<Jezik> {
 protected:
  void SetUp() override { platform::Resources::SetAssetsDir(ASSETS_DIR); }
  void TearDown() override { platform::Resources::SetAssetsDir({}); }
};

}  // namespace

// The packaged file of every language: plain UTF-8, the container first, and every position the
// game reads (and the unread ones) present as an entry with a positive scale and some text.
TEST_P(JezickiFajlovi, EveryPositionHasAScaleAndText) {
  const Jezik& jezik = GetParam();

  std::string sirov = SirovFajl(jezik.kljuc);
  ASSERT_FALSE(sirov.empty()) << "no file for " << jezik.kljuc;
  EXPECT_NE(sirov.rfind("\xEF\xBB\xBF", 0), 0u) << "byte order mark";
  EXPECT_EQ(sirov.rfind("<", 0), 0u) << "the container must be the very first thing";
  EXPECT_EQ(sirov.find("<?"), std::string::npos) << "declaration or processing instruction";
  EXPECT_EQ(sirov.find("<!--"), std::string::npos) << "a comment would shift positions";

  std::optional<std::string> tekst =
      platform::Resources::LoadText(std::string(kFolderJezika) + std::string(jezik.kljuc));
  ASSERT_TRUE(tekst.has_value());
  RezultatCitanja rezultat = ProcitajJezickiFajl(*tekst);
  ASSERT_TRUE(rezultat.fajl.has_value()) << rezultat.greska;
  const std::vector<Unos>& unosi = rezultat.fajl->unosi;
  ASSERT_EQ(unosi.size(), static_cast<std::size_t>(kBrojUnosa));

  int prevedenih = 0;
  std::optional<std::string> engleski =
      platform::Resources::LoadText(std::string(kFolderJezika) + std::string(kPodrazumevaniJezik));
  ASSERT_TRUE(engleski.has_value());
  RezultatCitanja en = ProcitajJezickiFajl(*engleski);
  ASSERT_TRUE(en.fajl.has_value());

  for (int p = 0; p < kBrojUnosa; ++p) {
    SCOPED_TRACE("position " + std::to_string(p));
    const Unos& u = unosi[static_cast<std::size_t>(p)];
    ASSERT_TRUE(u.element);
    ASSERT_TRUE(u.skala.has_value());
    EXPECT_GT(*u.skala, 0.0f);
    EXPECT_LE(*u.skala, 1.0f);
    EXPECT_FALSE(u.tekst.empty());
    EXPECT_FALSE(SamoRazmaci(u.tekst));
    EXPECT_NE(rezultat.fajl->Ispravan(p), nullptr);
    // A read position still carrying the unused entries' placeholder was never translated.
    if (!kNeCitaSe.count(p)) {
      EXPECT_NE(u.tekst, "-");
      if (u.tekst != en.fajl->unosi[static_cast<std::size_t>(p)].tekst) ++prevedenih;
    }
  }
  // Words such as "Menu" may match English; a file that is mostly English is a copy.
  if (jezik.kljuc != kPodrazumevaniJezik) {
    EXPECT_GT(prevedenih, (kBrojUnosa - static_cast<int>(kNeCitaSe.size())) * 3 / 4);
    // These have a word of their own in every language: the leaderboard button, the credits'
    // heading of the game's own music and art, the counters' labels, the lost screen's title,
    // the world 4 rule, reduced motion, the map's best score, the fonts' heading and the four
    // reasons a lost attempt ended.
    for (int p : {0, 10, 11, 14, 23, 30, 34, 37, 38, 47, 48, 49, 50}) {
      if (p == 0 && jezik.kljuc == "Portugalski") continue;  // "Bananas" is Portuguese too
      EXPECT_NE(unosi[static_cast<std::size_t>(p)].tekst, en.fajl->unosi[static_cast<std::size_t>(p)].tekst)
          << "position " << p << " left in English";
    }
  }
  // The credits name no composer: the music is the game's own.
  EXPECT_EQ(unosi[23].tekst.find("Music by"), std::string::npos);
}

// World 4's rule: a shrink banana makes the monkey it hits smaller, not the bananas themselves.
TEST(JezickiFajloviEngleski, TheWorldFourRuleSaysTheMonkeyShrinks) {
  platform::Resources::SetAssetsDir(ASSETS_DIR);
  const std::optional<std::string> tekst =
      platform::Resources::LoadText(std::string(kFolderJezika) + std::string(kPodrazumevaniJezik));
  platform::Resources::SetAssetsDir({});
  ASSERT_TRUE(tekst.has_value());
  const RezultatCitanja en = ProcitajJezickiFajl(*tekst);
  ASSERT_TRUE(en.fajl.has_value());
  const std::string& pravilo = en.fajl->unosi[34].tekst;
  EXPECT_NE(pravilo.find("monkey"), std::string::npos) << pravilo;
  EXPECT_EQ(pravilo.find("bananas shrink"), std::string::npos) << pravilo;
}

INSTANTIATE_TEST_SUITE_P(SviJezici, JezickiFajlovi, ::testing::ValuesIn(SviJezici()),
                         [](const ::testing::TestParamInfo<Jezik>& parametar) {
                           return std::string(parametar.param.kljuc);
                         });

TEST(JezickiFajloviSkripte, ArabicAndThaiFilesAreInTheirScripts) {
  platform::Resources::SetAssetsDir(ASSETS_DIR);
  // Entry 4 ("Language") in logical order, as the shaper expects it.
  std::optional<std::string> ar = platform::Resources::LoadText("Lokalizacija/Arapski");
  std::optional<std::string> th = platform::Resources::LoadText("Lokalizacija/Tajlandski");
  platform::Resources::SetAssetsDir({});
  ASSERT_TRUE(ar && th);
  RezultatCitanja arFajl = ProcitajJezickiFajl(*ar);
  RezultatCitanja thFajl = ProcitajJezickiFajl(*th);
  ASSERT_TRUE(arFajl.fajl && thFajl.fajl);
  EXPECT_EQ(arFajl.fajl->unosi[4].tekst, "\u0627\u0644\u0644\u063A\u0629");
  EXPECT_EQ(thFajl.fajl->unosi[4].tekst, "\u0E20\u0E32\u0E29\u0E32");
}

TEST(Unosi, FiftyOneRowsInPositionOrder) {
  const auto& unosi = SviUnosi();
  ASSERT_EQ(unosi.size(), 51u);
  for (std::size_t i = 0; i < unosi.size(); ++i) {
    EXPECT_EQ(unosi[i].pozicija, static_cast<int>(i));
    EXPECT_FALSE(unosi[i].opis.empty());
    EXPECT_EQ(unosi[i].citalac == Citalac::Nijedan, kNeCitaSe.count(static_cast<int>(i)) == 1)
        << "position " << i;
  }
  EXPECT_EQ(unosi[45].citalac, Citalac::PrvaScena);
  for (int p = 39; p <= 42; ++p) EXPECT_EQ(unosi[static_cast<std::size_t>(p)].citalac, Citalac::Podsetnici);
}

// Every position the game scene's slots show is one the table says the game scene reads.
TEST(Unosi, GameSceneSlotsShowGameSceneEntries) {
  std::set<int> pokazane(xmlParser::Pozicije().begin(), xmlParser::Pozicije().end());
  for (const ZnacenjeUnosa& u : SviUnosi()) {
    EXPECT_EQ(u.citalac == Citalac::IgraScena, pokazane.count(u.pozicija) == 1) << "position " << u.pozicija;
  }
}
