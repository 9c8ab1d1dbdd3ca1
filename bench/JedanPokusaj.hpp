#pragma once

// One headless attempt of a world, as the tools that play many of them (balance, autoplay_rate)
// play it: a fresh data folder, the game's own seed, a player behaviour of the tool's choice that
// survives the scene's reloads, at most ten minutes of play at 60 frames a second.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>

#include "app/Session.hpp"
#include "platform/backend/null/NullBackend.hpp"
#include "platform/log/Log.hpp"
#include "play/kontrola.hpp"

namespace bench {

// `pripremi(dir)` runs before the session opens (to write into the store, say); `oceni(igrac)`
// runs while the session is still open, after the attempt ended or the ten minutes ran out. The
// folder `dir` is removed before and after.
template <class Igrac, class Pripremi, class Oceni>
void JedanPokusaj(const std::filesystem::path& dir, const std::filesystem::path& assets, int svet,
                  std::uint64_t seme, const std::string& imeIgraca, Pripremi pripremi, Oceni oceni) {
  std::filesystem::remove_all(dir);
  platform::Log::Clear();
  pripremi(dir);
  {
    app::SessionOptions so;
    so.dataDir = dir;
    so.assetsDir = assets;
    so.seed = seme;
    so.video = std::make_unique<platform::NullVideo>(540, 960);
    so.audio = std::make_unique<platform::NullAudio>();
    so.world = svet;
    app::Session session(std::move(so));
    platform::GameObject* objekat = session.GetEngine().CreateObject(imeIgraca);
    Igrac* igrac = objekat->AddComponent<Igrac>();
    platform::GameObject::DontDestroyOnLoad(objekat);
    oceni.pre(*igrac);
    for (int i = 0; i < 60 * 600 && !kontrola::krajIgre; ++i) session.Step(1.0 / 60);
    oceni.posle(*igrac);
  }
  std::filesystem::remove_all(dir);
}

}  // namespace bench
