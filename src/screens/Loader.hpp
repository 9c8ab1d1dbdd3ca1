#pragma once

#include <string>

#include "platform/core/Behaviour.hpp"
#include "platform/core/Math.hpp"
#include "platform/core/Routine.hpp"
#include "ui/TapDugmad.hpp"

namespace platform {
class AudioSource;
class GameObject;
}  // namespace platform

class Komunikacija;

// The loading scene's behaviour: a loading indicator for 300 waits of 0.01 s of game time (at
// least three seconds), then the continue button "NastaviDugme", whose tap has the coordinator
// load the game scene. The button plays its own sound, which the sound switch of the settings
// does not silence. The back key is not read in this scene.
class Loader : public platform::BehaviourOf<Loader>, public TapDugmad {
 public:
  static constexpr int kBrojCekanja = 300;
  static constexpr float kCekanje = 0.01f;

  // Scene configuration. HudCamera, rez2dKamera and pom come from TapDugmad.
  Komunikacija* com = nullptr;
  platform::GameObject* loaderCeo = nullptr;
  platform::GameObject* continueDugme = nullptr;
  platform::AudioSource* dugmeZvuk = nullptr;

  Loader() = default;
  Loader(const Loader& other) = default;

  void OnEnable() override;
  void Update() override;

  // The wait, started each time the behaviour is enabled: indicator first, then the button.
  platform::Routine Loaduj_Scenu_Free();
  // The reaction to a completed tap on `boxName`.
  void ClickOn(const std::string& boxName);

 private:
  std::string RaycastFunct2DCamera(platform::Vec3 pointer) const { return RaycastFunct(pointer); }
  void ButtonAnim(const std::string& arg, int on) { AnimacijaDugmeta(arg, on); }
};
