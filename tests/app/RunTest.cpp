// The real binary, run headless as a tester would run it.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

#include "Process.hpp"
#include "TempDir.hpp"
#include "platform/store/Store.hpp"

namespace {

using harness::RunProcess;
using harness::TempDir;

// A file that cannot be opened reads as an empty string, not as an error. A search for wanted text
// then fails as it should, but a check that some text is absent would pass on a log that was never
// written, so the tests pair each absence check on a log with one for a line that must be there.
std::string Read(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(RunTest, HelpAndVersionExitCleanly) {
  auto help = RunProcess({BANANORBIT_BINARY, "--help"});
  EXPECT_EQ(help.exitStatus, 0);
  for (const char* option :
       {"--headless", "--frames", "--script", "--dump-store", "--data-dir", "--screenshot"}) {
    EXPECT_NE(help.out.find(option), std::string::npos) << option;
  }
  auto version = RunProcess({BANANORBIT_BINARY, "--version"});
  EXPECT_EQ(version.exitStatus, 0);
  // rfind with position 0 can match at index 0 and nowhere else, so this asks whether the output
  // starts with the name and a space; a later occurrence gives npos and fails.
  EXPECT_EQ(version.out.rfind("bananorbit ", 0), 0u);
}

TEST(RunTest, BadArgumentsAndBadScriptsAreRefusedWithStatusTwo) {
  TempDir dir;
  auto unknown = RunProcess({BANANORBIT_BINARY, "--headless", "--fly"});
  EXPECT_EQ(unknown.exitStatus, 2);
  EXPECT_NE(unknown.err.find("--fly"), std::string::npos);

  const auto script = dir.Path() / "bad.script";
  std::ofstream(script) << "at 0.5 tap 10 10\n# fine so far\nat 1 jump\n";
  auto bad = RunProcess({BANANORBIT_BINARY, "--headless", "--frames", "2", "--script", script.string(),
                         "--data-dir", (dir.Path() / "data").string()});
  EXPECT_EQ(bad.exitStatus, 2);
  EXPECT_NE(bad.err.find("line 3"), std::string::npos) << bad.err;
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "data"))
      << "a bad script is refused before anything starts";
}

TEST(RunTest, DumpStorePrintsEveryKeyWithItsTypeAsJson) {
  TempDir dir;
  // The data folder lies inside the temporary one: the game keeps its developer screenshots
  // beside the data folder.
  const auto data = dir.Path() / "data";
  {
    // The inner block ends the test's own hold on the store before the game opens the same folder.
    auto store = platform::Store::Open(data);
    store->SetString("Music", "da");
    store->SetInt("ScoreSvet1", 27);
    // 0.25 has an exact binary form, so it comes back equal after going from float to JSON text to
    // double. A value such as 0.1f would widen to about 0.100000001 and fail the comparison with
    // 0.1.
    store->SetFloat("USER_TOTAL_EARNINGS_PREFS_KEY", 0.25f);
    store->Save();
  }
  auto run = RunProcess(
      {BANANORBIT_BINARY, "--headless", "--frames", "5", "--dump-store", "--data-dir", data.string()});
  ASSERT_EQ(run.exitStatus, 0) << run.err;
  // The whole of standard output must parse, so with --dump-store alone nothing but the dump may
  // be printed there.
  const auto json = nlohmann::json::parse(run.out);
  EXPECT_EQ(json["Music"]["type"], "string");
  EXPECT_EQ(json["Music"]["value"], "da");
  EXPECT_EQ(json["ScoreSvet1"]["type"], "int");
  EXPECT_EQ(json["ScoreSvet1"]["value"], 27);
  EXPECT_EQ(json["USER_TOTAL_EARNINGS_PREFS_KEY"]["type"], "float");
  EXPECT_DOUBLE_EQ(json["USER_TOTAL_EARNINGS_PREFS_KEY"]["value"].get<double>(), 0.25);
  // No --log-file was given, so the log goes to its default place in the data folder.
  EXPECT_TRUE(std::filesystem::exists(data / "bananorbit.log"));
}

