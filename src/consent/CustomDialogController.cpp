/*
 * Connects a sample dialog to whichever bridge is current. The bridge pointer is looked up at each
 * use, and without a bridge the calls do nothing.
 */
#include "consent/CustomDialogController.hpp"

#include "consent/CustomDialogBridge.hpp"
#include "platform/core/MainThreadQueue.hpp"
#include "platform/log/Log.hpp"

using platform::Log;

void CustomDialogController::Start() {
  CustomDialogBridge* bridge = CustomDialogBridge::_customDialogBridgeInstance;
  // The bridge sets its pointer in Awake, so it must be awake before this runs; there is no second
  // attempt later.
  if (bridge == nullptr) return;
  bridge->SetTexts("No net! Go to settings", "Go to setts", "Cancel");
  bridge->SetDelegates(&CustomDialogController::OnConfirm, &CustomDialogController::OnDecline);
}

void CustomDialogController::ShowDialog() {
  if (CustomDialogBridge* bridge = CustomDialogBridge::_customDialogBridgeInstance) bridge->ShowDialog();
}

void CustomDialogController::HideDialog() {
  if (CustomDialogBridge* bridge = CustomDialogBridge::_customDialogBridgeInstance) bridge->HideDialog();
}

// Static and without captures, so a press that arrives after this component is destroyed touches
// no dead object.
void CustomDialogController::OnConfirm() {
  Log::Info("CustomDialogController confirm pressed");
  platform::MainThreadQueue::Enqueue([] { Log::Info("CustomDialogController confirm on the main thread"); });
}

void CustomDialogController::OnDecline() {
  Log::Info("CustomDialogController decline pressed");
  platform::MainThreadQueue::Enqueue([] { Log::Info("CustomDialogController decline on the main thread"); });
}
