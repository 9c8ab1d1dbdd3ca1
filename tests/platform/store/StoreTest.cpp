/*
 * Checks the key-value store against real SQLite files: what typed reads return, when writes
 * become durable, and what happens to locked, damaged or unusable files. Tests write through one
 * store and read through another opened later on the same folder, because a store answers from the
 * copy in memory that it filled on opening. A raw SQLite connection plays a second process that
 * locks the file or commits rows, and a forked child is killed in the middle of its writes. The
 * log is shared by the whole process and serves as evidence, so the fixture clears it before each
 * test.
 */
#include "platform/store/Store.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "TempDir.hpp"
#include "platform/log/Log.hpp"

namespace {

using platform::Log;
using platform::Store;
using platform::StoreError;
using platform::StoreType;

// A file that cannot be opened reads as an empty string, without an error.
std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Replaces the whole file. The stream closes on return, so the bytes are written out before a
// store opens the file.
void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// Lets floats be compared by representation: == takes -0 for 0 and never finds a NaN equal to
// itself.
std::uint32_t Bits(float value) {
  std::uint32_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

// Gives each test an empty folder and an empty log. Many tests provoke warnings and errors on
// purpose, so stderr is off while they run. That switch is static and has to be turned on again
// afterwards.
class StoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetStderrEnabled(false);
    Log::Clear();
  }
  void TearDown() override { Log::SetStderrEnabled(true); }

  // Each call opens a further store on the same folder, even while another is alive. The new one
  // has its own connection and memory, so it sees only what has been committed.
  std::unique_ptr<Store> OpenStore() { return Store::Open(dir_.Path()); }

