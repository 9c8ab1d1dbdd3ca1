/*
 * Coordinates the game's start-up and its calls to outside services. Awake publishes the instance
 * and registers text messages that lead to the same methods as direct calls. Start settles
 * language, screen shape, network state, first-run defaults and the launch count, and only then
 * lets pause events schedule or cancel reminders. Later requests go out through here: loading the
 * game scene, spacing interstitials, game services, analytics and sharing. The store supplies the
 * language for reminders and share texts, and a missing manager normally costs a log line rather
 * than a failure.
 */
#include "services/Komunikacija.hpp"

#include <charconv>
#include <optional>
#include <sstream>
#include <system_error>

#include <nlohmann/json.hpp>

#include "ads/AdsManager.hpp"
#include "ads/FirebaseManager.hpp"
#include "consent/MiscellaneousHelper.hpp"
#include "kljucevi/Kljucevi.hpp"
#include "localization/Jezici.hpp"
#include "localization/JezickiFajl.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Random.hpp"
#include "platform/core/Statics.hpp"
#include "platform/core/Time.hpp"
#include "platform/log/Log.hpp"
#include "platform/resources/Resources.hpp"
#include "platform/sdk/ShareSheet.hpp"
#include "platform/sdk/StandInTexts.hpp"
#include "services/BrojeviScena.hpp"
#include "services/GPlaySkripta.hpp"
#include "services/MobileNotificationManager.hpp"

using namespace platform;

Komunikacija* Komunikacija::instance = nullptr;
bool Komunikacija::Chartboost = false;
bool Komunikacija::imaInternet = false;
bool Komunikacija::iphoneX = true;
// A negative start time keeps the first interstitial from waiting as if one had been shown at
// launch: ten seconds in, the measured gap is already 70.
float Komunikacija::vremePrikazaReklame = -60.0f;

// These values must match the initial ones above, or a reset would leave a different state from a
// fresh start.
void Komunikacija::ResetStatics() {
  instance = nullptr;
  Chartboost = false;
  imaInternet = false;
  iphoneX = true;
  revoke_consent_settings_required = true;
  vremePrikazaReklame = -60.0f;
}

namespace {

// Initialising this constant is what registers the reset; its value is not read.
const bool registered = platform::Statics::Register("Komunikacija", &Komunikacija::ResetStatics);

// The platform's own screens speak the game's language, read from the store when each is shown.
const bool languageSource = [] {
  platform::sdk::StandInTexts::SetLanguageSource([] {
    const platform::Store* store = kljucevi::Skladiste();
    return store != nullptr ? kljucevi::Procitaj(*store, kljucevi::jezik) : std::string();
  });
  return true;
}();

// The reminders are entries 39 to 42 of the language file; one is drawn for each departure.
constexpr int kPrviPodsetnik = 39;
// With the first entry at 39, the offsets 0 to 3 are the ones allowed.
constexpr int kBrojPodsetnika = 4;
// Seconds until the reminder: seven days.
constexpr int kOdsustvo = 604800;

// Numbers in log lines as people write them: "29.9", "-60", "0.5625".
template <typename T>
std::string Broj(T vrednost) {
  // A stream drops trailing zeros, where std::to_string would print 29.9 as "29.900000". It keeps
  // six significant digits, so large floats are rounded in the log.
  std::ostringstream out;
  out << vrednost;
  return out.str();
}

// The game's store page ("links"/"gameStorePage" of config.json), when it is an https address.
std::optional<std::string> StranicaIgre() {
  const std::optional<std::string> tekst = Resources::LoadText("config.json");
  // A missing file becomes a null value and malformed text a discarded one; neither is an object,
  // so the single check below handles both.
  const nlohmann::json doc = tekst ? nlohmann::json::parse(*tekst, nullptr, false) : nlohmann::json();
  if (!doc.is_object() || !doc.contains("links") || !doc["links"].is_object() ||
      !doc["links"].contains("gameStorePage") || !doc["links"]["gameStorePage"].is_string()) {
    Log::Warning("Komunikacija : config.json names no store page; the share text goes without it");
    return std::nullopt;
  }
  std::string adresa = doc["links"]["gameStorePage"].get<std::string>();
  // Searching backwards from position 0 can match only at the start, which makes this a prefix
  // test. Whitespace is refused because it would break the link inside the share text.
  if (adresa.rfind("https://", 0) != 0 || adresa.find_first_of(" \t\r\n") != std::string::npos) {
    Log::Warning(
        "Komunikacija : the store page in config.json is not an https address; the share text goes without "
        "it");
    return std::nullopt;
  }
  return adresa;
}

}  // namespace

