#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Behaviour.hpp"

namespace platform {
class GameObject;
class TextMesh;
}  // namespace platform

namespace platform::sdk::ads {

class InterstitialAd;

// What the house card may advertise: the game says which of its worlds the player can enter now
// (never a locked one), and what "Play now!" does with the one the card shows. Main thread.
struct HouseOffer {
  int world = 0;
  bool passed = false;   // passed before: the card asks for a better score
  bool endless = false;  // a world without an end: likewise
};

class HouseCard {
 public:
  static void SetOffers(std::function<std::vector<HouseOffer>()> offers);
  static void SetPlay(std::function<void(int world)> play);
  // The offer the next card shows: the `turn`-th of those the game gives (cycling), or none
  // when it gives none.
  static std::optional<HouseOffer> Pick(int turn);
  static void ResetStatics();
};

// The house interstitial on screen: a full-screen card for one of the game's worlds, above
// everything the game and the other overlays draw, holding the input while it is up (a modal
// overlay, see Overlay.hpp). Its close button (and the back key) work once the countdown has run
// out. It lives on the kept-alive object "HouseAd", so a scene load under it does not take it
// down.
class HouseAdScreen : public BehaviourOf<HouseAdScreen> {
 public:
  static constexpr const char* kObjectName = "HouseAd";
  static constexpr const char* kCloseButtonName = "HouseAdClose";

  static constexpr const char* kPlayButtonName = "HouseAdPlay";

  std::weak_ptr<InterstitialAd> ad;
  std::string language;
  int world = 0;  // the world advertised; 0 when none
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
  // "Play now!": the card goes as closed, and the game starts the world advertised.
  void Play();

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
