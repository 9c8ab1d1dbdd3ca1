#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "ads/GameAdInfo.hpp"
#include "ads/RemoteSwitches.hpp"
#include "platform/core/Behaviour.hpp"
#include "platform/core/ObjectRef.hpp"
#include "services/GPlaySkripta.hpp"

namespace platform {
class AsyncOperation;
}

// The application-wide coordinator on the kept-alive object "Komunikacija", made by the loading
// scene. Screens find it by that name (or through `instance`) and skip every call when it is
// absent. Every operation is also answered as a message of the same name.
//
// At start it settles the language, keeps the display on, decides whether the screen is a tall
// one, checks the network, writes the first-run defaults, counts the launch and cancels pending
// reminders. It then loads the game scene on request, decides whether an interstitial may be
// asked for (at most one every 30 seconds of real time), and hands leaderboard, achievement,
// sign-in, analytics, reminder and sharing requests on to their services.
class Komunikacija : public platform::BehaviourOf<Komunikacija> {
 public:
  // The interstitial ad unit of the ad network: the one configuration value of the ads. This is
  // the network's published test unit; the release build puts the game's own unit here.
  static constexpr std::string_view kInterstitialAdUnitId = AdIDs::interstitial;
  // Seconds of real time that must pass after an interstitial opened or closed before the next
  // one is asked for.
  static constexpr float kRazmakReklama = 30.0f;
  // Screens whose width / height is below this are tall ones (`iphoneX`).
  static constexpr float kGranicaVisokogEkrana = 0.56f;
  // The launch counter stops here.
  static constexpr int kNajviseSesija = 6;
  // Seconds after start-up at which the language fallback looks whether the language was settled.
  static constexpr float kRezervaJezika = 3.0f;

  // The live coordinator, set when its object is created.
  static Komunikacija* instance;
  // True while an overlay advertisement reported by the platform side is on screen; the screens'
  // back key then asks the coordinator to take it away instead of navigating.
  static bool Chartboost;
  // Whether the device had a network connection at the last check; achievement progress is
  // counted only while it is true.
  static bool imaInternet;
  // Tall-screen flag (width / height below 0.56); recomputed at start-up.
  static bool iphoneX;
  // Whether the settings screen may offer the consent form: true unless remote configuration
  // says false.
  static inline bool& revoke_consent_settings_required = ads::revokeConsentSettingsRequired;
  // Real time since start (seconds) at which the last interstitial opened or closed. Starts a
  // minute in the past, so that the first request after launch passes the time rule.
  static float vremePrikazaReklame;

  // The game-services wrapper (scene configuration); when not given or gone, the one on
  // "Google".
  platform::ObjectRef<GPlaySkripta> gplay;
  // Set once the language has been settled.
  bool poceoUcitavanjeScene = false;
  // Set as the last step of start-up; going to the background and coming back are ignored
  // before that.
  bool onPauze = false;

  static void ResetStatics();

  Komunikacija() = default;
  Komunikacija(const Komunikacija& other) = default;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;

  // Settles the language: the device's language key counts only when none is stored yet. Keys
  // that are no language of the game are refused (they name the text file that gets loaded).
  void PodesiJezik(const std::string& jezik);
  // Starts loading the game scene (build index 2) asynchronously; further requests while that
  // load is under way are ignored.
  void UpaliIgru();
  // Asks the ad manager for an interstitial when the time rule allows it; the argument (where
  // the request comes from) is not used.
  void Reklame(const std::string& odakle);
  // The interstitial placement reports that an interstitial opened or closed.
  void PrikazanaInterstitialReklama(const std::string& odakle);
  // What the ad manager reports back after an interstitial request.
  void ReklamaPrikazana(bool uspeh);
  // Game services: the score to the leaderboard, the leaderboard and achievement screens, sign-in
  // and sign-out. Forwarded to the game-services object "Google"; skipped while it is absent.
  void PosaljiSkor(int skor);
  void PrikaziLeaderBoard();
  void PrikaziAchivmente();
  void LogujSe();
  void IzlogujSe();
  // Forwards an analytics event; dropped while there is no analytics logger.
  void LogujDogadjaj(const std::string& imeDogadjaja);
  // Schedules the reminder notifications / cancels every pending one; skipped while there is
  // no notification manager.
  void ZakaziNotifikacije();
  void ObrisiNotifikacije();
  // Shares the end-of-attempt screenshot at `putanja` with a text in the player's language, on
  // the platform's share sheet.
  void ShareSlikeKrajEkran(const std::string& putanja);
  // The share text for a language key; a key the table does not list gets the English text.
  static std::string VratiTextZaShareSlike(const std::string& jezik);
  // Refreshes `imaInternet` from the native utility library.
  void ProveriInternet1();
  // The platform side reports an overlay advertisement shown / taken away.
  void ChartboostPrikazan(const std::string& arg);
  void ChartboostSklonjen(const std::string& arg);
  // The back key while an overlay advertisement is on screen: the platform side takes it away
  // by itself, so there is nothing to do.
  void SkloniChartboost();

  // The time rule of `Reklame`: true when at least 30 s of real time have passed since the
  // last interstitial opened or closed.
  bool OgranicenjeZaReklame();

 private:
  void RegistrujPoruke();
  void PostaviEkran();
  void PrvoPokretanje();
  void BrojiSesije();
  void RezervniJezik();
  // The game-services wrapper: `gplay`, else the one on "Google"; null (with a log line naming
  // `poruka`) when there is none.
  GPlaySkripta* Google(std::string_view poruka);

  std::shared_ptr<platform::AsyncOperation> ucitavanjeIgre_;
};
