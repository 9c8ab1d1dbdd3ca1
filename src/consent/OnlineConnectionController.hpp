#pragma once

#include <memory>

#include "platform/core/Behaviour.hpp"

namespace platform {
class Engine;
class GameObject;
}  // namespace platform

// The connectivity gate: it keeps its start object switched off until the device is online. On
// its first frame it asks the native utility bridge; online, the start object is switched on at
// once. Offline, it shows the native two-button dialog (entries 7, 8 and 9 of the consent texts:
// the title, "settings" and "quit") and checks again every second; when the device is online
// the dialog goes and the start object comes on. The dialog's confirm opens the network
// settings and leaves the dialog up; its decline quits the game. The back key closes the dialog
// (the library reports it as cancelled): the gate stops checking and its start object never comes
// on; a gate made by Wrap then goes, with its target, so the screen behind is as it was.
//
// It stands only in front of what needs the network (leaderboard, achievements), never in front
// of the game. To put a gate in front of something, build the target switched off and call
//
//   OnlineConnectionController::Wrap(engine, target);
//
// which makes a gate object for it (with the utility bridge, the dialog bridge and the consent
// texts, when the scene has none yet). The dialog's presses arrive on the dialog library's thread;
// the gate moves them to the main thread before it acts.
class OnlineConnectionController : public platform::BehaviourOf<OnlineConnectionController> {
 public:
  platform::GameObject* startObject = nullptr;
  bool declined = false;
  bool cancelled = false;

  OnlineConnectionController();
  OnlineConnectionController(const OnlineConnectionController& other);

  // A gate named "<target>Gate" in front of `target` (which it switches off until online).
  static OnlineConnectionController* Wrap(platform::Engine& engine, platform::GameObject* target);

  void Start() override;
  void CheckConnection();
  // The dialog's buttons (on the main thread).
  void ConfirmClicked();
  void DeclineClicked();
  void DialogCancelled();

 private:
  static bool Online();
  bool ownsStartObject_ = false;
};
