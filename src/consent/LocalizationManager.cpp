/*
 * Keeps one language for the consent screens and hands out texts and a font for it. The language
 * is static state: the first request reads it from the device's locale through the Android bridge,
 * unless a setter call has fixed it before, and both paths pass it on to the consent platform.
 * Texts are loaded on demand into xmlHolder and stay there until a reset. Whoever changes the
 * language must therefore drop the held texts first and then raise the event, so that subscribers
 * read the new ones.
 */
#include "consent/LocalizationManager.hpp"

#include <array>
#include <map>

#include "localization/ArapskiOblikovac.hpp"
#include "platform/core/Statics.hpp"
#include "platform/input/Input.hpp"
#include "platform/log/Log.hpp"
#include "platform/sdk/AndroidBridge.hpp"
#include "platform/sdk/ConsentPlatform.hpp"
#include "platform/sdk/ConsentTexts.hpp"
#include "platform/sdk/Overlay.hpp"

using Lang = LocalizationManager::LaguageEnums;

LocalizationManager* LocalizationManager::instance = nullptr;
bool LocalizationManager::systemLangDetected = false;
Lang LocalizationManager::_SystemDeviceLang = Lang::en;

namespace {

// Indexed by the numeric value of LaguageEnums, so both lists must keep the same order; Name and
// FromCode rely on it.
constexpr std::array<std::string_view, 19> kNames = {"NotDefined", "en", "ar", "ja", "ko", "sr", "zh",
                                                     "da",         "de", "es", "fr", "pt", "it", "ru",
                                                     "tr",         "vi", "nb", "sv", "nl"};

// Tokens only grow and the map is ordered by token, so handlers run in the order they subscribed.
// The first token is 1, which leaves 0 free to mean "not subscribed".
struct Event {
  int next = 1;
  std::map<int, std::function<void()>> handlers;
};

// Built on first use, so it is ready even for code that runs during static initialization.
Event& LocalizeEvent() {
  static Event event;
  return event;
}

const bool registered =
    platform::Statics::Register("LocalizationManager", &LocalizationManager::ResetStatics);
// The consent platform's own screens draw Arabic through the game's shaper too.
const bool shaperInstalled = [] {
  platform::sdk::SetRightToLeftShaper(
      [](std::string_view text) { return lokalizacija::OblikujArapski(text); });
  return true;
}();

}  // namespace

void LocalizationManager::ResetStatics() {
  instance = nullptr;
  systemLangDetected = false;
  _SystemDeviceLang = Lang::en;
  // The token counter is kept, so a token from before the reset can't remove a handler added after
  // it.
  LocalizeEvent().handlers.clear();
}

LocalizationManager::LocalizationManager() { instance = this; }

// Copies the fonts only: the copy loads its own texts, starts its test stepping at 1 and takes
// over as instance.
LocalizationManager::LocalizationManager(const LocalizationManager& other)
    : BehaviourOf(other),
      universalFont(other.universalFont),
      arabicFont(other.arabicFont),
      koreanFont(other.koreanFont),
      japanFont(other.japanFont),
      thaiFont(other.thaiFont),
      chineseFont(other.chineseFont) {
  instance = this;
}

std::string_view LocalizationManager::Name(Lang language) {
  // A negative value turns into a huge index here and so also ends at "NotDefined".
  const auto i = static_cast<std::size_t>(language);
  return i < kNames.size() ? kNames[i] : kNames[0];
}

Lang LocalizationManager::FromCode(std::string_view code) {
  // For example "pt-BR" becomes "pt", found at index 11, which is Lang::pt. An empty code matches
  // no entry and gives en.
  if (code.size() > 2) code = code.substr(0, 2);
  for (std::size_t i = 1; i < kNames.size(); ++i) {
    if (kNames[i] == code) return static_cast<Lang>(i);
  }
  return Lang::en;
}

