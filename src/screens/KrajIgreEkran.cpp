#include "screens/KrajIgreEkran.hpp"

#include <filesystem>
#include <system_error>
#include <vector>

#include "kljucevi/Kljucevi.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/ObjectRef.hpp"
#include "platform/input/Input.hpp"
#include "platform/log/Log.hpp"
#include "platform/render/TextMesh.hpp"
#include "play/kontrola.hpp"
#include "services/Komunikacija.hpp"
#include "services/kontrolaZvuka.hpp"

using namespace platform;

namespace {

constexpr const char* kFasciklaSlike = "Drelloway";
constexpr const char* kImeSlike = "Tessaroon";
constexpr const char* kNastavakSlike = ".png";
constexpr const char* kDugmeSledeciSvet = "NextLevelDugme";
constexpr const char* kDugmeRestart = "RestartDugme";

// The app's persistent data folder is the one that holds the store; without a store there is
// nowhere to write a screenshot.
std::optional<std::filesystem::path> FasciklaPodataka() {
  Store* store = kljucevi::Skladiste();
  if (store == nullptr) return std::nullopt;
  return store->FilePath().parent_path();
}

// Searches depth first: a child is compared, then its whole subtree, before the next sibling, and
// the first match wins. `koren` itself is not compared; null means that no descendant has the
// name.
GameObject* NadjiUStablu(GameObject& koren, std::string_view ime) {
  for (GameObject* dete : koren.Children()) {
    if (dete->Name() == ime) return dete;
    if (GameObject* nadjen = NadjiUStablu(*dete, ime)) return nadjen;
  }
  return nullptr;
}

std::string SaPoenima(std::int32_t broj) { return std::to_string(broj) + "PT"; }

}  // namespace

// World 1 ended with 4 gives 30 - 4 = 26 and world 5 ended with 4 gives 46. In world 9 a counter
// of -12 gives 12, and one that never fell below 0 gives 0.
std::optional<std::int32_t> KrajIgreEkran::PoeniZaSvet(int svet, std::int32_t scoreBroj) {
  if (svet == 1 || svet == 2) return 30 - scoreBroj;
  if (svet >= 3 && svet <= 8) return 50 - scoreBroj;
  // The endless world counts from 0 and every banana that lands well (a monkey hit, a bomb that
  // flew past) lowers the counter by one: those shots are what the player achieved.
  if (svet == 9) return scoreBroj < 0 ? -scoreBroj : 0;
  return std::nullopt;
}

bool KrajIgreEkran::ImaSledeciSvet() {
  return kontrola::KojiSvet >= 1 && kontrola::KojiSvet < kljucevi::kBrojSvetova;
}

void KrajIgreEkran::Awake() {
  kom = GameObject::Find("Komunikacija");
  pustiZvuk = kontrolaZvuka::Nadji();
}

void KrajIgreEkran::Start() {
  // Confirm goes on to the next world after a pass; after a loss that button is not there, and
  // the first in reading order, Restart, is pressed instead.
  podrazumevanoDugme = kDugmeSledeciSvet;
  if (auto folder = FasciklaPodataka()) {
    std::error_code greska;
    std::filesystem::create_directories(*folder / kFasciklaSlike, greska);
    if (greska) {
      Log::Warning("KrajIgreEkran: cannot create " + (*folder / kFasciklaSlike).string() + ": " +
                   greska.message());
    }
  }
  kontrola::krajIgre = true;
  StartCoroutine(UpaliPozadinsku());
  blokirajKLik = true;
  StartCoroutine(OdblokirajKlik());
  if (Score != nullptr) Score->SetActive(true);

  // There is no level after the last world: the next-level button is not offered there.
  GameObject* sledeci = NadjiUStablu(GetGameObject(), kDugmeSledeciSvet);
  if (!ImaSledeciSvet() && sledeci != nullptr) sledeci->SetActive(false);
  // Restart shares its row with the next-level button; where that is not offered (a lost
  // attempt, the last world) it stands in the middle rather than beside an empty place.
  if (GameObject* restart = NadjiUStablu(GetGameObject(), kDugmeRestart)) {
    if (sledeci == nullptr || !sledeci->ActiveInHierarchy()) {
      Vec3 mesto = restart->GetTransform().LocalPosition();
      mesto.x = 0;
      restart->GetTransform().SetLocalPosition(mesto);
    }
  }
  // The lost variant says why: the line of the attempt's reason, none when it is not known.
  const int razlog = static_cast<int>(kontrola::razlogKraja) - 1;
  for (std::size_t i = 0; i < razlozi.size(); ++i) {
    if (razlozi[i] != nullptr) razlozi[i]->SetActive(static_cast<int>(i) == razlog);
  }

  Store* store = kljucevi::Skladiste();
  std::array<std::int32_t, kljucevi::kBrojSvetova> najbolji{};
  for (int svet = 1; svet <= kljucevi::kBrojSvetova; ++svet) {
    najbolji[svet - 1] = store != nullptr ? kljucevi::Procitaj(*store, kljucevi::ScoreSvet(svet)) : 0;
  }

  const int svet = kontrola::KojiSvet;
  if (const auto poeni = PoeniZaSvet(svet, kontrola::scoreBroj)) {
    std::int32_t& najboljiSveta = najbolji[svet - 1];
    if (*poeni > najboljiSveta) {
      najboljiSveta = *poeni;
      if (store != nullptr) kljucevi::UpisiNajboljiRezultat(*store, svet, *poeni);
    }
    if (lastScoreTXT != nullptr) lastScoreTXT->SetText(SaPoenima(*poeni));
    if (highScoreTXT != nullptr) highScoreTXT->SetText(SaPoenima(najboljiSveta));
  }

  if (GameObject* koordinator = kom.Get()) {
    std::int64_t zbir = 0;
    for (std::int32_t n : najbolji) zbir += n;
    koordinator->SendMessage("PosaljiSkor", std::to_string(zbir));
  }
}

