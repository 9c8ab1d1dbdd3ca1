/*
 * Checks the typed layer of keys over the platform store: which strings the keys stand for, their
 * stored types and defaults, and the rules for opening worlds and keeping best scores. Most tests
 * write through the kljucevi functions and read back through the raw store by literal string, or
 * the other way round, so an error shared by both directions of the layer would still show.
 * Compile-time assertions cover which value types a key accepts. The fixture gives each test a
 * store in its own temporary folder, and the last test opens a second store on that folder to play
 * two running copies of the game.
 */
#include "kljucevi/Kljucevi.hpp"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "TempDir.hpp"
#include "platform/log/Log.hpp"

namespace {

using platform::Store;
using platform::StoreType;

// The tests of key names and number ranges below use plain TEST instead, since building a key
// needs no store.
class KljuceviTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The log's stderr switch is global, so TearDown has to turn it back on for later tests.
    platform::Log::SetStderrEnabled(false);
    store_ = Store::Open(dir_.Path());
  }
  void TearDown() override { platform::Log::SetStderrEnabled(true); }

  // Declared before store_ so that it is destroyed after it: the store closes while its folder
  // still exists.
  harness::TempDir dir_;
  std::unique_ptr<Store> store_;
};

// One expected row of the fixed key table. The test compares rows by position, so their order has
// to match SviFiksniKljucevi() too.
struct OcekivaniKljuc {
  const char* ime;
  StoreType tip;
  bool marker;
  Store::Value podrazumevano;  // for a marker: its filler
};

// Names the string alternative outright, so the type held does not depend on how a const char*
// would convert.
Store::Value S(const char* text) { return Store::Value(std::in_place_type<std::string>, text); }

// The key tables as the game has always stored them, written out independently of the code.
const std::vector<OcekivaniKljuc> kOcekivano = {
    {"PrvoPaljenje", StoreType::String, true, S("sss")},
    {"Music", StoreType::String, false, S("")},
    {"Sound", StoreType::String, false, S("")},
    {"jezik", StoreType::String, false, S("Engleski")},
    {"BrojSesija", StoreType::Int, false, std::int32_t{0}},
    {"GoogleSignIn", StoreType::String, true, S("sss")},
    {"LogovanSaGoogle", StoreType::String, true, S("aaa")},
    {"BrojIspaljeniBanana", StoreType::Int, false, std::int32_t{0}},
    {"brojSmanjivanja", StoreType::Int, false, std::int32_t{0}},
    {"userAgePrefsKey", StoreType::Int, false, std::int32_t{19}},
    {"TotalEarningsPrefsKey", StoreType::Float, false, 0.0f},
    {"USER_TOTAL_EARNINGS_PREFS_KEY", StoreType::Float, false, 0.0f},
    {"USER_ADS_EARNINGS_PREFS_KEY", StoreType::Float, false, 0.0f},
    {"json_currency_prefs_key", StoreType::String, false, S("")},
    {"currency_fetch_success_time_prefs_key", StoreType::String, false, S("")},
    {"StartSessionTimestamp", StoreType::String, false, S("")},
    {"EndSessionTimestamp", StoreType::String, false, S("")},
    {"TimeSpentInApplication", StoreType::String, false, S("0")},
    {"SessionsCount", StoreType::Int, false, std::int32_t{1}},
};

TEST_F(KljuceviTest, FixedKeysMatchTheTablesOnce) {
  const auto& svi = kljucevi::SviFiksniKljucevi();
  // Has to be an ASSERT: the loop indexes both tables with the same i.
  ASSERT_EQ(svi.size(), kOcekivano.size());
  std::set<std::string> imena;
  for (std::size_t i = 0; i < svi.size(); ++i) {
    SCOPED_TRACE(kOcekivano[i].ime);
    EXPECT_EQ(svi[i].ime, kOcekivano[i].ime);
    EXPECT_EQ(svi[i].tip, kOcekivano[i].tip);
    EXPECT_EQ(svi[i].marker, kOcekivano[i].marker);
    EXPECT_EQ(svi[i].podrazumevano, kOcekivano[i].podrazumevano);
    // insert() reports false in .second when the name is already in the set, which catches two
    // keys sharing one string.
    EXPECT_TRUE(imena.insert(svi[i].ime).second) << "defined twice";
  }
}

