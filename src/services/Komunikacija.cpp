#include "services/Komunikacija.hpp"

#include <charconv>
#include <sstream>
#include <system_error>

#include "consent/MiscellaneousHelper.hpp"
#include "localization/Jezici.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Statics.hpp"
#include "platform/core/Time.hpp"
#include "platform/log/Log.hpp"
#include "kljucevi/Kljucevi.hpp"
#include "services/BrojeviScena.hpp"

using namespace platform;

Komunikacija* Komunikacija::instance = nullptr;
bool Komunikacija::Chartboost = false;
bool Komunikacija::imaInternet = false;
bool Komunikacija::iphoneX = true;
bool Komunikacija::revoke_consent_settings_required = false;
float Komunikacija::vremePrikazaReklame = -60.0f;

void Komunikacija::ResetStatics() {
  instance = nullptr;
  Chartboost = false;
  imaInternet = false;
  iphoneX = true;
  revoke_consent_settings_required = false;
  vremePrikazaReklame = -60.0f;
}

namespace {

const bool registered = platform::Statics::Register("Komunikacija", &Komunikacija::ResetStatics);

// Numbers in log lines as people write them: "29.9", "-60", "0.5625".
template <typename T>
std::string Broj(T vrednost) {
  std::ostringstream out;
  out << vrednost;
  return out.str();
}


}  // namespace

void Komunikacija::Awake() {
  instance = this;
  GameObject::DontDestroyOnLoad(&GetGameObject());
  RegistrujPoruke();
}

