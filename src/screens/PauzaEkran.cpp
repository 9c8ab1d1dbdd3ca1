#include "screens/PauzaEkran.hpp"

#include "platform/engine/Engine.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Time.hpp"
#include "platform/input/Input.hpp"
#include "platform/log/Log.hpp"
#include "platform/render/Animation.hpp"
#include "play/kontrola.hpp"
#include "screens/kontrolaEkrana.hpp"
#include "services/kontrolaZvuka.hpp"

using namespace platform;

namespace {
void PustiKlip(GameObject& objekat, std::string_view klip) {
  if (auto* animacija = objekat.GetComponent<Animation>()) animacija->Play(klip);
}
}  // namespace

void PauzaEkran::Awake() { zvuci = kontrolaZvuka::Nadji(); }

void PauzaEkran::OnEnable() {
  if (shakeEfekat != nullptr) shakeEfekat->SetActive(false);
  paliSePauza = true;
  // A closing cut short by a switch of screens must not keep the back key locked next time.
  gasiSePauza = false;
  if (zvuci != nullptr) {
    zvuci->PuzirajLoop(kontrolaZvuka::kMuzika);
    zvuci->ZaustaviZvuk(kontrolaZvuka::kUpozorenjeBombe);
  }
  kontrola::pauza = true;
  otvaranje_ = StartCoroutine(UpaliPauzu());
  PustiKlip(GetGameObject(), "PauzaEkran");
}

void PauzaEkran::Update() {
  podrazumevanoDugme = "ResumeDugme";
  // A controller's Start, which opened the screen, closes it as Resume does.
  if (Input::PauseDown() && kontrola::pauza && !kontrola::krajIgre && !paliSePauza && !gasiSePauza) {
    KlikNaObjekat("ResumeDugme");
    return;
  }
  if (Input::BackKeyDown()) {
    if (!NazadUzimaReklama() && kontrola::pauza && !kontrola::krajIgre && !paliSePauza && !gasiSePauza) {
      gasiSePauza = true;
      Log::Info("GAsim Pauzu iz PAUZE");
      UgasiPauzu();
    }
  }
  ObradiPokazivac([this](const std::string& ime) { KlikNaObjekat(ime); });
}

void PauzaEkran::KlikNaObjekat(const std::string& imeObjekta) {
  const bool nastavi = imeObjekta == "ResumeDugme" || imeObjekta == "xPauzaDugme";
  const bool ispocetka = imeObjekta == "RestartDugme";
  const bool meni = imeObjekta == "MenuDugme";
  const bool izlaz = imeObjekta == "QuitDugme";
  if (!nastavi && !ispocetka && !meni && !izlaz) return;
  if (zvuci != nullptr) zvuci->PustiZvuk(kontrolaZvuka::kKlik);
  if (nastavi) {
    UgasiPauzu();
  } else if (ispocetka) {
    kontrola::restart = true;
    UcitajPonovo();
  } else if (meni) {
    UcitajPonovo();
  } else {
    Application::Quit();
  }
}

void PauzaEkran::UgasiPauzu() {
  // A resume during the opening half second would otherwise let the opening's wait freeze time
  // after the closing has unfrozen it, leaving the closing's own wait stuck with play running:
  // the closing takes over from the opening.
  if (paliSePauza) {
    StopCoroutine(otvaranje_);
    paliSePauza = false;
  }
  Time::SetTimeScale(1);
  kontrola::pauza = false;
  PustiKlip(GetGameObject(), "PauzaEkranReverse");
  StartCoroutine(UpaliPauzureverse());
}

Routine PauzaEkran::UpaliPauzu() {
  co_await Wait(kTrajanjeAnimacije);
  paliSePauza = false;
  Time::SetTimeScale(0);
}

Routine PauzaEkran::UpaliPauzureverse() {
  co_await Wait(kTrajanjeAnimacije);
  if (zvuci != nullptr) {
    zvuci->PustiLoop(kontrolaZvuka::kMuzika);
    if (kontrola::aktivnaBomba) zvuci->PustiZvuk(kontrolaZvuka::kUpozorenjeBombe);
  }
  gasiSePauza = false;
  if (upaliEkran != nullptr) {
    upaliEkran->UpaliEkran(kontrolaEkrana::kIgra);
  } else {
    GetGameObject().SetActive(false);
  }
  if (kontrola::aktivnaBomba && shakeEfekat != nullptr) shakeEfekat->SetActive(true);
}

void PauzaEkran::UcitajPonovo() {
  Engine& engine = Engine::Current();
  engine.LoadScene(engine.ActiveSceneIndex());
}