TEST_F(KljuceviTest, EmptyStoreReadsTheDefaults) {
  EXPECT_EQ(kljucevi::Procitaj(*store_, kljucevi::jezik), "Engleski");
  EXPECT_EQ(kljucevi::Procitaj(*store_, kljucevi::userAgePrefsKey), 19);
  EXPECT_EQ(kljucevi::Procitaj(*store_, kljucevi::SessionsCount), 1);
  EXPECT_EQ(kljucevi::Procitaj(*store_, kljucevi::TimeSpentInApplication), "0");
  EXPECT_EQ(kljucevi::Procitaj(*store_, kljucevi::BrojSesija), 0);
  EXPECT_EQ(kljucevi::Procitaj(*store_, kljucevi::USER_TOTAL_EARNINGS_PREFS_KEY), 0.0f);
  EXPECT_EQ(kljucevi::Procitaj(*store_, kljucevi::Music), "");
  for (int svet = 1; svet <= kljucevi::kBrojSvetova; ++svet) {
    EXPECT_EQ(kljucevi::Procitaj(*store_, kljucevi::ScoreSvet(svet)), 0) << svet;
  }
  EXPECT_FALSE(kljucevi::Postoji(*store_, kljucevi::PrvoPaljenje));
  // This key was read above and gave 19, yet it is still absent: reading a default does not store
  // it.
  EXPECT_FALSE(kljucevi::Postoji(*store_, kljucevi::userAgePrefsKey));
}

// A default passed as the third argument replaces the key's own, so an absent Music reads "da"
// here but "" without it. Once "ne" is stored, the stored value wins over both.
TEST_F(KljuceviTest, SwitchReadersChooseTheirOwnDefault) {
  // The settings screen shows music on when nothing is stored; the sound bank plays nothing.
  EXPECT_EQ(kljucevi::Procitaj(*store_, kljucevi::Music, kljucevi::kDa), "da");
  EXPECT_NE(kljucevi::Procitaj(*store_, kljucevi::Sound), kljucevi::kDa);
  kljucevi::Upisi(*store_, kljucevi::Music, kljucevi::kNe);
  EXPECT_EQ(kljucevi::Procitaj(*store_, kljucevi::Music, kljucevi::kDa), "ne");
}

TEST_F(KljuceviTest, WritesLandUnderTheExactStringWithTheKeysType) {
  kljucevi::Upisi(*store_, kljucevi::BrojSesija, 5);
  kljucevi::Upisi(*store_, kljucevi::brojSmanjivanja, 55);
  kljucevi::Upisi(*store_, kljucevi::jezik, "Srpski");
  kljucevi::Upisi(*store_, kljucevi::TotalEarningsPrefsKey, 2.5f);
  kljucevi::Upisi(*store_, kljucevi::LogFloor("floor_1"), 1);
  kljucevi::Obelezi(*store_, kljucevi::PrvoPaljenje);
  kljucevi::Obelezi(*store_, kljucevi::LogovanSaGoogle);
  kljucevi::Obelezi(*store_, kljucevi::Svet(3));

  EXPECT_EQ(store_->GetInt("BrojSesija"), 5);
  EXPECT_EQ(store_->GetInt("brojSmanjivanja"), 55);
  EXPECT_EQ(store_->GetString("jezik"), "Srpski");
  EXPECT_EQ(store_->GetFloat("TotalEarningsPrefsKey"), 2.5f);
  EXPECT_EQ(store_->GetInt("logFloorPrefsKeyPrefix_floor_1"), 1);
  EXPECT_EQ(store_->GetString("PrvoPaljenje"), "sss");
  EXPECT_EQ(store_->GetString("LogovanSaGoogle"), "aaa");
  EXPECT_EQ(store_->GetString("Svet3"), "sss");
  const auto entries = store_->Entries();
  // Five values and three markers were written, so exactly eight entries means that no call left
  // an additional key behind.
  EXPECT_EQ(entries.size(), 8u);

  kljucevi::Obrisi(*store_, kljucevi::LogovanSaGoogle);
  EXPECT_FALSE(store_->HasKey("LogovanSaGoogle"));
}

