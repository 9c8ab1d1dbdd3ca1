#include "screens/pocetniEkran.hpp"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string_view>

#include "kljucevi/Kljucevi.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Transform.hpp"
#include "platform/input/Input.hpp"
#include "platform/log/Log.hpp"
#include "platform/render/Animator.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/TextMesh.hpp"
#include "platform/store/Store.hpp"
#include "play/kontrola.hpp"
#include "screens/TresenjeBrave.hpp"
#include "screens/kontrolaEkrana.hpp"
#include "services/Komunikacija.hpp"
#include "services/kontrolaZvuka.hpp"

using namespace platform;

namespace {

// The depth at which a drag reads the finger's world x.
constexpr float kDubinaPrevlacenja = 10.0f;
// At rest the page target snaps into range once the strip is this far from it.
constexpr float kTolerancijaMirovanja = 0.01f;

// World N is element N - 1.
constexpr auto kDogadjajUlaska = std::to_array<std::string_view>({
    "Usao Prvi Svet",  "Usao Drugi Svet", "Usao Treci Svet", "Usao Cetvrti Svet", "Usao Peti Svet",
    "Usao Sesti Svet", "Usao Sedmi Svet", "Usao Osmi Svet",  "Usao Deveti Svet",
});
static_assert(kDogadjajUlaska.size() == kljucevi::kBrojSvetova, "one entered event per world");
// World N is element N - 2; "Cetrvrti" is how the game has always written it.
constexpr auto kZakljucan = std::to_array<std::string_view>({
    "Zakljucan Drugi Svet", "Zakljucan Treci Svet", "Zakljucan Cetrvrti Svet", "Zakljucan Peti Svet",
    "Zakljucan Sesti Svet", "Zakljucan Sedmi Svet", "Zakljucan Osmi Svet",     "Zakljucan Deveti Svet",
});
static_assert(kZakljucan.size() == kljucevi::kBrojSvetova - 1, "one locked event per world after the first");

// The world whose button this is ("StartDugme5Svet" is world 5), or 0.
int SvetDugmeta(const std::string& ime) {
  // Whole names are compared, so "StartDugme5" without its ending gives 0, as does a world number
  // above kBrojSvetova.
  for (int svet = 1; svet <= kljucevi::kBrojSvetova; ++svet) {
    if (ime == "StartDugme" + std::to_string(svet) + "Svet") return svet;
  }
  return 0;
}

// A pixel distance as the log shows it: whole numbers without a fraction.
std::string Rastojanje(float piksela) {
  std::ostringstream s;
  s << piksela;
  return s.str();
}

void Upali(GameObject* objekat, bool upaljen) {
  if (objekat != nullptr) objekat->SetActive(upaljen);
}

Animator* AnimatorTreptanja(GameObject* objekat) {
  return objekat != nullptr ? objekat->GetComponent<Animator>() : nullptr;
}

// The object two levels above element 0 of a world's array carries its blinking animator.
GameObject* NosilacTreptanja(const std::array<GameObject*, 2>& niz) {
  // A missing element or parent ends the climb with null, which AnimatorTreptanja accepts.
  GameObject* o = niz[0];
  for (int i = 0; i < 2 && o != nullptr; ++i) o = o->Parent();
  return o;
}

// Without a store a world counts as locked. World 1 needs no key, and callers do not ask about it.
bool SvetOtkljucan(int svet) {
  const Store* store = kljucevi::Skladiste();
  return store != nullptr && kljucevi::Postoji(*store, kljucevi::Svet(svet));
}

}  // namespace

std::array<GameObject*, 2>* pocetniEkran::NizSveta(int svet) {
  // World N's array is element N - 2.
  static constexpr auto kNizovi =
      std::to_array({&pocetniEkran::svet2, &pocetniEkran::svet3, &pocetniEkran::svet4, &pocetniEkran::svet5,
                     &pocetniEkran::svet6, &pocetniEkran::svet7, &pocetniEkran::svet8, &pocetniEkran::svet9});
  static_assert(kNizovi.size() == kljucevi::kBrojSvetova - 1, "one array per world after the first");
  if (svet < 2 || svet > kljucevi::kBrojSvetova) return nullptr;
  return &(this->*kNizovi[static_cast<std::size_t>(svet - 2)]);
}

