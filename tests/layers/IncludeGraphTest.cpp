// The folders include one another in one direction: the game's folders of src/, and the parts of
// the engine inside src/platform/ (the engine itself, platform/engine, sits above the parts it
// ties together). A circle makes every folder in it a dependency of every other, so that none
// can be changed, built or tested on its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "TempDir.hpp"

namespace {

namespace fs = std::filesystem;

struct Graph {
  std::map<std::string, std::set<std::string>> edges;  // folder -> folders it includes
  std::vector<std::string> engineIncludesGame;          // "file -> folder", with `engine` given
};

// The folders directly under `root`, and which of them each one's files include (an include
// written as "<prefix><folder>/..."). With `engine`, an include by a file of that folder of one of
// the others is also listed as the engine reaching into game code.
Graph ReadGraph(const fs::path& root, const std::string& prefix, const std::string& engine = "") {
  Graph g;
  for (const auto& entry : fs::directory_iterator(root)) {
    if (entry.is_directory()) g.edges[entry.path().filename().string()];
  }
  const std::regex include("^\\s*#\\s*include\\s*\"" + prefix + "([^\"/]+)/");
  for (auto& [folder, out] : g.edges) {
    for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
      const std::string ext = entry.path().extension().string();
      if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".hpp" && ext != ".h")) continue;
      std::ifstream in(entry.path());
      std::string line;
      std::smatch m;
      while (std::getline(in, line)) {
        if (!std::regex_search(line, m, include)) continue;
        const std::string to = m[1].str();
        if (to == folder || !g.edges.contains(to)) continue;
        out.insert(to);
        if (folder == engine) {
          g.engineIncludesGame.push_back(fs::relative(entry.path(), root).string() + " -> " + to);
        }
      }
    }
  }
  return g;
}

// The circles of the graph (its strongly connected parts of more than one folder), each sorted.
std::vector<std::vector<std::string>> Circles(const Graph& g) {
  std::map<std::string, int> index, low;
  std::vector<std::string> stack;
  std::set<std::string> onStack;
  std::vector<std::vector<std::string>> circles;
  int next = 0;
  std::function<void(const std::string&)> visit = [&](const std::string& v) {
    index[v] = low[v] = next++;
    stack.push_back(v);
    onStack.insert(v);
    for (const std::string& w : g.edges.at(v)) {
      if (!index.contains(w)) {
        visit(w);
        low[v] = std::min(low[v], low[w]);
      } else if (onStack.contains(w)) {
        low[v] = std::min(low[v], index[w]);
      }
    }
    if (low[v] != index[v]) return;
    std::vector<std::string> part;
    std::string w;
    do {
      w = stack.back();
      stack.pop_back();
      onStack.erase(w);
      part.push_back(w);
    } while (w != v);
    if (part.size() > 1) {
      std::sort(part.begin(), part.end());
      circles.push_back(part);
    }
  };
  for (const auto& [v, out] : g.edges) {
    if (!index.contains(v)) visit(v);
  }
  return circles;
}

std::string Describe(const std::vector<std::vector<std::string>>& circles) {
  std::string text;
  for (const auto& c : circles) {
    text += "circle:";
    for (std::size_t i = 0; i < c.size(); ++i) text += (i == 0 ? " " : " <-> ") + c[i];
    text += "\n";
  }
  return text;
}

void Write(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file) << text;
}

TEST(IncludeGraph, TheGameFoldersHaveNoCirclesAndTheEngineIncludesNoGameCode) {
  const Graph g = ReadGraph(SOURCE_DIR, "", "platform");
  ASSERT_TRUE(g.edges.contains("platform") && g.edges.contains("play")) << "not the source tree: " << SOURCE_DIR;
  EXPECT_EQ(Describe(Circles(g)), "");
  EXPECT_TRUE(g.engineIncludesGame.empty()) << ::testing::PrintToString(g.engineIncludesGame);
}

TEST(IncludeGraph, TheFoldersOfTheEngineHaveNoCircles) {
  const Graph g = ReadGraph(fs::path(SOURCE_DIR) / "platform", "platform/");
  ASSERT_TRUE(g.edges.contains("core") && g.edges.contains("engine"));
  EXPECT_EQ(Describe(Circles(g)), "");
  // Objects and behaviours are the bottom: they reach the engine only through core/World.hpp.
  for (const char* part : {"engine", "input", "physics", "render", "audio", "store", "resources", "sdk"}) {
    EXPECT_FALSE(g.edges.at("core").contains(part)) << "core includes " << part;
  }
}

// The check itself, on small trees: a circle through three folders, a chain without one, and
// includes that are no folder's (a system header, a file of the folder itself) ignored.
TEST(IncludeGraph, FindsACircleThroughSeveralFoldersAndNothingInAChain) {
  harness::TempDir dir;
  const fs::path src = dir.Path() / "src";
  Write(src / "a/A.hpp", "#include \"b/B.hpp\"\n#include <vector>\n");
  Write(src / "b/B.cpp", "  #  include \"c/C.hpp\"\n#include \"b/Own.hpp\"\n");
  Write(src / "c/C.hpp", "#include \"a/A.hpp\"\n");
  Write(src / "d/D.hpp", "#include \"a/A.hpp\"\n// #include \"d/x.hpp\" is no include of another folder\n");
  EXPECT_EQ(Describe(Circles(ReadGraph(src, ""))), "circle: a <-> b <-> c\n");

  Write(src / "c/C.hpp", "#include \"d/D.hpp\"\n");
  EXPECT_EQ(Describe(Circles(ReadGraph(src, ""))), "circle: a <-> b <-> c <-> d\n");

  Write(src / "d/D.hpp", "#include <string>\n");
  EXPECT_EQ(Describe(Circles(ReadGraph(src, ""))), "");
}

TEST(IncludeGraph, NamesAnEngineFileThatIncludesGameCode) {
  harness::TempDir dir;
  const fs::path src = dir.Path() / "src";
  Write(src / "platform/core/X.cpp", "#include \"play/kontrola.hpp\"\n#include \"platform/log/Log.hpp\"\n");
  Write(src / "play/kontrola.hpp", "#include \"platform/core/X.hpp\"\n");
  const Graph g = ReadGraph(src, "", "platform");
  EXPECT_EQ(g.engineIncludesGame, std::vector<std::string>{"platform/core/X.cpp -> play"});
  EXPECT_EQ(Describe(Circles(g)), "circle: platform <-> play\n");
}

}  // namespace