// The text "7" under an integer key is not converted: the read gives the default 1, not 7. Postoji
// looks only at presence, so it still answers true.
TEST_F(KljuceviTest, KeyStoredWithAnotherTypeReadsAsTheDefault) {
  store_->SetString("SessionsCount", "7");
  EXPECT_EQ(kljucevi::Procitaj(*store_, kljucevi::SessionsCount), 1);
  EXPECT_TRUE(kljucevi::Postoji(*store_, kljucevi::SessionsCount));
}

// Writing a value of the wrong type does not compile.
template <typename K, typename V>
concept MozeUpis = requires(Store& store, const K& kljuc, const V& vrednost) {
  // Inside a requires-expression an invalid call makes the concept false instead of stopping the
  // build, which lets the assertions below state what must not compile.
  kljucevi::Upisi(store, kljuc, vrednost);
};
static_assert(MozeUpis<kljucevi::Kljuc<std::int32_t>, std::int32_t>);
static_assert(MozeUpis<kljucevi::Kljuc<float>, float>);
static_assert(MozeUpis<kljucevi::Kljuc<std::string>, std::string>);
// The type of a two-letter literal such as "da", counting its terminator.
static_assert(MozeUpis<kljucevi::Kljuc<std::string>, char[3]>);
static_assert(MozeUpis<kljucevi::Kljuc<std::string>, std::string_view>);
// C++ itself would convert float to int32_t silently, as it would double to float and int32_t to
// float below. The refusal therefore has to come from Upisi's own signature.
static_assert(!MozeUpis<kljucevi::Kljuc<std::int32_t>, float>);
static_assert(!MozeUpis<kljucevi::Kljuc<std::int32_t>, std::string>);
static_assert(!MozeUpis<kljucevi::Kljuc<float>, double>);
static_assert(!MozeUpis<kljucevi::Kljuc<float>, std::int32_t>);
static_assert(!MozeUpis<kljucevi::Kljuc<std::string>, std::int32_t>);
// A marker carries its own filler and is set with Obelezi, so there is no value for a caller to
// supply.
static_assert(!MozeUpis<kljucevi::Marker, std::string>);

TEST(KljuceviPorodice, NamesAreBuiltExactly) {
  const std::vector<std::pair<std::string, std::string>> slucajevi = {
      {kljucevi::Svet(2).ime, "Svet2"},
      {kljucevi::Svet(9).ime, "Svet9"},
      {kljucevi::Svet(10).ime, "Svet10"},
      {kljucevi::ScoreSvet(1).ime, "ScoreSvet1"},
      {kljucevi::ScoreSvet(9).ime, "ScoreSvet9"},
      {kljucevi::tutSvet(1).ime, "tutSvet1"},
      {kljucevi::tutSvet(7).ime, "tutSvet7"},
      {kljucevi::UserTotalEarningsNivoa(12).ime, "USER_TOTAL_EARNINGS_PREFS_KEY12"},
      {kljucevi::LogFloor("ltv_floor_0_5").ime, "logFloorPrefsKeyPrefix_ltv_floor_0_5"},
  };
  for (const auto& [dobijeno, ocekivano] : slucajevi) EXPECT_EQ(dobijeno, ocekivano);
  // Marker families carry a filler to store, while value families carry a default to read.
  EXPECT_EQ(kljucevi::Svet(4).punilac, "sss");
  EXPECT_EQ(kljucevi::tutSvet(4).punilac, "sss");
  EXPECT_EQ(kljucevi::ScoreSvet(4).podrazumevano, 0);
  EXPECT_EQ(kljucevi::UserTotalEarningsNivoa(3).podrazumevano, 0.0f);
  EXPECT_EQ(kljucevi::LogFloor("x").podrazumevano, 0);
}

// Svet accepts 2 to 10, because world 1 needs no key to be open; ScoreSvet and tutSvet accept 1 to
// 9. Both ends of each range are tried one step outside.
TEST(KljuceviPorodice, NumbersOutsideTheWorldsAreRefused) {
  EXPECT_THROW(kljucevi::Svet(1), std::out_of_range);
  EXPECT_THROW(kljucevi::Svet(11), std::out_of_range);
  EXPECT_THROW(kljucevi::ScoreSvet(0), std::out_of_range);
  EXPECT_THROW(kljucevi::ScoreSvet(10), std::out_of_range);
  EXPECT_THROW(kljucevi::tutSvet(0), std::out_of_range);
  EXPECT_THROW(kljucevi::tutSvet(10), std::out_of_range);
}

