#pragma once

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Behaviour.hpp"
#include "platform/sdk/AndroidBridge.hpp"
#include "platform/sdk/AndroidProxy.hpp"

// The game's bridge to its native alert-dialog library: a two-button dialog whose presses come
// back into the game. The library calls back on its own thread, and the registered callbacks run
// on that thread: whatever they do to the scene they must hand to platform::MainThreadQueue.
class CustomDialogBridge : public platform::BehaviourOf<CustomDialogBridge> {
 public:
  static constexpr std::string_view pluginName = "viv.adivezur.idivevodod.CustomAlertDialogAsHelper";
  static constexpr std::string_view callbackInterface = "viv.adivezur.idivevodod.UravovIzariRavovadiv";

  // The callback proxy the library calls: ConfirmClicked and DeclineClicked, each of which logs
  // and calls the registered callback (on the library's thread), and DialogCancelled when the
  // player closed the dialog with the back key (the library has already hidden it).
  class JavaBridge : public platform::AndroidJavaProxy {
   public:
    bool Invoke(std::string_view method) override;
    void ConfirmClicked();
    void DeclineClicked();
    void DialogCancelled();
  };

  static CustomDialogBridge* _customDialogBridgeInstance;
  static std::optional<platform::AndroidJavaClass> _pluginClass;
  static platform::AndroidJavaObject _pluginInstance;

  static void ResetStatics();

  void Awake() override;
  void OnDestroy() override;

  void SetTexts(const std::string& titleText, const std::string& confirmText, const std::string& declineText);
  void ShowDialog();
  void HideDialog();
  void SetDelegates(std::function<void()> confirm, std::function<void()> decline,
                    std::function<void()> cancelled = nullptr);

 private:
  static const platform::AndroidJavaObject& PluginInstance();
  // The two callbacks, read on the library's thread and written on the main thread.
  static std::mutex delegatesMutex_;
  static std::function<void()> _confirmClickedDelegate;
  static std::function<void()> _declineClickedDelegate;
  static std::function<void()> _cancelledDelegate;
};