void KrajIgreEkran::OnDisable() { kontrola::krajIgre = false; }

void KrajIgreEkran::Update() {
  ObradiPokazivac([this](const std::string& ime) { KlikNaObjekat(ime); });
  if (!Input::BackKeyDown()) return;
  // While `Chartboost` is set, the key press is spent on the message to the coordinator, and the
  // same press does not also reload the scene.
  if (Komunikacija::Chartboost) {
    if (GameObject* koordinator = kom.Get()) koordinator->SendMessage("SkloniChartboost");
    return;
  }
  if (kontrola::krajIgre) UcitajPonovo();
}

void KrajIgreEkran::KlikNaObjekat(const std::string& imeObjekta) {
  if (imeObjekta == "RestartDugme") {
    if (blokirajKLik) return;
    PustiKlik();
    kontrola::restart = true;
    UcitajPonovo();
    Reklame();
  } else if (imeObjekta == kDugmeSledeciSvet) {
    if (blokirajKLik) return;
    if (!ImaSledeciSvet()) {
      Log::Warning("KrajIgreEkran: no world after world " + std::to_string(kontrola::KojiSvet));
      return;
    }
    PustiKlik();
    kontrola::restart = true;
    // Must come after the ImaSledeciSvet check, which keeps the number from passing the last
    // world, and before the reload, so that the scene starts with the new number: from world 3 it
    // loads with 4.
    ++kontrola::KojiSvet;
    UcitajPonovo();
    Reklame();
  } else if (imeObjekta == "MenuDugme") {
    Reklame();
    PustiKlik();
    UcitajPonovo();
  } else if (imeObjekta == "ShareDugme") {
    PustiKlik();
    StartCoroutine(ScreenShoot());
  } else if (imeObjekta == "LeaderBoardDugme") {
    PustiKlik();
    if (GameObject* koordinator = kom.Get()) koordinator->SendMessage("PrikaziLeaderBoard");
  } else if (imeObjekta == "AchivementDugme") {
    PustiKlik();
    if (GameObject* koordinator = kom.Get()) koordinator->SendMessage("PrikaziAchivmente");
  }
}

void KrajIgreEkran::Reklame() {
  if (GameObject* koordinator = kom.Get()) koordinator->SendMessage("Reklame", "GameOver");
}

Routine KrajIgreEkran::OdblokirajKlik() {
  co_await Wait(kBlokadaKlika);
  blokirajKLik = false;
}

// Holds the music back for half a second after the screen opens, then sets pitch and volume to 1
// whatever they were before.
Routine KrajIgreEkran::UpaliPozadinsku() {
  co_await Wait(kKasnjenjeMuzike);
  if (pustiZvuk == nullptr) co_return;
  if (AudioSource* muzika = pustiZvuk->Izvor(kontrolaZvuka::kMuzika)) {
    muzika->SetPitch(1);
    muzika->SetVolume(1);
  }
}

namespace {

// The screen's buttons that are up (objects named "...Dugme"; what lies under one goes with it).
void SkupiDugmad(GameObject& o, std::vector<ObjectRef<GameObject>>& dugmad) {
  for (GameObject* dete : o.Children()) {
    if (!dete->ActiveSelf()) continue;
    const std::string& ime = dete->Name();
    if (ime.size() >= 5 && ime.compare(ime.size() - 5, 5, "Dugme") == 0) {
      dugmad.emplace_back(dete);
    } else {
      SkupiDugmad(*dete, dugmad);
    }
  }
}

}  // namespace

Routine KrajIgreEkran::ScreenShoot() {
  const std::string relativna = std::string("/") + kFasciklaSlike + "/" + kImeSlike + kNastavakSlike;
  const auto folder = FasciklaPodataka();
  const std::string puna = folder ? folder->string() + relativna : relativna;
  // The picture shared is the result, not the screen's buttons: they are away for the one frame
  // the capture is taken from.
  std::vector<ObjectRef<GameObject>> dugmad;
  SkupiDugmad(GetGameObject(), dugmad);
  for (auto& d : dugmad) d->SetActive(false);
  Engine::Current().RequestScreenshot(puna);
  co_await NextFrame{};
  for (auto& d : dugmad) {
    if (GameObject* o = d.Get()) o->SetActive(true);
  }
  co_await Wait(kKasnjenjeDeljenja);
  if (GameObject* koordinator = kom.Get()) koordinator->SendMessage("ShareSlikeKrajEkran", puna);
}

void KrajIgreEkran::PustiKlik() {
  if (pustiZvuk != nullptr) pustiZvuk->PustiZvuk(kontrolaZvuka::kKlik);
}

void KrajIgreEkran::UcitajPonovo() {
  Engine& engine = Engine::Current();
  engine.LoadScene(engine.ActiveSceneIndex());
}
