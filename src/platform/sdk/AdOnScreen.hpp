#pragma once

namespace platform {
class GameObject;
}

namespace platform::sdk::ads {

// For a player that is no person (the demo mode, the tests' players), as a null backend shows its
// state to whatever drives it: whether a full-screen advertisement holds the screen, and the
// button that closes it while it can be tapped (null during its countdown). The player taps that
// button like any other; what the advertisement looks like and what its objects are called stay
// the stand-in's own.
struct AdOnScreen {
  bool showing = false;
  GameObject* closeButton = nullptr;
};
AdOnScreen ShownAd();

}  // namespace platform::sdk::ads
