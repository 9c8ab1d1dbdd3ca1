/*
 * Forwards each request to a native utility object reached through the Android class bridge. The
 * class handle and the object are static, fetched on first need by PluginInstance and shared by
 * all helpers. Each operation first checks that object for null, then makes its call; those that
 * return a value replace a missing answer with a fallback, and the others do nothing without the
 * object. The desktop implementation is registered during static initialization.
 */
#include "consent/MiscellaneousHelper.hpp"

#include "consent/MiscellaneousLibraryDesktop.hpp"
#include "localization/Jezici.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Statics.hpp"
#include "platform/log/Log.hpp"

using namespace platform;

MiscellaneousHelper* MiscellaneousHelper::_instance = nullptr;
std::optional<AndroidJavaClass> MiscellaneousHelper::_pluginClass;
AndroidJavaObject MiscellaneousHelper::_pluginInstance;

namespace {

const bool registered = Statics::Register("MiscellaneousHelper", &MiscellaneousHelper::ResetStatics);
// The desktop answers live in this program; on a device the real library would answer instead.
const bool desktopLibraryRegistered = RegisterDesktopMiscellaneousLibrary();

}  // namespace

void MiscellaneousHelper::ResetStatics() {
  // Forgets the cached library as well, so the next request fetches class and object anew.
  _instance = nullptr;
  _pluginClass.reset();
  _pluginInstance = AndroidJavaObject();
}

// The latest helper to awake becomes the one others reach.
void MiscellaneousHelper::Awake() { _instance = this; }

void MiscellaneousHelper::Start() {
  // The flag makes the marking happen once per component. An object with a parent is left
  // unmarked, so its lifetime stays tied to that parent.
  if (!markedToSurvive_) {
    markedToSurvive_ = true;
    GameObject& object = GetGameObject();
    if (object.Parent() == nullptr) GameObject::DontDestroyOnLoad(&object);
  }
}

void MiscellaneousHelper::OnDestroy() {
  // Clears the pointer only if it is still this helper's, so destroying an older one does not
  // unregister its successor.
  if (_instance == this) {
    _instance = nullptr;
  }
}

// Returns a reference to the shared static object, which may be null; callers test IsNull before
// using it.
const AndroidJavaObject& MiscellaneousHelper::PluginInstance() {
  if (!_pluginClass) {
    _pluginClass.emplace(std::string(pluginName));
  }
  // Kept once obtained; while the library is missing every call asks again (and logs why).
  if (_pluginInstance.IsNull()) {
    // An empty answer leaves the cached object null, and a null object that gets stored still
    // counts as missing, so both cases lead to another attempt on the next call.
    if (auto object = _pluginClass->CallStatic<AndroidJavaObject>("getInstance")) {
      _pluginInstance = std::move(*object);
    }
  }
  return _pluginInstance;
}

bool MiscellaneousHelper::HasNetworkConnection() {
  const AndroidJavaObject& plugin = PluginInstance();
  if (plugin.IsNull()) {
    return hasInternetInEditor;
  }
  // The fallback serves twice: above for a missing library, here for a library that gives no
  // answer to this call.
  return plugin.Call<bool>("IsNetworkAvailable").value_or(hasInternetInEditor);
}

std::string MiscellaneousHelper::ReturnDeviceLocalizationFullNameOnDaviridEreVadov() {
  std::string fallback(lokalizacija::kPodrazumevaniJezik);
  const AndroidJavaObject& plugin = PluginInstance();
  if (plugin.IsNull()) {
    return fallback;
  }
  std::optional<std::string> key =
      plugin.Call<std::string>("ReturnDeviceLocalizationFullNameOnDaviridEreVadov");
  // Three cases end at the default key: no library, no answer, and an answer the language table
  // does not hold.
  if (!key) {
    return fallback;
  }
  // The game stores this value as its language; only a key of its table may get there.
  if (lokalizacija::NadjiJezik(*key) == nullptr) {
    Log::Warning("MiscellaneousHelper: the device language \"" + *key +
                 "\" is no language of the game, using " + fallback);
    return fallback;
  }
  return *key;
}

int MiscellaneousHelper::ReturnDeviceVolumeLevel() {
  const AndroidJavaObject& plugin = PluginInstance();
  // 0 also stands for "unknown", so a caller cannot tell silence from a missing library.
  return plugin.IsNull() ? 0 : plugin.Call<int>("ReturnVolumeLevel").value_or(0);
}

void MiscellaneousHelper::OpenSettingsWifi() {
  const AndroidJavaObject& plugin = PluginInstance();
  // The desktop handler for this method ignores its arguments.
  if (!plugin.IsNull()) plugin.Call("OpenWiFiSettings", "AAAA");
}

void MiscellaneousHelper::OpenSettingsMicrophone() {
  const AndroidJavaObject& plugin = PluginInstance();
  if (!plugin.IsNull()) plugin.Call("OpenSettingsMicrophone");
}

void MiscellaneousHelper::OpenSettingsCamera() {
  const AndroidJavaObject& plugin = PluginInstance();
  if (!plugin.IsNull()) plugin.Call("OpenSettingsCamera");
}

void MiscellaneousHelper::OpenSettingsExternalStorage() {
  const AndroidJavaObject& plugin = PluginInstance();
  if (!plugin.IsNull()) plugin.Call("OpenSettingsExternalStorage");
}

void MiscellaneousHelper::ShowToastMessage(const std::string& message) {
  const AndroidJavaObject& plugin = PluginInstance();
  // The desktop library reads the message as its first argument and expects a string there.
  if (!plugin.IsNull()) plugin.Call("ToastMessage", message);
}

bool MiscellaneousHelper::IsPackageInstalled(const std::string& arg) {
  const AndroidJavaObject& plugin = PluginInstance();
  // False covers both "not installed" and "could not be asked".
  return !plugin.IsNull() && plugin.Call<bool>("IsPackageInstalled", arg).value_or(false);
}

void MiscellaneousHelper::ContactUS(const std::string& gameName, const std::string& email) {
  const AndroidJavaObject& plugin = PluginInstance();
  if (!plugin.IsNull()) plugin.Call("ContactUS", gameName, email);
}

void MiscellaneousHelper::OpenAdsSettings() {
  const AndroidJavaObject& plugin = PluginInstance();
  if (!plugin.IsNull()) plugin.Call("OpenGoogleAdsSettings");
}

std::string MiscellaneousHelper::EmojiDecoder(const std::string& arg) {
  const AndroidJavaObject& plugin = PluginInstance();
  // Without a library or an answer the text comes back unchanged, so the caller still has
  // something to show.
  return plugin.IsNull() ? arg : plugin.Call<std::string>("EmojiDecoder", arg).value_or(arg);
}

void MiscellaneousHelper::CopyTextToClipboard(const std::string& textToCopy) {
  const AndroidJavaObject& plugin = PluginInstance();
  // Without the library the clipboard keeps its previous content.
  if (!plugin.IsNull()) plugin.Call("CopyTextToClipboard", textToCopy);
}

void MiscellaneousHelper::MoveAppToBackground(const std::string& arg) {
  const AndroidJavaObject& plugin = PluginInstance();
  if (!plugin.IsNull()) plugin.Call("MoveAppToBackground", arg);
}
