/*
 * Drives an attempt from the player's side, frame by frame: it turns the spheres, reads the
 * pointer, keys and controller, and makes each accepted press a shot or a pause. Update raises
 * blokirajPucanje and calls Pucaj, which halts the spheres through stani, takes their angles and
 * launches a copy of one of three templates. Nastavi then lets the spheres turn again. Pausing
 * goes through UpaliPauzu, whether it comes from a button, an ad or the app leaving the screen.
 */
#include <algorithm>
#include <cmath>
#include <string>

#include "kljucevi/Kljucevi.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Random.hpp"
#include "platform/core/Time.hpp"
#include "platform/input/Input.hpp"
#include "platform/log/Log.hpp"
#include "platform/physics/Collider2D.hpp"
#include "platform/render/Animation.hpp"
#include "platform/render/TextMesh.hpp"
#include "platform/sdk/InterstitialAds.hpp"
#include "platform/store/Store.hpp"
#include "play/KretanjeBanana.hpp"
#include "play/PrekidacEkrana.hpp"
#include "play/kontrola.hpp"
#include "services/Komunikacija.hpp"
#include "services/kontrolaZvuka.hpp"

using namespace platform;

namespace {
constexpr std::string_view kPauzaDugme = "PauzaDugme";

// The angle a shot leaves at, as the player sees the sphere: 0 up to, not including, 360.
float UgaoObjekta(const GameObject* objekat) {
  if (!objekat) return 0;
  float ugao = std::fmod(objekat->GetTransform().EulerAngles().z, 360.0f);
  if (ugao < 0) ugao += 360.0f;
  // Adding 360 to a tiny negative angle such as -0.000001 rounds to 360 itself in a float, so that
  // case becomes 0; -30 simply becomes 330.
  if (ugao >= 360.0f) ugao = 0;
  return ugao;
}

bool PauzaEkranOtvoren() { return GameObject::Find("PauzaEkran") != nullptr; }
}  // namespace

void kontrola::Update() {
  // A full-screen ad covers the game as another app's screen does on a phone, where the game is
  // paused under it: an attempt under the house card stops (its clock too) until the player
  // comes back to it.
  if (dozvoljenaPauza && platform::sdk::ads::FullScreenAdShowing() && gamePlay && !krajIgre && !pocetniEkran &&
      !upaljenTut && !PauzaEkranOtvoren()) {
    Log::Info("kontrola: a full-screen ad covers the attempt, it pauses");
    UpaliPauzu();
  }
  const float dt = Time::DeltaTime();
  // krajIgre does not stop the turning: the spheres coast to rest through the slowdown below,
  // unless stani holds them still.
  const bool okrece = gamePlay && !pauza && !pocetniEkran;
  if (!stani && okrece && sfera) {
    sfera->GetTransform().Rotate({0, 0, brzinaOkretanja * dt * static_cast<float>(smer)});
  }
  if (!stani && okrece && sarenaSferaTreciNivo && sarenaSfera) {
    sarenaSfera->GetTransform().Rotate({0, 0, brzinaOkretanjaSarene * dt * static_cast<float>(-smer)});
  }

  if (krajIgre && brzinaOkretanja > 0) {
    // Each frame takes off 5 * dt of the current speed: at dt 0.02, 100 drops to 90, then 81. A
    // frame longer than 0.2 s would make the speed negative and turn the sphere backwards, hence
    // the floor at 0.
    brzinaOkretanja = std::max(0.0f, brzinaOkretanja - 5 * dt * brzinaOkretanja);
    if (brzinaOkretanjaSarene > 0) {
      brzinaOkretanjaSarene -= 5 * dt * brzinaOkretanjaSarene;
      if (brzinaOkretanjaSarene < 0) brzinaOkretanjaSarene = 0;
    } else {
      brzinaOkretanjaSarene = 0;
    }
  }

  if (Input::GetMouseButtonDown(0)) {
    // Kept until the release: the pause button acts only if press and release both land on it,
    // while a shot goes off on the press.
    rez2dKamera = RaycastFunct(Input::MousePosition());
    if (rez2dKamera != kPauzaDugme) {
      if (gamePlay && !pauza && !krajIgre && !pocetniEkran && !blokirajPucanje && !upaljenTut &&
          !PauzaEkranOtvoren()) {
        // Raised before the shot, so that a confirm in the same frame cannot fire a second one
        // below.
        blokirajPucanje = true;
        Pucaj();
      }
    } else {
      AnimacijaDugmeta(rez2dKamera, 0);
    }
  } else if (Input::GetMouseButtonUp(0)) {
    const std::string ime = RaycastFunct(Input::MousePosition());
    if (ime == rez2dKamera && ime == kPauzaDugme) {
      PustiZvukBanke(kontrolaZvuka::kKlik);
      UpaliPauzu();
      AnimacijaDugmeta(ime, 1);
    }
  }

  // The keyboard and a game controller: confirm fires as a press off the pause button does, and
  // Start pauses as the pause button does. A confirm that closes a card or the pause screen
  // never fires as well: `upaljenTut` and `pauza` stay set for a moment after they close.
  const bool slobodno =
      gamePlay && !pauza && !krajIgre && !pocetniEkran && !upaljenTut && !PauzaEkranOtvoren();
  if (Input::ConfirmDown() && slobodno && !blokirajPucanje) {
    blokirajPucanje = true;
    Pucaj();
  }
  if (Input::PauseDown() && slobodno) {
    PustiZvukBanke(kontrolaZvuka::kKlik);
    UpaliPauzu();
  }

  if (Input::BackKeyDown() && !NazadUzimaReklama()) {
    // Tested afresh, since slobodno was taken before the pause key above could open the pause
    // screen.
    if (gamePlay && !pauza && !krajIgre && !pocetniEkran && !upaljenTut && !PauzaEkranOtvoren()) {
      Log::Info("Palim Pauzu iz gameplay");
      UpaliPauzu();
    }
  }
}