  std::vector<std::filesystem::path> FolderContents() const {
    std::vector<std::filesystem::path> names;
    for (const auto& item : std::filesystem::directory_iterator(dir_.Path())) {
      names.push_back(item.path().filename());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  // Outlives the stores that test bodies hold as locals, so the folder is still there when their
  // destructors commit.
  harness::TempDir dir_;
};

// ---- Reads after writes, live and after reopening ----

struct ReadCase {
  const char* name;
  // Runs on a store that has just been opened in a folder of its own.
  std::function<void(Store&)> write;
  std::string key;
  bool has;
  // What each typed read returns, with the defaults "dflt", -7 and -2.5f passed.
  std::string asString;
  std::int32_t asInt;
  float asFloat;
};

// Pasted into a statement, this key would end the value early and drop the table.
const std::string kSqlKey = "x'); DROP TABLE entries; --\"";
// The length is given because construction from a plain literal would stop at the NUL and leave
// "a".
const std::string kNulKey = std::string("a\0b", 3);
const std::string kUnicode = "Српски 日本語 العربية 🍌";

// Values are not converted between types: after SetInt("k", 42) the string read gives "dflt" and
// the float read -2.5f. The key still counts as present.
std::vector<ReadCase> ReadCases() {
  return {
      {"absent", [](Store&) {}, "nothing", false, "dflt", -7, -2.5f},
      {"string", [](Store& s) { s.SetString("k", "hello"); }, "k", true, "hello", -7, -2.5f},
      {"int", [](Store& s) { s.SetInt("k", 42); }, "k", true, "dflt", 42, -2.5f},
      {"float", [](Store& s) { s.SetFloat("k", 1.25f); }, "k", true, "dflt", -7, 1.25f},
      {"int min", [](Store& s) { s.SetInt("k", std::numeric_limits<std::int32_t>::min()); }, "k", true,
       "dflt", std::numeric_limits<std::int32_t>::min(), -2.5f},
      {"int max", [](Store& s) { s.SetInt("k", std::numeric_limits<std::int32_t>::max()); }, "k", true,
       "dflt", std::numeric_limits<std::int32_t>::max(), -2.5f},
      {"float precision", [](Store& s) { s.SetFloat("k", 0.1f); }, "k", true, "dflt", -7, 0.1f},
      {"int replaced by string",
       [](Store& s) {
         // The second write replaces type and value together. An int read afterwards gives the
         // default -7, not the old 5.
         s.SetInt("k", 5);
         s.SetString("k", "five");
       },
       "k", true, "five", -7, -2.5f},
      {"string replaced by float",
       [](Store& s) {
         s.SetString("k", "x");
         s.SetFloat("k", 3.5f);
       },
       "k", true, "dflt", -7, 3.5f},
      {"float replaced by int",
       [](Store& s) {
         s.SetFloat("k", 3.5f);
         s.SetInt("k", 9);
       },
       "k", true, "dflt", 9, -2.5f},
      {"same type overwritten",
       [](Store& s) {
         s.SetInt("k", 1);
         s.SetInt("k", 2);
       },
       "k", true, "dflt", 2, -2.5f},
      {"deleted",
       [](Store& s) {
         s.SetInt("k", 1);
         s.DeleteKey("k");
       },
       "k", false, "dflt", -7, -2.5f},
      {"deleted then written again",
       [](Store& s) {
         // Three changes to one key within one frame: the last must win, in memory and in the
         // file.
         s.SetInt("k", 1);
         s.DeleteKey("k");
         s.SetString("k", "back");
       },
       "k", true, "back", -7, -2.5f},
      // An empty string is a value: present, and read as "", not as the default.
      {"empty string", [](Store& s) { s.SetString("k", ""); }, "k", true, "", -7, -2.5f},
      {"unicode", [&](Store& s) { s.SetString(kUnicode, kUnicode); }, kUnicode, true, kUnicode, -7, -2.5f},
      {"empty key", [](Store& s) { s.SetInt("", 11); }, "", true, "dflt", 11, -2.5f},
      {"sql characters", [](Store& s) { s.SetString(kSqlKey, "'; DELETE FROM entries; --"); }, kSqlKey, true,
       "'; DELETE FROM entries; --", -7, -2.5f},
      {"embedded nul byte", [](Store& s) { s.SetString(kNulKey, std::string("v\0w", 3)); }, kNulKey, true,
       std::string("v\0w", 3), -7, -2.5f},
      {"case matters", [](Store& s) { s.SetInt("BrojSesija", 3); }, "brojsesija", false, "dflt", -7, -2.5f},
  };
}

// Run on the live store and again on the reopened one, so memory and file must give the same
// answers.
void ExpectReads(const Store& store, const ReadCase& c) {
  EXPECT_EQ(store.HasKey(c.key), c.has);
  EXPECT_EQ(store.GetString(c.key, "dflt"), c.asString);
  EXPECT_EQ(store.GetInt(c.key, -7), c.asInt);
  EXPECT_EQ(store.GetFloat(c.key, -2.5f), c.asFloat);
  // Without a default argument: "", 0, 0 wherever the typed read found nothing.
  EXPECT_EQ(store.GetString(c.key), c.asString == "dflt" ? "" : c.asString);
  // The expected result is derived from the case: -7 means that nothing was found, so the plain
  // read gives 0, while 42 stays 42. No case may therefore store -7, "dflt" or -2.5f as a real
  // value.
  EXPECT_EQ(store.GetInt(c.key), c.asInt == -7 ? 0 : c.asInt);
  EXPECT_EQ(store.GetFloat(c.key), c.asFloat == -2.5f ? 0.0f : c.asFloat);
}

TEST_F(StoreTest, ReadsAfterWritesLiveAndAfterReopen) {
  for (const ReadCase& c : ReadCases()) {
    SCOPED_TRACE(c.name);
    // The cases share the key "k", so each needs its own folder.
    harness::TempDir caseDir;
    {
      auto store = Store::Open(caseDir.Path());
      store->SetInt("witness", 1);  // shows that SQL-looking keys reach no SQL
      c.write(*store);
      store->EndFrame();
      ExpectReads(*store, c);
    }
    // The first store has closed by now, so these answers come from the file.
    auto reopened = Store::Open(caseDir.Path());
    ExpectReads(*reopened, c);
    EXPECT_EQ(reopened->GetInt("witness"), 1);
  }
}

TEST_F(StoreTest, DistinctKeysStayDistinct) {
  auto store = OpenStore();
  store->SetString("a", "plain");
  // Cut at its NUL byte this key would be "a" and overwrite the entry above. A comparison that
  // ignores case would do the same with "A".
  store->SetString(kNulKey, "with nul");
  store->SetString("A", "capital");
  store->Save();
  store.reset();
  auto reopened = OpenStore();
  EXPECT_EQ(reopened->GetString("a"), "plain");
  EXPECT_EQ(reopened->GetString(kNulKey), "with nul");
  EXPECT_EQ(reopened->GetString("A"), "capital");
  EXPECT_EQ(reopened->Entries().size(), 3u);
}

TEST_F(StoreTest, SpecialFloatsKeepTheirBits) {
  const std::vector<std::pair<std::string, float>> values = {
      {"negative zero", -0.0f},
      {"infinity", std::numeric_limits<float>::infinity()},
      {"minus infinity", -std::numeric_limits<float>::infinity()},
      {"smallest", std::numeric_limits<float>::denorm_min()},
      {"largest", std::numeric_limits<float>::max()},
  };
  {
    auto store = OpenStore();
    store->SetFloat("negative zero", 0.0f);  // then -0: must not be skipped as "unchanged"
    for (const auto& [key, value] : values) store->SetFloat(key, value);
    // Kept out of the list because a NaN is checked with isnan, not by its bits.
    store->SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
  }
  auto reopened = OpenStore();
  for (const auto& [key, value] : values) {
    // The default 7.0f is none of the stored values, so a missing key cannot pass for a match.
    EXPECT_EQ(Bits(reopened->GetFloat(key, 7.0f)), Bits(value)) << key;
  }
  EXPECT_TRUE(reopened->HasKey("nan"));
  EXPECT_TRUE(std::isnan(reopened->GetFloat("nan", 7.0f)));
}

TEST_F(StoreTest, DeleteOfAbsentKeyChangesNothing) {
  auto store = OpenStore();
  store->SetInt("kept", 4);
  store->DeleteKey("never written");
  store->EndFrame();
  EXPECT_TRUE(store->HasKey("kept"));
  EXPECT_FALSE(store->HasKey("never written"));
}

TEST_F(StoreTest, DeleteAllEmptiesTheStoreForGood) {
  {
    auto store = OpenStore();
    store->SetInt("a", 1);
    store->SetString("b", "x");
    store->SetFloat("c", 2.0f);
    // Commits the three keys first, so that DeleteAll has rows in the file to remove and not just
    // pending writes.
    store->EndFrame();
    store->DeleteAll();
    EXPECT_TRUE(store->Entries().empty());
    EXPECT_FALSE(store->HasKey("a"));
    store->EndFrame();
  }
  {
    auto store = OpenStore();
    // Shows that the emptying itself was committed. Had it touched memory alone, the three keys
    // would be back.
    EXPECT_TRUE(store->Entries().empty());
    store->SetInt("after", 3);  // the store still works after being emptied
  }
  auto store = OpenStore();
  ASSERT_EQ(store->Entries().size(), 1u);
  EXPECT_EQ(store->GetInt("after"), 3);
}

// ---- When writes become durable ----

TEST_F(StoreTest, EndFrameCommitsWhatTheFrameWrote) {
  auto store = OpenStore();
  store->SetInt("frame", 1);
  store->SetString("name", "first");
  // Another connection (a second process would see the same) sees nothing before the commit.
  EXPECT_FALSE(OpenStore()->HasKey("frame"));
  store->EndFrame();
  // Opened after the commit, because a store does not pick up rows committed later by others just
  // by being read.
  auto other = OpenStore();
  EXPECT_EQ(other->GetInt("frame"), 1);
  EXPECT_EQ(other->GetString("name"), "first");
}

TEST_F(StoreTest, SaveCommitsAtOnce) {
  auto store = OpenStore();
  store->SetFloat("money", 1.5f);
  store->Save();
  // The first store is still open, so the value was written by Save and not by its destructor.
  EXPECT_EQ(OpenStore()->GetFloat("money"), 1.5f);
}

TEST_F(StoreTest, EndFrameWithoutWritesIsHarmless) {
  auto store = OpenStore();
  store->EndFrame();
  store->Save();
  store->SetInt("k", 1);
  // The earlier empty commits must not keep this one from writing, and the EndFrame after it has
  // nothing left to do.
  store->EndFrame();
  store->EndFrame();
  EXPECT_EQ(OpenStore()->GetInt("k"), 1);
}

TEST_F(StoreTest, DestructorCommitsPendingWrites) {
  {
    auto store = OpenStore();
    store->SetString("pending", "yes");
  }
  EXPECT_EQ(OpenStore()->GetString("pending"), "yes");
}

TEST_F(StoreTest, FileIsInTheDataFolderInWalMode) {
  auto store = OpenStore();
  store->SetInt("k", 1);
  store->EndFrame();
  EXPECT_EQ(store->FilePath(), dir_.Path() / "prefs.sqlite3");
  EXPECT_TRUE(std::filesystem::exists(dir_.Path() / "prefs.sqlite3"));
  // Looked for while the store is open: SQLite normally removes the WAL file when the last
  // connection closes.
  EXPECT_TRUE(std::filesystem::exists(dir_.Path() / "prefs.sqlite3-wal"));
}

TEST_F(StoreTest, CreatesMissingDataFolders) {
  // Neither level exists yet, so creating just the last folder would fail.
  const auto nested = dir_.Path() / "one" / "two";
  {
    auto store = Store::Open(nested);
    store->SetInt("k", 8);
  }
  EXPECT_EQ(Store::Open(nested)->GetInt("k"), 8);
}

// Another writer on the file, as a second process would hold it: its own SQLite connection.
class OtherWriter {
 public:
  explicit OtherWriter(const std::filesystem::path& file) {
    EXPECT_EQ(sqlite3_open(file.c_str(), &db_), SQLITE_OK);
    // Waits up to 1000 ms for a lock held by a store before a statement fails as busy.
    sqlite3_busy_timeout(db_, 1000);
  }
  ~OtherWriter() { sqlite3_close(db_); }
  // A copy would close the same connection twice.
  OtherWriter(const OtherWriter&) = delete;
  OtherWriter& operator=(const OtherWriter&) = delete;

  void Run(const std::string& sql) {
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
        << sql << ": " << (error != nullptr ? error : "");
    // SQLite allocates the message, so SQLite has to free it. Null, as after a success, is
    // allowed.
    sqlite3_free(error);
  }
  // IMMEDIATE takes the write lock at once instead of at the first write, so a store's commit is
  // refused from here until Commit.
  void TakeWriteLock() { Run("BEGIN IMMEDIATE"); }
  void Commit() { Run("COMMIT"); }

 private:
  sqlite3* db_ = nullptr;
};

// A second process holding the file locked makes writes fail for a while: nothing may be lost,
// nothing thrown into the game, and the next commit after the lock is gone writes everything.
TEST_F(StoreTest, WritesRefusedByALockedFileAreWrittenLater) {
  auto blocked = OpenStore();
  OtherWriter holder(blocked->FilePath());
  holder.TakeWriteLock();
  // The changes made under the lock include a key that is written, deleted and written again. The
  // later commit must leave its last value, "y".
  blocked->SetInt("early", 1);
  blocked->SetString("second", "x");
  blocked->DeleteKey("second");
  blocked->SetString("second", "y");
  blocked->EndFrame();
  EXPECT_TRUE(Log::Contains("could not start a transaction"));
  blocked->SetInt("more", 2);
  blocked->EndFrame();  // within the retry interval: not tried again
  blocked->Save();      // tried again at once, refused again
  EXPECT_EQ(Log::Count("could not"), 1u) << "one error line, not one per try";
  EXPECT_EQ(blocked->GetInt("early"), 1) << "memory keeps the value";
  holder.Commit();
  blocked->SetFloat("late", 2.0f);
  // Save tries at once, whereas EndFrame could still be within its retry interval and skip the
  // attempt.
  blocked->Save();
  EXPECT_TRUE(Log::Contains("is written again"));
  // blocked is still open, so these values reached the file through its Save and not through its
  // destructor.
  auto reopened = OpenStore();
  EXPECT_EQ(reopened->GetInt("early"), 1);
  EXPECT_EQ(reopened->GetString("second"), "y");
  EXPECT_EQ(reopened->GetInt("more"), 2);
  EXPECT_EQ(reopened->GetFloat("late"), 2.0f);
}

// While this store's commit is refused, the other writer commits keys of its own, one of which
// this store had read at its start. The retried commit writes this store's changes only: the
// other writer's keys stay, and a key this store deleted stays deleted.
TEST_F(StoreTest, RetriedCommitKeepsWhatAnotherWriterCommitted) {
  {
    // Puts both keys into the file, so that the store opened next has them in memory from the
    // start.
    auto first = OpenStore();
    first->SetInt("shared", 1);
    first->SetString("doomed", "x");
  }
  auto store = OpenStore();
  OtherWriter other(store->FilePath());
  other.TakeWriteLock();
  // One write and one deletion are left pending by the refused Save. A retry has to carry both.
  store->SetInt("mine", 7);
  store->DeleteKey("doomed");
  store->Save();
  ASSERT_TRUE(Log::Contains("could not"));
  // The type column holds 0 for a string, 1 for an int and 2 for a float.
  other.Run("INSERT INTO entries (key, type, value) VALUES ('theirs', 1, 5)");
  other.Run("UPDATE entries SET value = 2 WHERE key = 'shared'");
  other.Commit();
  // The retry may write "mine" and delete "doomed", nothing else. Writing out all of memory would
  // set "shared" back to the 1 read at the start.
  store->Save();

  auto reopened = OpenStore();
  EXPECT_EQ(reopened->GetInt("theirs"), 5) << "a key only the other writer knew";
  EXPECT_EQ(reopened->GetInt("shared"), 2) << "a key this store read but never wrote";
  EXPECT_EQ(reopened->GetInt("mine"), 7);
  EXPECT_FALSE(reopened->HasKey("doomed"));
  EXPECT_FALSE(Log::Contains("lost"));
}

// SetIntAtLeast compares with what the file holds when it commits, not with the copy in memory.
TEST_F(StoreTest, SetIntAtLeastKeepsTheGreaterOfTheFileAndTheNewValue) {
  struct Case {
    const char* name;
    const char* fileRow;  // what the other writer committed under "best" meanwhile ("" : nothing)
    std::int32_t value;
    // What both the file and memory hold after the commit. Rows of another type do not compete:
    // the string '900' and the float 900.5 both lose to the int 40.
    std::int32_t expected;
  };
  const std::vector<Case> cases = {
      {"nothing stored", "", 40, 40},
      {"a lower score stored", "(1, 30)", 40, 40},
      {"a higher score stored", "(1, 125)", 99, 125},
      {"the same score stored", "(1, 40)", 40, 40},
      {"a negative value stored", "(1, -9)", -3, -3},
      {"a string stored", "(0, '900')", 40, 40},
      {"a float stored", "(2, 900.5)", 40, 40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    harness::TempDir caseDir;
    auto store = Store::Open(caseDir.Path());
    store->Save();  // the table exists
    if (*c.fileRow != '\0') {
      OtherWriter other(store->FilePath());
      // Skips the row's opening parenthesis, which the statement already has: "(1, 30)" completes
      // it to VALUES ('best', 1, 30).
      other.Run(std::string("INSERT INTO entries (key, type, value) VALUES ('best', ") + (c.fileRow + 1));
    }
    // The store was opened before the row was inserted, so its memory has no "best" and any value
    // counts as a raise.
    EXPECT_TRUE(store->SetIntAtLeast("best", c.value)) << "nothing greater in memory";
    // With 125 in the file and 99 passed, memory says 99 here. The commit finds the greater 125,
    // keeps it and brings it back into memory.
    EXPECT_EQ(store->GetInt("best"), c.value) << "before the commit, memory holds the new value";
    store->EndFrame();
    // The default -1000 lies below every expected value, so a missing key cannot look like a
    // result.
    EXPECT_EQ(store->GetInt("best", -1000), c.expected) << "after the commit, memory follows the file";
    store.reset();
    EXPECT_EQ(Store::Open(caseDir.Path())->GetInt("best", -1000), c.expected);
  }
}

TEST_F(StoreTest, SetIntAtLeastAgainstMemory) {
  auto store = OpenStore();
  EXPECT_TRUE(store->SetIntAtLeast("k", 10));
  // An equal value is no raise, so the call returns false.
  EXPECT_FALSE(store->SetIntAtLeast("k", 10));
  EXPECT_FALSE(store->SetIntAtLeast("k", 3));
  store->SetString("k", "text");
  EXPECT_TRUE(store->SetIntAtLeast("k", 3)) << "a string is no score";
  store->DeleteKey("k");
  EXPECT_TRUE(store->SetIntAtLeast("k", 2)) << "erased and raised in one frame";
  store->EndFrame();
  EXPECT_EQ(OpenStore()->GetInt("k"), 2);
  // The file still holds 2 when 1 is set in the same frame. The commit has to apply the deletion
  // before it compares, or the old 2 would win.
  store->DeleteAll();
  EXPECT_TRUE(store->SetIntAtLeast("k", 1));
  store->Save();
  EXPECT_EQ(OpenStore()->GetInt("k"), 1) << "raised after DeleteAll: the older 2 is gone";
}

// ---- Listing and dumping ----

TEST_F(StoreTest, EntriesAreSortedAndTyped) {
  auto store = OpenStore();
  store->SetInt("b", 2);
  store->SetString("c", "three");
  store->SetFloat("a", 1.5f);
  // Nothing has been committed yet: the listing includes pending writes. The keys were written as
  // b, c, a and come out sorted.
  const auto entries = store->Entries();
  // An ASSERT, because the indexing below would run past the end of a shorter list.
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].key, "a");
  EXPECT_EQ(entries[0].type, StoreType::Float);
  // std::get throws if the variant holds another type, so this checks the stored type as well as
  // the value.
  EXPECT_EQ(std::get<float>(entries[0].value), 1.5f);
  EXPECT_EQ(entries[1].key, "b");
  EXPECT_EQ(entries[1].type, StoreType::Int);
  EXPECT_EQ(std::get<std::int32_t>(entries[1].value), 2);
  EXPECT_EQ(entries[2].key, "c");
  EXPECT_EQ(entries[2].type, StoreType::String);
  EXPECT_EQ(std::get<std::string>(entries[2].value), "three");
}

TEST_F(StoreTest, DumpJsonParsesBackWithTypesAndValues) {
  auto store = OpenStore();
  store->SetString("jezik", "Srpski");
  store->SetString("quote\"and\\slash", "line\nbreak\t\"quoted\"");
  store->SetString(kUnicode, kUnicode);
  store->SetInt("BrojSesija", -3);
  store->SetFloat("money", 0.1f);
  // JSON has no NaN. The dump writes null as the value and keeps "float" as the type.
  store->SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
  // Neither byte can occur in UTF-8. Each is dumped as one replacement character, which is the
  // three bytes EF BF BD, so the text still parses.
  store->SetString("bad utf8", std::string("\xff\xfe", 2));

  const std::string text = store->DumpJson();
  nlohmann::json parsed;
  ASSERT_NO_THROW(parsed = nlohmann::json::parse(text)) << text;
  ASSERT_TRUE(parsed.is_object());
  EXPECT_EQ(parsed.size(), 7u);

  EXPECT_EQ(parsed["jezik"]["type"], "string");
  EXPECT_EQ(parsed["jezik"]["value"], "Srpski");
  EXPECT_EQ(parsed["quote\"and\\slash"]["value"], "line\nbreak\t\"quoted\"");
  EXPECT_EQ(parsed[kUnicode]["value"], kUnicode);
  EXPECT_EQ(parsed["BrojSesija"]["type"], "int");
  EXPECT_TRUE(parsed["BrojSesija"]["value"].is_number_integer());
  EXPECT_EQ(parsed["BrojSesija"]["value"], -3);
  EXPECT_EQ(parsed["money"]["type"], "float");
  EXPECT_EQ(parsed["money"]["value"].get<float>(), 0.1f);
  // Printed as a double, 0.1f would show the digits 0.10000000149011612. The dump has to give the
  // shortest form that still reads back as the same float.
  EXPECT_NE(text.find("0.1\n"), std::string::npos) << "the float's short form: " << text;
  EXPECT_EQ(parsed["nan"]["type"], "float");
  EXPECT_TRUE(parsed["nan"]["value"].is_null());
  EXPECT_EQ(parsed["bad utf8"]["type"], "string");
  EXPECT_EQ(parsed["bad utf8"]["value"], "\xEF\xBF\xBD\xEF\xBF\xBD");

  // Keys come out sorted, and the dump is indented.
  EXPECT_LT(text.find("\"BrojSesija\""), text.find("\"jezik\""));
  EXPECT_LT(text.find("\"jezik\""), text.find("\"money\""));
  EXPECT_NE(text.find("\n  \"BrojSesija\": {"), std::string::npos) << text;
}

TEST_F(StoreTest, DumpJsonOfEmptyStoreIsAnEmptyObject) {
  EXPECT_EQ(nlohmann::json::parse(OpenStore()->DumpJson()), nlohmann::json::object());
}

// ---- Damaged files and unusable folders ----

struct DamageCase {
  const char* name;
  // Runs before the store under test opens the file, and leaves behind the file that Open must
  // judge.
  std::function<void(const std::filesystem::path& file)> damage;
};

// Builds a real store, closes it and overwrites everything after the first 4096 bytes. The header
// still looks right, so the damage shows only when the content is checked.
void MakeCorruptDatabase(const std::filesystem::path& file) {
  {
    auto store = Store::Open(file.parent_path());
    // 2000 values of 100 bytes make at least 200,000 bytes, far above the three pages required
    // below.
    for (int i = 0; i < 2000; ++i) {
      const char letter = static_cast<char>('a' + i % 26);
      store->SetString("key" + std::to_string(i), std::string(100, letter));
    }
  }  // closing checkpoints the WAL into the file
  std::string bytes = ReadBytes(file);
  ASSERT_GT(bytes.size(), 3 * 4096u);
  // Leave the header page intact so that SQLite accepts the file, and wreck the table's pages.
  for (std::size_t i = 4096; i < bytes.size(); ++i) bytes[i] = static_cast<char>(0xA5 ^ (i * 31));
  WriteBytes(file, bytes);
}

TEST_F(StoreTest, DamagedFileIsMovedAsideAndStoreStartsEmpty) {
  const std::vector<DamageCase> cases = {
      {"not a database",
       [](const auto& file) {
         WriteBytes(file, "this is not a database, just some text the disk ended up with\n");
       }},
      {"garbage with wal and shm",
       [](const auto& file) {
         WriteBytes(file, std::string(8192, '\x42'));
         // The side files belong to the damaged database. Left in place, they would be taken for
         // the fresh file's own.
         WriteBytes(std::filesystem::path(file.string() + "-wal"), "wal garbage");
         WriteBytes(std::filesystem::path(file.string() + "-shm"), "shm garbage");
       }},
      {"fails the quick check", [](const auto& file) { MakeCorruptDatabase(file); }},
      {"another program's table",
       [](const auto& file) {
         // SQLite finds nothing wrong with this database. Its table has the right name but other
         // columns, so only a look at the columns can reject it.
         sqlite3* db = nullptr;
         ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
         ASSERT_EQ(sqlite3_exec(db,
                                "CREATE TABLE entries (id INTEGER, data BLOB);"
                                "INSERT INTO entries VALUES (1, x'00');",
                                nullptr, nullptr, nullptr),
                   SQLITE_OK);
         sqlite3_close(db);
       }},
  };
  for (const DamageCase& c : cases) {
    SCOPED_TRACE(c.name);
    harness::TempDir caseDir;
    const auto file = caseDir.Path() / "prefs.sqlite3";
    c.damage(file);
    // Read before Open, which moves the file, so that the bytes can be compared afterwards.
    const std::string original = ReadBytes(file);
    const bool hadWal = std::filesystem::exists(file.string() + "-wal");
    const std::string originalWal = hadWal ? ReadBytes(file.string() + "-wal") : "";
    // Drops the lines of earlier cases and of the store that MakeCorruptDatabase opens, so that
    // what is found below comes from this Open.
    Log::Clear();

    auto store = Store::Open(caseDir.Path());
    EXPECT_TRUE(store->Entries().empty());

    std::optional<std::filesystem::path> aside;
    for (const auto& item : std::filesystem::directory_iterator(caseDir.Path())) {
      const std::string name = item.path().filename().string();
      // The new name ends in a time stamp the test cannot know, so the file is found by its
      // prefix. Its side files share that prefix and are passed over.
      if (name.rfind("prefs.sqlite3.damaged-", 0) == 0 && name.find("-wal") == std::string::npos &&
          name.find("-shm") == std::string::npos) {
        aside = item.path();
      }
    }
    ASSERT_TRUE(aside.has_value());
    const std::string stamp = aside->filename().string().substr(std::strlen("prefs.sqlite3.damaged-"));
    // Eight digits of date, a T and six digits of time make 15 characters, with the T at index 8.
    ASSERT_EQ(stamp.size(), 15u) << stamp;  // yyyymmddThhmmss
    EXPECT_EQ(stamp[8], 'T');
    // EXPECT_TRUE on the comparison keeps a failure from printing both files' raw bytes.
    EXPECT_TRUE(ReadBytes(*aside) == original) << "the moved file keeps its bytes";
    if (hadWal) {
      EXPECT_TRUE(ReadBytes(aside->string() + "-wal") == originalWal) << "the WAL keeps its bytes";
      EXPECT_TRUE(std::filesystem::exists(aside->string() + "-shm"));
    }

    const auto lines = Log::Lines();
    const auto warning = std::find_if(lines.begin(), lines.end(), [&](const platform::LogLine& l) {
      return l.level == platform::LogLevel::Warning && l.text.find(file.string()) != std::string::npos &&
             l.text.find(aside->string()) != std::string::npos;
    });
    EXPECT_NE(warning, lines.end()) << "a warning naming both paths";

    // The fresh store works and keeps what is written to it.
    store->SetInt("fresh", 1);
    // Commits and closes, so the next Open judges the fresh file by itself.
    store.reset();
    auto reopened = Store::Open(caseDir.Path());
    EXPECT_EQ(reopened->GetInt("fresh"), 1);
    EXPECT_FALSE(Log::Count("damaged") > 1) << "the fresh file is not taken for damaged";
  }
}

TEST_F(StoreTest, EmptyFileIsAFreshStoreNotDamage) {
  // A file of zero bytes is a valid new database to SQLite.
  WriteBytes(dir_.Path() / "prefs.sqlite3", "");
  auto store = OpenStore();
  EXPECT_TRUE(store->Entries().empty());
  EXPECT_FALSE(Log::Contains("damaged"));
}

TEST_F(StoreTest, UnusableDataFolderIsAStoreErrorNamingIt) {
  // Root can write anywhere, so use paths no one can make into a folder.
  const auto regularFile = dir_.Path() / "plain-file";
  WriteBytes(regularFile, "x");
  // In the first path a regular file stands where a parent folder should be. In the second it
  // stands in place of the data folder itself.
  const std::vector<std::filesystem::path> folders = {regularFile / "data", regularFile};
  for (const auto& folder : folders) {
    SCOPED_TRACE(folder.string());
    try {
      Store::Open(folder);
      // Reached only if Open returns. An exception of another type is not caught here and fails
      // the test too.
      ADD_FAILURE() << "no error";
    } catch (const StoreError& error) {
      EXPECT_NE(std::string(error.what()).find(folder.string()), std::string::npos) << error.what();
    }
  }
}

// ---- The current store ----

TEST_F(StoreTest, CurrentIsClearedWhenThatStoreCloses) {
  auto store = OpenStore();
  // Registers a raw pointer while the unique_ptr keeps ownership. The store's destructor must
  // clear it, or Current would return a dangling pointer.
  Store::SetCurrent(store.get());
  EXPECT_EQ(Store::Current(), store.get());
  store.reset();
  EXPECT_EQ(Store::Current(), nullptr);
}

// ---- A killed process ----

// A child process plays frames that each write a few keys and end with EndFrame, reporting every
// completed frame through a pipe; it is killed at some point of its run. Every frame it reported
// must be in the file, whatever it was doing when the signal came.
TEST_F(StoreTest, KilledProcessKeepsEveryCompletedFrame) {
  // Kills the child after its first frame, early in its run and after many commits.
  for (const int killAfter : {1, 40, 300}) {
    SCOPED_TRACE(killAfter);
    harness::TempDir caseDir;
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // Leaves the parent with the only read end. If the parent goes away, the child's next write
      // ends it instead of letting it run on.
      close(fds[0]);
      try {
        auto store = Store::Open(caseDir.Path());
        for (std::int32_t frame = 1;; ++frame) {
          const std::string prefix = "frame" + std::to_string(frame);
          store->SetInt(prefix + ".int", frame * 3);
          store->SetString(prefix + ".text", "text of frame " + std::to_string(frame));
          store->SetFloat(prefix + ".float", static_cast<float>(frame) * 0.25f);
          store->SetInt("last", frame);
          // The commit has to come before the report. The other way round, a kill between the two
          // would leave a reported frame that is not in the file.
          store->EndFrame();
          if (write(fds[1], &frame, sizeof frame) != sizeof frame) _exit(3);
        }
      } catch (...) {
        // _exit leaves without unwinding or exit handlers, so the child does not carry on as a
        // second copy of the test program.
        _exit(2);
      }
    }
    // The parent must give up its own write end, or the draining read below would never see the
    // end of the pipe and would hang.
    close(fds[1]);
    std::int32_t reported = 0;
    std::int32_t frame = 0;
    while (reported < killAfter && read(fds[0], &frame, sizeof frame) == sizeof frame) {
      reported = frame;
    }
    ASSERT_EQ(reported, killAfter) << "the child stopped early";
    // SIGKILL cannot be caught, so no destructor gets to commit anything in the child.
    kill(child, SIGKILL);
    // Whatever else it managed to report before dying was committed too.
    while (read(fds[0], &frame, sizeof frame) == sizeof frame) reported = frame;
    close(fds[0]);
    int status = 0;
    // Collects the child before the file is opened, so it can no longer be writing to it.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;

    auto store = Store::Open(caseDir.Path());
    EXPECT_FALSE(Log::Contains("damaged"));
    // May exceed reported by one: the child can die after committing a frame and before reporting
    // it.
    EXPECT_GE(store->GetInt("last"), reported);
    for (std::int32_t f = 1; f <= reported; ++f) {
      const std::string prefix = "frame" + std::to_string(f);
      // Frame 4, for example, must hold 12, "text of frame 4" and 1.0. Multiples of 0.25 this
      // small are exact in a float, so equality is a fair test.
      ASSERT_EQ(store->GetInt(prefix + ".int", -1), f * 3) << prefix;
      ASSERT_EQ(store->GetString(prefix + ".text"), "text of frame " + std::to_string(f)) << prefix;
      ASSERT_EQ(store->GetFloat(prefix + ".float", -1), static_cast<float>(f) * 0.25f) << prefix;
    }
  }
}

}  // namespace
