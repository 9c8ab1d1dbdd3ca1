#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "platform/core/Behaviour.hpp"

// A developer tool: on a release of the keyboard key S it saves a screenshot into the folder
// "Screen" beside the application's data folder (made then, if missing), named by the local date
// and time, with "-2", "-3"... for more than one in the same second. One instance lives
// for the whole run; a second one, from a later scene, removes itself.
class ScreenShot : public platform::BehaviourOf<ScreenShot> {
 public:
  // The one living instance.
  static ScreenShot* scrsh;
  // How many times the screen's resolution the capture is asked for; the engine saves the
  // picture at the screen's own resolution.
  static constexpr int kUvecanje = 3;

  static void ResetStatics();

  ScreenShot() = default;
  ScreenShot(const ScreenShot& other) = default;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // "<data folder>/../Screen", or nothing when there is no data folder.
  static std::optional<std::string> Fascikla();
  // The file a capture at this moment goes to (each call gives a new name).
  static std::optional<std::string> PutanjaSlike();
};
