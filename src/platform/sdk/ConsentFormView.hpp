#pragma once

#include <functional>
#include <string>

#include "platform/core/Behaviour.hpp"
#include "platform/sdk/ConsentPlatform.hpp"

namespace platform {
class Engine;
class GameObject;
class TextMesh;
}  // namespace platform

// The consent platform's form on the desktop: an overlay over the game, in the game's art, with
// a plain explanation of what is asked (personalised ads and analytics) and three buttons:
// "ConsentButton" (both on), "DoNotConsentButton" (both off) and "ManageOptionsButton", which
// turns the panel to two switches ("PersonalisedAdsSwitch", "AnalyticsSwitch") and a confirm
// ("ConfirmChoicesButton"). Any choice closes the form and hands the choices to `chosen`.
namespace platform::sdk {

class ConsentFormView : public platform::BehaviourOf<ConsentFormView> {
 public:
  using Chosen = std::function<void(ConsentChoices)>;

  // Draws the form; the form on screen, or null when none is.
  static ConsentFormView* Show(platform::Engine& engine, const std::string& languageCode,
                               ConsentChoices current, Chosen chosen);
  static ConsentFormView* Open();
  // Forgets the form on screen without a choice (a run is ending; its engine takes the objects).
  static void CloseAll();

  void OnDestroy() override;

  bool ManagingOptions() const { return managing_; }
  const ConsentChoices& Switches() const { return switches_; }

 private:
  void Choose(ConsentChoices choices);
  void ShowOptions();
  void Flip(bool ads);
  void RefreshSwitches();

  static ConsentFormView* open_;
  Chosen chosen_;
  ConsentChoices switches_;
  bool managing_ = false;
  std::string on_, off_;
  platform::GameObject* mainPage_ = nullptr;
  platform::GameObject* optionsPage_ = nullptr;
  platform::GameObject* adsKnob_ = nullptr;
  platform::GameObject* analyticsKnob_ = nullptr;
  platform::TextMesh* adsState_ = nullptr;
  platform::TextMesh* analyticsState_ = nullptr;
};

}  // namespace platform::sdk
