#pragma once

#include <chrono>
#include <string>
#include <string_view>

#include "platform/core/Behaviour.hpp"

// The desktop form of a native two-button alert-dialog library, answering on the Android bridge
// under the library's class name: the static "getInstance", and on the instance "Init"
// (activity, callback proxy), "SetTexts" (title, confirm, decline), "ShowDialog" and
// "HideDialog". The dialog is drawn by the game over everything ("DialogConfirmButton",
// "DialogDeclineButton"); a press is reported the way the library reports it, from the library's
// own thread a moment later, by calling "ConfirmClicked" or "DeclineClicked" on the proxy. The
// dialog stays on screen until it is hidden.
namespace platform::sdk {

// Registers the library under `className` (again); true, so it can run at start-up.
bool RegisterDesktopDialogLibrary(std::string_view className);

class DesktopDialog : public platform::BehaviourOf<DesktopDialog> {
 public:
  // The dialog on screen, or null.
  static DesktopDialog* Current();
  // Tests: wait until every press has been reported to the proxy.
  static bool WaitForPresses(std::chrono::milliseconds limit);
  // Ends the library's thread, dropping presses not yet reported.
  static void Shutdown();

  void OnDestroy() override;

 private:
  friend struct DialogLibrary;
  static DesktopDialog* current_;
};

}  // namespace platform::sdk
