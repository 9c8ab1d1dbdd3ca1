#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "kljucevi/Kljucevi.hpp"
#include "platform/core/Behaviour.hpp"
#include "platform/core/Math.hpp"
#include "platform/core/ObjectRef.hpp"
#include "platform/core/Routine.hpp"
#include "ui/TapDugmad.hpp"

namespace platform {
class Camera;
class GameObject;
class TextMesh;
class Transform;
}  // namespace platform

class PrekidacEkrana;
class kontrolaZvuka;

// The play controller on "GamePlay" (under the play screen). It sets one attempt up from the
// level of the current world when it first becomes active, turns the spheres every frame, turns
// taps into shots, opens the pause screen, chooses the next banana, resolves what a banana did,
// speeds play up as bananas are used, runs the countdown of timer levels and freezes play when
// the attempt ends. The attempt state that the lanes, the bananas and the screens share with it
// is kept in the statics below; it outlives the game scene, which is reloaded after every
// attempt.
//
// The operations are split over files by concern: kontrola_Postavka.cpp (set-up, level data),
// kontrola_Pucanje.cpp (turning, firing, pause, back key, background, end freeze),
// kontrola_Municija.cpp (the choice of the next banana), kontrola_Pogoci.cpp (hits and the speed
// ramp), kontrola_Tajmer.cpp (the countdown), kontrola_Nivoi.cpp (reading the level file).
class kontrola : public platform::BehaviourOf<kontrola>, public TapDugmad {
 public:
  // The six play modes of a level. Note that `da` (yes, the mode is on) is 0.
  enum class Kretanje : std::int32_t { da = 0, ne = 1 };
  enum class SarenaSfera : std::int32_t { da = 0, ne = 1 };
  enum class UkociSe : std::int32_t { da = 0, ne = 1 };
  enum class TimerMod : std::int32_t { da = 0, ne = 1 };
  enum class NaizmenicniPogodak : std::int32_t { da = 0, ne = 1 };
  enum class BeskonacniMod : std::int32_t { da = 0, ne = 1 };

  // One level; world N plays entry N - 1 of `nizNivoa`. A new record has every mode off, every
  // number 0 and no name.
  struct Nivoi {
    std::string imeNivoa;
    std::int32_t brojMetkova = 0;
    std::int32_t brzinaOkretanjaSfere = 0;         // degrees per second
    std::int32_t brzinaOkretanjaSarene = 0;        // degrees per second
    std::int32_t verovatnocaMetkaSmanjivanje = 0;  // percent
    std::int32_t verovatnocaBombe = 0;             // percent
    std::int32_t smerKretanja = 0;                 // +1 or -1
    float brzinaMajmunaGore = 0;                   // units per second
    float brzinaMajmunaDole = 0;
    Kretanje kretanjeMajmuna = Kretanje::ne;
    SarenaSfera sarenaSfera = SarenaSfera::ne;
    UkociSe StopirajSe = UkociSe::ne;
    TimerMod timerMod = TimerMod::ne;
    NaizmenicniPogodak NaizmenicnoGadjanje = NaizmenicniPogodak::ne;
    BeskonacniMod beskonacniMod = BeskonacniMod::ne;
  };

  // A level file that cannot be used; the message names the file and the field.
  class GreskaNivoa : public std::runtime_error {
    using runtime_error::runtime_error;
  };

  static constexpr std::int32_t kPocetnoVremeTajmera = 90;
  static constexpr int kBrojSvetova = kljucevi::kBrojSvetova;

  // Reads the nine level records from a JSON file (see assets/levels.json). Throws GreskaNivoa
  // naming the file and the field when the file is missing, malformed or incomplete.
  static std::vector<Nivoi> UcitajNivoe(const std::filesystem::path& putanja);
  // The same from text already read; `imeFajla` is only used in the error messages.
  static std::vector<Nivoi> ProcitajNivoe(std::string_view tekst, std::string_view imeFajla);

  // ---- Attempt state shared by all play code ----
  static bool pauza;
  static bool krajIgre;
  static bool pocetniEkran;
  static bool restart;
  static bool gamePlay;
  static bool rateEkran;
  static bool rateEkran2;
  static bool KretanjeMajmuna;
  static bool aktivnaBomba;
  static bool aktivnoSmanjivanje;
  static bool blokirajPucanje;
  static bool prviUdario;
  static bool StartStopNivo;
  static bool zastaniStartStop;
  static bool naizmenicniMod;
  static bool animacijaZaKrajIgre;
  static bool upaljenTut;
  static std::int32_t KojiSvet;
  static std::int32_t scoreBroj;
  static std::int32_t brojacPogodakaMDole;
  static std::int32_t brojacPogodakaMGore;

  // Why the attempt was lost, for the end screen: a banana that left the field, a bomb on a
  // monkey, the monkey whose turn it was not, or the countdown at zero.
  enum class RazlogKraja { Nepoznat, Promasaj, Bomba, PogresanMajmun, Vreme };
  // Set by the first loss reported in a load of the scene (the switcher takes only that one);
  // Nepoznat while none was.
  static RazlogKraja razlogKraja;
  static void ZapamtiRazlogKraja(RazlogKraja razlog) {
    if (razlogKraja == RazlogKraja::Nepoznat) razlogKraja = razlog;
  }