TEST_F(KljuceviTest, OnlyWorldOneIsOpenOnAFreshStore) {
  EXPECT_TRUE(kljucevi::SvetOtvoren(*store_, 1));
  for (int svet = 2; svet <= 10; ++svet) EXPECT_FALSE(kljucevi::SvetOtvoren(*store_, svet)) << svet;
  // Asking about a world that does not exist answers false, although building the key Svet(11)
  // throws.
  EXPECT_FALSE(kljucevi::SvetOtvoren(*store_, 0));
  EXPECT_FALSE(kljucevi::SvetOtvoren(*store_, 11));
}

TEST_F(KljuceviTest, EachWorldIsOpenedByItsOwnKeyOnly) {
  kljucevi::Obelezi(*store_, kljucevi::Svet(5));
  EXPECT_TRUE(kljucevi::SvetOtvoren(*store_, 1));
  EXPECT_TRUE(kljucevi::SvetOtvoren(*store_, 5));
  EXPECT_FALSE(kljucevi::SvetOtvoren(*store_, 3));
  EXPECT_FALSE(kljucevi::SvetOtvoren(*store_, 4));
  EXPECT_FALSE(kljucevi::SvetOtvoren(*store_, 6));
  // Presence is what counts, not the filler.
  store_->SetString("Svet2", "anything");
  EXPECT_TRUE(kljucevi::SvetOtvoren(*store_, 2));
}

// The steps share one store, so each starts from the score the previous one left: 100 is written
// over 0, then 50 and a second 100 are refused, and 101 is accepted. The comparison is strict, so
// an equal score counts as not written.
TEST_F(KljuceviTest, BestScoreIsReplacedOnlyByAHigherOne) {
  struct Korak {
    std::int32_t rezultat;
    bool upisano;
    std::int32_t posle;
  };
  const std::vector<Korak> koraci = {
      {0, false, 0},  // not greater than the absent 0: nothing is written
      {-5, false, 0}, {100, true, 100}, {50, false, 100}, {100, false, 100}, {101, true, 101},
  };
  for (const Korak& k : koraci) {
    SCOPED_TRACE(k.rezultat);
    EXPECT_EQ(kljucevi::UpisiNajboljiRezultat(*store_, 3, k.rezultat), k.upisano);
    EXPECT_EQ(store_->GetInt("ScoreSvet3"), k.posle);
  }
  EXPECT_FALSE(store_->HasKey("ScoreSvet2")) << "other worlds untouched";
  // Six calls leave a single entry, ScoreSvet3.
  EXPECT_EQ(store_->Entries().size(), 1u);
}

// Two copies of the game on one folder, each with the store it opened at its start: the one that
// read the older best score writes a lower score later. The file keeps the higher one, and the
// later writer's copy learns it at its commit.
TEST_F(KljuceviTest, BestScoreFromAnOlderReadNeverLowersTheStoredOne) {
  kljucevi::Upisi(*store_, kljucevi::ScoreSvet(9), 90);
  store_->Save();
  // Has to be opened before the 125 is written, so that this copy holds the older 90.
  auto drugi = Store::Open(dir_.Path());
  ASSERT_EQ(drugi->GetInt("ScoreSvet9"), 90);

  EXPECT_TRUE(kljucevi::UpisiNajboljiRezultat(*store_, 9, 125));
  store_->EndFrame();
  // Accepted because 99 is above the 90 in this copy's memory. The file already holds 125, and the
  // commit in EndFrame keeps the higher of the two.
  EXPECT_TRUE(kljucevi::UpisiNajboljiRezultat(*drugi, 9, 99)) << "a new best as far as its copy knows";
  drugi->EndFrame();
  EXPECT_EQ(drugi->GetInt("ScoreSvet9"), 125) << "the copy in memory follows the file after the commit";
  // The same copy now compares with 125, so 110 is refused, although it would have beaten the 90
  // or 99 it held before.
  EXPECT_FALSE(kljucevi::UpisiNajboljiRezultat(*drugi, 9, 110));

  // Both stores are closed first, so the final read shows what is in the file and not what a copy
  // still has in memory.
  drugi.reset();
  store_.reset();
  EXPECT_EQ(Store::Open(dir_.Path())->GetInt("ScoreSvet9"), 125);
}

}  // namespace
