#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Behaviour.hpp"
#include "platform/sdk/AndroidBridge.hpp"

// The game's bridge to its native utility library (network state, device language). One
// instance lives in the first scene and survives scene changes; the other objects reach it through
// `_instance`. Every call goes through the Android class bridge; where the library is not
// available the fallback of each operation is returned.
class MiscellaneousHelper : public platform::BehaviourOf<MiscellaneousHelper> {
 public:
  static constexpr std::string_view pluginName = "com.miscellaneous.mylibrary.MiscellaneousLibrary";

  static MiscellaneousHelper* _instance;
  static std::optional<platform::AndroidJavaClass> _pluginClass;
  static platform::AndroidJavaObject _pluginInstance;

  // Network answer used when the native library cannot be reached (the development environment).
  bool hasInternetInEditor = false;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // Whether the device has a usable network; `hasInternetInEditor` when the library is missing.
  bool HasNetworkConnection();
  // The device language as one of the game's language keys; "Engleski" when the library is
  // missing or answers with something that is no key.
  std::string ReturnDeviceLocalizationFullNameOnDaviridEreVadov();
  int ReturnDeviceVolumeLevel();
  // Opens the system's network settings (the desktop's, where a settings program is installed).
  void OpenSettingsWifi();
  void OpenSettingsMicrophone();
  void OpenSettingsCamera();
  void OpenSettingsExternalStorage();
  // A short message over the game.
  void ShowToastMessage(const std::string& message);
  bool IsPackageInstalled(const std::string& arg);
  void ContactUS(const std::string& gameName, const std::string& email);
  void OpenAdsSettings();
  std::string EmojiDecoder(const std::string& arg);
  // Puts the text on the clipboard (the window's, on the desktop).
  void CopyTextToClipboard(const std::string& textToCopy);
  void MoveAppToBackground(const std::string& arg);

  static void ResetStatics();

 private:
  static const platform::AndroidJavaObject& PluginInstance();
  bool markedToSurvive_ = false;
};
