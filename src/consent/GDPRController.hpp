#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Behaviour.hpp"
#include "platform/core/Routine.hpp"
#include "platform/sdk/ConsentPlatform.hpp"

namespace platform {
class GameObject;
}
class NeutralAgeScreenController;

// The privacy flow of the start-up scene. On its first frame it asks the player's year of birth
// once (the age picker) unless an age is stored, then asks the consent platform for the consent
// status (telling it whether the player is under the age of consent), shows the consent form
// when the platform says consent is required, and loads the next scene exactly once: after the
// flow, after any platform error, or 5 s of real time after the request when the platform has not
// answered by then. A form on screen keeps the flow waiting. Its object survives scene loads, so
// that the settings screen can reopen the form (ShowFormFromSettings) and the ad and analytics
// layers can ask about the player's age.
class GDPRController : public platform::BehaviourOf<GDPRController> {
 public:
  // Scene settings.
  NeutralAgeScreenController* _neutralAgeScreenController = nullptr;
  platform::GameObject* _loader = nullptr;
  static GDPRController* instance;
  std::vector<std::string> testDevices;
  bool testGDPR = false;
  bool useNeutralAgeScreen = true;
  int sceneToLoadIndex = -1;

  // Flow state.
  bool alreadyReturned = false;
  bool timedOut = false;
  std::shared_ptr<platform::sdk::ConsentForm> _consentForm;
  static bool isFormAvailable;
  static constexpr int age_gate = 13;
  bool didContinueToApp = false;

  static constexpr double kTimeOutSeconds = 5.0;

  static void ResetStatics();

  GDPRController();
  GDPRController(const GDPRController& other);

  // The stored age, 19 when none is stored; writing stores it and saves the store at once.
  static int UserAge();
  static void SetUserAge(int age);
  // True only when an age is stored and it is below age_gate.
  static bool IsUserUnderAge();

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // The age picker's confirmation.
  void UserAgeChoosen(int age);
  // Reloads and shows the consent form on the player's request from the settings screen.
  void ShowFormFromSettings();

 private:
  void PresentNeutralAgeScreenIfNeeded();
  void RequestGdprStatus();
  void OnConsentInfoUpdated(std::optional<platform::sdk::FormError> error);
  void LoadConsentForm();
  void OnLoadConsentForm(std::shared_ptr<platform::sdk::ConsentForm> form,
                         std::optional<platform::sdk::FormError> error);
  void OnShowForm(std::optional<platform::sdk::FormError> error);
  void TimedOut();
  void ContinueToApp();
  void LoadConsentFormFromSettings();
  void OnLoadConsentFormFromSettings(std::shared_ptr<platform::sdk::ConsentForm> form,
                                     std::optional<platform::sdk::FormError> error);
  platform::Routine TimeOutRoutine();

  // A completion that arrives after this controller is gone does nothing.
  template <class F>
  auto Guarded(F f);
};
