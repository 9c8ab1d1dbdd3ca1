#pragma once

#include <optional>
#include <string>
#include <string_view>

// The web pages the game opens: the privacy policy, the game's and the maker's pages in the app
// store, and the fonts' licence and project credited on the credits screen. Every address comes from the
// "links" object of the packaged "config.json", by name; only addresses that are there and use https are ever
// opened. A name that is missing, an address that is not https, or a missing or malformed file is written to
// the log and opens nothing.
//
// The two store pages are first offered to the phone's app store application through the bridge
// to Android classes (a view intent for the address, handled by "com.android.vending"); where
// that fails at any step, as on the desktop, the address goes to the system browser.
class ExternalLinksHalper {
 public:
  // Names of the addresses in config.json.
  static constexpr std::string_view kPrivatnost = "privacyPolicy";
  static constexpr std::string_view kStranicaIgre = "gameStorePage";
  static constexpr std::string_view kStranicaProizvodjaca = "developerPage";
  // The fonts the game draws its texts with, credited on the credits screen: their licence and
  // the project that makes them.
  static constexpr std::string_view kLicencaFontova = "fontLicence";
  static constexpr std::string_view kProjekatFontova = "fontProject";

  // The resource that holds the addresses, and the app store application's package.
  static constexpr std::string_view kKonfiguracija = "config.json";
  static constexpr std::string_view kPaketProdavnice = "com.android.vending";
  // Where the bridge gives the application's current activity (a static field, read as a
  // static call of the same name).
  static constexpr std::string_view kKlasaIgraca = "com.unity3d.player.UnityPlayer";
  static constexpr std::string_view kTrenutnaAktivnost = "currentActivity";

  // The game's page in the app store.
  static void RateAppGPlay();
  // The maker's page of games in the app store.
  static void MoreAppsGPlay();

  // Opens the configured address named `ime` in the system browser; false when it was refused
  // or could not be handed on.
  static bool OtvoriAdresu(std::string_view ime);

  // The configured https address named `ime`; nothing (with a log line) when config.json cannot
  // be read, has no such name, or holds something other than an https address under it.
  static std::optional<std::string> Adresa(std::string_view ime);
  // The same lookup in the text of a configuration document; `izvor` names it in log lines.
  static std::optional<std::string> AdresaIz(std::string_view tekst, std::string_view ime,
                                             std::string_view izvor);
  // Whether `adresa` is an absolute https address with a host and no spaces or control
  // characters.
  static bool JeHttps(std::string_view adresa);

  // Offers `adresa` to the app store application through the Android bridge; false when any
  // of the steps is not available or fails.
  static bool OtvoriUProdavnici(const std::string& adresa);

 private:
  static void OtvoriStranicuProdavnice(std::string_view ime);
};