// A damaged saved game is set aside and the game starts afresh; a window that cannot be opened
// leaves the store closed cleanly.
TEST(RunTest, ADamagedSavedGameIsSetAsideAndAWindowThatCannotOpenLeavesTheStoreClosed) {
  TempDir dir;
  const auto data = dir.Path() / "data";
  std::filesystem::create_directories(data);
  // The text does not begin with the header string SQLite expects, so the file cannot be opened as
  // a database. The folder has to be made first because an ofstream creates no folders.
  std::ofstream(data / "prefs.sqlite3") << "not a database, but forty bytes of something else";
  auto run = RunProcess({BANANORBIT_BINARY, "--headless", "--frames", "5", "--dump-store", "--data-dir",
                         data.string(), "--log-file", (dir.Path() / "run.log").string()});
  ASSERT_EQ(run.exitStatus, 0) << run.err;
  const std::string log = Read(dir.Path() / "run.log");
  EXPECT_NE(log.find("[warning] Store: the file '" + (data / "prefs.sqlite3").string() + "' is damaged"),
            std::string::npos)
      << log;
  bool aside = false;
  for (const auto& e : std::filesystem::directory_iterator(data)) {
    // The name goes on after "damaged-" with a part the test does not know, so the folder is
    // searched for the prefix instead of one exact path being checked.
    aside = aside || e.path().filename().string().rfind("prefs.sqlite3.damaged-", 0) == 0;
  }
  EXPECT_TRUE(aside);
  EXPECT_TRUE(nlohmann::json::parse(run.out).is_object()) << run.out;

  {
    // This store takes the place of the damaged one. No Save is called, so the 12 read back at the
    // end has to be kept by the write and the closing at the end of the block.
    auto store = platform::Store::Open(data);
    store->SetInt("ScoreSvet1", 12);
  }
  // Without --headless the game needs a window, and SDL finds no video driver of this name, so the
  // opening fails on a machine with or without a display.
  run = RunProcess({BANANORBIT_BINARY, "--frames", "1", "--data-dir", data.string()},
                   {"SDL_VIDEODRIVER=no-such-driver"});
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_NE(run.err.find("cannot open the game window"), std::string::npos) << run.err;
  // This must come before the test opens the store again: SQLite also removes a WAL left behind
  // when a later last connection closes, which would hide a game that ended without closing its
  // store.
  EXPECT_FALSE(std::filesystem::exists(data / "prefs.sqlite3-wal")) << "closed, its journal folded in";
  EXPECT_EQ(platform::Store::Open(data)->GetInt("ScoreSvet1"), 12);
}

// A data folder whose player has told the year of birth, so that the start-up scene goes on by
// itself (outside the EEA, without a form).
void StoreAnAge(const std::filesystem::path& data, int age) {
  // Open also makes the data folder when it is not there yet; callers rely on this and write
  // further files into the folder straight afterwards. The value stored is the age in years, not
  // the year of birth.
  auto store = platform::Store::Open(data);
  store->SetInt("userAgePrefsKey", age);
  store->Save();
}

// The last line of a run's output (the stand-ins' object) and what came before it.
std::pair<std::string, std::string> SplitLastLine(const std::string& out) {
  // The search starts at size - 2 to step over the newline that ends the output. For "{\n}\n{}\n",
  // 7 characters long, it starts at index 5 and finds the newline at 3, giving "{\n}" and "{}\n".
  // The pair holds the earlier text first and the last line second.
  const std::size_t lastLine = out.rfind('\n', out.size() - 2);
  // Output of a single line, as from --dump-platform without --dump-store, has no earlier newline:
  // all of it is the last line and the first part is empty.
  if (lastLine == std::string::npos) return {"", out};
  return {out.substr(0, lastLine), out.substr(lastLine + 1)};
}

TEST(RunTest, DumpPlatformPrintsOneObjectAfterTheStore) {
  TempDir dir;
  StoreAnAge(dir.Path() / "data", 30);
  auto run = RunProcess({BANANORBIT_BINARY, "--headless", "--frames", "60", "--dump-store", "--dump-platform",
                         "--consent-region", "other", "--data-dir", (dir.Path() / "data").string()});
  ASSERT_EQ(run.exitStatus, 0) << run.err;
  // The store's dump spans lines; the stand-ins' object is the last line.
  ASSERT_TRUE(run.out.ends_with("\n")) << run.out;
  // The cut is made here by hand, not with SplitLastLine, so that the test can insist that both
  // dumps were printed.
  const std::size_t lastLine = run.out.rfind('\n', run.out.size() - 2);
  ASSERT_NE(lastLine, std::string::npos) << run.out;
  // The test never stored "Music"; the key comes from the game itself, so finding it shows that
  // the dump was taken after the scenes had run.
  EXPECT_TRUE(nlohmann::json::parse(run.out.substr(0, lastLine)).contains("Music")) << run.out;
  const auto platform = nlohmann::json::parse(run.out.substr(lastLine + 1));
  ASSERT_TRUE(platform.is_object()) << run.out;
  EXPECT_EQ(platform["consent"]["region"], "other");
  EXPECT_EQ(platform["consent"]["status"], "NotRequired");
  EXPECT_TRUE(platform["consent"]["choices"].is_null());
}

