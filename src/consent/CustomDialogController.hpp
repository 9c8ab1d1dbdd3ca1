#pragma once

#include "platform/core/Behaviour.hpp"

// A small sample of the dialog bridge in use: on its first frame it gives the dialog its texts
// ("No net! Go to settings", "Go to setts", "Cancel") and its two handlers. Each handler runs on
// the dialog library's thread, writes a log line there, and hands a second log line to the main
// thread, which is how work that touches the scene must travel.
class CustomDialogController : public platform::BehaviourOf<CustomDialogController> {
 public:
  void Start() override;
  void ShowDialog();
  void HideDialog();

 private:
  static void OnConfirm();
  static void OnDecline();
};
