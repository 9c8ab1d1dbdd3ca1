/*
 * Checks that level data in JSON is either read field by field or refused with an error that says
 * where the trouble is. `IspravanDokument` builds a valid document of nine worlds, the tests
 * change a few fields of it, and the text goes to `ProcitajNivoe` directly or through a file to
 * `UcitajNivoe`. Both report failure by throwing `GreskaNivoa`. The closing test loads the game's
 * own level file and checks how its worlds relate to one another.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "TempDir.hpp"
#include "play/kontrola.hpp"

namespace {

using Json = nlohmann::json;

// Three `parent_path` steps lead from this source file through `play` and `tests` to the project
// root. `__FILE__` holds the path as the compiler was given it, so a relative one is resolved
// against the directory the test runs in.
const std::filesystem::path kFajlIgre =
    std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "assets" / "levels.json";

// Every value here has to pass the reader's checks, or each damaged case below could be refused
// for the wrong reason. That is why the count is above 0 while `beskonacniMod` is "ne", the
// direction is 1, and no extra field is present.
Json IspravanZapis(int svet) {
  return Json{{"imeNivoa", "Svet " + std::to_string(svet)},
              {"brojMetkova", 30},
              {"brzinaOkretanjaSfere", 90},
              {"brzinaOkretanjaSarene", 0},
              {"verovatnocaMetkaSmanjivanje", 10},
              {"verovatnocaBombe", 5},
              {"smerKretanja", 1},
              {"brzinaMajmunaGore", 1.0},
              {"brzinaMajmunaDole", 1.25},
              {"kretanjeMajmuna", "da"},
              {"sarenaSfera", "ne"},
              {"StopirajSe", "ne"},
              {"timerMod", "ne"},
              {"NaizmenicnoGadjanje", "ne"},
              {"beskonacniMod", "ne"}};
}

Json IspravanDokument() {
  Json nivoi = Json::array();
  // World `s` lands at index `s - 1`. The tests index from 0, while the error messages count
  // worlds from 1.
  for (int s = 1; s <= 9; ++s) nivoi.push_back(IspravanZapis(s));
  return Json{{"nivoi", nivoi}};
}

TEST(KontrolaNivoi, ReadsEveryFieldOfEveryRecord) {
  Json d = IspravanDokument();
  // World 9 gets both changes together because a count of 0 is accepted only along with endless
  // mode; the same 0 in world 1 is one of the refused cases below.
  d["nivoi"][8]["beskonacniMod"] = "da";
  d["nivoi"][8]["brojMetkova"] = 0;
  d["nivoi"][2]["smerKretanja"] = -1;
  d["nivoi"][2]["sarenaSfera"] = "da";
  d["nivoi"][2]["brzinaOkretanjaSarene"] = 45;
  // The text is already in memory, so the second argument serves as the name that errors begin
  // with.
  const auto nivoi = kontrola::ProcitajNivoe(d.dump(), "levels.json");
  ASSERT_EQ(nivoi.size(), 9u);
  EXPECT_EQ(nivoi[0].imeNivoa, "Svet 1");
  EXPECT_EQ(nivoi[0].brojMetkova, 30);
  EXPECT_EQ(nivoi[0].verovatnocaMetkaSmanjivanje, 10);
  EXPECT_EQ(nivoi[0].verovatnocaBombe, 5);
  EXPECT_FLOAT_EQ(nivoi[0].brzinaMajmunaDole, 1.25f);
  EXPECT_EQ(nivoi[0].kretanjeMajmuna, kontrola::Kretanje::da);
  EXPECT_EQ(nivoi[0].StopirajSe, kontrola::UkociSe::ne);
  EXPECT_EQ(nivoi[2].smerKretanja, -1);
  EXPECT_EQ(nivoi[2].sarenaSfera, kontrola::SarenaSfera::da);
  EXPECT_EQ(nivoi[2].brzinaOkretanjaSarene, 45);
  EXPECT_EQ(nivoi[8].beskonacniMod, kontrola::BeskonacniMod::da);
  EXPECT_EQ(nivoi[8].brojMetkova, 0);
}

struct Pokvaren {
  const char* ime;
  // A function rather than a finished string, so the document is built when the case runs and not
  // while the parameters are being registered.
  std::function<std::string()> tekst;
  std::vector<std::string> poruka;  // every piece must be in the error
};

std::function<std::string()> Izmeni(std::function<void(Json&)> izmena) {
  // The change is captured by value because the returned function outlives this call. Each run
  // starts from a fresh valid document, so the one change is the only thing wrong with it.
  return [izmena] {
    Json d = IspravanDokument();
    izmena(d);
    return d.dump();
  };
}

class PokvarenFajl : public ::testing::TestWithParam<Pokvaren> {};

TEST_P(PokvarenFajl, IsRefusedWithAnErrorNamingTheFileAndTheField) {
  try {
    (void)kontrola::ProcitajNivoe(GetParam().tekst(), "assets/levels.json");
    // Reached only when nothing was thrown. An exception of another type passes the handler below
    // and fails the test as well, so the error type is checked too.
    ADD_FAILURE() << "accepted";
  } catch (const kontrola::GreskaNivoa& e) {
    const std::string poruka = e.what();
    // `rfind` with start position 0 can match only at the very beginning, so this tests a prefix
    // without searching the rest of the message.
    EXPECT_EQ(poruka.rfind("assets/levels.json: ", 0), 0u) << poruka;
    for (const std::string& deo : GetParam().poruka) EXPECT_NE(poruka.find(deo), std::string::npos) << poruka;
  }
}

// Cases run from text that does not parse, through the shape of the document, to single fields. An
// index in a change and the world in its message differ by one: index 3 must be reported as "world
// 4". The first member becomes part of the test's name, so it has to be unique and limited to
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Greske, PokvarenFajl,
    ::testing::Values(
        Pokvaren{"prazan", [] { return std::string(); }, {"not valid JSON"}},
        Pokvaren{"odsecen", [] { return IspravanDokument().dump().substr(0, 200); }, {"not valid JSON"}},
        Pokvaren{"niz", [] { return std::string("[]"); }, {"\"nivoi\""}},
        Pokvaren{"bezNivoa", [] { return std::string("{}"); }, {"\"nivoi\"", "missing"}},
        Pokvaren{"nivoiNisuNiz", [] { return std::string("{\"nivoi\": 3}"); }, {"\"nivoi\""}},
        Pokvaren{"osamNivoa", Izmeni([](Json& d) { d["nivoi"].erase(8); }), {"8 level records", "9"}},
        Pokvaren{"zapisNijeObjekat", Izmeni([](Json& d) { d["nivoi"][3] = 5; }), {"world 4"}},
        Pokvaren{"nedostajeBroj",
                 Izmeni([](Json& d) { d["nivoi"][4].erase("brojMetkova"); }),
                 {"world 5", "\"brojMetkova\"", "missing"}},
        Pokvaren{"nedostajeRezim",
                 Izmeni([](Json& d) { d["nivoi"][0].erase("timerMod"); }),
                 {"world 1", "\"timerMod\"", "missing"}},
        Pokvaren{"nedostajeIme",
                 Izmeni([](Json& d) { d["nivoi"][6].erase("imeNivoa"); }),
                 {"world 7", "\"imeNivoa\"", "missing"}},
        Pokvaren{"brojKaoTekst",
                 Izmeni([](Json& d) { d["nivoi"][1]["brojMetkova"] = "30"; }),
                 {"world 2", "\"brojMetkova\"", "whole number"}},
        Pokvaren{"razlomak",
                 Izmeni([](Json& d) { d["nivoi"][1]["brzinaOkretanjaSfere"] = 90.5; }),
                 {"world 2", "\"brzinaOkretanjaSfere\"", "whole number"}},
        Pokvaren{"rezimPogresan",
                 Izmeni([](Json& d) { d["nivoi"][2]["sarenaSfera"] = "yes"; }),
                 {"world 3", "\"sarenaSfera\"", "\"da\" or \"ne\""}},
        Pokvaren{"rezimBroj",
                 Izmeni([](Json& d) { d["nivoi"][2]["StopirajSe"] = 0; }),
                 {"world 3", "\"StopirajSe\""}},
        Pokvaren{"sansaPreko100",
                 Izmeni([](Json& d) { d["nivoi"][3]["verovatnocaBombe"] = 140; }),
                 {"world 4", "\"verovatnocaBombe\"", "0 to 100"}},
        Pokvaren{"smerNula",
                 Izmeni([](Json& d) { d["nivoi"][3]["smerKretanja"] = 0; }),
                 {"world 4", "\"smerKretanja\""}},
        Pokvaren{"smerDva",
                 Izmeni([](Json& d) { d["nivoi"][3]["smerKretanja"] = 2; }),
                 {"world 4", "\"smerKretanja\""}},
        Pokvaren{"negativnaBrzina",
                 Izmeni([](Json& d) { d["nivoi"][5]["brzinaMajmunaGore"] = -1; }),
                 {"world 6", "\"brzinaMajmunaGore\""}},
        Pokvaren{"brzinaTekst",
                 Izmeni([](Json& d) { d["nivoi"][5]["brzinaMajmunaDole"] = "brzo"; }),
                 {"world 6", "\"brzinaMajmunaDole\""}},
        Pokvaren{"bezBananaBezBeskonacnog",
                 Izmeni([](Json& d) { d["nivoi"][0]["brojMetkova"] = 0; }),
                 {"world 1", "\"brojMetkova\""}},
        Pokvaren{"nepoznatoPolje",
                 Izmeni([](Json& d) { d["nivoi"][7]["brojMetkva"] = 30; }),
                 {"world 8", "unknown field \"brojMetkva\""}}),
    [](const ::testing::TestParamInfo<Pokvaren>& p) { return std::string(p.param.ime); });

TEST(KontrolaNivoi, MissingFileNamesThePath) {
  harness::TempDir dir;
  // The directory exists but this file is never created, so opening it is what fails.
  const auto putanja = dir.Path() / "nema.json";
  try {
    (void)kontrola::UcitajNivoe(putanja);
    ADD_FAILURE() << "accepted";
  } catch (const kontrola::GreskaNivoa& e) {
    EXPECT_NE(std::string(e.what()).find(putanja.string()), std::string::npos) << e.what();
  }
}

TEST(KontrolaNivoi, FileOnDiskIsReadWithItsPathInErrors) {
  harness::TempDir dir;
  const auto putanja = dir.Path() / "levels.json";
  Json d = IspravanDokument();
  // Below the permitted 0 to 100, in the first record, so the message must name world 1.
  d["nivoi"][0]["verovatnocaBombe"] = -5;
  // The stream is a temporary, destroyed at the end of this statement. That flushes and closes the
  // file before `UcitajNivoe` opens it; a named stream would still be open and might hold
  // unwritten text.
  std::ofstream(putanja) << d.dump(2);
  try {
    (void)kontrola::UcitajNivoe(putanja);
    ADD_FAILURE() << "accepted";
  } catch (const kontrola::GreskaNivoa& e) {
    const std::string poruka = e.what();
    // Path, colon and world must come in this order at the start, which ties an error inside the
    // data to the file it came from.
    EXPECT_EQ(poruka.rfind(putanja.string() + ": world 1", 0), 0u) << poruka;
  }
}

// The game's own level file: it loads, and it is built the way the rest of the code assumes.
TEST(KontrolaNivoi, GameLevelsMeetTheGamesAssumptions) {
  const auto nivoi = kontrola::UcitajNivoe(kFajlIgre);
  // Stops the test on a wrong count, since everything below indexes up to 8 without checking.
  ASSERT_EQ(nivoi.size(), 9u);
  using K = kontrola;
  for (int s = 1; s <= 9; ++s) {
    const K::Nivoi& n = nivoi[static_cast<std::size_t>(s - 1)];
    SCOPED_TRACE("world " + std::to_string(s));
    // Worlds 1 and 2 have 30 bananas, worlds 3 to 8 have 50, and world 9 has 0 because endless
    // play counts shots upwards from there.
    const int ocekivano = s <= 2 ? 30 : s <= 8 ? 50 : 0;
    EXPECT_EQ(n.brojMetkova, ocekivano);
    EXPECT_EQ(n.beskonacniMod == K::BeskonacniMod::da, s == 9);
    // Later speed-ups multiply the starting speed, so a sphere starting at 0 would never turn,
    // whatever the factor.
    EXPECT_GT(n.brzinaOkretanjaSfere, 0);
  }
  // Each world brings one mode that the later worlds keep meeting.
  const auto& w = nivoi;
  // `w[i]` is world `i + 1`. World 1 is the plain game: standing monkeys, no bombs and no
  // shrinking shots.
  EXPECT_EQ(w[0].kretanjeMajmuna, K::Kretanje::ne);
  EXPECT_EQ(w[0].verovatnocaBombe, 0);
  EXPECT_EQ(w[0].verovatnocaMetkaSmanjivanje, 0);
  EXPECT_EQ(w[1].kretanjeMajmuna, K::Kretanje::da);
  EXPECT_GT(w[1].verovatnocaBombe, 0);
  EXPECT_EQ(w[1].verovatnocaMetkaSmanjivanje, 0);
  EXPECT_EQ(w[2].sarenaSfera, K::SarenaSfera::da);
  EXPECT_GT(w[2].brzinaOkretanjaSarene, 0);
  EXPECT_GT(w[3].verovatnocaMetkaSmanjivanje, 0);
  EXPECT_EQ(w[4].StopirajSe, K::UkociSe::da);
  EXPECT_EQ(w[5].timerMod, K::TimerMod::da);
  EXPECT_EQ(w[6].NaizmenicnoGadjanje, K::NaizmenicniPogodak::da);
  // Once introduced in world 2, walking stays on up to world 8; stop and go does the same from
  // world 5.
  for (int s = 2; s <= 8; ++s)
    EXPECT_EQ(w[static_cast<std::size_t>(s - 1)].kretanjeMajmuna, K::Kretanje::da) << s;
  for (int s = 5; s <= 8; ++s) EXPECT_EQ(w[static_cast<std::size_t>(s - 1)].StopirajSe, K::UkociSe::da) << s;
  // World 8 brings the timer of world 6 and the alternating targets of world 7 together, on top of
  // walking and stop and go.
  EXPECT_EQ(w[7].timerMod, K::TimerMod::da);
  EXPECT_EQ(w[7].NaizmenicnoGadjanje, K::NaizmenicniPogodak::da);
  // World 8's sphere starts fastest. The worlds of fifty bananas may start slower than world 1:
  // the speed ramp about triples the speed over fifty bananas, and how hard each world is for a
  // person is measured by bench/balance (README, "Balance"), not read off the starting speed.
  for (int s = 1; s <= 8; ++s) {
    // Equality is allowed: another world may tie with world 8, and the last pass compares world 8
    // with itself.
    EXPECT_LE(w[static_cast<std::size_t>(s - 1)].brzinaOkretanjaSfere, w[7].brzinaOkretanjaSfere) << s;
  }
}

}  // namespace