void pocetniEkran::IzaberiSvet(int svet) {
  izabranSvet = std::clamp(svet, 1, kljucevi::kBrojSvetova);
  const int strana = (izabranSvet - 1) / kSvetovaNaStrani;
  PozicijaIdle = -kRazmakStrana * static_cast<float>(strana);
  PodesiStrelice(PozicijaIdle);
  PodesiAnimacijuDugmeta();
  OsveziNajbolji();
}

// World 5 with a best score of 120 reads "5: 120PT"; without a store the score shows as 0.
void pocetniEkran::OsveziNajbolji() {
  const Store* store = kljucevi::Skladiste();
  const std::int32_t najbolji =
      store != nullptr ? kljucevi::Procitaj(*store, kljucevi::ScoreSvet(izabranSvet)) : 0;
  const std::string tekst = std::to_string(izabranSvet) + ": " + std::to_string(najbolji) + "PT";
  if (najboljiBroj != nullptr) najboljiBroj->SetText(tekst);
  if (najboljiBrojSenka != nullptr) najboljiBrojSenka->SetText(tekst);
}

void pocetniEkran::ObradiTastaturu() {
  // A rating prompt over the map reads the keys itself.
  if (kontrola::rateEkran || kontrola::rateEkran2 || !kontrola::pocetniEkran) return;
  if (const int korak = Input::HorizontalDown(); korak != 0) {
    PustiKlik();
    IzaberiSvet(izabranSvet + korak);
  }
  if (const int strana = Input::VerticalDown(); strana != 0) {
    // Up turns back a page, down on; the page's first world is chosen.
    const int nova = std::clamp((izabranSvet - 1) / kSvetovaNaStrani - strana, 0, kBrojStrana - 1);
    PustiKlik();
    IzaberiSvet(nova * kSvetovaNaStrani + 1);
  }
  if (Input::ConfirmDown()) KlikNaObjekat("StartDugme" + std::to_string(izabranSvet) + "Svet");
}

void pocetniEkran::OnEnable() {
  // The arrows choose a world here, not a button.
  fokusTastature = false;
  kontrola::pocetniEkran = true;
  ocenaBilaOtvorena_ = kontrola::rateEkran || kontrola::rateEkran2;
  // Start calls this again once it has read the unlock keys, since aktivanSvet may change there.
  PodesiAnimacijuDugmeta();
}

void pocetniEkran::OnDisable() { kontrola::pocetniEkran = false; }

void pocetniEkran::Start() {
  pustiZvuk = kontrolaZvuka::Nadji();
  GameObject* koordinator = GameObject::Find("Komunikacija");
  kom = koordinator != nullptr ? koordinator->GetComponent<Komunikacija>() : nullptr;

  Sirina = static_cast<float>(Screen::Width());
  PodesiDugmice();

  // The highest unlocked world wins even when a lower world's key is missing.
  for (int svet = 2; svet <= kljucevi::kBrojSvetova; ++svet) {
    const bool otkljucan = SvetOtkljucan(svet);
    if (otkljucan) aktivanSvet = svet;
    std::array<GameObject*, 2>& niz = *NizSveta(svet);
    Upali(niz[0], otkljucan);
    Upali(niz[1], !otkljucan);
  }

  int strana = 0;
  for (int svet = kljucevi::kBrojSvetova; svet > kSvetovaNaStrani; --svet) {
    if (SvetOtkljucan(svet)) {
      strana = (svet - 1) / kSvetovaNaStrani;
      break;
    }
  }
  PozicijaIdle = -kRazmakStrana * static_cast<float>(strana);
  if (HolderSlider != nullptr) {
    Vec3 p = HolderSlider->Position();
    p.x = PozicijaIdle;
    HolderSlider->SetPosition(p);
  }
  PodesiStrelice(PozicijaIdle);
  izabranSvet = aktivanSvet;
  OsveziNajbolji();

  if (majmun != nullptr) {
    const auto indeks = static_cast<std::size_t>(aktivanSvet - 1);
    if (indeks < pozMajmuna.size()) majmun->SetLocalPosition(pozMajmuna[indeks]);
    GameObject* ostrvo = aktivanSvet >= 1 && aktivanSvet <= kljucevi::kBrojSvetova
                             ? this->*Ostrva()[static_cast<std::size_t>((aktivanSvet - 1) / kSvetovaNaStrani)]
                             : nullptr;
    if (ostrvo != nullptr) majmun->GetGameObject().SetParent(ostrvo, /*worldPositionStays=*/true);
  }

  PodesiAnimacijuDugmeta();
}

