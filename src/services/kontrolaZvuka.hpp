#pragma once

#include <vector>

#include "platform/core/Behaviour.hpp"

namespace platform {
class AudioSource;
}

// The sound bank on "Zvuci": the game's music and sound effects, named everywhere by their index
// in `Zvuci`. It survives scene loads from its first activation on, so one bank serves every
// scene. Music and ticking ("loops") follow the stored "Music" switch, effects the "Sound"
// switch; "da" means on, anything else off, read at every call.
//
//   0 background music (loop)      4 countdown ticking (loop)   8 bomb fired
//   1 button click                 5 attempt lost               9 bomb warning
//   2 banana fired                 6 world passed              10 shrunken monkey grows back
//   3 monkey hit                   7 monkey shrunk             11 locked world tapped
class kontrolaZvuka : public platform::BehaviourOf<kontrolaZvuka> {
 public:
  // The bank on the object "Zvuci"; null when there is none (its callers then stay silent).
  static kontrolaZvuka* Nadji();

  // The bank's sounds by index, the order in which the scene fills `Zvuci` (scenes/Zvuci.hpp).
  static constexpr int kMuzika = 0;
  static constexpr int kKlik = 1;
  static constexpr int kBanana = 2;
  static constexpr int kPogodak = 3;
  static constexpr int kOdbrojavanje = 4;
  static constexpr int kIzgubio = 5;
  static constexpr int kProsao = 6;
  static constexpr int kSmanjen = 7;
  static constexpr int kBomba = 8;
  static constexpr int kUpozorenjeBombe = 9;
  static constexpr int kPovecan = 10;
  static constexpr int kZakljucan = 11;
  static constexpr int kBrojZvukova = 12;

  // The sources in index order; filled by the scene.
  std::vector<platform::AudioSource*> Zvuci;

  kontrolaZvuka() = default;
  kontrolaZvuka(const kontrolaZvuka& other) = default;

  void Awake() override;

  // Starts the source unless it is already playing (a paused one is started again), when "Music"
  // is "da".
  void PustiLoop(int zvuk);
  void ZaustaviLoop(int zvuk);
  void PuzirajLoop(int zvuk);
  // Plays the source from its beginning, even when it is still playing, when "Sound" is "da";
  // otherwise nothing happens (a playing sound goes on).
  void PustiZvuk(int zvuk);
  void ZaustaviZvuk(int zvuk);

  // The source of index `zvuk` for callers that set its pitch or volume directly; null (and an
  // error in the log) when the bank has no such source.
  platform::AudioSource* Izvor(int zvuk);
};