void kontrola::Pucaj() {
  const Nivoi& nivo = Nivo();
  // Three bananas left become two, while endless play counts up from two to three. With none left
  // the count falls to -1 and no banana is made.
  brojMetkova += nivo.beskonacniMod == BeskonacniMod::da ? 1 : -1;
  if (brojMetkova < 0) return;
  if (brojMetkovatxt) brojMetkovatxt->SetText(std::to_string(brojMetkova));

  rand = Random::Range(0, 100);
  stani = true;
  ugao = UgaoObjekta(sfera);
  ugaoSarene = UgaoObjekta(sarenaSfera);
  // The difference goes in unnormalised, between -360 and 360: angles of 10 and 350 give -340, not
  // 20. The call comes before the template is picked below.
  if (nivo.sarenaSfera == SarenaSfera::da) IzaberiMetak(ugaoSarene - ugao);

  const Vec3 mesto = pozNisana ? pozNisana->Position() : Vec3{};
  auto napravi = [&mesto](GameObject* sablon) -> GameObject* {
    if (!sablon) return nullptr;
    return GameObject::Instantiate(*sablon, mesto, sablon->GetTransform().LocalEulerAngles());
  };
  // A bomb takes precedence if both flags are set.
  if (aktivnaBomba) {
    metak = napravi(bombaPrefab);
    PustiZvukBanke(kontrolaZvuka::kBomba);
  } else if (aktivnoSmanjivanje) {
    metak = napravi(metakSmanjivanjePrefab);
  } else {
    PustiZvukBanke(kontrolaZvuka::kBanana);
    metak = napravi(metakPrefab);
    if (KojiSvet == 9 && Komunikacija::imaInternet) {
      brojBanana += 1;
      if (Store* store = kljucevi::Skladiste()) {
        kljucevi::Upisi(*store, kljucevi::BrojIspaljeniBanana, brojBanana);
      }
      const char* dostignuce = nullptr;
      // The count grows by one per shot, so no threshold is skipped, and an exact match sends each
      // message on that shot alone: 50 sends one, 51 none.
      switch (brojBanana) {
        case 50: dostignuce = "Ispali50Banana"; break;
        case 100: dostignuce = "Ispali100Banana"; break;
        case 150: dostignuce = "Ispali150Banana"; break;
        case 200: dostignuce = "Ispali200Banana"; break;
        case 300: dostignuce = "Ispali300Banana"; break;
        case 500: dostignuce = "Ispali500Banana"; break;
        default: break;
      }
      if (dostignuce && ach) ach->SendMessage(dostignuce);
    }
  }

  if (metak) {
    // The copy starts with its template's own rotation; the angle of the shot reaches it only
    // here.
    if (auto* banana = metak->GetComponent<KretanjeBanana>()) banana->KreciSe(ugao);
  }
  if (sfera) {
    if (auto* animacija = sfera->GetComponent<Animation>()) animacija->Play("pucanjeAnim");
  }
  // After the last banana stani stays set and the spheres stand still.
  if (brojMetkova >= 1) StartCoroutine(Nastavi());
  PovecajBrzinuOkretanjaSfereiMajmuna();
}

Routine kontrola::Nastavi() {
  co_await Wait(0.03);
  stani = false;
  if (shakeCamera && shakeCamera->ActiveInHierarchy()) shakeCamera->SetActive(false);
}

void kontrola::UpaliPauzu() {
  if (upaliEkran) upaliEkran->UpaliEkran(PrekidacEkrana::kPauza);
}

void kontrola::OnApplicationPause(bool paused) {
  if (!dozvoljenaPauza) return;
  Log::Info(std::string("Aplikacija u pozadini: ") + (paused ? "true" : "false"));
  // Only leaving the screen pauses; coming back does not resume, so the player does that from the
  // pause screen.
  if (paused && gamePlay && !krajIgre && !pocetniEkran && !upaljenTut && !Komunikacija::Chartboost) {
    UpaliPauzu();
  }
}

void kontrola::UgasiTut() {
  if (GetGameObject().ActiveInHierarchy()) StartCoroutine(SacekajMaloPaUgasi());
}

Routine kontrola::SacekajMaloPaUgasi() {
  co_await Wait(0.05);
  upaljenTut = false;
}

void kontrola::KrajIgreAnimacija() {
  PostaviAktivno(shakeCamera, false);
  for (GameObject* majmun : {MajmunDole, MajmunGore}) {
    if (!majmun) continue;
    // Without their colliders the monkeys can no longer be hit by a banana still in flight.
    if (auto* kolajder = majmun->GetComponent<BoxCollider2D>()) kolajder->SetEnabled(false);
  }
  if (GetGameObject().ActiveInHierarchy()) StartCoroutine(AnimKrajIgre());
}

Routine kontrola::AnimKrajIgre() {
  co_await Wait(1.0);
  animacijaZaKrajIgre = true;
}