// The whole start as a player meets it: the year of birth, the consent form in the EEA, the
// loading scene; the second launch goes straight on.
TEST(RunTest, TheFirstLaunchAsksTheYearAndConsentAndTheSecondGoesStraightOn) {
  TempDir dir;
  const auto data = dir.Path() / "data";
  const auto script = dir.Path() / "start.script";
  // One press of Down moves to the year before the placeholder's, which makes the player a year
  // older and gives the 18 checked below. Each await stands before the step that needs its object,
  // so a tap is not sent to a button that has not appeared.
  std::ofstream(script) << "at 0.2 key Down\n"
                           "at 1.0 key Return\n"
                           "at 1.1 await ConsentButton\n"
                           "at 1.3 tap-object ConsentButton\n"
                           "at 1.4 await NastaviDugme\n"
                           "at 1.5 quit\n";
  const auto log = dir.Path() / "first.log";
  // The 60 seconds are an upper bound; the script's quit ends the run sooner, once the loading
  // scene's button has been seen.
  auto first = RunProcess({BANANORBIT_BINARY, "--headless", "--seconds", "60", "--seed", "3", "--script",
                           script.string(), "--consent-region", "eea", "--dump-store", "--dump-platform",
                           "--data-dir", data.string(), "--log-file", log.string()});
  ASSERT_EQ(first.exitStatus, 0) << first.err;
  const auto [store, platform] = SplitLastLine(first.out);
  const auto stored = nlohmann::json::parse(store);
  EXPECT_EQ(stored["userAgePrefsKey"]["value"], 18) << "born in the year before the placeholder's";
  EXPECT_TRUE(stored.contains("Music")) << "the loading scene came";
  const auto consent = nlohmann::json::parse(platform)["consent"];
  EXPECT_EQ(consent["region"], "eea");
  EXPECT_EQ(consent["status"], "Obtained");
  // Tapping ConsentButton grants both choices at once; where no form was answered the field is
  // null instead.
  EXPECT_EQ(consent["choices"], (nlohmann::json{{"personalisedAds", true}, {"analytics", true}}));
  const std::string firstLog = Read(log);
  EXPECT_NE(firstLog.find("GDPR_TAG PresentNeutralAgeScreenIfNeeded age still not defined"),
            std::string::npos);
  EXPECT_NE(firstLog.find("ConsentPlatform: the consent form is on screen"), std::string::npos);
  EXPECT_TRUE(std::filesystem::exists(data / "consent-platform.json"));

  const auto secondLog = dir.Path() / "second.log";
  // The same data folder is used, with no script to press anything. If the game asked for the year
  // or for consent again it would wait there, and the loading scene's line looked for below would
  // be missing.
  auto second =
      RunProcess({BANANORBIT_BINARY, "--headless", "--frames", "120", "--consent-region", "eea",
                  "--dump-platform", "--data-dir", data.string(), "--log-file", secondLog.string()});
  ASSERT_EQ(second.exitStatus, 0) << second.err;
  const std::string later = Read(secondLog);
  EXPECT_NE(later.find("age already defined"), std::string::npos);
  EXPECT_EQ(later.find("the consent form is on screen"), std::string::npos);
  EXPECT_NE(later.find("gdpr OnLoadConsentForm ContinueToApp2"), std::string::npos);
  EXPECT_NE(later.find("Komunikacija"), std::string::npos) << "the loading scene came";
}