void Komunikacija::Awake() {
  // Published in Awake so that other objects can find the coordinator by the time their Start
  // runs.
  instance = this;
  platform::sdk::ShareSheet::Activate();
  GameObject::DontDestroyOnLoad(&GetGameObject());
  RegistrujPoruke();
}

// Messages carry at most one text argument. The handlers convert it and call the method of the
// same name, so behaviour is changed in the methods and not here.
void Komunikacija::RegistrujPoruke() {
  RegisterMessage("PodesiJezik", [this](std::string_view jezik) { PodesiJezik(std::string(jezik)); });
  RegisterMessage("UpaliIgru", [this] { UpaliIgru(); });
  RegisterMessage("Reklame", [this](std::string_view odakle) { Reklame(std::string(odakle)); });
  RegisterMessage("PrikazanaInterstitialReklama",
                  [this](std::string_view odakle) { PrikazanaInterstitialReklama(std::string(odakle)); });
  RegisterMessage("PosaljiSkor", [this](std::string_view skor) {
    int vrednost = 0;
    const auto [kraj, greska] = std::from_chars(skor.data(), skor.data() + skor.size(), vrednost);
    // Both conditions are needed: "12x" parses as 12 without an error but stops early, while an
    // empty or too large number reports an error. A rejected text sends no score, not a zero.
    if (greska != std::errc() || kraj != skor.data() + skor.size()) {
      Log::Warning("Komunikacija : PosaljiSkor needs a whole number, not \"" + std::string(skor) + "\"");
      return;
    }
    PosaljiSkor(vrednost);
  });
  RegisterMessage("PrikaziLeaderBoard", [this] { PrikaziLeaderBoard(); });
  RegisterMessage("PrikaziAchivmente", [this] { PrikaziAchivmente(); });
  RegisterMessage("LogujSe", [this] { LogujSe(); });
  RegisterMessage("IzlogujSe", [this] { IzlogujSe(); });
  RegisterMessage("LogujDogadjaj", [this](std::string_view ime) { LogujDogadjaj(std::string(ime)); });
  RegisterMessage("ZakaziNotifikacije", [this] { ZakaziNotifikacije(); });
  RegisterMessage("ObrisiNotifikacije", [this] { ObrisiNotifikacije(); });
  RegisterMessage("ShareSlikeKrajEkran",
                  [this](std::string_view putanja) { ShareSlikeKrajEkran(std::string(putanja)); });
  RegisterMessage("ProveriInternet1", [this] { ProveriInternet1(); });
  RegisterMessage("ChartboostPrikazan",
                  [this](std::string_view arg) { ChartboostPrikazan(std::string(arg)); });
  RegisterMessage("ChartboostSklonjen",
                  [this](std::string_view arg) { ChartboostSklonjen(std::string(arg)); });
  RegisterMessage("SkloniChartboost", [this] { SkloniChartboost(); });
}

void Komunikacija::OnDestroy() {
  // Another copy may have taken over the pointer by now, and its registration must survive this
  // object's end.
  if (instance == this) instance = nullptr;
}

// ---- Start-up ----------------------------------------------------------------------------

