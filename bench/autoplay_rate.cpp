// How often the aiming player passes each world: N seeded attempts per world, headless, each
// from a fresh data folder. Prints one line per world.
//   autoplay_rate [attempts per world, default 100] [first world] [last world]
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "JedanPokusaj.hpp"
#include "app/Paths.hpp"
#include "platform/log/Log.hpp"
#include "play/AutoIgrac.hpp"
#include "play/kontrola.hpp"

namespace {

enum class Ishod { Prosao, Izgubio, Nedovrseno };

// Plays one attempt through the shared runner and returns its verdict. World and seed both go into
// the folder name, so world 3 with seed 7 uses autoplay-rate-3-7.
Ishod JedanPokusaj(const std::filesystem::path& assets, int svet, std::uint64_t seme) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                    ("autoplay-rate-" + std::to_string(svet) + "-" + std::to_string(seme));
  // Stays Nedovrseno when all 36000 frames run without krajIgre being set.
  Ishod ishod = Ishod::Nedovrseno;
  struct Oceni {
    // A reference, because the runner takes Oceni by value: its copy must still write to the
    // caller's variable.
    Ishod& ishod;
    void pre(AutoIgrac&) const {}
    void posle(AutoIgrac&) const {
      if (kontrola::krajIgre) {
        // The runner clears the log before each attempt, so a match can only come from this one.
        ishod = platform::Log::Contains("Prosao Svet - Kraj Igre") ? Ishod::Prosao : Ishod::Izgubio;
      }
    }
  };
  bench::JedanPokusaj<AutoIgrac>(
      dir, assets, svet, seme, "AutoIgrac", [](const std::filesystem::path&) {}, Oceni{ishod});
  return ishod;
}

}  // namespace

int main(int argc, char** argv) {
  const int pokusaja = argc > 1 ? std::atoi(argv[1]) : 100;
  const int prvi = argc > 2 ? std::atoi(argv[2]) : 1;
  const int poslednji = argc > 3 ? std::atoi(argv[3]) : 8;
  std::string trazeno;
  const auto assets = app::FindAssetsDir(std::nullopt, trazeno);
  if (!assets) {
    std::fprintf(stderr, "no assets folder (looked in %s)\n", trazeno.c_str());
    return 1;
  }
  // Silences stderr only; the verdict still depends on messages being kept for Log::Contains.
  platform::Log::SetStderrEnabled(false);
  for (int svet = prvi; svet <= poslednji; ++svet) {
    int prosao = 0, izgubio = 0, nedovrseno = 0;
    // Every world gets the same seeds, 1 to pokusaja, and each attempt raises exactly one counter.
    for (int s = 1; s <= pokusaja; ++s) {
      switch (JedanPokusaj(*assets, svet, static_cast<std::uint64_t>(s))) {
        case Ishod::Prosao: ++prosao; break;
        case Ishod::Izgubio: ++izgubio; break;
        case Ishod::Nedovrseno: ++nedovrseno; break;
      }
    }
    std::printf("world %d: passed %d of %d (lost %d, unfinished %d)\n", svet, prosao, pokusaja, izgubio,
                nedovrseno);
    // Shows each world's line as soon as it is done, even when stdout is piped.
    std::fflush(stdout);
  }
  return 0;
}