  // Puts every static back to its value at program start (registered with platform::Statics).
  static void ResetStatics();
  // The reset the screen switcher does each time the game scene starts: everything but
  // `restart`, `KojiSvet`, `KretanjeMajmuna` and `StartStopNivo` goes back to its idle value
  // (`pocetniEkran` true).
  static void ResetZaPocetakScene();

  // ---- Fields the scene fills ----
  // HudCamera (the camera taps are cast through), rez2dKamera (the name under the finger at the
  // last press) and pom (the button whose pressed look is on) come from TapDugmad.
  std::vector<Nivoi> nizNivoa;
  platform::GameObject* grafikaKuglaObicna = nullptr;
  platform::GameObject* grafikaKuglaBomba = nullptr;
  platform::GameObject* metakPrefab = nullptr;
  platform::GameObject* metakSmanjivanjePrefab = nullptr;
  platform::GameObject* bombaPrefab = nullptr;
  platform::GameObject* MajmunGore = nullptr;
  platform::GameObject* MajmunDole = nullptr;

 private:
  platform::ObjectRef<platform::GameObject> metak;

 public:
  platform::GameObject* sfera = nullptr;
  platform::GameObject* sarenaSfera = nullptr;
  platform::GameObject* tajmer = nullptr;
  platform::GameObject* indikatori = nullptr;
  platform::GameObject* MajmuniAnimacija = nullptr;
  platform::GameObject* efekatGore = nullptr;
  platform::GameObject* efekatDole = nullptr;
  platform::GameObject* dimGoreEfekat = nullptr;
  platform::GameObject* dimDoleEfekat = nullptr;
  platform::GameObject* shakeCamera = nullptr;
  // The miss mark: switched on where a banana that missed both monkeys left the field.
  platform::GameObject* promasajZnak = nullptr;
  std::vector<platform::GameObject*> pozadine;
  platform::Transform* pozNisana = nullptr;
  float brzinaOkretanja = 0;
  float brzinaOkretanjaSarene = 0;
  float ugao = 0;
  float ugaoSarene = 0;
  platform::TextMesh* brojMetkovatxt = nullptr;
  // The counter's labels (text and shadow): bananas left, or shots in the endless level.
  std::vector<platform::GameObject*> natpisiBanana;
  std::vector<platform::GameObject*> natpisiHitaca;
  platform::TextMesh* tajmerTXT = nullptr;
  bool stani = false;
  bool sarenaSferaTreciNivo = false;
  PrekidacEkrana* upaliEkran = nullptr;
  std::int32_t vrednostTimer = kPocetnoVremeTajmera;
  std::int32_t rand = 0;
  std::int32_t smer = 0;
  std::int32_t verovatnocaPojavljivaljaBombe = 0;
  std::int32_t verovatnocaSmanjivanja = 0;
  std::int32_t brojMetkova = 0;
  std::int32_t brojPogodakaMajmunGore = 0;
  std::int32_t brojPogodakaMajmunDole = 0;
  std::int32_t brojBanana = 0;
  std::int32_t brojSmanjivanjaMajmuna = 0;
  // The achievement counter's object "AchCounter"; its operations are sent by message name.
  platform::ObjectRef<platform::GameObject> ach;
  kontrolaZvuka* pustiZvuk = nullptr;
  bool smanjenMajmunGore = false;
  bool smanjenMajmunDole = false;
  std::array<platform::GameObject*, 2> indik{};
  bool dozvoljenaPauza = false;

  kontrola() = default;
  kontrola(const kontrola& other) = default;

  // ---- Engine hooks ----
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;  // first activation: loads the lifetime counters, finds the services, sets up
  void Update() override;
  void OnApplicationPause(bool paused) override;

  // ---- Set-up, turning, firing, pause, end freeze ----
  // (RaycastFunct and AnimacijaDugmeta come from TapDugmad.)
  void PodesiNaPocetku();
  void UpaliPozadinu(int arg);
  void KretanjeMajmunaAnim(bool kretanje);
  void Pucaj();
  platform::Routine Nastavi();
  void UpaliPauzu();
  void UgasiTut();
  platform::Routine SacekajMaloPaUgasi();
  void KrajIgreAnimacija();
  platform::Routine AnimKrajIgre();
  std::int32_t VratiBrojMetkova() const { return brojMetkova; }

  // ---- The next banana ----
  void ProveriKojiJeSledeciMetak();
  void IzaberiMetak(float pom);

  // ---- Hits and the speed ramp ----
  void PogodjenMajmun(std::string_view arg);
  void SmanjiMajmuna(std::string_view arg);
  void Promasen();
  void IspaljenaBomba();
  void GornjiIndikator();
  void DonjiIndikator();
  void PovecajBrzinuOkretanjaSfereiMajmuna();

  // ---- Countdown ----
  void PokreniTajmer();
  void Odbrojavanje();

  // The level of the current world (entry KojiSvet - 1 of nizNivoa).
  const Nivoi& Nivo() const;

 private:
  void PustiZvukBanke(int indeks);
  void ZaustaviZvukBanke(int indeks);
  static void PostaviAktivno(platform::GameObject* objekat, bool aktivno);
  static void PustiAnimaciju(platform::GameObject* majmun, std::string_view klip);
  static bool ImaMarker(int svet);
};