void Komunikacija::Start() {
  // 1. The language: the device's, unless the player's choice is already stored.
  if (MiscellaneousHelper* pomocnik = MiscellaneousHelper::_instance) {
    // Safe to ask at every launch, because PodesiJezik writes the language only when none is
    // stored.
    PodesiJezik(pomocnik->ReturnDeviceLocalizationFullNameOnDaviridEreVadov());
  } else {
    Log::Warning("Komunikacija : no MiscellaneousHelper, the device language is not asked");
  }
  // 2. The display stays on while the game runs.
  Screen::SetSleepTimeout(Screen::kNeverSleep);
  // 3. Tall screens get their extra room from the layout adapters.
  PostaviEkran();
  // 4. The network.
  imaInternet = false;
  ProveriInternet1();
  // 5. and 6. The first-run defaults and the launch counter.
  PrvoPokretanje();
  BrojiSesije();
  // 7. Should the language not have been settled, English is stored a moment later.
  Invoke([this] { RezervniJezik(); }, kRezervaJezika, "RezervniJezik");
  // 8. Reminders are for a player who is away; the player is back.
  ObrisiNotifikacije();
  // 9. From now on going to the background and coming back count.
  onPauze = true;
}

// Accepts only languages the game knows and stores the first one. A later call with a different
// valid language is logged but leaves the stored one in place. A refused name returns before
// poceoUcitavanjeScene is set, which leaves RezervniJezik free to store the default.
void Komunikacija::PodesiJezik(const std::string& jezik) {
  GameObject::DontDestroyOnLoad(&GetGameObject());
  if (lokalizacija::NadjiJezik(jezik) == nullptr) {
    Log::Warning("Komunikacija : PodesiJezik refuses \"" + jezik + "\", which is no language of the game");
    return;
  }
  poceoUcitavanjeScene = true;
  Log::Info("Komunikacija : PodesiJezik " + jezik);
  Store* store = kljucevi::Skladiste();
  if (store != nullptr && !kljucevi::Postoji(*store, kljucevi::jezik)) {
    kljucevi::Upisi(*store, kljucevi::jezik, jezik);
  }
}

// Sets iphoneX from the width divided by the height, so a smaller ratio means a taller screen. For
// example, 1080 by 1920 gives 0.5625, which is then compared with kGranicaVisokogEkrana.
void Komunikacija::PostaviEkran() {
  iphoneX = false;
  const int sirina = Screen::Width();
  const int visina = Screen::Height();
  const float odnos = visina > 0 ? static_cast<float>(sirina) / static_cast<float>(visina) : 0.0f;
  Log::Info("windowaspect: " + Broj(odnos) + " width : " + Broj(sirina) + " height : " + Broj(visina));
  // The height is tested again because a zero height leaves odnos at 0, which would otherwise look
  // like an extremely tall screen.
  if (visina > 0 && odnos < kGranicaVisokogEkrana) iphoneX = true;
}

// Refreshes imaInternet once per call. It is a snapshot taken at start, on return from the
// background or on request, and does not follow the network in between. A missing helper counts as
// no connection.
void Komunikacija::ProveriInternet1() {
  MiscellaneousHelper* pomocnik = MiscellaneousHelper::_instance;
  if (pomocnik != nullptr && pomocnik->HasNetworkConnection()) {
    imaInternet = true;
    Log::Info("Komunikacija : ima interneta");
  } else {
    imaInternet = false;
    Log::Info(pomocnik != nullptr ? "Komunikacija : nema interneta"
                                  : "Komunikacija : nema interneta (no MiscellaneousHelper to ask)");
  }
}

// Turns music and sound on at the first launch only. PrvoPaljenje marks that this has happened;
// without that check each launch would overwrite the player's own sound settings.
void Komunikacija::PrvoPokretanje() {
  Store* store = kljucevi::Skladiste();
  if (store == nullptr || kljucevi::Postoji(*store, kljucevi::PrvoPaljenje)) return;
  kljucevi::Obelezi(*store, kljucevi::PrvoPaljenje);
  kljucevi::Upisi(*store, kljucevi::Music, kljucevi::kDa);
  kljucevi::Upisi(*store, kljucevi::Sound, kljucevi::kDa);
}

void Komunikacija::BrojiSesije() {
  Store* store = kljucevi::Skladiste();
  if (store == nullptr) return;
  // Counted one size up: the store may hold any int, and the largest plus one would overflow.
  const std::int64_t sesija = std::int64_t{kljucevi::Procitaj(*store, kljucevi::BrojSesija, 0)} + 1;
  // The first launch stores 1. Once the count has reached kNajviseSesija the next value fails this
  // test, so the stored number stays at the limit instead of growing or wrapping.
  if (sesija <= kNajviseSesija)
    kljucevi::Upisi(*store, kljucevi::BrojSesija, static_cast<std::int32_t>(sesija));
}

