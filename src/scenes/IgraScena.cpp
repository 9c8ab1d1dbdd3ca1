#include "scenes/IgraScena.hpp"

#include <string>

#include "platform/engine/Engine.hpp"
#include "platform/render/Camera.hpp"
#include "platform/resources/Resources.hpp"
#include "play/CameraShake2.hpp"
#include "play/GranicaDesno.hpp"
#include "play/GranicaLevo.hpp"
#include "play/kretanjeMajmunaDole.hpp"
#include "play/kretanjeMajmunaGore.hpp"
#include "scenes/IgraDelovi.hpp"
#include "scenes/Oblici.hpp"
#include "scenes/TekstoviIgre.hpp"
#include "screens/ChangeLanguageEkran.hpp"
#include "screens/PauzaEkran.hpp"
#include "screens/kontrolaEkrana.hpp"
#include "services/AchCounter.hpp"
#include "services/GPlaySkripta.hpp"

namespace scenes {

using platform::Color;
using platform::GameObject;

Kamere NapraviKamere(platform::Engine& engine) {
  Kamere k;
  GameObject* glavna = Objekat(engine, "Main Camera", nullptr, {0, 0, -10}, kSlojPolja);
  glavna->SetTag("MainCamera");
  k.glavna = glavna->AddComponent<platform::Camera>();
  k.glavna->SetOrthographicSize(VelicinaKamere(engine));
  k.glavna->SetBackgroundColor(Color::Rgb(24, 32, 64));
  k.glavna->SetCullingMask(~(1u << kSlojHud));
  GameObject* hud = Objekat(engine, "HudKamera", nullptr, {0, 0, -10}, kSlojHud);
  k.hud = hud->AddComponent<platform::Camera>();
  k.hud->SetOrthographicSize(VelicinaKamere(engine));
  k.hud->SetDepth(1);
  k.hud->SetClearsScreen(false);
  k.hud->SetCullingMask(1u << kSlojHud);
  NapraviZavese(engine, kSlojHud, Color::Rgb(24, 32, 64));
  return k;
}

const std::vector<kontrola::Nivoi>& TabelaNivoa() {
  static std::string ucitanIz;
  static std::vector<kontrola::Nivoi> nivoi;
  const std::string putanja = platform::Resources::PathOf("levels.json");
  if (putanja != ucitanIz || nivoi.empty()) {
    nivoi = kontrola::UcitajNivoe(putanja);
    ucitanIz = putanja;
  }
  return nivoi;
}

namespace {

// The play controller on "GamePlay", wired to every part of the play screen.
kontrola* NapraviKontrolu(platform::Engine& engine, GameObject* igra, const Kamere& kamere,
                          const Polje& polje, const Majmuni& majmuni, const Banane& banane, const Hud& hud,
                          GameObject* shake, kontrolaEkrana* switcher) {
  GameObject* gamePlay = Objekat(engine, "GamePlay", igra, {}, kSlojPolja);
  auto* k = gamePlay->AddComponent<kontrola>();
  k->HudCamera = kamere.hud;
  k->nizNivoa = TabelaNivoa();
  k->grafikaKuglaObicna = polje.grafikaKuglaObicna;
  k->grafikaKuglaBomba = polje.grafikaKuglaBomba;
  k->metakPrefab = banane.obicna;
  k->metakSmanjivanjePrefab = banane.smanjivanje;
  k->bombaPrefab = banane.bomba;
  k->MajmunGore = majmuni.gore;
  k->MajmunDole = majmuni.dole;
  k->sfera = polje.sfera;
  k->sarenaSfera = polje.sarenaSfera;
  k->tajmer = hud.tajmer;
  k->indikatori = hud.indikatori;
  k->MajmuniAnimacija = majmuni.animacija;
  k->efekatGore = majmuni.efekatGore;
  k->efekatDole = majmuni.efekatDole;
  k->dimGoreEfekat = majmuni.dimGore;
  k->dimDoleEfekat = majmuni.dimDole;
  k->shakeCamera = shake;
  k->promasajZnak = polje.promasajZnak;
  k->pozadine = polje.pozadine;
  k->pozNisana = polje.pozNisana;
  k->brojMetkovatxt = hud.brojMetkova;
  k->natpisiBanana = hud.natpisiBanana;
  k->natpisiHitaca = hud.natpisiHitaca;
  k->tajmerTXT = hud.tajmerTekst;
  k->upaliEkran = switcher;
  k->indik = hud.indik;
  return k;
}

// Both lane-end triggers of every lane know both lanes.
void PoveziKrajeveStaza(const Polje& polje, const Majmuni& majmuni) {
  for (GameObject* krajStaze : polje.krajeviStaza) {
    if (auto* levo = krajStaze->GetComponent<GranicaLevo>()) {
      levo->majmunGore = majmuni.stazaGore;
      levo->majmunDole = majmuni.stazaDole;
    }
    if (auto* desno = krajStaze->GetComponent<GranicaDesno>()) {
      desno->majmunGore = majmuni.stazaGore;
      desno->majmunDole = majmuni.stazaDole;
    }
  }
}

struct IgraEkran {
  GameObject* ekran = nullptr;
  GameObject* shake = nullptr;
  kontrola* k = nullptr;
};

// The play screen (screen 3): the field, the monkeys, the banana templates, the HUD, the camera
// shake and the play controller.
IgraEkran NapraviIgraEkran(platform::Engine& engine, GameObject* ekrani, const Kamere& kamere,
                           TekstoviIgre& tekstovi, kontrolaEkrana* switcher) {
  IgraEkran igra;
  igra.ekran = Objekat(engine, "IgraEkran", ekrani, {}, kSlojPolja);
  GameObject* poljeKoren = Objekat(engine, "Polje", igra.ekran, {}, kSlojPolja);
  // The monkeys' colliders are made before the boundaries', so that a banana that touches a
  // monkey and a boundary in the same step is told of the monkey first.
  Majmuni majmuni = NapraviMajmune(engine, poljeKoren);
  Polje polje = NapraviPolje(engine, poljeKoren);
  Banane banane = NapraviBanane(engine);
  Hud hud = NapraviHud(engine, igra.ekran, tekstovi);

  igra.shake = Objekat(engine, "ShakeKamera", igra.ekran, {}, kSlojPolja);
  igra.shake->AddComponent<CameraShake2>()->camTransform = &kamere.glavna->GetTransform();
  igra.shake->SetActive(false);

  igra.k = NapraviKontrolu(engine, igra.ekran, kamere, polje, majmuni, banane, hud, igra.shake, switcher);
  PoveziKrajeveStaza(polje, majmuni);
  return igra;
}

}  // namespace

void NapraviIgru(platform::Engine& engine) {
  NapraviZvuke(engine);
  // The achievement rules join the game-services wrapper of the loading scene the first time the
  // game scene loads, and stay. Their start-up pass thus runs once the wrapper's silent sign-in
  // (begun seconds earlier, on the loading scene) has had time to finish.
  if (GPlaySkripta::instance != nullptr && engine.Find("AchCounter") == nullptr) {
    engine.CreateObject("AchCounter")->AddComponent<AchCounter>()->gPlay = GPlaySkripta::instance;
  }
  const Kamere kamere = NapraviKamere(engine);

  // The switcher comes first, so that its start (which opens the first screen) runs before any
  // screen's.
  GameObject* ekrani = Objekat(engine, "Ekrani", nullptr, {}, kSlojHud);
  auto* switcher = ekrani->AddComponent<kontrolaEkrana>();

  // The screens put their localized texts here.
  TekstoviIgre tekstovi;

  GameObject* pauza = NapraviPauzaEkran(engine, ekrani, kamere, tekstovi);
  KrajEkran kraj = NapraviKrajIgreEkran(engine, ekrani, kamere, tekstovi);
  GameObject* mapa = NapraviMapu(engine, ekrani, kamere, tekstovi);
  const IgraEkran igra = NapraviIgraEkran(engine, ekrani, kamere, tekstovi, switcher);

  auto* pauzaEkran = pauza->GetComponent<PauzaEkran>();
  pauzaEkran->upaliEkran = switcher;
  pauzaEkran->shakeEfekat = igra.shake;

  igra.ekran->SetActive(false);

  GameObject* podesavanja = NapraviPodesavanja(engine, ekrani, kamere, tekstovi);
  GameObject* jezici = NapraviBiracJezika(engine, ekrani, kamere, tekstovi);
  GameObject* tutorijal = NapraviTutorijalEkran(engine, ekrani, kamere, tekstovi);
  GameObject* krediti = NapraviKrediteEkran(engine, ekrani, kamere, tekstovi);
  const OcenaEkrani ocena = NapraviOcenu(engine, ekrani, kamere, tekstovi);

  std::vector<GameObject*>& ekraniSvi = switcher->ekraniSvi;
  ekraniSvi.assign(kontrolaEkrana::kBrojEkrana, nullptr);
  ekraniSvi[kontrolaEkrana::kPauza] = pauza;
  ekraniSvi[kontrolaEkrana::kKrajIgre] = kraj.ekran;
  ekraniSvi[kontrolaEkrana::kMapa] = mapa;
  ekraniSvi[kontrolaEkrana::kIgra] = igra.ekran;
  ekraniSvi[kontrolaEkrana::kPodesavanja] = podesavanja;
  ekraniSvi[kontrolaEkrana::kJezici] = jezici;
  ekraniSvi[kontrolaEkrana::kTutorijal] = tutorijal;
  ekraniSvi[kontrolaEkrana::kKrediti] = krediti;
  switcher->Rate1Ekran = ocena.rate1;
  switcher->tutorijaliEkrani = NapraviTutorijale(engine, kamere, igra.k, tekstovi);
  switcher->glavnaKontrola = igra.k;
  switcher->objektiPobedio = kraj.objektiPobedio;
  switcher->objektiIzgubio = kraj.objektiIzgubio;

  // Last, once every screen has put its texts into the slots: the loader fills them at once.
  xmlParser* jezikSkripta = NapraviJezikSkriptu(engine, tekstovi);
  if (auto* birac = jezici->GetComponent<ChangeLanguageEkran>()) birac->JezikSkripta = jezikSkripta;
}

}  // namespace scenes