void pocetniEkran::PodesiDugmice() {
  if (HudCamera == nullptr || DugmiciDole.empty()) return;
  const int w = Screen::Width();
  const int h = Screen::Height();
  float levo = 0;
  float desno = 0;
  if (h < w) {
    // Whole pixel columns: the centred square's edges.
    const int levaIvica = w / 2 - h / 2;
    const int desnaIvica = h / 2 + w / 2;
    levo = HudCamera->ScreenToWorldPoint({static_cast<float>(levaIvica), 0, 0}).x;
    desno = HudCamera->ScreenToWorldPoint({static_cast<float>(desnaIvica), 0, 0}).x;
  } else {
    levo = HudCamera->ScreenToWorldPoint({0, 0, 0}).x;
    desno = HudCamera->ScreenToWorldPoint({static_cast<float>(w), 0, 0}).x;
  }
  // On a screen wider than the scene's pictures the bars beside them hide whatever stands there:
  // the row keeps to the pictures, as wide as on the reference screen at most.
  const float sredina = HudCamera->GetTransform().Position().x;
  levo = std::max(levo, sredina - kNajdaljeOdSredine);
  desno = std::min(desno, sredina + kNajdaljeOdSredine);
  const float korak = (desno - levo) / static_cast<float>(DugmiciDole.size());
  for (Transform* t : DugmiciDole) {
    if (t != nullptr) t->GetGameObject().SetActive(false);
  }
  for (std::size_t i = 0; i < DugmiciDole.size(); ++i) {
    Transform* t = DugmiciDole[i];
    if (t == nullptr) continue;
    Vec3 p = t->Position();
    p.x = levo + korak * (static_cast<float>(i) + 0.5f);
    t->SetPosition(p);
    t->GetGameObject().SetActive(true);
  }
}

// Takes the page target, not the strip's present place, so the arrows change as soon as a page is
// chosen. Later pages have a more negative target: at 0 the left arrow is hidden, at the last page
// the right one.
void pocetniEkran::PodesiStrelice(float arg) {
  const float poslednja = -kRazmakStrana * static_cast<float>(kBrojStrana - 1);
  Upali(strelicaLevo, arg < 0);
  Upali(strelicaDesno, arg > poslednja);
}

void pocetniEkran::PodesiAnimacijuDugmeta() {
  Log::Info("Aktivan Svet je " + std::to_string(aktivanSvet));
  // The flag is cleared on each world first, so that at most the chosen one is left blinking.
  // World 1 has its animator on the button itself, the others on a parent object.
  if (Animator* a = AnimatorTreptanja(svet1Dugme)) a->SetBool("treperiDugme", false);
  for (int svet = 2; svet <= kljucevi::kBrojSvetova; ++svet) {
    if (Animator* a = AnimatorTreptanja(NosilacTreptanja(*NizSveta(svet)))) a->SetBool("treperiDugme", false);
  }
  // The chosen world blinks: the highest unlocked one until the keyboard chooses another.
  std::array<GameObject*, 2>* aktivan = NizSveta(izabranSvet);
  GameObject* nosilac = aktivan != nullptr ? NosilacTreptanja(*aktivan) : svet1Dugme;
  if (Animator* a = AnimatorTreptanja(nosilac)) a->SetBool("treperiDugme", true);
}

