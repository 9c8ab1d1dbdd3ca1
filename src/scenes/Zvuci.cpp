#include "scenes/Zvuci.hpp"

#include <string>

#include "platform/audio/AudioSource.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/log/Log.hpp"
#include "platform/resources/Resources.hpp"
#include "scenes/IgraDelovi.hpp"
#include "services/kontrolaZvuka.hpp"

namespace scenes {

static_assert(kZvuciBanke.size() == kontrolaZvuka::kBrojZvukova, "one source per sound index");
static_assert(kZvuciBanke[kontrolaZvuka::kMuzika].ime == "muzika" &&
                  kZvuciBanke[kontrolaZvuka::kKlik].ime == "klik" &&
                  kZvuciBanke[kontrolaZvuka::kZakljucan].ime == "zakljucano",
              "the bank's order matches kontrolaZvuka's sound indices");

void NapraviZvuke(platform::Engine& engine) {
  if (engine.Find("Zvuci") != nullptr) return;
  platform::GameObject* objekat = engine.CreateObject("Zvuci");
  auto* banka = objekat->AddComponent<kontrolaZvuka>();
  for (std::size_t i = 0; i < kZvuciBanke.size(); ++i) {
    const ZvukBanke& zvuk = kZvuciBanke[i];
    // Decoded once per process and shared by every later load. A sound that cannot be loaded
    // leaves its source silent (a source without a clip plays nothing); the indices stay.
    auto clip = platform::Resources::LoadClip(zvuk.ime);
    if (clip == nullptr) {
      platform::Log::Error("Zvuci: sound " + std::to_string(i) + " \"" + std::string(zvuk.ime) +
                           "\" has no clip; that source stays silent");
    }
    banka->Zvuci.push_back(
        objekat->AddComponent<platform::AudioSource>(std::move(clip), zvuk.petlja, zvuk.jacina));
  }
}

}  // namespace scenes