void Komunikacija::RezervniJezik() {
  // An accepted language at start-up has already set this flag, so the delayed call then does
  // nothing.
  if (poceoUcitavanjeScene) return;
  Log::Warning("Komunikacija : the language was not settled at start-up; English unless one is stored");
  Store* store = kljucevi::Skladiste();
  // A language stored in an earlier run is kept; the default fills only an empty place.
  if (store != nullptr && !kljucevi::Postoji(*store, kljucevi::jezik)) {
    kljucevi::Upisi(*store, kljucevi::jezik, lokalizacija::kPodrazumevaniJezik);
  }
}

// ---- Background and foreground -----------------------------------------------------------

void Komunikacija::OnApplicationPause(bool paused) {
  // Pause events that come before Start has finished are ignored, so they cannot schedule
  // reminders during start-up.
  if (!onPauze) return;
  if (paused) {
    // Leaving schedules one reminder and returning cancels it, so it appears only if the player
    // stays away for the whole delay. The network is asked again on return because it may have
    // changed meanwhile.
    ZakaziNotifikacije();
  } else {
    ObrisiNotifikacije();
    ProveriInternet1();
  }
}

// ---- The game scene ----------------------------------------------------------------------

void Komunikacija::UpaliIgru() {
  // Only a load still in progress blocks the call. Once it is done the scene may be loaded again,
  // while a double tap on the button cannot start two loads.
  if (ucitavanjeIgre_ && !ucitavanjeIgre_->IsDone()) {
    Log::Info("Komunikacija : UpaliIgru ignored, the game scene is already loading");
    return;
  }
  Log::Info("Komunikacija : UpaliIgru 1");
  ucitavanjeIgre_ = Engine::Current().LoadSceneAsync(scena::kIgra);
}

// ---- Interstitials -----------------------------------------------------------------------

bool Komunikacija::OgranicenjeZaReklame() {
  // Real time since launch is used, the same clock that PrikazanaInterstitialReklama stores. The
  // two must stay on one clock for the difference to mean anything.
  const float sada = static_cast<float>(Time::RealtimeSinceStartup());
  Log::Info("trenutnoVreme: " + Broj(sada));
  const float razlika = sada - vremePrikazaReklame;
  Log::Info("razliak: " + Broj(razlika));
  Log::Info("vremePrikazaReklame: " + Broj(vremePrikazaReklame));
  // The limit is inclusive. An advertisement recorded at 100 seconds and a request at 115 give a
  // gap of 15, which must reach kRazmakReklama to be allowed.
  return razlika >= kRazmakReklama;
}

// Asks for an interstitial if enough time has passed since the last recorded one. The request
// itself does not restart the waiting time; only PrikazanaInterstitialReklama does, so a request
// that shows nothing does not delay the next.
void Komunikacija::Reklame(const std::string& /*odakle*/) {
  if (!OgranicenjeZaReklame()) {
    Log::Info("Zabranjen poziv reklame 30 sek");
    return;
  }
  const GameAdInfo info(std::string(kInterstitialAdUnitId), GameAdInfo::AdType::Interstitial, 0.0f);
  Log::Info("Komunikacija : Reklame, interstitial " + info.adUnitID + ", time between ads 0");
  if (AdsManager::Instance == nullptr) {
    Log::Info("Komunikacija : Reklame skipped, there is no ad manager");
    return;
  }
  // One callback, made at the first request and kept.
  static const BaseAd::AdShownWithSuccess povratni = [](bool uspeh) {
    // The callback is static and outlives any one coordinator, so it captures nothing and looks up
    // the current instance when the answer arrives.
    if (Komunikacija::instance != nullptr) {
      Komunikacija::instance->ReklamaPrikazana(uspeh);
    } else {
      Log::Info(uspeh ? "Prikazana Interstitial Reklama" : "Nije Prikazana Interstitial Reklama");
    }
  };
  Log::Info("Komunikacija : Reklame, asking the ad manager");
  AdsManager::Instance->ShowAd(&info, povratni);
}