void Komunikacija::RegistrujPoruke() {
  RegisterMessage("PodesiJezik", [this](std::string_view jezik) { PodesiJezik(std::string(jezik)); });
  RegisterMessage("UpaliIgru", [this] { UpaliIgru(); });
  RegisterMessage("Reklame", [this](std::string_view odakle) { Reklame(std::string(odakle)); });
  RegisterMessage("PrikazanaInterstitialReklama",
                  [this](std::string_view odakle) { PrikazanaInterstitialReklama(std::string(odakle)); });
  RegisterMessage("PosaljiSkor", [this](std::string_view skor) {
    int vrednost = 0;
    const auto [kraj, greska] = std::from_chars(skor.data(), skor.data() + skor.size(), vrednost);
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
  RegisterMessage("ChartboostPrikazan", [this](std::string_view arg) { ChartboostPrikazan(std::string(arg)); });
  RegisterMessage("ChartboostSklonjen", [this](std::string_view arg) { ChartboostSklonjen(std::string(arg)); });
  RegisterMessage("SkloniChartboost", [this] { SkloniChartboost(); });
}

void Komunikacija::OnDestroy() {
  if (instance == this) instance = nullptr;
}

// ---- Start-up ----------------------------------------------------------------------------

void Komunikacija::Start() {
  // 1. The language: the device's, unless the player's choice is already stored.
  if (MiscellaneousHelper* pomocnik = MiscellaneousHelper::_instance) {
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

void Komunikacija::PostaviEkran() {
  iphoneX = false;
  const int sirina = Screen::Width();
  const int visina = Screen::Height();
  const float odnos = visina > 0 ? static_cast<float>(sirina) / static_cast<float>(visina) : 0.0f;
  Log::Info("windowaspect: " + Broj(odnos) + " width : " + Broj(sirina) + " height : " + Broj(visina));
  if (visina > 0 && odnos < kGranicaVisokogEkrana) iphoneX = true;
}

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
  if (sesija <= kNajviseSesija) kljucevi::Upisi(*store, kljucevi::BrojSesija, static_cast<std::int32_t>(sesija));
}

void Komunikacija::RezervniJezik() {
  if (poceoUcitavanjeScene) return;
  Log::Warning("Komunikacija : the language was not settled at start-up; English unless one is stored");
  Store* store = kljucevi::Skladiste();
  if (store != nullptr && !kljucevi::Postoji(*store, kljucevi::jezik)) {
    kljucevi::Upisi(*store, kljucevi::jezik, lokalizacija::kPodrazumevaniJezik);
  }
}

// ---- Background and foreground -----------------------------------------------------------

void Komunikacija::OnApplicationPause(bool paused) {
  if (!onPauze) return;
  if (paused) {
    ZakaziNotifikacije();
  } else {
    ObrisiNotifikacije();
    ProveriInternet1();
  }
}

// ---- The game scene ----------------------------------------------------------------------

void Komunikacija::UpaliIgru() {
  if (ucitavanjeIgre_ && !ucitavanjeIgre_->IsDone()) {
    Log::Info("Komunikacija : UpaliIgru ignored, the game scene is already loading");
    return;
  }
  Log::Info("Komunikacija : UpaliIgru 1");
  ucitavanjeIgre_ = Engine::Current().LoadSceneAsync(scena::kIgra);
}

// ---- Interstitials -----------------------------------------------------------------------

bool Komunikacija::OgranicenjeZaReklame() {
  const float sada = static_cast<float>(Time::RealtimeSinceStartup());
  Log::Info("trenutnoVreme: " + Broj(sada));
  const float razlika = sada - vremePrikazaReklame;
  Log::Info("razliak: " + Broj(razlika));
  Log::Info("vremePrikazaReklame: " + Broj(vremePrikazaReklame));
  return razlika >= kRazmakReklama;
}

void Komunikacija::Reklame(const std::string& /*odakle*/) {
  if (!OgranicenjeZaReklame()) {
    Log::Info("Zabranjen poziv reklame 30 sek");
    return;
  }
  Log::Info("Komunikacija : Reklame, interstitial " + std::string(kInterstitialAdUnitId) +
            ", time between ads 0");
  // The ad manager comes with the advertising layer; until it exists no interstitial is asked
  // for, and nothing reports one shown.
  Log::Info("Komunikacija : Reklame skipped, there is no ad manager");
}

void Komunikacija::ReklamaPrikazana(bool uspeh) {
  Log::Info(uspeh ? "Prikazana Interstitial Reklama" : "Nije Prikazana Interstitial Reklama");
}

void Komunikacija::PrikazanaInterstitialReklama(const std::string& /*odakle*/) {
  vremePrikazaReklame = static_cast<float>(Time::RealtimeSinceStartup());
  Log::Info("vremePrikazaReklame2: " + Broj(vremePrikazaReklame));
}

// ---- Game services -----------------------------------------------------------------------

bool Komunikacija::GoogleUsluga(std::string_view poruka, std::string_view argument) {
  GameObject* google = GameObject::Find("Google");
  if (google != nullptr && google->SendMessage(poruka, argument)) return true;
  Log::Info("Komunikacija : " + std::string(poruka) + " skipped, there are no game services (\"Google\")");
  return false;
}

void Komunikacija::PosaljiSkor(int skor) {
  Log::Info("Komunikacija : PosaljiSkor " + Broj(skor));
  GoogleUsluga("PublishScore", Broj(skor));
}

void Komunikacija::PrikaziLeaderBoard() {
  Log::Info("Komunikacija : PrikaziLeaderBoard");
  GoogleUsluga("ShowLeaderBoard");
}

void Komunikacija::PrikaziAchivmente() {
  Log::Info("Komunikacija : PrikaziAchivmente");
  GoogleUsluga("PrikaziAchivmente");
}

void Komunikacija::LogujSe() {
  Log::Info("Komunikacija : LogujSe");
  GoogleUsluga("LogujSenaLeaderBord");
}

void Komunikacija::IzlogujSe() {
  Log::Info("Komunikacija : IzlogujSe");
  GoogleUsluga("IzlogujSe");
}

// ---- Analytics, reminders, sharing -------------------------------------------------------

void Komunikacija::LogujDogadjaj(const std::string& imeDogadjaja) {
  // The analytics logger comes with the advertising and analytics layer; until it exists the
  // event is dropped after this line.
  Log::Info("Komunikacija : LogujDogadjaj " + imeDogadjaja);
}

void Komunikacija::ZakaziNotifikacije() {
  Log::Info("Komunikacija : ZakaziNotifikacije");
  Log::Info("Komunikacija : no notification manager, no reminder scheduled");
}

void Komunikacija::ObrisiNotifikacije() {
  Log::Info("Komunikacija : ObrisiNotifikacije");
  Log::Info("Komunikacija : no notification manager, no reminders to cancel");
}

void Komunikacija::ShareSlikeKrajEkran(const std::string& putanja) {
  Log::Info("Komunikacija : ShareSlikeKrajEkran " + putanja);
  Log::Info("Komunikacija : ShareSlikeKrajEkran skipped, there is no sharing service");
}

// ---- The overlay advertisement flag ------------------------------------------------------

void Komunikacija::ChartboostPrikazan(const std::string& /*arg*/) { Chartboost = true; }

void Komunikacija::ChartboostSklonjen(const std::string& /*arg*/) { Chartboost = false; }

void Komunikacija::SkloniChartboost() {}
