/*
 * Holds a target object back until the device is online, asking the player through the native
 * dialog meanwhile. Start either opens the gate at once or sets up the dialog and a repeating
 * check. From then on the outcome comes from that check, which opens the gate, or from the
 * dialog's buttons, whose calls are queued to the main thread first. The check is known to the
 * timer by its name, and both opening and cancelling stop it by that name.
 */
#include "consent/OnlineConnectionController.hpp"

#include <string>

#include "consent/CustomDialogBridge.hpp"
#include "consent/LocalizationManager.hpp"
#include "consent/MiscellaneousHelper.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/MainThreadQueue.hpp"
#include "platform/core/ObjectRef.hpp"
#include "platform/core/Time.hpp"
#include "platform/log/Log.hpp"

using namespace platform;

OnlineConnectionController::OnlineConnectionController() = default;

// Copies only the start object. The flags return to their defaults, ownership included, so a copy
// of a gate made by Wrap does not destroy the target when its dialog is cancelled.
OnlineConnectionController::OnlineConnectionController(const OnlineConnectionController& other)
    : BehaviourOf(other), startObject(other.startObject) {}

// Makes the three helper objects only where their instance pointers are null, so wrapping several
// targets shares one set. The gate's fields are filled after AddComponent returns; Start reads
// them on the gate's first frame.
OnlineConnectionController* OnlineConnectionController::Wrap(Engine& engine, GameObject* target) {
  if (MiscellaneousHelper::_instance == nullptr) {
    engine.CreateObject("MiscellaneousHelper")->AddComponent<MiscellaneousHelper>();
  }
  if (CustomDialogBridge::_customDialogBridgeInstance == nullptr) {
    engine.CreateObject("CustomDialogBridge")->AddComponent<CustomDialogBridge>();
  }
  if (LocalizationManager::instance == nullptr) {
    engine.CreateObject("LocalizationManager")->AddComponent<LocalizationManager>();
  }
  target->SetActive(false);
  auto* gate = engine.CreateObject(target->Name() + "Gate")->AddComponent<OnlineConnectionController>();
  gate->startObject = target;
  // Marks the target as the gate's to destroy on cancel; a gate set up without Wrap leaves this
  // false.
  gate->ownsStartObject_ = true;
  return gate;
}

// A missing helper counts as offline, so the gate stays shut rather than opening unchecked.
bool OnlineConnectionController::Online() {
  return MiscellaneousHelper::_instance != nullptr && MiscellaneousHelper::_instance->HasNetworkConnection();
}

void OnlineConnectionController::Start() {
  if (Online()) {
    if (startObject != nullptr) startObject->SetActive(true);
    return;
  }
  LocalizationManager* texts = LocalizationManager::instance;
  CustomDialogBridge* dialog = CustomDialogBridge::_customDialogBridgeInstance;
  // Without the texts or the dialog nothing is shown, but the check below still starts, so the
  // gate can open once the device is online.
  if (texts != nullptr && dialog != nullptr) {
    dialog->SetTexts(texts->ReturnLocalizedText(7), texts->ReturnLocalizedText(8),
                     texts->ReturnLocalizedText(9));
    // The library calls these on its own thread; the gate acts on the main thread, where the
    // handle is read, and only while it still exists.
    const ObjectRef<OnlineConnectionController> gate(this);
    dialog->SetDelegates(
        [gate] {
          MainThreadQueue::Enqueue([gate] {
            if (OnlineConnectionController* g = gate.Get()) g->ConfirmClicked();
          });
        },
        [gate] {
          MainThreadQueue::Enqueue([gate] {
            if (OnlineConnectionController* g = gate.Get()) g->DeclineClicked();
          });
        },
        [gate] {
          MainThreadQueue::Enqueue([gate] {
            if (OnlineConnectionController* g = gate.Get()) g->DialogCancelled();
          });
        });
    dialog->ShowDialog();
  }
  InvokeRepeating([this] { CheckConnection(); }, 1.0f, 1.0f, "CheckConnection");
}

// Stops its own timer before opening, so the target is switched on once and a later loss of
// connection does not bring the gate back.
void OnlineConnectionController::CheckConnection() {
  if (!Online()) return;
  CancelInvoke("CheckConnection");
  if (startObject != nullptr) startObject->SetActive(true);
  if (CustomDialogBridge* dialog = CustomDialogBridge::_customDialogBridgeInstance) dialog->HideDialog();
}

// The repeating check keeps running, so a connection made in the settings opens the gate without
// another press.
void OnlineConnectionController::ConfirmClicked() {
  Log::Error("OnlineConnectionController ConfirmClicked: opening the network settings");
  if (MiscellaneousHelper::_instance != nullptr) MiscellaneousHelper::_instance->OpenSettingsWifi();
}

void OnlineConnectionController::DeclineClicked() {
  declined = true;
  GetGameObject().GetEngine().Quit();
  Log::Error("OnlineConnectionController DeclineClicked, time scale " + std::to_string(Time::TimeScale()));
}

void OnlineConnectionController::DialogCancelled() {
  // The player would rather not wait: nothing behind the gate comes up later by surprise.
  CancelInvoke("CheckConnection");
  cancelled = true;
  Log::Info("OnlineConnectionController DialogCancelled: the gate gives up");
  if (ownsStartObject_) {
    if (startObject != nullptr) GameObject::Destroy(startObject);
    // Cleared so that this gate keeps no pointer to the destroyed target.
    startObject = nullptr;
    GameObject::Destroy(&GetGameObject());
  }
}