// Ages 12 and 13 in the EEA: a child is not asked, a 13-year-old is.
TEST(RunTest, TheStoredAgeDecidesWhetherTheFormIsShown) {
  // The two ages lie on either side of the limit: 12 is under 13 and is tagged as under age, 13 is
  // not.
  for (const auto& [age, form] : {std::pair{12, false}, std::pair{13, true}}) {
    SCOPED_TRACE(age);
    TempDir dir;
    StoreAnAge(dir.Path() / "data", age);
    const auto log = dir.Path() / "run.log";
    auto run = RunProcess({BANANORBIT_BINARY, "--headless", "--frames", "120", "--consent-region", "eea",
                           "--dump-platform", "--data-dir", (dir.Path() / "data").string(), "--log-file",
                           log.string()});
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    const std::string text = Read(log);
    EXPECT_NE(text.find(std::string("gdpr TagForUnderAgeOfConsent ") + (age < 13 ? "True" : "False")),
              std::string::npos);
    // Comparing the result of the search with the flag checks both ways in one line: the form must
    // appear at 13 and must not appear at 12.
    EXPECT_EQ(text.find("the consent form is on screen") != std::string::npos, form);
    const auto consent = nlohmann::json::parse(SplitLastLine(run.out).second)["consent"];
    // Nobody answers the form in this run, so at 13 the status stays "Required"; it becomes
    // "Obtained" only after an answer, as in the first-launch test.
    EXPECT_EQ(consent["status"], form ? "Required" : "NotRequired");
  }
}

// Quitting closes the session like losing focus: three launches in a row are one session whose
// time spent grows, not three sessions with no time spent.
TEST(RunTest, QuittingClosesTheSessionSoQuickRelaunchesGoOnWithIt) {
  TempDir dir;
  const auto data = dir.Path() / "data";
  StoreAnAge(data, 30);
  std::vector<nlohmann::json> stores;
  for (int launch = 0; launch < 3; ++launch) {
    auto run = RunProcess({BANANORBIT_BINARY, "--headless", "--frames", "60", "--dump-store",
                           "--consent-region", "other", "--data-dir", data.string()});
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    stores.push_back(nlohmann::json::parse(run.out));
  }
  // Each dump comes after that run's quit.
  double spent = 0;
  for (int launch = 0; launch < 3; ++launch) {
    SCOPED_TRACE(launch);
    EXPECT_EQ(stores[launch]["SessionsCount"]["value"], 1);
    // These two must stop the test: indexing a non-const JSON object with a missing key inserts a
    // null, and reading that as a string below would throw.
    ASSERT_TRUE(stores[launch].contains("EndSessionTimestamp"));
    ASSERT_TRUE(stores[launch].contains("TimeSpentInApplication"));
    // The time is stored as text, so it is read as a string and then converted. The comparison is
    // strict and starts from 0, so the first launch must record some time too.
    const double now = std::stod(stores[launch]["TimeSpentInApplication"]["value"].get<std::string>());
    EXPECT_GT(now, spent) << "each launch's time is added to the time before";
    spent = now;
  }
}

// An outbox left with a last line cut short (the game stopped during an append) is mended at
// the next start: the whole lines stay, the broken one is set aside and named in a warning.
TEST(RunTest, AnOutboxWithALineCutShortIsMendedAndTheDamageSetAside) {
  TempDir dir;
  const auto data = dir.Path() / "data";
  StoreAnAge(data, 30);
  const std::string whole =
      R"({"seq":1,"timeMs":4102444800000,"time":"2100-01-01T00:00:00.000Z","consent":true,"name":"Usao Prvi Svet","parameters":{}})"
      "\n";
  // The second line has neither its closing brace nor a newline, as an interrupted append would
  // leave it.
  std::ofstream(data / "analytics-outbox.jsonl") << whole << R"({"seq":2,"timeMs":41024)";
  const auto log = dir.Path() / "run.log";
  auto run =
      RunProcess({BANANORBIT_BINARY, "--headless", "--frames", "30", "--dump-platform", "--consent-region",
                  "other", "--data-dir", data.string(), "--log-file", log.string()});
  ASSERT_EQ(run.exitStatus, 0) << run.err;
  // The comparison is exact, so it also requires that these 30 frames add no event of their own to
  // the outbox.
  EXPECT_EQ(Read(data / "analytics-outbox.jsonl"), whole);
  // The fragment had no newline; one is added when it is set aside, so that a later fragment would
  // start on its own line.
  EXPECT_EQ(Read(data / "analytics-outbox.damaged.jsonl"), "{\"seq\":2,\"timeMs\":41024\n");
  EXPECT_NE(Read(log).find("a last line cut short in " + (data / "analytics-outbox.jsonl").string() +
                           "; it is set aside in " + (data / "analytics-outbox.damaged.jsonl").string()),
            std::string::npos);
  const auto analytics = nlohmann::json::parse(SplitLastLine(run.out).second)["analytics"];
  EXPECT_EQ(analytics["outboxWaiting"], 1);
}

