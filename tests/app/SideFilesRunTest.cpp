// The real binary, run headless, on a data folder whose side files (the stand-ins' states and the
// crash index) are damaged in each of the ways a folder meets: the game starts, says which file
// it set aside (or left alone), and loses nothing else.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "Process.hpp"
#include "TempDir.hpp"
#include "platform/store/Store.hpp"

namespace {

namespace fs = std::filesystem;
using harness::RunProcess;
using harness::TempDir;

std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// What each side file holds when sound, as the stand-ins write them.
struct SideFile {
  const char* name;
  const char* sound;
  const char* garbled;  // valid JSON (or text) of the wrong types or numbers out of range
};
const std::vector<SideFile>& SideFiles() {
  static const std::vector<SideFile> files{
      {"notifications.json",
       R"({"nextId": 3, "pending": [{"id": 2, "text": "back", "fireTime": 4102444800, "channel": "c"}], "shown": []})",
       R"({"nextId": "x", "pending": [{"id": 2147483647, "text": "t", "fireTime": 1e300}]})"},
      {"ads.json", R"({"servedEver": 4, "shown": 2})", R"({"servedEver": -1e300})"},
      {"analytics.json", R"({"userProperties": {"a": "b"}, "uploaded": 0})", R"({"uploaded": 1e300})"},
      {"consent-platform.json", R"({"status": "NotRequired"})", R"({"status": "Required", "underAge": "yes"})"},
  };
  return files;
}

struct Damage {
  const char* kind;
  std::function<void(const fs::path&, const SideFile&)> make;
};

void WriteText(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

const std::vector<Damage>& DamageKinds() {
  static const std::vector<Damage> kinds{
      {"truncated", [](const fs::path& p, const SideFile& f) { WriteText(p, std::string(f.sound).substr(0, 9)); }},
      {"zeroed", [](const fs::path& p, const SideFile& f) { WriteText(p, std::string(std::strlen(f.sound), '\0')); }},
      {"garbled", [](const fs::path& p, const SideFile& f) { WriteText(p, f.garbled); }},
      {"a folder", [](const fs::path& p, const SideFile&) { fs::create_directories(p / "inside"); }},
      {"a named pipe", [](const fs::path& p, const SideFile&) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
      {"2 GB", [](const fs::path& p, const SideFile&) {
         std::ofstream(p, std::ios::binary) << "{";
         fs::resize_file(p, std::uintmax_t{2} << 30);  // sparse: it costs no disk
       }},
  };
  return kinds;
}

// Into the game scene and the map, where the game signs in and schedules its reminder when it
// goes to the background: every stand-in with a side file reads it on the way.
fs::path WriteScript(const fs::path& dir) {
  const fs::path script = dir / "run.script";
  std::ofstream(script) << "at 0.1 await NastaviDugme\nat 0.2 tap-object NastaviDugme\nat 0.3 await SignInButton\n"
                           "at 0.4 tap-object SignInButton\nat 1.5 background\n";
  return script;
}

void StoreProgress(const fs::path& data) {
  auto store = platform::Store::Open(data);
  store->SetInt("userAgePrefsKey", 30);
  store->SetInt("ScoreSvet1", 41);
  store->Save();
}

std::vector<std::string> AsideNames(const fs::path& folder, const std::string& name) {
  std::vector<std::string> found;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string file = entry.path().filename().string();
    if (file.rfind(name + ".damaged-", 0) == 0) found.push_back(file);
  }
  return found;
}

TEST(SideFilesRunTest, EachDamagedSideFileIsSetAsideNamedAndNothingElseIsLost) {
  for (const Damage& damage : DamageKinds()) {
    SCOPED_TRACE(damage.kind);
    TempDir dir;
    const fs::path data = dir.Path() / "data";
    StoreProgress(data);
    for (const SideFile& file : SideFiles()) damage.make(data / file.name, file);
    fs::create_directories(data / "crashes");
    damage.make(data / "crashes" / "announced.txt", {"announced.txt", "crash-1-2.txt\ncrash-3-4.txt\n", "not a report\n"});
    const fs::path log = dir.Path() / "run.log";
    const auto run = RunProcess({BANANORBIT_BINARY, "--headless", "--seconds", "8", "--script",
                                 WriteScript(dir.Path()).string(), "--consent-region", "other", "--dump-store",
                                 "--dump-platform", "--data-dir", data.string(), "--log-file", log.string()});
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    const std::string text = Read(log);
    for (const fs::path& file : {data / "notifications.json", data / "ads.json", data / "analytics.json",
                                data / "consent-platform.json", data / "crashes" / "announced.txt"}) {
      EXPECT_NE(text.find(file.string() + " "), std::string::npos) << file << " is not named:\n" << text;
      const auto aside = AsideNames(file.parent_path(), file.filename().string());
      EXPECT_EQ(aside.size(), 1u) << file;
      // The start wrote the file anew, or left none; never something that is not a regular file.
      EXPECT_TRUE(!fs::exists(fs::symlink_status(file)) || fs::is_regular_file(fs::symlink_status(file))) << file;
    }
    EXPECT_NE(text.find("moved aside as"), std::string::npos);
    // Nothing else is lost: the saved game, and the reminder the run scheduled.
    EXPECT_EQ(platform::Store::Open(data)->GetInt("ScoreSvet1"), 41);
    const std::string out = run.out;
    const auto platformState = nlohmann::json::parse(out.substr(out.rfind('\n', out.size() - 2) + 1));
    EXPECT_EQ(platformState["notifications"]["pending"].size(), 1u) << platformState.dump();
  }
}

// A side file the player cannot read (permissions) is not damage: it is said, left exactly as it
// is, and not written over by the run; the game goes on without it.
TEST(SideFilesRunTest, AnUnreadableSideFileIsSaidAndLeftAsItIs) {
  TempDir dir;
  const fs::path data = dir.Path() / "data";
  StoreProgress(data);
  std::vector<fs::path> files;
  for (const SideFile& file : SideFiles()) {
    WriteText(data / file.name, file.sound);
    files.push_back(data / file.name);
  }
  std::vector<std::string> argv{BANANORBIT_BINARY, "--headless", "--seconds", "8", "--script",
                                WriteScript(dir.Path()).string(), "--consent-region", "other", "--data-dir",
                                data.string(), "--log-file", (dir.Path() / "run.log").string()};
  if (::geteuid() == 0) {
    // The superuser reads any file: the game runs as nobody, who owns the folder but not these files.
    const uid_t nobody = 65534;
    for (const auto& entry : fs::recursive_directory_iterator(dir.Path()))
      ASSERT_EQ(::chown(entry.path().c_str(), nobody, nobody), 0);
    ASSERT_EQ(::chown(dir.Path().c_str(), nobody, nobody), 0);
    for (const fs::path& file : files) ASSERT_EQ(::chown(file.c_str(), 0, 0), 0);
    argv.insert(argv.begin(), {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"});
  }
  for (const fs::path& file : files) fs::permissions(file, fs::perms::none);
  const auto run = RunProcess(argv);
  ASSERT_EQ(run.exitStatus, 0) << run.err;
  const std::string text = Read(dir.Path() / "run.log");
  for (const SideFile& file : SideFiles()) {
    const fs::path path = data / file.name;
    EXPECT_NE(text.find(path.string() + " cannot be read (Permission denied)"), std::string::npos)
        << file.name << ":\n" << text;
    EXPECT_TRUE(AsideNames(data, file.name).empty()) << file.name;
    fs::permissions(path, fs::perms::owner_read);
    EXPECT_EQ(Read(path), file.sound) << file.name << " was written over";
  }
  for (const auto& entry : fs::directory_iterator(data))
    EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos) << entry.path();
  EXPECT_EQ(platform::Store::Open(data)->GetInt("ScoreSvet1"), 41);
}

// A game killed while writing a side file leaves its temporary file; the next start clears it,
// and only it.
TEST(SideFilesRunTest, TemporaryFilesOfAKilledWriteAreClearedAtTheNextStart) {
  TempDir dir;
  const fs::path data = dir.Path() / "data";
  StoreProgress(data);
  fs::create_directories(data / "pictures");
  fs::create_directories(data / "crashes");
  const std::vector<std::string> leftovers{"ads.json.tmp-a1B2c3", "notifications.json.tmp", "fonts.txt.new",
                                           "texts.bin.Xy12Zw", "renderer.txt.new", "crashes/announced.txt.tmp-000000",
                                           "pictures/00ab.pic.new", "pictures/00ab.pic.tmp-q9W8e7"};
  const std::vector<std::string> kept{"pictures/00ab.pic", "texts.bin.damaged-20270101T000000",
                                      "notes.new", "ads.json.damaged-20270101T000000"};
  for (const std::string& name : leftovers) WriteText(data / name, "left");
  for (const std::string& name : kept) WriteText(data / name, "kept");
  fs::create_directories(data / "analytics.json.tmp-folder");  // not a file: not ours to clear
  const auto run = RunProcess({BANANORBIT_BINARY, "--headless", "--frames", "2", "--data-dir", data.string(),
                               "--log-file", (dir.Path() / "run.log").string()});
  ASSERT_EQ(run.exitStatus, 0) << run.err;
  for (const std::string& name : leftovers) EXPECT_FALSE(fs::exists(data / name)) << name;
  for (const std::string& name : kept) EXPECT_EQ(Read(data / name), "kept") << name;
  EXPECT_TRUE(fs::is_directory(data / "analytics.json.tmp-folder"));
  EXPECT_NE(Read(dir.Path() / "run.log").find("cleared 8 temporary files"), std::string::npos);
}

// The outbox holds what any version of the game, or anyone, wrote there: an event whose name is
// not a string does not stop the stand-ins' dump.
TEST(SideFilesRunTest, AnOutboxEventWithoutATextNameDoesNotStopTheDump) {
  TempDir dir;
  const fs::path data = dir.Path() / "data";
  StoreProgress(data);
  WriteText(data / "analytics-outbox.jsonl",
            "{\"name\": 5, \"parameters\": {\"a\": 1}}\n{\"name\": \"level_start\", \"parameters\": {}}\n");
  const auto run = RunProcess({BANANORBIT_BINARY, "--headless", "--frames", "2", "--dump-platform", "--data-dir",
                               data.string(), "--log-file", (dir.Path() / "run.log").string()});
  ASSERT_EQ(run.exitStatus, 0) << run.err;
  EXPECT_TRUE(nlohmann::json::parse(run.out)["analytics"]["events"].is_object()) << run.out;
}

}  // namespace
