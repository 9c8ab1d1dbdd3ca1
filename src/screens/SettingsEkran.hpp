#pragma once

#include <array>
#include <string>
#include <vector>

#include "localization/Jezici.hpp"
#include "platform/core/Behaviour.hpp"
#include "ui/TapDugmad.hpp"

namespace platform {
class GameObject;
class TextMesh;
}  // namespace platform

class kontrolaEkrana;
class kontrolaZvuka;

// The settings screen (screen 4): music and sound switches, the current language with its
// flag, and the ways to the language picker, the tutorial, the credits, the maker's other
// games, the privacy policy and, when allowed, the advertising-consent form. Everything it
// shows is rebuilt from the store each time it opens, and the two switches are stored again
// at every opening. Back key: the world map.
class SettingsEkran : public platform::BehaviourOf<SettingsEkran>, public TapDugmad {
 public:
  // HudCamera, rez2dKamera and pom come from TapDugmad.
  kontrolaEkrana* upaliEkran = nullptr;
  kontrolaZvuka* zvuci = nullptr;
  platform::GameObject* MusicOn = nullptr;
  platform::GameObject* MusicOff = nullptr;
  platform::GameObject* SoundOn = nullptr;
  platform::GameObject* SoundOff = nullptr;
  platform::GameObject* ConsentDugme = nullptr;
  // The reduced-motion switch's two looks (see ManjePokreta).
  platform::GameObject* ManjePokretaOn = nullptr;
  platform::GameObject* ManjePokretaOff = nullptr;
  bool music = true;
  bool sound = true;
  platform::TextMesh* imeJezika = nullptr;
  platform::TextMesh* imeJezikaSenka = nullptr;
  // One flag per language, in the order of the language table.
  std::vector<platform::GameObject*> zastaveDrzava;
  // The language table's keys and display names, position by position.
  std::array<std::string, lokalizacija::kBrojJezika> ImenaLok;
  std::array<std::string, lokalizacija::kBrojJezika> Imena;

  SettingsEkran();
  SettingsEkran(const SettingsEkran& other) = default;

  void Awake() override;
  void OnEnable() override;
  void Update() override;

  void KlikNaObjekat(const std::string& imeObjekta);
  void PodesiMusic();
  void PodesiSound();
  // Shows the reduced-motion switch as the player (or, until the player chooses, the desktop)
  // has it.
  void PodesiManjePokreta();
  void SrediJezik();
};
