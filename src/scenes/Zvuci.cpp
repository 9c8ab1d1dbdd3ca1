#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/audio/AudioClip.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/core/Engine.hpp"
#include "scenes/IgraDelovi.hpp"
#include "services/kontrolaZvuka.hpp"

namespace scenes {
namespace {

using platform::AudioClip;

struct Nota {
  float frekvencija;  // 0 is a rest
  float trajanje;
};

// A clip made of notes, each a sine with short fades so that the joins do not click; for the
// music and the ticking, which need more than one plain tone, until recorded sounds come.
std::shared_ptr<const AudioClip> Melodija(std::string ime, const std::vector<Nota>& note, float jacina) {
  auto clip = std::make_shared<AudioClip>();
  clip->name = std::move(ime);
  const int stopa = clip->sampleRate;
  constexpr float kPretapanje = 0.01f;
  for (const Nota& n : note) {
    const int uzoraka = static_cast<int>(n.trajanje * stopa);
    const int pretapanje = static_cast<int>(kPretapanje * stopa);
    for (int i = 0; i < uzoraka; ++i) {
      float v = 0;
      if (n.frekvencija > 0) {
        const float obvojnica = std::min({1.0f, static_cast<float>(i) / pretapanje,
                                          static_cast<float>(uzoraka - i) / pretapanje});
        v = jacina * obvojnica * std::sin(2 * platform::kPi * n.frekvencija * i / stopa);
      }
      clip->samples.push_back(static_cast<std::int16_t>(v * 32767));
    }
  }
  return clip;
}

struct Izvor {
  std::shared_ptr<const AudioClip> clip;
  bool petlja;
  float jacina;
};

// The generated sounds are the same in every load, so they are made once per process: making
// them takes longer than the rest of the scene.
const std::vector<Izvor>& Izvori() {
  static const std::vector<Izvor> izvori = {
      // Index order is the bank's: every caller names a sound by its place here.
      {Melodija("muzika",
                {{392, 0.25f}, {440, 0.25f}, {494, 0.25f}, {587, 0.5f}, {494, 0.25f}, {440, 0.25f}, {392, 0.5f},
                 {330, 0.25f}, {392, 0.25f}, {440, 0.5f}, {0, 0.5f}},
                0.25f),
       true, 0.6f},                                                                          // 0 background music
      {AudioClip::Tone("klik", 880, 0.06f), false, 1},                                       // 1 button click
      {AudioClip::Tone("ispaljena", 520, 0.1f), false, 1},                                   // 2 banana fired
      {Melodija("pogodak", {{660, 0.07f}, {880, 0.1f}}, 0.5f), false, 1},                    // 3 monkey hit
      {Melodija("tiktak", {{1200, 0.05f}, {0, 0.45f}}, 0.5f), true, 1},                      // 4 countdown ticking
      {Melodija("izgubio", {{392, 0.2f}, {330, 0.2f}, {262, 0.45f}}, 0.5f), false, 1},       // 5 lost
      {Melodija("prosao", {{523, 0.15f}, {659, 0.15f}, {784, 0.15f}, {1047, 0.4f}}, 0.5f), false, 1},  // 6 passed
      {Melodija("smanjen", {{700, 0.08f}, {500, 0.08f}, {350, 0.12f}}, 0.5f), false, 1},     // 7 monkey shrunk
      {AudioClip::Tone("bomba", 140, 0.25f), false, 1},                                      // 8 bomb fired
      {Melodija("upozorenje", {{980, 0.12f}, {0, 0.08f}, {980, 0.12f}}, 0.4f), false, 1},    // 9 bomb warning
      {Melodija("povecan", {{350, 0.08f}, {500, 0.08f}, {700, 0.12f}}, 0.5f), false, 1},     // 10 grows back
      {AudioClip::Tone("zakljucano", 200, 0.15f), false, 1},                                 // 11 locked world
  };
  return izvori;
}

}  // namespace

void NapraviZvuke(platform::Engine& engine) {
  if (engine.Find("Zvuci") != nullptr) return;
  platform::GameObject* objekat = engine.CreateObject("Zvuci");
  auto* banka = objekat->AddComponent<kontrolaZvuka>();
  for (const Izvor& i : Izvori()) {
    banka->Zvuci.push_back(objekat->AddComponent<platform::AudioSource>(i.clip, i.petlja, i.jacina));
  }
}

}  // namespace scenes
