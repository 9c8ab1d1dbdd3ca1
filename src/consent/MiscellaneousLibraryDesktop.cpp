#include "consent/MiscellaneousLibraryDesktop.hpp"

#include <array>
#include <cctype>
#include <memory>
#include <utility>

#include "consent/MiscellaneousHelper.hpp"
#include "localization/Jezici.hpp"
#include "platform/sdk/AndroidBridge.hpp"
#include "platform/sdk/DesktopSystem.hpp"

using namespace platform;

namespace {

// ISO 639 language codes of the game's languages. "in" is the code Indonesian had before 1989 and
// that some systems still report.
constexpr std::array<std::pair<std::string_view, std::string_view>, 19> kLanguageCodes = {{
    {"en", "Engleski"},     {"fr", "Francuski"},   {"es", "Spanski"},
    {"ru", "Ruski"},        {"pt", "Portugalski"}, {"de", "Nemacki"},
    {"ar", "Arapski"},      {"nl", "Holandski"},   {"tr", "Turski"},
    {"da", "Danski"},       {"it", "Italijanski"}, {"vi", "Vijetnamski"},
    {"ms", "Malezijski"},   {"id", "Indonezanski"}, {"in", "Indonezanski"},
    {"th", "Tajlandski"},   {"sr", "Srpski"},      {"hr", "Hrvatski"},
    {"pl", "Poljski"},
}};

struct LibraryState {};

}  // namespace

std::string LanguageKeyForLocale(std::string_view locale) {
  // language[_territory][.codeset][@modifier]; some systems write a hyphen instead of '_'.
  std::string language(locale.substr(0, locale.find_first_of("_-.@")));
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
  return std::string(lokalizacija::kPodrazumevaniJezik);
}

bool RegisterDesktopMiscellaneousLibrary() {
  const std::string className(MiscellaneousHelper::pluginName);
  AndroidBridge::RegisterStatic(className, "getInstance",
                                [className](std::span<const AndroidValue>) -> AndroidValue {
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
        return LanguageKeyForLocale(UserMessagesLocale());
      });
  return true;
}