void pocetniEkran::Update() {
  const bool pritisak = Input::GetMouseButtonDown(0);
  // The release ends the drag before the click test, as the press started it.
  if (!pritisak && Input::GetMouseButtonUp(0) && PoceoScroll) ZavrsiPrevlacenje();

  const Dodir dodir = ObradiPokazivac([this](const std::string& ime) { KlikNaObjekat(ime); });
  if (dodir == Dodir::Pritisak) {
    // Only a press on the swipe surface starts a drag; a press on a button must not move the
    // strip.
    if (rez2dKamera == kPovrsinaSwipe) PocniPrevlacenje();
  } else if (dodir == Dodir::Nista) {
    if (Input::GetMouseButton(0)) {
      // Held on a button, not on the strip: the strip stays where it is.
      if (PoceoScroll) Prevlaci();
    } else {
      Smiruj();
    }
  }

  ObradiTastaturu();
  ObradiNazad([this] { Nazad(); });
}

// Keeps the prompt's state for the next frame's Nazad. If the prompt takes the back key first and
// closes, the map still knows it was open and does not quit on the same press.
void pocetniEkran::LateUpdate() { ocenaBilaOtvorena_ = kontrola::rateEkran || kontrola::rateEkran2; }

void pocetniEkran::PocniPrevlacenje() {
  if (HolderSlider == nullptr || HudCamera == nullptr) return;
  // The pixel position is kept to measure the swipe at release; the strip's x and the finger's
  // world x are kept so the drag can be worked out from its start.
  PozicijaMisPocetna = Input::MousePosition();
  PocetnaSlider = HolderSlider->LocalPosition().x;
  PocetnaMis =
      HudCamera->ScreenToWorldPoint({PozicijaMisPocetna.x, PozicijaMisPocetna.y, kDubinaPrevlacenja}).x;
  PoceoScroll = true;
}

void pocetniEkran::Prevlaci() {
  if (HolderSlider == nullptr || HudCamera == nullptr) return;
  const Vec3 mis = Input::MousePosition();
  const float prst = HudCamera->ScreenToWorldPoint({mis.x, mis.y, kDubinaPrevlacenja}).x;
  // Measured from the start of the drag, not from the last frame, so errors do not add up. A strip
  // begun at -2 with the finger going from 1 to 0.4 aims at -2.6.
  const float cilj = PocetnaSlider + (prst - PocetnaMis);
  Vec3 p = HolderSlider->LocalPosition();
  const float razlika = cilj - p.x;
  // At most kKorakPrevlacenja is covered per call, so the strip trails a fast finger and catches
  // up while the button is held. Page limits are not applied here; Smiruj brings the strip back.
  if (std::fabs(razlika) <= kKorakPrevlacenja) {
    p.x = cilj;
  } else {
    p.x += razlika > 0 ? kKorakPrevlacenja : -kKorakPrevlacenja;
  }
  HolderSlider->SetLocalPosition(p);
}

void pocetniEkran::ZavrsiPrevlacenje() {
  PoceoScroll = false;
  PozicijaMisKrajnja = Input::MousePosition();
  // Positive when the finger went left, which leads to the next page. From pixel 700 to 300 this
  // is 400, while the log shows -400. A move no longer than the threshold leaves the target alone,
  // and the strip slides back.
  const float d = PozicijaMisPocetna.x - PozicijaMisKrajnja.x;
  const float prag = Sirina / kDeoSirineZaSwipe;
  const std::string pomeraj = Rastojanje(PozicijaMisKrajnja.x - PozicijaMisPocetna.x);
  if (d > prag) {
    PozicijaIdle -= kRazmakStrana;
    PodesiStrelice(PozicijaIdle);
    Log::Info("SWIPE LEVO PRAZNO " + pomeraj);
  } else if (d < -prag) {
    PozicijaIdle += kRazmakStrana;
    PodesiStrelice(PozicijaIdle);
    Log::Info("SWIPE DESNO PRAZNO " + pomeraj);
  }
}

