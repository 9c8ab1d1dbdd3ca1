/*
 * Answers, on a desktop, the calls made through the Android class bridge to the native utility
 * library. One registration function fills the bridge with lambdas, under the class name held by
 * MiscellaneousHelper and under java.util.Locale. A caller gets a bridge object from getInstance,
 * and the library's instance methods then forward to the platform's network, toast, clipboard and
 * locale functions. The user's locale leaves by two routes: the library turns it into a language
 * key of the game, while java.util.Locale gives back just the lower-case code.
 */
#include "consent/MiscellaneousLibraryDesktop.hpp"

#include <array>
#include <cctype>
#include <memory>
#include <utility>

#include "consent/MiscellaneousHelper.hpp"
#include "localization/Jezici.hpp"
#include "platform/sdk/AndroidBridge.hpp"
#include "platform/sdk/Clipboard.hpp"
#include "platform/sdk/ConsentPlatform.hpp"
#include "platform/sdk/ConsentTexts.hpp"
#include "platform/sdk/DesktopSystem.hpp"
#include "platform/sdk/DesktopToast.hpp"
#include "platform/sdk/NetworkSettings.hpp"

using namespace platform;

namespace {

// ISO 639 language codes of the game's languages. "in" is the code Indonesian had before 1989 and
// that some systems still report.
constexpr std::array<std::pair<std::string_view, std::string_view>, 22> kLanguageCodes = {{
    {"en", "Engleski"},    {"fr", "Francuski"},    {"es", "Spanski"},      {"ru", "Ruski"},
    {"pt", "Portugalski"}, {"de", "Nemacki"},      {"ar", "Arapski"},      {"nl", "Holandski"},
    {"tr", "Turski"},      {"da", "Danski"},       {"it", "Italijanski"},  {"vi", "Vijetnamski"},
    {"ms", "Malezijski"},  {"id", "Indonezanski"}, {"in", "Indonezanski"}, {"th", "Tajlandski"},
    {"sr", "Srpski"},      {"hr", "Hrvatski"},     {"pl", "Poljski"},      {"ja", "Japanski"},
    {"zh", "Kineski"},     {"ko", "Korejski"},
}};

// Holds nothing, because the library's instance methods ignore the object they are called on; it
// only gives that object a state to carry.
struct LibraryState {};

}  // namespace

// Cuts the name at the first separator, lower-cases the rest and looks it up among the codes, then
// in the language table. "pt_BR" becomes "pt" and gives "Portugalski"; "de" has no separator, so
// substr keeps it whole; "C.UTF-8" becomes "c", which matches no code.
std::string LanguageKeyForLocale(std::string_view locale) {
  // language[_territory][.codeset][@modifier]; some systems write a hyphen instead of '_'.
  std::string language(locale.substr(0, locale.find_first_of("_-.@")));
  // std::tolower is undefined for negative values other than EOF, hence the cast to unsigned char
  // before the call.
  for (char& c : language) {
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  for (const auto& [code, key] : kLanguageCodes) {
    if (code == language) {
      // The key as the language table holds it, so a renamed key cannot go unnoticed here.
      if (const lokalizacija::Jezik* row = lokalizacija::NadjiJezik(key)) {
        return std::string(row->kljuc);
      }
    }
  }
  // Reached when no code matches, and also when a code matches but the language table has no row
  // with its key.
  return std::string(lokalizacija::kPodrazumevaniJezik);
}

bool RegisterDesktopMiscellaneousLibrary() {
  const std::string className(MiscellaneousHelper::pluginName);
  // The getInstance lambda captures its own copy of this name, since it is called after this
  // function has returned.
  AndroidBridge::RegisterStatic(className, "getInstance",
                                [className](std::span<const AndroidValue>) -> AndroidValue {
                                  // Made on the first getInstance call and shared by the later
                                  // ones, even if the registration runs again.
                                  static const auto state = std::make_shared<LibraryState>();
                                  return AndroidJavaObject(className, state);
                                });
  AndroidBridge::RegisterInstance(
      className, "IsNetworkAvailable",
      [](const AndroidJavaObject&, std::span<const AndroidValue>) -> AndroidValue {
        return platform::HasNetworkConnection();
      });
  AndroidBridge::RegisterInstance(
      className, "ReturnDeviceLocalizationFullNameOnDaviridEreVadov",
      [](const AndroidJavaObject&, std::span<const AndroidValue>) -> AndroidValue {
        // The locale is asked for on each call, so nothing is remembered from the time of
        // registration.
        return LanguageKeyForLocale(UserMessagesLocale());
      });
  AndroidBridge::RegisterInstance(
      className, "OpenWiFiSettings",
      [](const AndroidJavaObject&, std::span<const AndroidValue>) -> AndroidValue {
        // A phone always has its settings page; a desktop may have no program for it, and then
        // the player is told so on screen rather than left wondering why nothing opened.
        if (!platform::OpenNetworkSettings()) {
          const std::string& language = platform::sdk::ConsentPlatform::Language();
          platform::sdk::DesktopToast::Show(
              platform::sdk::ConsentText(platform::sdk::LoadConsentTexts(language),
                                         platform::sdk::kTextNoNetworkSettingsProgram),
              language);
        }
        return {};
      });
  AndroidBridge::RegisterInstance(
      className, "ToastMessage",
      [](const AndroidJavaObject&, std::span<const AndroidValue> args) -> AndroidValue {
        // With no arguments, or a first argument that is not a string, the pointer is null and an
        // empty text is passed on instead of the call failing.
        const std::string* text = args.empty() ? nullptr : std::get_if<std::string>(&args[0]);
        platform::sdk::DesktopToast::Show(text != nullptr ? *text : std::string());
        return {};
      });
  AndroidBridge::RegisterInstance(
      className, "CopyTextToClipboard",
      [](const AndroidJavaObject&, std::span<const AndroidValue> args) -> AndroidValue {
        const std::string* text = args.empty() ? nullptr : std::get_if<std::string>(&args[0]);
        platform::CopyToClipboard(text != nullptr ? *text : std::string());
        return {};
      });
  // The default locale, as the Java class answers it: its language code in lower case.
  AndroidBridge::RegisterStatic(
      "java.util.Locale", "getDefault", [](std::span<const AndroidValue>) -> AndroidValue {
        // The object's state is the full locale name as a std::string. getLanguage casts the state
        // back to exactly that type, so the two must change together.
        return AndroidJavaObject("java.util.Locale", std::make_shared<std::string>(UserMessagesLocale()));
      });
  AndroidBridge::RegisterInstance(
      "java.util.Locale", "getLanguage",
      [](const AndroidJavaObject& self, std::span<const AndroidValue>) -> AndroidValue {
        const auto* locale = static_cast<const std::string*>(self.State().get());
        std::string code;
        // "sr_RS.UTF-8" gives "sr"; an object without state leaves the code empty.
        if (locale != nullptr) code = locale->substr(0, locale->find_first_of("_-.@"));
        for (char& c : code) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return code;
      });
  return true;
}
