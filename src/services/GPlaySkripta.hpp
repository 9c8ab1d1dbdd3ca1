#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "platform/core/Behaviour.hpp"
#include "platform/core/ObjectRef.hpp"

// The game-services wrapper on the kept-alive object "Google": sign-in, the leaderboard score,
// the platform's leaderboard and achievement screens, and unlocking an achievement by index.
// The coordinator holds it (`gplay`); the screen switcher sends it "LogujSenaLeaderBord" at the
// first entry to the world map; "AchCounter" calls `OtkljucajAch`.
//
// `Logovan` says whether this run has a confirmed sign-in; scores and unlocks asked for while it
// is false are dropped, not queued. Every sign-in that succeeds, wherever it was asked for (the
// first request, the leaderboard and achievement buttons), sets it and stores "LogovanSaGoogle",
// so that the player is signed in again at every start; "Sign out" in the platform's views goes
// through `IzlogujSe`, which clears both. Every operation is also answered as a message of its name.
class GPlaySkripta : public platform::BehaviourOf<GPlaySkripta> {
 public:
  // The console's list; dostignuca.hpp names each place in it.
  static constexpr std::size_t kBrojAchivmenata = 16;

  static GPlaySkripta* instance;

  // The leaderboard's and the sixteen achievements' identifiers, from the "gameServices" block of
  // assets/config.json (empty when it cannot be read: then nothing is reported).
  std::string LeaderBoardId;
  std::array<std::string, kBrojAchivmenata> AchIDs;
  bool Logovan = false;

  static void ResetStatics();

  GPlaySkripta() = default;
  GPlaySkripta(const GPlaySkripta& other) = default;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void LogujSenaLeaderBord();
  void PublishScore(int Score);
  void ShowLeaderBoard();
  void PrikaziAchivmente();
  void OtkljucajAch(int ach);
  void IzlogujSe();
  bool JelLogovan() const;
  void ProveriSignIn();
  void NijeLogovan();

  // Reads the identifiers from the configuration's text; false (with a log line) when it lacks
  // a leaderboard and sixteen achievements, each of 18 characters.
  bool UcitajIdentifikatore(std::string_view konfiguracija);

 private:
  void LogovanJe();
  // A sign-in succeeded: `Logovan` and the marker of the silent sign-in at the next start.
  void UlogovanJe();
  void Jezik();
  // Opens a platform screen once the device is online: the connectivity gate stands in front
  // of it (its dialog while offline), and `prikazi` runs when the gate lets it through.
  void IzaKapije(const std::string& ime, std::function<void()> prikazi);
  // The same once the player is signed in: at once when signed in, else after a successful
  // sign-in (nothing when it fails).
  void UlogujPaIzaKapije(const std::string& ime, std::function<void()> prikazi);
};

// The object a connectivity gate switches on when the device is online: it opens the platform
// screen it was made for, once, and takes itself and its gate away.
class PrikazIzaKapije : public platform::BehaviourOf<PrikazIzaKapije> {
 public:
  std::function<void()> prikazi;
  platform::ObjectRef<platform::GameObject> kapija;
  void OnEnable() override;

 private:
  bool prikazano_ = false;
};