void pocetniEkran::Smiruj() {
  if (HolderSlider == nullptr) return;
  const float cilj = Clamp(PozicijaIdle, granicaLevo, granicaDesno);
  Vec3 p = HolderSlider->LocalPosition();
  // Covers a fixed share of the remaining distance per call, so the strip slows as it nears the
  // page. If kUblazavanje were 0.25, a distance of 8 would shrink to 6 and then 4.5.
  p.x += (cilj - p.x) * kUblazavanje;
  HolderSlider->SetLocalPosition(p);
  // A swipe past the last page leaves the target out of range only until here.
  if (std::fabs(p.x - PozicijaIdle) > kTolerancijaMirovanja) PozicijaIdle = cilj;
}

void pocetniEkran::KlikNaObjekat(const std::string& imeObjekta) {
  if (const int svet = SvetDugmeta(imeObjekta); svet != 0) {
    if (svet > 1 && !SvetOtkljucan(svet)) {
      Log::Info(std::string(kZakljucan[static_cast<std::size_t>(svet - 2)]));
      if (pustiZvuk != nullptr) pustiZvuk->PustiZvuk(kontrolaZvuka::kZakljucan);
      // The refusal is seen where the tap was: the world's lock shakes.
      if (auto* niz = NizSveta(svet); niz != nullptr && (*niz)[1] != nullptr) TresenjeBrave::Protresi(*(*niz)[1]);
      return;
    }
    PustiKlik();
    if (Komunikacija* k = Koordinator())
      k->LogujDogadjaj(std::string(kDogadjajUlaska[static_cast<std::size_t>(svet - 1)]));
    PokreniSvet(svet);
  } else if (imeObjekta == "PlayDugme") {
    PustiKlik();
    PokreniSvet(aktivanSvet);
  } else if (imeObjekta == "SettingsDugme") {
    PustiKlik();
    if (upaliEkran != nullptr) upaliEkran->UpaliEkran(kontrolaEkrana::kPodesavanja);
  } else if (imeObjekta == "LeaderBoardDugme" || imeObjekta == "PrikaziAchDugme") {
    PustiKlik();
    if (GameObject* koordinator = GameObject::Find("Komunikacija")) {
      koordinator->SendMessage(imeObjekta == "LeaderBoardDugme" ? "PrikaziLeaderBoard" : "PrikaziAchivmente");
    }
  } else if (imeObjekta == "StrelicaDesnoDugme") {
    PustiKlik();
    PozicijaIdle -= kRazmakStrana;
    PodesiStrelice(PozicijaIdle);
  } else if (imeObjekta == "StrelicaLevoDugme") {
    PustiKlik();
    PozicijaIdle += kRazmakStrana;
    PodesiStrelice(PozicijaIdle);
  } else if (imeObjekta == "QuitDugme") {
    if (Komunikacija* k = Koordinator()) k->ZakaziNotifikacije();
    Application::Quit();
  }
}

void pocetniEkran::Nazad() {
  // The prompt's own back key may have closed it earlier in this frame.
  const bool ocenaOtvorena = ocenaBilaOtvorena_ || kontrola::rateEkran || kontrola::rateEkran2;
  if (!kontrola::pocetniEkran || ocenaOtvorena) return;
  Log::Info("********** Izlazim iz Igre ********* ");
  if (Komunikacija* k = Koordinator()) k->ZakaziNotifikacije();
  Application::Quit();
}

void pocetniEkran::PokreniSvet(int svet) {
  // Must come first, because UpaliTutorijal reads KojiSvet to pick the overlay. Opening the play
  // screen then switches the map off.
  kontrola::KojiSvet = svet;
  if (upaliEkran == nullptr) return;
  upaliEkran->UpaliTutorijal(0);
  upaliEkran->UpaliEkran(kontrolaEkrana::kIgra);
}

void pocetniEkran::PustiKlik() {
  if (pustiZvuk != nullptr) pustiZvuk->PustiZvuk(kontrolaZvuka::kKlik);
}

Komunikacija* pocetniEkran::Koordinator() const {
  // The coordinator lives for the whole run once it exists; checked all the same, through its
  // own record of the live one, which it clears when it is destroyed.
  return kom != nullptr && kom == Komunikacija::instance ? kom : nullptr;
}
