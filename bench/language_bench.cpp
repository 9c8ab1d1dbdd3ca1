// A change of language in the game scene: the loader's PromeniJezik over all its slots, as the
// language picker runs it on a flag tap (the file read and parsed, every string, scale and font
// set, and for Arabic every text shaped).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "app/Paths.hpp"
#include "app/Session.hpp"
#include "kljucevi/Kljucevi.hpp"
#include "localization/xmlParser.hpp"
#include "platform/backend/null/NullBackend.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/log/Log.hpp"
#include "platform/render/TextMesh.hpp"

namespace {

// Throws when no folder is found, so a caller never gets an empty optional to handle; the message
// carries the text left in searched.
std::filesystem::path Assets() {
  std::string searched;
  const auto assets = app::FindAssetsDir(std::nullopt, searched);
  if (!assets) throw std::runtime_error("no assets folder in " + searched);
  return *assets;
}

void BM_PromeniJezik(benchmark::State& state, const std::string& jezik) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "bananorbit-bench-language";
  // Every language uses this same folder, so it is emptied first: a store left by an earlier run
  // must not carry over.
  std::filesystem::remove_all(folder);
  {
    platform::Log::SetStderrLevel(platform::LogLevel::Warning);
    app::SessionOptions so;
    so.dataDir = folder;
    so.assetsDir = Assets();
    so.video = std::make_unique<platform::NullVideo>(540, 960);
    so.audio = std::make_unique<platform::NullAudio>();
    so.world = 1;
    // The session lives in this inner block so that it is destroyed before its data folder is
    // removed below.
    app::Session session(std::move(so));
    // Steps at most 10 frames and stops as soon as the object exists; if it never appears, the
    // null check below ends the benchmark with an error.
    for (int i = 0; i < 10 && session.GetEngine().Find("JezikSkripta") == nullptr; ++i)
      session.Step(1.0 / 60);
    platform::GameObject* objekat = session.GetEngine().Find("JezikSkripta");
    xmlParser* parser = objekat != nullptr ? objekat->GetComponent<xmlParser>() : nullptr;
    if (parser == nullptr) {
      state.SkipWithError("the game scene has no text loader");
      return;
    }
    // PromeniJezik takes no argument, so the language is put in the store before the loop; every
    // iteration then applies the same one.
    kljucevi::Upisi(session.GetStore(), kljucevi::jezik, jezik);
    std::size_t slots = 0;
    // Empty slots are left out of the count.
    for (platform::TextMesh* mesh : parser->Tekstovi) slots += mesh != nullptr ? 1 : 0;
    for (auto _ : state) {
      parser->PromeniJezik();
      // Clearing each time keeps log entries from piling up over the iterations; its cost is part
      // of the measured time.
      platform::Log::Clear();
    }
    state.counters["slots"] = static_cast<double>(slots);
  }
  std::filesystem::remove_all(folder);
}

// The second argument only names the variant in the results; the string after it is what arrives
// as jezik.
BENCHMARK_CAPTURE(BM_PromeniJezik, Engleski, std::string("Engleski"))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_PromeniJezik, Arapski, std::string("Arapski"))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_PromeniJezik, Tajlandski, std::string("Tajlandski"))->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
