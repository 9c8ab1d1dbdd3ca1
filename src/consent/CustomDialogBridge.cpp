/*
 * Calls to the native dialog go out through one plugin object created on first use, and its button
 * presses come back through the JavaBridge proxy handed over at that creation. This state is
 * static, so components share one plugin and one set of callbacks, and a later SetDelegates
 * replaces what an earlier one set. A press travels from Invoke to its handler, which copies the
 * callback under delegatesMutex_ and runs the copy unlocked. Callbacks belong before ShowDialog,
 * since a press with none registered is only logged.
 */
#include "consent/CustomDialogBridge.hpp"

#include <memory>

#include "platform/core/GameObject.hpp"
#include "platform/core/Statics.hpp"
#include "platform/log/Log.hpp"
#include "platform/sdk/DesktopDialog.hpp"

using namespace platform;

CustomDialogBridge* CustomDialogBridge::_customDialogBridgeInstance = nullptr;
std::optional<AndroidJavaClass> CustomDialogBridge::_pluginClass;
AndroidJavaObject CustomDialogBridge::_pluginInstance;
std::mutex CustomDialogBridge::delegatesMutex_;
std::function<void()> CustomDialogBridge::_confirmClickedDelegate;
std::function<void()> CustomDialogBridge::_declineClickedDelegate;
std::function<void()> CustomDialogBridge::_cancelledDelegate;

namespace {
const bool registered = Statics::Register("CustomDialogBridge", &CustomDialogBridge::ResetStatics);
// The desktop answers live in this program; on a device the real library would answer instead.
const bool desktopLibraryRegistered = sdk::RegisterDesktopDialogLibrary(CustomDialogBridge::pluginName);
}  // namespace

void CustomDialogBridge::ResetStatics() {
  _customDialogBridgeInstance = nullptr;
  _pluginClass.reset();
  _pluginInstance = AndroidJavaObject();
  std::lock_guard lock(delegatesMutex_);
  _confirmClickedDelegate = nullptr;
  _declineClickedDelegate = nullptr;
  _cancelledDelegate = nullptr;
}

// The names must match what the library calls letter for letter; an unknown one runs nothing and
// returns false.
bool CustomDialogBridge::JavaBridge::Invoke(std::string_view method) {
  if (method == "ConfirmClicked") {
    ConfirmClicked();
    return true;
  }
  if (method == "DeclineClicked") {
    DeclineClicked();
    return true;
  }
  if (method == "DialogCancelled") {
    DialogCancelled();
    return true;
  }
  return false;
}

void CustomDialogBridge::JavaBridge::ConfirmClicked() {
  Log::Info("CustomDialogBridge ConfirmClicked");
  std::function<void()> call;
  {
    // Copied under the lock and called after its release: std::mutex is not recursive, so a
    // callback that calls SetDelegates would otherwise deadlock. The copy also stays valid if the
    // delegates are replaced meanwhile.
    std::lock_guard lock(delegatesMutex_);
    call = _confirmClickedDelegate;
  }
  if (call) call();
}

void CustomDialogBridge::JavaBridge::DeclineClicked() {
  Log::Info("CustomDialogBridge DeclineClicked");
  std::function<void()> call;
  {
    std::lock_guard lock(delegatesMutex_);
    call = _declineClickedDelegate;
  }
  if (call) call();
}

void CustomDialogBridge::JavaBridge::DialogCancelled() {
  Log::Info("CustomDialogBridge DialogCancelled");
  std::function<void()> call;
  {
    std::lock_guard lock(delegatesMutex_);
    call = _cancelledDelegate;
  }
  if (call) call();
}

void CustomDialogBridge::Awake() {
  _customDialogBridgeInstance = this;
  GameObject& object = GetGameObject();
  if (object.Parent() == nullptr) GameObject::DontDestroyOnLoad(&object);
}

void CustomDialogBridge::OnDestroy() {
  // A newer component may have taken over the pointer in its Awake; the end of the older one must
  // then leave it alone.
  if (_customDialogBridgeInstance == this) _customDialogBridgeInstance = nullptr;
}

// Creates the plugin on first use. When getInstance gives nothing, the null object is returned and
// the next call tries again; Init, which hands over the proxy, runs only after getInstance has
// answered.
const AndroidJavaObject& CustomDialogBridge::PluginInstance() {
  if (!_pluginClass) _pluginClass.emplace(std::string(pluginName));
  if (_pluginInstance.IsNull()) {
    if (auto object = _pluginClass->CallStatic<AndroidJavaObject>("getInstance")) {
      _pluginInstance = std::move(*object);
      const AndroidJavaObject proxy(std::string(callbackInterface), std::make_shared<JavaBridge>());
      const AndroidJavaObject activity("android.app.Activity", nullptr);
      _pluginInstance.Call("Init", activity, proxy);
    }
  }
  return _pluginInstance;
}

void CustomDialogBridge::SetTexts(const std::string& titleText, const std::string& confirmText,
                                  const std::string& declineText) {
  const AndroidJavaObject& plugin = PluginInstance();
  if (!plugin.IsNull()) plugin.Call("SetTexts", titleText, confirmText, declineText);
}

void CustomDialogBridge::ShowDialog() {
  const AndroidJavaObject& plugin = PluginInstance();
  if (!plugin.IsNull()) plugin.Call("ShowDialog");
}

void CustomDialogBridge::HideDialog() {
  const AndroidJavaObject& plugin = PluginInstance();
  if (!plugin.IsNull()) plugin.Call("HideDialog");
}

// Replaces all three at once: leaving out cancelled clears an earlier one, as its default is null.
void CustomDialogBridge::SetDelegates(std::function<void()> confirm, std::function<void()> decline,
                                      std::function<void()> cancelled) {
  std::lock_guard lock(delegatesMutex_);
  _confirmClickedDelegate = std::move(confirm);
  _declineClickedDelegate = std::move(decline);
  _cancelledDelegate = std::move(cancelled);
}