// Only logs the outcome; the time between advertisements is left untouched here.
void Komunikacija::ReklamaPrikazana(bool uspeh) {
  Log::Info(uspeh ? "Prikazana Interstitial Reklama" : "Nije Prikazana Interstitial Reklama");
}

// Starts the waiting time that OgranicenjeZaReklame measures, so it has to be called when an
// interstitial has been shown.
void Komunikacija::PrikazanaInterstitialReklama(const std::string& /*odakle*/) {
  vremePrikazaReklame = static_cast<float>(Time::RealtimeSinceStartup());
  Log::Info("vremePrikazaReklame2: " + Broj(vremePrikazaReklame));
}

// ---- Game services -----------------------------------------------------------------------

GPlaySkripta* Komunikacija::Google(std::string_view poruka) {
  // The reference tests false when it was never set or its object is gone, and then the current
  // instance is looked up again. Callers must still handle null, which is returned after the log
  // line.
  if (!gplay) gplay = GPlaySkripta::instance;
  if (!gplay) {
    Log::Info("Komunikacija : " + std::string(poruka) + " skipped, there are no game services (\"Google\")");
  }
  return gplay.Get();
}

void Komunikacija::PosaljiSkor(int skor) {
  Log::Info("Komunikacija : PosaljiSkor " + Broj(skor));
  // The score has two conditions to pass: it is dropped here without the wrapper, and inside
  // PublishScore while the player is not signed in. Nothing is kept for a later attempt.
  if (GPlaySkripta* g = Google("PublishScore")) g->PublishScore(skor);
}

void Komunikacija::PrikaziLeaderBoard() {
  Log::Info("Komunikacija : PrikaziLeaderBoard");
  if (GPlaySkripta* g = Google("ShowLeaderBoard")) g->ShowLeaderBoard();
}

void Komunikacija::PrikaziAchivmente() {
  Log::Info("Komunikacija : PrikaziAchivmente");
  if (GPlaySkripta* g = Google("PrikaziAchivmente")) g->PrikaziAchivmente();
}

void Komunikacija::LogujSe() {
  Log::Info("Komunikacija : LogujSe");
  if (GPlaySkripta* g = Google("LogujSenaLeaderBord")) g->LogujSenaLeaderBord();
}

void Komunikacija::IzlogujSe() {
  Log::Info("Komunikacija : IzlogujSe");
  if (GPlaySkripta* g = Google("IzlogujSe")) g->IzlogujSe();
}

// ---- Analytics, reminders, sharing -------------------------------------------------------

void Komunikacija::LogujDogadjaj(const std::string& imeDogadjaja) {
  Log::Info("Komunikacija : LogujDogadjaj " + imeDogadjaja);
  // Without the analytics manager the event leaves only the log line above.
  if (FirebaseManager::instance != nullptr) FirebaseManager::instance->LogEvent(imeDogadjaja);
}

// Picks one reminder text in the stored language and schedules it. Every missing piece on the way
// (manager, language file, entry) ends in a log line and no reminder, so going to the background
// never depends on the files being complete.
void Komunikacija::ZakaziNotifikacije() {
  Log::Info("Komunikacija : ZakaziNotifikacije");
  MobileNotificationManager* menadzer = MobileNotificationManager::_instance;
  if (menadzer == nullptr) {
    Log::Info("Komunikacija : no notification manager, no reminder scheduled");
    return;
  }
  Store* store = kljucevi::Skladiste();
  const std::string jezik = store != nullptr ? kljucevi::Procitaj(*store, kljucevi::jezik)
                                             : std::string(kljucevi::jezik.podrazumevano);
  const std::string ime = std::string(lokalizacija::kFolderJezika) + jezik;
  // The stored name must be a known language before it is used to load a file; any other value
  // takes the same path as an unreadable file.
  const std::optional<std::string> tekst =
      lokalizacija::NadjiJezik(jezik) != nullptr ? Resources::LoadText(ime) : std::nullopt;
  if (!tekst) {
    Log::Warning("Komunikacija : the language file \"" + ime + "\" cannot be read, no reminder scheduled");
    return;
  }
  const lokalizacija::RezultatCitanja citanje = lokalizacija::ProcitajJezickiFajl(*tekst);
  // The upper bound is exclusive, so the offset is 0 to 3: an offset of 2 picks entry 41.
  const int pozicija = kPrviPodsetnik + Random::Range(0, kBrojPodsetnika);
  // The order matters: the file must have parsed before its size is read, and the index must be in
  // range before the entry is touched. A file of 40 entries can supply a reminder only when 39 is
  // drawn.
  if (!citanje.fajl || pozicija >= static_cast<int>(citanje.fajl->unosi.size()) ||
      !citanje.fajl->unosi[static_cast<std::size_t>(pozicija)].element) {
    Log::Warning("Komunikacija : \"" + ime + "\" has no reminder at entry " + std::to_string(pozicija) +
                 ", no reminder scheduled");
    return;
  }
  // The text goes as written, Arabic too: the notification service lays text out itself, so a
  // text already put into display order would be turned around a second time.
  const std::string poruka = citanje.fajl->unosi[static_cast<std::size_t>(pozicija)].tekst;
  // The delay is 7 times 86400 seconds, counted from this call.
  menadzer->ScheduleNotification("", poruka, kOdsustvo, "");
}