Lang LocalizationManager::deviceLanguageLocalization() {
  if (!systemLangDetected) {
    // Stays "en" when either bridge call brings no answer.
    std::string code = "en";
    const platform::AndroidJavaClass locale("java.util.Locale");
    if (auto current = locale.CallStatic<platform::AndroidJavaObject>("getDefault")) {
      if (auto language = current->Call<std::string>("getLanguage")) code = *language;
    }
    _SystemDeviceLang = FromCode(code);
    systemLangDetected = true;
    platform::sdk::ConsentPlatform::SetLanguage(std::string(Name(_SystemDeviceLang)));
  }
  return _SystemDeviceLang;
}

void LocalizationManager::SetDeviceLanguageLocalization(Lang language) {
  _SystemDeviceLang = language;
  systemLangDetected = true;
  // The consent platform's own screens follow the same language.
  platform::sdk::ConsentPlatform::SetLanguage(std::string(Name(language)));
}

std::string LocalizationManager::ReturnLocalizedText(int indexInXml) {
  // The language is looked up only when nothing is held; later calls read the same document
  // whatever the language is by then.
  if (!xmlHolder)
    xmlHolder = platform::sdk::LoadConsentTexts(std::string(Name(deviceLanguageLocalization())));
  return platform::sdk::ConsentText(*xmlHolder, indexInXml);
}

std::string LocalizationManager::ReturnAppropriateFont() const {
  switch (deviceLanguageLocalization()) {
    case Lang::ar: return arabicFont;
    case Lang::ja: return japanFont;
    case Lang::ko: return koreanFont;
    case Lang::zh: return chineseFont;
    default: return universalFont;
  }
}

int LocalizationManager::SubscribeLocalizeUITexts(std::function<void()> handler) {
  Event& e = LocalizeEvent();
  const int token = e.next++;
  e.handlers[token] = std::move(handler);
  return token;
}

void LocalizationManager::UnsubscribeLocalizeUITexts(int token) { LocalizeEvent().handlers.erase(token); }

void LocalizationManager::RaiseLocalizeUITexts() {
  // A handler may unsubscribe (or others) while the event runs: it runs on a copy.
  const auto handlers = LocalizeEvent().handlers;
  for (const auto& [token, handler] : handlers) {
    // Looks in the live map again, so a handler removed by an earlier one in this run is skipped.
    // One added during the run waits for the next raise.
    if (LocalizeEvent().handlers.count(token) != 0 && handler) handler();
  }
}

void LocalizationManager::Awake() { instance = this; }

void LocalizationManager::OnDestroy() {
  // A newer manager may already have replaced this one and must stay registered.
  if (instance == this) instance = nullptr;
}

void LocalizationManager::Start() {
  // Objects enabled before a manager existed could not fill in their texts; this raise gives them
  // another chance.
  xmlHolder.reset();
  RaiseLocalizeUITexts();
}

void LocalizationManager::StepTestLanguage(int direction) {
  tempValueForTestingLocalisation += direction;
  // Wraps at both ends: 18 + 1 = 19 becomes 1, and 1 - 1 = 0 becomes 18, so NotDefined is never
  // selected.
  if (tempValueForTestingLocalisation > kLanguageCount) tempValueForTestingLocalisation = 1;
  if (tempValueForTestingLocalisation < 1) tempValueForTestingLocalisation = kLanguageCount;
  const Lang language = static_cast<Lang>(tempValueForTestingLocalisation);
  SetDeviceLanguageLocalization(language);
  xmlHolder.reset();
  RaiseLocalizeUITexts();
  platform::Log::Error("Test localization invoked for ---> " + std::string(Name(language)));
}

void LocalizationManager::Update() {
  if (platform::Input::GetKeyUp(platform::KeyCode::Z)) StepTestLanguage(+1);
  if (platform::Input::GetKeyUp(platform::KeyCode::X)) StepTestLanguage(-1);
}
