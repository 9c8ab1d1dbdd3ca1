#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/core/Behaviour.hpp"
#include "platform/core/ObjectRef.hpp"
#include "platform/core/Routine.hpp"
#include "ui/TapDugmad.hpp"

namespace platform {
class GameObject;
class TextMesh;
}  // namespace platform

class kontrolaZvuka;

// The end-of-attempt screen (screen 1). When it opens it scores the attempt, keeps the world's
// best score, shows both, publishes the total of all best scores and brings the muted music
// back. Its buttons restart the world, go on to the next one, return to the world map, share a
// screenshot and open the leaderboard and achievements; every way out reloads the game scene.
class KrajIgreEkran : public platform::BehaviourOf<KrajIgreEkran>, public TapDugmad {
 public:
  // Game seconds after opening during which the restart and next-level buttons are ignored.
  static constexpr float kBlokadaKlika = 0.3f;
  static constexpr float kKasnjenjeMuzike = 0.5f;
  static constexpr float kKasnjenjeDeljenja = 0.3f;

  // HudCamera, rez2dKamera and pom come from TapDugmad.
  bool blokirajKLik = false;
  platform::TextMesh* lastScoreTXT = nullptr;
  platform::TextMesh* highScoreTXT = nullptr;
  platform::GameObject* Score = nullptr;
  // The lost variant's line saying why, one object per reason in the order of
  // kontrola::RazlogKraja after Nepoznat; the one of the attempt's reason is switched on.
  std::array<platform::GameObject*, 4> razlozi{};
  platform::ObjectRef<platform::GameObject> kom;
  kontrolaZvuka* pustiZvuk = nullptr;

  KrajIgreEkran() = default;
  KrajIgreEkran(const KrajIgreEkran& other) = default;

  void Awake() override;
  void Start() override;
  void OnDisable() override;
  void Update() override;

  void KlikNaObjekat(const std::string& imeObjekta);
  void Reklame();
  platform::Routine OdblokirajKlik();
  platform::Routine UpaliPozadinsku();
  platform::Routine ScreenShoot();

  // The points of an attempt of world `svet` that ended with `scoreBroj`: the bananas that landed
  // well (the level's count less what is left; in the endless world 9, the count below 0); nothing
  // for a number that is no world.
  static std::optional<std::int32_t> PoeniZaSvet(int svet, std::int32_t scoreBroj);
  // Whether the next-level button may act: there is a world after the current one.
  static bool ImaSledeciSvet();

 private:
  void UcitajPonovo();
  void PustiKlik();
};
