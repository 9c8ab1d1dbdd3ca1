/*
 * Resolves a link name to an address in the configuration text and hands that address on to be
 * opened. A lookup runs from Adresa, which loads the text, through AdresaIz, which parses it, to
 * JeHttps, which decides whether the string may be used. A refusal on the way is logged through
 * Odbij and comes back as an empty optional, on which the callers open nothing. Store pages try
 * OtvoriUProdavnici first and fall back to OpenUrl with the same address.
 */
#include "screens/ExternalLinksHalper.hpp"

#include <exception>

#include <nlohmann/json.hpp>

#include "platform/log/Log.hpp"
#include "platform/resources/Documents.hpp"
#include "platform/resources/Resources.hpp"
#include "platform/sdk/AndroidBridge.hpp"
#include "platform/sdk/OpenUrl.hpp"

using namespace platform;

namespace {

constexpr std::string_view kHttps = "https://";

void Odbij(std::string_view razlog) { Log::Warning("ExternalLinksHalper: " + std::string(razlog)); }

}  // namespace

bool ExternalLinksHalper::JeHttps(std::string_view adresa) {
  if (adresa.substr(0, kHttps.size()) != kHttps) return false;
  const std::string_view ostatak = adresa.substr(kHttps.size());
  if (ostatak.empty() || ostatak.front() == '/') return false;
  for (char c : adresa) {
    // Where char is signed, bytes from 0x80 up would be negative and count as below 0x20; the cast
    // keeps non-ASCII text from being refused as control characters.
    const auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u == 0x7f) return false;
  }
  return true;
}

std::optional<std::string> ExternalLinksHalper::AdresaIz(std::string_view tekst, std::string_view ime,
                                                         std::string_view izvor) {
  const std::string naziv(izvor);
  const DocumentLimits granice = kConfigFileLimits;
  // Size and nesting are checked before the parse, so the parser never has to build an oversized
  // or too deeply nested document.
  if (tekst.size() > granice.maxBytes) {
    Odbij(naziv + " is larger than the limit of " + DescribeBytes(granice.maxBytes) +
          ", no link can be opened");
    return std::nullopt;
  }
  if (const auto dubina = CheckJsonDepth(tekst, granice.maxDepth)) {
    Odbij(naziv + " is " + *dubina + ", no link can be opened");
    return std::nullopt;
  }
  // The last argument turns parse exceptions off: broken text yields a discarded value, which has
  // to be ruled out before the document is used.
  const nlohmann::json dokument = nlohmann::json::parse(tekst, nullptr, false);
  if (dokument.is_discarded()) {
    Odbij(naziv + " is not valid JSON, no link can be opened");
    return std::nullopt;
  }
  // The order matters: on a const document, operator[] with a missing key is undefined, so
  // `contains` must have succeeded before "links" is read.
  if (!dokument.is_object() || !dokument.contains("links") || !dokument["links"].is_object()) {
    Odbij(naziv + " has no \"links\" object, no link can be opened");
    return std::nullopt;
  }
  const nlohmann::json& linkovi = dokument["links"];
  const auto nadjen = linkovi.find(std::string(ime));
  if (nadjen == linkovi.end()) {
    Odbij("no address named \"" + std::string(ime) + "\" in " + naziv + ", refused");
    return std::nullopt;
  }
  if (!nadjen->is_string()) {
    Odbij("the address \"" + std::string(ime) + "\" in " + naziv + " is not a string, refused");
    return std::nullopt;
  }
  std::string adresa = nadjen->get<std::string>();
  if (!JeHttps(adresa)) {
    Odbij("the address \"" + std::string(ime) + "\" in " + naziv + " is not an https address (" + adresa +
          "), refused");
    return std::nullopt;
  }
  return adresa;
}

std::optional<std::string> ExternalLinksHalper::Adresa(std::string_view ime) {
  // Read at every use: a link is opened by a tap, and the file is small.
  const std::optional<std::string> tekst = Resources::LoadText(kKonfiguracija, kConfigFileLimits.maxBytes);
  if (!tekst) {
    Odbij(std::string(kKonfiguracija) + " cannot be read, no link can be opened");
    return std::nullopt;
  }
  return AdresaIz(*tekst, ime, kKonfiguracija);
}

bool ExternalLinksHalper::OtvoriAdresu(std::string_view ime) {
  const std::optional<std::string> adresa = Adresa(ime);
  if (!adresa) return false;
  return OpenUrl(*adresa);
}

bool ExternalLinksHalper::OtvoriUProdavnici(const std::string& adresa) {
  try {
    const auto aktivnost =
        AndroidJavaClass(std::string(kKlasaIgraca)).CallStatic<AndroidJavaObject>(kTrenutnaAktivnost);
    // Each bridge call can fail in two ways, with an empty optional or with a null Java object,
    // and either one ends the attempt with false so that the caller can use the browser.
    if (!aktivnost || aktivnost->IsNull()) return false;
    const auto uri = AndroidJavaClass("android.net.Uri").CallStatic<AndroidJavaObject>("parse", adresa);
    if (!uri || uri->IsNull()) return false;
    const AndroidJavaClass klasaNamere("android.content.Intent");
    const auto akcija = klasaNamere.CallStatic<std::string>("ACTION_VIEW");
    if (!akcija) return false;
    // A constructor is the class's static "<init>", as the Java runtime names it.
    const auto namera = klasaNamere.CallStatic<AndroidJavaObject>("<init>", *akcija);
    if (!namera || namera->IsNull()) return false;
    if (!namera->Call("setData", *uri)) return false;
    // Naming the package limits the intent to the store application; without it Android could hand
    // the address to another application that views links.
    if (!namera->Call("setPackage", kPaketProdavnice)) return false;
    return aktivnost->Call("startActivity", *namera);
  } catch (const std::exception& e) {
    Log::Warning(std::string("ExternalLinksHalper: the app store could not open the page: ") + e.what());
    return false;
  }
}

void ExternalLinksHalper::OtvoriStranicuProdavnice(std::string_view ime) {
  const std::optional<std::string> adresa = Adresa(ime);
  if (!adresa) return;
  if (OtvoriUProdavnici(*adresa)) return;
  Log::Info("ExternalLinksHalper: the app store application did not take " + *adresa +
            ", opening it in the browser");
  OpenUrl(*adresa);
}

void ExternalLinksHalper::RateAppGPlay() { OtvoriStranicuProdavnice(kStranicaIgre); }

void ExternalLinksHalper::MoreAppsGPlay() { OtvoriStranicuProdavnice(kStranicaProizvodjaca); }
