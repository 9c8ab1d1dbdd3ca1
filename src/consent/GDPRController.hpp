#pragma once

#include "platform/core/Behaviour.hpp"

// The privacy-consent controller. For now it carries what the settings screen asks of it:
// whether a consent form exists that the player may reopen, and the operation that reopens it.
// The consent flow of the start-up scene (status request, form loading and showing) builds on
// this class.
class GDPRController : public platform::BehaviourOf<GDPRController> {
 public:
  // The live controller, set when its object is created; null while there is none.
  static GDPRController* instance;
  // A consent form exists that the player can open from the settings screen.
  static bool isFormAvailable;

  static void ResetStatics();

  GDPRController() = default;
  GDPRController(const GDPRController& other) = default;

  void Awake() override;
  void OnDestroy() override;

  // Reopens the consent form on the player's request from the settings screen.
  void ShowFormFromSettings();
};
