#pragma once

#include <memory>
#include <string>

#include "platform/core/Behaviour.hpp"

namespace platform {
class GameObject;
class TextMesh;
}  // namespace platform

namespace platform::sdk::ads {

class InterstitialAd;

// The house interstitial on screen: a full-screen card for one of the game's worlds, above
// everything the game and the other overlays draw, holding the input while it is up (a modal
// overlay, see Overlay.hpp). Its close button (and the back key) work once the countdown has run
// out. It lives on the kept-alive object "HouseAd", so a scene load under it does not take it
// down.
class HouseAdScreen : public BehaviourOf<HouseAdScreen> {
 public:
  static constexpr const char* kObjectName = "HouseAd";
  static constexpr const char* kCloseButtonName = "HouseAdClose";

  std::weak_ptr<InterstitialAd> ad;
  double countdownSeconds = 3.0;
  double openedAt = 0;
  TextMesh* countdownText = nullptr;
  GameObject* closeButton = nullptr;

  void Update() override;
  void OnDestroy() override;

  // Seconds until the close button works; 0 once it does.
  double SecondsLeft() const;
  // Takes the ad down and reports it closed, as the player's close does.
  void Close();

 private:
  bool closed_ = false;
};

// Between the SDK's ad object and its screen.
class HouseAdBridge {
 public:
  // Builds the screen for `ad` (main thread) and reports it opened and paid on the SDK's thread.
  static void Open(InterstitialAd& ad, double countdownSeconds);
  // Removes the screen of `ad`, if it is up, without a closed event.
  static void TakeDown(InterstitialAd& ad);
  // The screen that is up, or null.
  static HouseAdScreen* Current();
  // The SDK side of a close: the closed event on the SDK's thread.
  static void ReportClosed(const std::shared_ptr<InterstitialAd>& ad);
};

}  // namespace platform::sdk::ads
