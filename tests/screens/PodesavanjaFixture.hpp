#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "ScreensFixture.hpp"
#include "localization/xmlParser.hpp"
#include "platform/core/Transform.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/render/TextMesh.hpp"
#include "platform/resources/Resources.hpp"
#include "platform/sdk/OpenUrl.hpp"
#include "scenes/IgraDelovi.hpp"
#include "scenes/Oblici.hpp"
#include "scenes/TekstoviIgre.hpp"
#include "screens/ChangeLanguageEkran.hpp"
#include "screens/SettingsEkran.hpp"
#include "screens/kontrolaEkrana.hpp"

namespace podesavanja::test {

// The settings screens as the game scene builds them: the real HUD camera at 540x960, the
// switcher on "Ekrani" with a stand-in world map in slot 2, the settings screen, the language
// picker, the tutorial screen, the credits and the two rating prompts, the game scene's text
// loader over their slots, the sound bank, and the shipped assets (language files and
// config.json). Nothing is ever launched: opened addresses are recorded in `otvoreno`.
class PodesavanjaTest : public screens::test::ScreensTest {
 protected:
  PodesavanjaTest() {
    kljucevi::Upisi(Skladiste(), kljucevi::Music, kljucevi::kDa);
    kljucevi::Upisi(Skladiste(), kljucevi::Sound, kljucevi::kDa);
    platform::Resources::SetAssetsDir(ASSETS_DIR);
    platform::SetUrlOpener([this](const std::string& adresa) {
      otvoreno.push_back(adresa);
      return true;
    });
  }
  ~PodesavanjaTest() override {
    platform::SetUrlOpener({});
    platform::Resources::SetAssetsDir({});
  }

  // Builds and loads the scene; the store is read by what opens, so write it first.
  void Izgradi() {
    banka = Banka();
    Scena([this](platform::Engine& e) {
      kamere = scenes::NapraviKamere(e);
      platform::GameObject* ekraniObjekat = e.CreateObject("Ekrani");
      ekraniObjekat->SetLayer(scenes::kSlojHud);
      ekrani = ekraniObjekat->AddComponent<kontrolaEkrana>();
      mapa = e.CreateObject("MapaEkran", ekraniObjekat);
      tekstovi = {};
      podesavanja = scenes::NapraviPodesavanja(e, ekraniObjekat, kamere, tekstovi);
      jezici = scenes::NapraviBiracJezika(e, ekraniObjekat, kamere, tekstovi);
      tutorijal = scenes::NapraviTutorijalEkran(e, ekraniObjekat, kamere, tekstovi);
      krediti = scenes::NapraviKrediteEkran(e, ekraniObjekat, kamere, tekstovi);
      ocena = scenes::NapraviOcenu(e, ekraniObjekat, kamere, tekstovi);
      ekrani->ekraniSvi = {nullptr, nullptr, mapa, nullptr, podesavanja, jezici, tutorijal, nullptr, krediti};
      ekrani->Rate1Ekran = ocena.rate1;

      platform::GameObject* lokalizacija = e.CreateObject("xmlParser");
      lokalizacija->SetActive(false);
      ucitavac = lokalizacija->AddComponent<xmlParser>();
      ucitavac->Tekstovi.assign(tekstovi.slotovi.begin(), tekstovi.slotovi.end());
      // The slots of the other screens of the game scene, which are not built here.
      platform::GameObject* ostali = e.CreateObject("OstaliTekstovi");
      ostali->SetActive(false);
      for (platform::TextMesh*& t : ucitavac->Tekstovi) {
        if (t == nullptr) t = e.CreateObject("Tekst", ostali)->AddComponent<platform::TextMesh>("");
      }
      ucitavac->imeJezikaScale = tekstovi.imeJezika;
      ucitavac->imeJezikaScaleShadow = tekstovi.imeJezikaSenka;
      Birac()->JezikSkripta = ucitavac;
      lokalizacija->SetActive(true);
    });
    Ucitaj();
    Step();
  }

  void Otvori(int ekran) {
    ekrani->UpaliEkran(ekran);
    Step();
  }
  SettingsEkran* Settings() { return podesavanja->GetComponent<SettingsEkran>(); }
  ChangeLanguageEkran* Birac() { return jezici->GetComponent<ChangeLanguageEkran>(); }

  // The active object of that name; fails the test when there is none.
  platform::GameObject& N(const std::string& ime) {
    platform::GameObject* o = platform::GameObject::Find(ime);
    EXPECT_NE(o, nullptr) << ime << " is not on screen";
    if (o == nullptr) throw std::runtime_error(ime + " missing");
    return *o;
  }
  void Tapni(const std::string& ime) { Dodirni(N(ime)); }

  int Klikovi() {
    const auto p = Pusteno();
    return static_cast<int>(std::count(p.begin(), p.end(), "zvuk1"));
  }
  int PustanjaMuzike() {
    const auto p = Pusteno();
    return static_cast<int>(std::count(p.begin(), p.end(), "zvuk0"));
  }
  bool MuzikaSvira() { return banka->Zvuci[0]->IsPlaying(); }
  std::string Sacuvano(const kljucevi::Kljuc<std::string>& k) {
    return kljucevi::Procitaj(Skladiste(), k, "(nema)");
  }

  // Index of the only active screen of the switcher, -1 when none or several are on.
  int OtvorenEkran() {
    int otvoren = -1;
    for (int i = 0; i < static_cast<int>(ekrani->ekraniSvi.size()); ++i) {
      platform::GameObject* o = ekrani->ekraniSvi[i];
      if (o == nullptr || !o->ActiveSelf()) continue;
      if (otvoren >= 0) return -1;
      otvoren = i;
    }
    return otvoren;
  }

  kontrolaZvuka* banka = nullptr;
  scenes::Kamere kamere;
  scenes::TekstoviIgre tekstovi;
  scenes::OcenaEkrani ocena;
  kontrolaEkrana* ekrani = nullptr;
  xmlParser* ucitavac = nullptr;
  platform::GameObject *mapa = nullptr, *podesavanja = nullptr, *jezici = nullptr, *tutorijal = nullptr,
                       *krediti = nullptr;
  std::vector<std::string> otvoreno;
};

}  // namespace podesavanja::test