TEST(RunTest, DumpPlatformShowsTheGameServicesTheRemindersAndTheShareSheet) {
  TempDir dir;
  // Into the game scene, where the first entry to the map asks for a sign-in; the player signs
  // in and leaves, which schedules the reminder.
  StoreAnAge(dir.Path() / "data", 30);
  const auto script = dir.Path() / "run.script";
  std::ofstream(script)
      << "at 0.1 await NastaviDugme\nat 0.2 tap-object NastaviDugme\nat 0.3 await SignInButton\n"
         "at 0.4 tap-object SignInButton\nat 1.5 background\n";
  // The script has no quit, so the run lasts its full 8 seconds, which leaves time after the
  // script's last step.
  auto run = RunProcess({BANANORBIT_BINARY, "--headless", "--seconds", "8", "--script", script.string(),
                         "--consent-region", "other", "--dump-platform", "--data-dir",
                         (dir.Path() / "data").string()});
  ASSERT_EQ(run.exitStatus, 0) << run.err;
  const std::size_t lastLine = run.out.rfind('\n', run.out.size() - 2);
  const auto state = nlohmann::json::parse(run.out.substr(lastLine == std::string::npos ? 0 : lastLine + 1));
  ASSERT_TRUE(state.contains("gameServices")) << state.dump();
  EXPECT_TRUE(state["gameServices"]["signedIn"].is_string()) << state.dump();
  // A wrong count stops the test here, before the next line takes element 0 of the list; the
  // pending reminders are guarded in the same way.
  ASSERT_EQ(state["gameServices"]["achievements"].size(), 16u);
  EXPECT_FALSE(state["gameServices"]["achievements"][0]["unlocked"].get<bool>());
  EXPECT_TRUE(state["gameServices"]["leaderboards"].contains("CgkIrOrB4LoVEAIQAQ"));
  ASSERT_EQ(state["notifications"]["pending"].size(), 1u) << state.dump();
  EXPECT_FALSE(state["notifications"]["pending"][0]["text"].get<std::string>().empty());
  EXPECT_TRUE(state["notifications"]["pending"][0]["fireTime"].is_string());
  ASSERT_TRUE(state.contains("share")) << state.dump();
  EXPECT_TRUE(state["share"]["file"].is_null()) << "nothing shared yet";
  EXPECT_TRUE(std::filesystem::exists(dir.Path() / "data" / "gameservices.sqlite3"));
  EXPECT_TRUE(std::filesystem::exists(dir.Path() / "data" / "notifications.json"));
}

TEST(RunTest, AnUnusableDataFolderIsAClearErrorAtStart) {
  TempDir dir;
  // A regular file stands where a parent folder is needed, so the data folder cannot be created by
  // any user, root included; taking away write permission would not stop root.
  std::ofstream(dir.Path() / "file") << "not a folder";
  const auto dataDir = dir.Path() / "file" / "data";
  auto run = RunProcess({BANANORBIT_BINARY, "--headless", "--frames", "1", "--data-dir", dataDir.string()});
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_NE(run.err.find(dataDir.string()), std::string::npos) << run.err;
}