void Komunikacija::ObrisiNotifikacije() {
  Log::Info("Komunikacija : ObrisiNotifikacije");
  // Called at start as well as on return, so a reminder left from the previous run is removed too.
  if (MobileNotificationManager* menadzer = MobileNotificationManager::_instance) {
    menadzer->CancelAllNotifications();
  } else {
    Log::Info("Komunikacija : no notification manager, no reminders to cancel");
  }
}

// Hands the picture's path and a text in the stored language to the platform's share sheet.
// Without a store the key's default language is used.
void Komunikacija::ShareSlikeKrajEkran(const std::string& putanja) {
  Log::Info("Komunikacija : ShareSlikeKrajEkran " + putanja);
  Store* store = kljucevi::Skladiste();
  const std::string jezik = store != nullptr ? kljucevi::Procitaj(*store, kljucevi::jezik)
                                             : std::string(kljucevi::jezik.podrazumevano);
  platform::sdk::ShareSheet::Request zahtev;
  zahtev.file = putanja;
  zahtev.text = VratiTextZaShareSlike(jezik);
  platform::sdk::ShareSheet::Share(std::move(zahtev));
}

// Builds the share text by exact match of the language name. English has no row of its own, so it
// and any name absent from the table get the English text.
std::string Komunikacija::VratiTextZaShareSlike(const std::string& jezik) {
  // Each invites the reader to the game in that language: its name and a tagline, hashtags,
  // our handle and the store page. Croatian players get the Serbian text; Vietnamese has two
  // keys, the language picker's and the one the sharing table always had.
  struct Tekst {
    // Must be spelled exactly as the language name in the store; a different spelling falls
    // through to English.
    std::string_view kljuc;
    std::string_view tekst;
  };
  // Every text has to end with exactly one plain space. The store address is appended straight
  // after it, and without an address the last byte is removed, which would cut into the handle or
  // a character if the space were missing.
  static constexpr Tekst kTekstovi[] = {
      {"Francuski",
       "Bananorbit : lance des bananes sur les singes ! Passeras-tu les neuf mondes ? #Bananorbit #singes "
       "#arcade @Bananorbit "},
      {"Malezijski",
       "Bananorbit: tembak pisang ke arah monyet! Bolehkah anda tamatkan sembilan dunia? #Bananorbit #monyet "
       "#arked @Bananorbit "},
      {"Holandski",
       "Bananorbit: schiet bananen op de apen! Haal jij alle negen werelden? #Bananorbit #apen #arcade "
       "@Bananorbit "},
      {"Hrvatski",
       "Bananorbit: gađaj majmune bananama! Možeš li da pređeš svih devet svetova? #Bananorbit #majmuni "
       "#arkada @Bananorbit "},
      {"Srpski",
       "Bananorbit: gađaj majmune bananama! Možeš li da pređeš svih devet svetova? #Bananorbit #majmuni "
       "#arkada @Bananorbit "},
      {"Indonezanski",
       "Bananorbit: tembakkan pisang ke monyet! Bisakah kamu menyelesaikan sembilan dunia? #Bananorbit "
       "#monyet #arcade @Bananorbit "},
      {"Ruski",
       "Bananorbit: стреляй бананами по обезьянам! Сможешь пройти все девять миров? #Bananorbit #обезьяны "
       "#аркада @Bananorbit "},
      {"Vietnamski",
       "Bananorbit: bắn chuối vào những chú khỉ! Bạn có vượt qua được cả chín thế giới? #Bananorbit #khỉ "
       "#arcade @Bananorbit "},
      {"Vijetnamski",
       "Bananorbit: bắn chuối vào những chú khỉ! Bạn có vượt qua được cả chín thế giới? #Bananorbit #khỉ "
       "#arcade @Bananorbit "},
      {"Nemacki",
       "Bananorbit: schieß Bananen auf die Affen! Schaffst du alle neun Welten? #Bananorbit #Affen #Arcade "
       "@Bananorbit "},
      {"Arapski",
       "Bananorbit: أطلق الموز على القرود! هل تستطيع اجتياز العوالم التسعة كلها؟ #Bananorbit #قرود #ألعاب "
       "@Bananorbit "},
      {"Portugalski",
       "Bananorbit: atira bananas aos macacos! Consegues passar os nove mundos? #Bananorbit #macacos #arcade "
       "@Bananorbit "},
      {"Japanski",
       "Bananorbit：サルにバナナを撃ち込もう！9つのワールドをすべてクリアできるかな？ #Bananorbit #サル "
       "#アーケード @Bananorbit "},
      {"Kineski",
       "Bananorbit：向猴子发射香蕉！你能通过全部九个世界吗？ #Bananorbit #猴子 #街机 @Bananorbit "},
      {"Korejski",
       "Bananorbit: 원숭이에게 바나나를 쏴라! 아홉 개의 월드를 모두 통과할 수 있을까? #Bananorbit #원숭이 "
       "#아케이드 @Bananorbit "},
      {"Tajlandski",
       "Bananorbit: ยิงกล้วยใส่ลิง! คุณผ่านครบทั้งเก้าโลกได้ไหม? #Bananorbit #ลิง #เกมอาร์เคด @Bananorbit "},
      {"Spanski",
       "Bananorbit: ¡lanza plátanos a los monos! ¿Superarás los nueve mundos? #Bananorbit #monos #arcade "
       "@Bananorbit "},
      {"Turski",
       "Bananorbit: maymunlara muz fırlat! Dokuz dünyanın hepsini geçebilir misin? #Bananorbit #maymun "
       "#arcade @Bananorbit "},
  };
  // The closing space is required here just as in the table.
  static constexpr std::string_view kEngleski =
      "Bananorbit: fire bananas at the monkeys! Can you pass all nine worlds? #Bananorbit #monkeys #arcade "
      "@Bananorbit ";
  std::string_view izabran = kEngleski;
  // The loop does not stop at a match, so with two equal keys the later row would win. The keys
  // are all different, which makes the row order irrelevant.
  for (const Tekst& t : kTekstovi) {
    if (t.kljuc == jezik) izabran = t.tekst;
  }
  std::string tekst;
  // Only a starting capacity, counted in bytes. Texts in non-Latin scripts take several bytes per
  // character and can exceed it, in which case the string simply grows.
  tekst.reserve(140);
  tekst += izabran;
  // The store page from the configuration; without it the text ends at the handle.
  if (const auto adresa = StranicaIgre()) {
    tekst += *adresa;
  } else {
    // Removes the closing space, so "@Bananorbit " ends as "@Bananorbit".
    tekst.pop_back();
  }
  return tekst;
}

// ---- The overlay advertisement flag ------------------------------------------------------

void Komunikacija::ChartboostPrikazan(const std::string& /*arg*/) { Chartboost = true; }

// The flag is a plain bool and not a count: one call here clears it, however many times
// ChartboostPrikazan was called before.
void Komunikacija::ChartboostSklonjen(const std::string& /*arg*/) { Chartboost = false; }

void Komunikacija::SkloniChartboost() {}
