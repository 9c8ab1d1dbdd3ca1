#pragma once

#include <string>
#include <string_view>

#include "platform/core/Behaviour.hpp"

// The desktop form of a native two-button alert-dialog library, answering on the Android bridge
// under the library's class name: the static "getInstance", and on the instance "Init"
// (activity, callback proxy), "SetTexts" (title, confirm, decline), "ShowDialog" and
// "HideDialog". The dialog is drawn by the game over everything ("DialogConfirmButton",
// "DialogDeclineButton"); a press is reported the way the library reports it, from the library's
// own thread a moment later (the stand-ins' SdkThread), by calling "ConfirmClicked" or "DeclineClicked" on
// the proxy. The dialog stays on screen until it is hidden, or until the back key (Escape, a
// controller's B, the phone's back): that closes it at once, as a cancelable phone dialog is
// closed, and is reported to the proxy as "DialogCancelled".
namespace platform::sdk {

// Registers the library under `className` (again); true, so it can run at start-up.
bool RegisterDesktopDialogLibrary(std::string_view className);

class DesktopDialog : public platform::BehaviourOf<DesktopDialog> {
 public:
  // The dialog on screen, or null.
  static DesktopDialog* Current();
  // Presses not yet reported to the proxy (they are on their way on the stand-ins' thread,
  // dialogAnswerMilliseconds of the game's real time after the tap).
  static int PressesPending();
  // Drops the presses not yet reported and forgets the proxy and the texts.
  static void Shutdown();

  void Update() override;
  void OnDestroy() override;

 private:
  friend struct DialogLibrary;
  static DesktopDialog* current_;
};

}  // namespace platform::sdk