// The whole program on a script, compared with the expected decisions of the game; the actual
// lines are kept beside the test binary when they differ.
TEST(RunTest, ScriptedRunOfTheGameSceneMakesTheExpectedDecisions) {
  TempDir dir;
  const auto log = dir.Path() / "run.log";
  // The fixed seed makes the random choices repeat, which the line-by-line comparison with the
  // expected file depends on.
  auto run = RunProcess({BANANORBIT_BINARY, "--headless", "--seconds", "10", "--seed", "7", "--world", "1",
                         "--script", std::string(TEST_DATA_DIR) + "/game_scene.script", "--data-dir",
                         dir.Path().string(), "--log-file", log.string()});
  ASSERT_EQ(run.exitStatus, 0) << run.err;
  std::istringstream lines(Read(log));
  std::string line, actual;
  const std::string prefix = "[info] ";
  while (std::getline(lines, line)) {
    // Only lines that begin with the info prefix count, and the prefix is cut off: "[info] Biram
    // Svet 1" is kept as "Biram Svet 1". Warnings and debug lines cannot disturb the comparison.
    if (line.rfind(prefix, 0) != 0) continue;
    const std::string text = line.substr(prefix.size());
    for (const char* decision : {"Biram Svet ", "Palim Pauzu", "GAsim Pauzu", "Kraj Igre", "Ekrani: "}) {
      if (text.find(decision) != std::string::npos) {
        actual += text + "\n";
        // One match is enough; without the break a line holding two of the markers would be added
        // twice.
        break;
      }
    }
  }
  const std::string expected = Read(std::string(TEST_DATA_DIR) + "/game_scene.expected");
  if (actual != expected) std::ofstream("game_scene.actual") << actual;
  EXPECT_EQ(actual, expected) << "actual lines written to game_scene.actual in the test's folder";
  // The game runs 60 frames a second, so 5 s make 300 frames; had the quit been missed, the 10
  // seconds asked for would have made 600.
  EXPECT_NE(Read(log).find("stopped after 300 frames"), std::string::npos)
      << "the script's quit at 5 s ends the run";
}

// The aiming player writes a debug line per shot; a long demo used to fill the disk with them.
TEST(RunTest, TheLogLeavesPerShotLinesOutUnlessAskedAndAnOversizedOldLogIsSetAside) {
  TempDir dir;
  const auto data = dir.Path() / "data";
  std::filesystem::create_directories(data);
  // The old log is 5 MiB of filler and a newline, 5242881 bytes, and the size checked below is the
  // same, so the old log must be moved whole and not trimmed.
  std::ofstream(data / "bananorbit.log", std::ios::binary) << std::string(5 * 1024 * 1024, '#') << "\n";
  auto run = RunProcess({BANANORBIT_BINARY, "--headless", "--seconds", "120", "--seed", "3", "--world", "1",
                         "--autoplay", "--data-dir", data.string()});
  ASSERT_EQ(run.exitStatus, 0) << run.err;
  const std::string log = Read(data / "bananorbit.log");
  EXPECT_NE(log.find("Biram Svet 1"), std::string::npos);
  EXPECT_EQ(log.find("AutoIgrac: fires"), std::string::npos) << "no per-shot lines by default";
  EXPECT_LT(log.size(), 100u * 1024) << "a two-minute demo logs little";
  EXPECT_EQ(std::filesystem::file_size(data / "bananorbit.log.1"), 5u * 1024 * 1024 + 1)
      << "the old log, set aside";

  auto asked = RunProcess({BANANORBIT_BINARY, "--headless", "--seconds", "20", "--seed", "3", "--world", "1",
                           "--autoplay", "--data-dir", data.string(), "--log-level", "debug"});
  ASSERT_EQ(asked.exitStatus, 0) << asked.err;
  // The first run's log was shown above to hold no such line, so a match here comes from the run
  // at debug level.
  EXPECT_NE(Read(data / "bananorbit.log").find("[debug] AutoIgrac: fires"), std::string::npos);
}

TEST(RunTest, WorldOptionStartsThatWorldAndRefusesOthers) {
  TempDir dir;
  const auto log = dir.Path() / "run.log";
  auto run = RunProcess({BANANORBIT_BINARY, "--headless", "--frames", "10", "--world", "3", "--data-dir",
                         dir.Path().string(), "--log-file", log.string()});
  ASSERT_EQ(run.exitStatus, 0) << run.err;
  EXPECT_NE(Read(log).find("Biram Svet 3"), std::string::npos);
  EXPECT_EQ(Read(log).find("Aktivan Svet je"), std::string::npos) << "straight into the world, never the map";
  // Zero, a number of two digits and a word are refused like other bad arguments, with status 2
  // and a message naming the option.
  for (const char* bad : {"0", "10", "x"}) {
    auto refused = RunProcess({BANANORBIT_BINARY, "--headless", "--frames", "1", "--world", bad});
    EXPECT_EQ(refused.exitStatus, 2) << bad;
    EXPECT_NE(refused.err.find("--world"), std::string::npos) << refused.err;
  }
}

}  // namespace
