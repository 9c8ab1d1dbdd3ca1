#include <array>
#include <string>
#include <vector>

#include "localization/Jezici.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "platform/render/TextMesh.hpp"
#include "scenes/IgraDelovi.hpp"
#include "scenes/Oblici.hpp"
#include "scenes/TekstoviIgre.hpp"
#include "screens/ChangeLanguageEkran.hpp"
#include "screens/CreditsEkran.hpp"
#include "screens/Rate1Ekran.hpp"
#include "screens/Rate2Ekran.hpp"
#include "screens/SettingsEkran.hpp"
#include "screens/TutorijalEkran.hpp"
#include "screens/kontrolaEkrana.hpp"

// The settings screen, the language picker, the tutorial screen, the credits and the two rating
// prompts. The four screens fill the whole 540x960 view of the HUD camera (10 x 5.625 units);
// the prompts lie in front of the world map and take every tap that misses their buttons.
namespace scenes {
namespace {

using platform::Color;
using platform::GameObject;
using platform::SpriteShape;
using platform::TextAnchor;
using platform::TextMesh;
using platform::Vec2;
using platform::Vec3;

constexpr float kZEkrana = -2.0f;  // the full screens, each alone on the view
constexpr float kZOcene1 = -7.0f;  // the prompts, in front of the world map
constexpr float kZOcene2 = -7.5f;
constexpr Vec2 kCeoEkran{6.2f, 10.4f};

const Color kSvetao = Color::Rgb(255, 243, 160);
// The long wooden rows of the settings screen.
constexpr Vec2 kSiroko{3.8f, 0.7f};

// A background over the whole view whose box takes the taps that miss every button, so that a
// tap on empty space still completes on this screen and never reaches one underneath.
void Pozadina(platform::Engine& engine, const std::string& ime, GameObject* ekran, Color boja, int sortiranje,
              int red) {
  GameObject* p =
      Deo(engine, ime, ekran, {0, 0, 0.2f}, SpriteShape::Rectangle, kCeoEkran, boja, sortiranje, red);
  p->AddComponent<platform::BoxCollider>()->SetSize({kCeoEkran.x, kCeoEkran.y, 0.2f});
}

// The same with a drawn backdrop (jungle light and a wooden board with the title's plank).
void PozadinaSlika(platform::Engine& engine, const std::string& ime, GameObject* ekran,
                   const std::string& slika) {
  GameObject* p = DeoUi(engine, ime, ekran, {0, 0, 0.2f}, slika, kCeoEkran, kSortHud, 0);
  p->AddComponent<platform::BoxCollider>()->SetSize({kCeoEkran.x, kCeoEkran.y, 0.2f});
}

// ---- Flags ----

// The flag of the language at `pozicija` of the language table, a drawing of 3 x 2.
std::string Zastava(int pozicija) { return "zastava" + std::to_string(pozicija); }

// ---- Settings ----

// A switch button with its two looks as children; the screen shows one of them. The looks are
// drawn (a bright note or speaker and a tick when on, crossed out and grey when off), so the
// switch says the same in every language.
GameObject* Prekidac(platform::Engine& engine, const std::string& ime, GameObject* roditelj, Vec3 pozicija,
                     const std::string& slika, GameObject** upaljen, GameObject** ugasen) {
  const Vec2 velicina{1.3f, 0.65f};
  GameObject* d = Dugme(engine, ime, roditelj, pozicija, velicina, Color::Rgb(0, 0, 0, 0), "", kSortHud);
  const std::string osnova = ime.substr(0, ime.size() - std::string("Dugme").size());
  *upaljen = DeoUi(engine, osnova + "On", d, {0, 0, -0.01f}, slika + "On", velicina, kSortHud, 11);
  *ugasen = DeoUi(engine, osnova + "Off", d, {0, 0, -0.01f}, slika + "Off", velicina, kSortHud, 11);
  return d;
}

// A round wooden button with an icon on it.
GameObject* DugmeSaIkonom(platform::Engine& engine, const std::string& ime, GameObject* roditelj,
                          Vec3 pozicija, float precnik, const std::string& lice, const std::string& ikona) {
  GameObject* d = DugmeUi(engine, ime, roditelj, pozicija, {precnik, precnik}, lice, "", kSortHud);
  DeoUi(engine, ime + "Ikona", d, {0, 0.02f, -0.01f}, ikona, {precnik * 0.6f, precnik * 0.6f}, kSortHud, 12);
  return d;
}

}  // namespace

GameObject* NapraviPodesavanja(platform::Engine& engine, GameObject* ekrani, const Kamere& kamere,
                               TekstoviIgre& tekstovi) {
  auto& s = tekstovi.slotovi;
  GameObject* ekran = Objekat(engine, "SettingsEkran", ekrani, {0, 0, kZEkrana}, kSlojHud);
  PozadinaSlika(engine, "PodesavanjaPozadina", ekran, "podesavanjaPozadina");

  const TekstISenka naslov = TekstSaSenkom(engine, "PodesavanjaNaslov", ekran, {0, 4.1f, 0}, "Settings", 0.6f,
                                           Color::White(), kSortHud, 3);
  s[slot::kPodesavanjaNaslov] = naslov.tekst;
  s[slot::kPodesavanjaNaslovSenka] = naslov.senka;
  DugmeZatvori(engine, "xDugmeSettings", ekran, {2.25f, 4.4f, -0.1f}, kSortHud);

  auto* podesavanja = ekran->AddComponent<SettingsEkran>();

  const TekstISenka muzika = TekstSaSenkom(engine, "MuzikaNatpis", ekran, {-2.3f, 3.05f, 0}, "Music", 0.42f,
                                           Color::White(), kSortHud, 3, TextAnchor::MiddleLeft);
  s[slot::kMuzika] = muzika.tekst;
  s[slot::kMuzikaSenka] = muzika.senka;
  Prekidac(engine, "MusicDugme", ekran, {1.55f, 3.05f, -0.1f}, "prekidacMuzika", &podesavanja->MusicOn,
           &podesavanja->MusicOff);
  const TekstISenka zvuk = TekstSaSenkom(engine, "ZvukNatpis", ekran, {-2.3f, 2.3f, 0}, "Sound", 0.42f,
                                         Color::White(), kSortHud, 3, TextAnchor::MiddleLeft);
  s[slot::kZvuk] = zvuk.tekst;
  s[slot::kZvukSenka] = zvuk.senka;
  Prekidac(engine, "SoundDugme", ekran, {1.55f, 2.3f, -0.1f}, "prekidacZvuk", &podesavanja->SoundOn,
           &podesavanja->SoundOff);
  // Less motion on screen: no camera shake, softer flashes.
  const TekstISenka pokret =
      TekstSaSenkom(engine, "ManjePokretaNatpis", ekran, {-2.3f, 1.55f, 0}, "Reduced motion", 0.32f,
                    Color::White(), kSortHud, 3, TextAnchor::MiddleLeft);
  s[slot::kManjePokreta] = pokret.tekst;
  s[slot::kManjePokretaSenka] = pokret.senka;
  Prekidac(engine, "ManjePokretaDugme", ekran, {1.55f, 1.55f, -0.1f}, "prekidacPokret",
           &podesavanja->ManjePokretaOn, &podesavanja->ManjePokretaOff);

  s[slot::kJezikPodesavanja] = Tekst(engine, "JezikNatpis", ekran, {-2.3f, 0.8f, 0}, "Language", 0.34f,
                                     Color::White(), kSortHud, 2, TextAnchor::MiddleLeft);
  GameObject* jezik = DugmeUi(engine, "ChangeLanguageDugme", ekran, {0.95f, 0.8f, -0.1f}, {2.7f, 0.8f},
                              "dugmeZeleno", "", kSortHud);
  GameObject* zastave = Objekat(engine, "Zastave", jezik, {-0.9f, 0, -0.01f}, kSlojHud);
  for (int i = 0; i < lokalizacija::kBrojJezika; ++i) {
    GameObject* z =
        DeoUi(engine, "Zastava" + std::to_string(i), zastave, {}, Zastava(i), {0.66f, 0.44f}, kSortHud, 11);
    podesavanja->zastaveDrzava.push_back(z);
  }
  const TekstISenka imeJezika = TekstSaSenkom(engine, "ImeJezika", jezik, {0.4f, 0.09f, -0.01f}, "English",
                                              0.3f, Color::White(), kSortHud, 13);
  tekstovi.imeJezika = imeJezika.tekst;
  tekstovi.imeJezikaSenka = imeJezika.senka;
  s[slot::kJezikDugme] = Tekst(engine, "JezikDugmeNatpis", jezik, {0.4f, -0.22f, -0.01f}, "Language", 0.16f,
                               kSvetao, kSortHud, 12);
  podesavanja->imeJezika = tekstovi.imeJezika;
  podesavanja->imeJezikaSenka = tekstovi.imeJezikaSenka;
  // The row labels have the room left of their switch or button; the button's small label the
  // part right of the flag.
  for (int i : {slot::kMuzika, slot::kMuzikaSenka, slot::kZvuk, slot::kZvukSenka}) s[i]->SetPlace(3.1f, 1);
  for (int i : {slot::kManjePokreta, slot::kManjePokretaSenka}) s[i]->SetPlace(3.1f, 2);
  for (int i : {slot::kManjePokreta, slot::kManjePokretaSenka}) s[i]->SetWrapWidth(3.1f);
  s[slot::kJezikPodesavanja]->SetPlace(1.8f, 1);
  s[slot::kJezikDugme]->SetPlace(1.6f, 1);
  tekstovi.imeJezika->SetPlace(1.6f, 1);

  const auto red = [&](const char* ime, float y, const char* natpis) {
    return DugmeUi(engine, ime, ekran, {0, y, -0.1f}, kSiroko, "dugmeDrvoSiroko", natpis, kSortHud,
                   kNatpisNaDrvetu);
  };
  s[slot::kTutorijalDugme] = Natpis(red("TutorialDugme", -0.15f, "Tutorial"));
  s[slot::kKrediti] = Natpis(red("CreditsDugme", -1.0f, "Credits"));
  s[slot::kPrivatnost] = Natpis(red("PrivacyDugme", -1.85f, "Privacy policy"));
  GameObject* saglasnost = red("ConsentDugme", -2.7f, "Ad consent");
  s[slot::kSaglasnost] = Natpis(saglasnost);
  podesavanja->ConsentDugme = saglasnost;

  DugmeSaIkonom(engine, "MoreGamesDugme", ekran, {-0.7f, -3.85f, -0.1f}, 0.9f, "okrugloDrvo", "ikonaIgre");
  DugmeSaIkonom(engine, "ContactUSDugme", ekran, {0.7f, -3.85f, -0.1f}, 0.9f, "okrugloDrvo", "ikonaPismo");

  podesavanja->HudCamera = kamere.hud;
  podesavanja->upaliEkran = ekrani->GetComponent<kontrolaEkrana>();
  ekran->SetActive(false);
  return ekran;
}

GameObject* NapraviBiracJezika(platform::Engine& engine, GameObject* ekrani, const Kamere& kamere,
                               TekstoviIgre& tekstovi) {
  GameObject* ekran = Objekat(engine, "ChangeLanguageEkran", ekrani, {0, 0, kZEkrana}, kSlojHud);
  PozadinaSlika(engine, "JeziciPozadina", ekran, "jeziciPozadina");
  tekstovi.slotovi[slot::kJezikBiracNaslov] =
      Tekst(engine, "JeziciNaslov", ekran, {0, 4.1f, 0}, "Language", 0.6f, Color::White(), kSortHud, 2);
  DugmeZatvori(engine, "xDugmeChangeLang", ekran, {2.25f, 4.4f, -0.1f}, kSortHud);

  auto* birac = ekran->AddComponent<ChangeLanguageEkran>();
  GameObject* mreza = Objekat(engine, "ZastaveMreza", ekran, {0, 0, -0.1f}, kSlojHud);
  // The marker: a frame behind the selected flag's plate.
  constexpr float kVelicina = 0.86f;  // of the plates and flags, beside the settings screen's
  GameObject* obelezivac = DeoUi(engine, "Obelezivac", mreza, {}, "obelezivac",
                                 {1.42f * kVelicina, 1.0f * kVelicina}, kSortHud, 8);
  birac->Obelezivac = &obelezivac->GetTransform();

  // Three columns of seven: each flag with the language's name in its own words under it (flags
  // alone leave Indonesian and Polish, or the many tricolours, to guesswork).
  constexpr int kKolone = 3;
  const Vec2 ploca{1.24f * kVelicina, 0.84f * kVelicina};
  for (int i = 0; i < lokalizacija::kBrojJezika; ++i) {
    const lokalizacija::Jezik& jezik = lokalizacija::SviJezici()[static_cast<std::size_t>(i)];
    const int kolona = i % kKolone;
    const int red = i / kKolone;
    const float x = (kolona - 1) * 1.75f;
    const float y = 3.25f - red * 1.16f;
    // The flag's own shape is a plate under its bands; the picker tints it to mark the choice.
    GameObject* z = DugmeUi(engine, std::string(ChangeLanguageEkran::kImeZastave) + std::to_string(i), mreza,
                            {x, y, 0}, ploca, "zastavaPloca", "", kSortHud);
    DeoUi(engine, "Zastava", z, {0, 0.02f, -0.01f}, Zastava(i), {1.05f * kVelicina, 0.7f * kVelicina},
          kSortHud, 11);
    TextMesh* ime = Tekst(engine, "JezikIme" + std::to_string(i), z, {0, -0.52f, -0.01f},
                          std::string(jezik.prikaz), 0.2f, Color::White(), kSortHud, 12);
    ime->SetFont(std::string(lokalizacija::FontZaPismo(jezik.pismo)));
    ime->SetPlace(1.65f, 1);
    birac->zastaveDrzava.push_back(z);
  }
  birac->HudCamera = kamere.hud;
  birac->upaliEkran = ekrani->GetComponent<kontrolaEkrana>();
  ekran->SetActive(false);
  return ekran;
}

GameObject* NapraviTutorijalEkran(platform::Engine& engine, GameObject* ekrani, const Kamere& kamere,
                                  TekstoviIgre& tekstovi) {
  auto& s = tekstovi.slotovi;
  GameObject* ekran = Objekat(engine, "TutorijalEkran", ekrani, {0, 0, kZEkrana}, kSlojHud);
  PozadinaSlika(engine, "TutorijalPozadina", ekran, "tutorijalEkranPozadina");
  s[slot::kTutorijalNaslov] =
      Tekst(engine, "TutorijalNaslov", ekran, {0, 4.1f, 0}, "Tutorial", 0.6f, Color::White(), kSortHud, 2);
  DugmeZatvori(engine, "xDugmeTutEkran", ekran, {2.25f, 4.4f, -0.1f}, kSortHud);

  // Every world's rule, one row each under the title: the world's number on its leaf badge, the
  // picture of its tutorial card and the rule in words (up to three lines).
  struct Red {
    int slot;
    const char* tekst;
  };
  const Red redovi[] = {
      {slot::kTutorijalEkranSvet1, "Tap to fire a banana and hit the monkeys."},
      {slot::kTutorijalEkranSvet2, "The monkeys walk now. Make sure your bombs miss them!"},
      {slot::kTutorijalEkranSvet3, "Fire when the sphere points at yellow. Green shrinks, red is a bomb!"},
      {slot::kTutorijalEkranSvet4, "A shrink banana makes the monkey it hits smaller. Aim carefully!"},
      {slot::kTutorijalEkranStani, "The monkeys stop now and then. Time your shot!"},
      {slot::kTutorijalEkranSvet6, "You have 90 seconds. Hurry up!"},
      {slot::kTutorijalEkranNaizmenicno, "Hit the monkeys in turn."},
      {slot::kTutorijalEkranSve, "All the rules together!"},
      {slot::kTutorijalEkranBeskonacno, "An endless world. How long can you last?"},
  };
  constexpr float kPrviRed = 3.05f;
  constexpr float kRazmak = 0.9f;
  constexpr float kSirinaTeksta = 3.0f;
  float y = kPrviRed;
  int svet = 1;
  for (const Red& r : redovi) {
    const std::string n = std::to_string(svet);
    GameObject* red = Objekat(engine, "TutorijalRed" + n, ekran, {0, y, 0}, kSlojHud);
    DeoSlika(engine, "TutorijalRedSlika", red, {-1.75f, 0, 0}, "tutorijal" + n, {1.41f, 0.78f}, kSortHud, 3);
    GameObject* znacka = DeoSlika(engine, "TutorijalRedZnacka", red, {-2.5f, 0.3f, -0.01f}, "znacka",
                                  {0.42f, 0.42f}, kSortHud, 4);
    Tekst(engine, "TutorijalRedBroj", znacka, {0, 0, -0.01f}, n, 0.24f, Color::White(), kSortHud, 5);
    platform::TextMesh* tekst = Tekst(engine, "TutorijalTekstSvet" + n, red, {0.75f, 0, 0}, r.tekst, 0.21f,
                                      Color::White(), kSortHud, 3);
    tekst->SetWrapWidth(kSirinaTeksta);
    tekst->SetPlace(kSirinaTeksta + 0.1f, 3);
    s[r.slot] = tekst;
    y -= kRazmak;
    ++svet;
  }

  auto* tutorijal = ekran->AddComponent<TutorijalEkran>();
  tutorijal->HudCamera = kamere.hud;
  tutorijal->upaliEkran = ekrani->GetComponent<kontrolaEkrana>();
  ekran->SetActive(false);
  return ekran;
}

GameObject* NapraviKrediteEkran(platform::Engine& engine, GameObject* ekrani, const Kamere& kamere,
                                TekstoviIgre& tekstovi) {
  auto& s = tekstovi.slotovi;
  GameObject* ekran = Objekat(engine, "CreditsEkran", ekrani, {0, 0, kZEkrana}, kSlojHud);
  PozadinaSlika(engine, "KreditiPozadina", ekran, "kreditiPozadina");
  Tekst(engine, "KreditiNaslov", ekran, {0, 4.1f, 0}, "Bananorbit", 0.6f, Color::Rgb(250, 215, 60), kSortHud,
        2);
  DugmeZatvori(engine, "xDugmeCreditsEkran", ekran, {2.25f, 4.4f, -0.1f}, kSortHud);

  s[slot::kIgruNapravio] =
      Tekst(engine, "IgruNapravioNatpis", ekran, {0, 2.9f, 0}, "Game by", 0.32f, kSvetao, kSortHud, 2);
  Tekst(engine, "IgruNapravioIme", ekran, {0, 2.4f, 0}, "Bananorbit", 0.4f, Color::White(), kSortHud, 2);
  // What the game ships: its music, sounds and pictures are its own (made by its synthesizer and
  // drawn for it), its texts are set in the Noto fonts under their licence.
  s[slot::kMuzikuNapravio] = Tekst(engine, "MuzikuNapravioNatpis", ekran, {0, 1.6f, 0},
                                   "Music, sounds and art", 0.32f, kSvetao, kSortHud, 2);
  Tekst(engine, "MuzikuNapravioIme", ekran, {0, 1.1f, 0}, "Bananorbit", 0.4f, Color::White(), kSortHud, 2);
  s[slot::kFontovi] =
      Tekst(engine, "FontoviNatpis", ekran, {0, 0.2f, 0}, "Fonts", 0.32f, kSvetao, kSortHud, 2);
  Tekst(engine, "FontoviImena", ekran, {0, -0.3f, 0}, "Noto Sans, Noto Sans Arabic, Noto Sans Thai", 0.22f,
        Color::White(), kSortHud, 2);
  Tekst(engine, "FontoviLicenca", ekran, {0, -0.7f, 0}, "SIL Open Font License 1.1", 0.22f, kSvetao, kSortHud,
        2);

  // The two pages, as pictures: the fonts' licence and the project that makes them.
  DugmeSaIkonom(engine, "link1Dugme", ekran, {-0.8f, -2.0f, -0.1f}, 1.1f, "okrugloPlavo", "ikonaLicenca");
  DugmeSaIkonom(engine, "link2Dugme", ekran, {0.8f, -2.0f, -0.1f}, 1.1f, "okrugloPlavo", "ikonaAutor");

  auto* krediti = ekran->AddComponent<CreditsEkran>();
  krediti->HudCamera = kamere.hud;
  krediti->upaliEkran = ekrani->GetComponent<kontrolaEkrana>();
  ekran->SetActive(false);
  return ekran;
}

namespace {

// A face button of the first prompt: a happy, a so-so or a sad face.
GameObject* Lice(platform::Engine& engine, const std::string& ime, GameObject* roditelj, float x,
                 const char* lice) {
  GameObject* d = DugmeUi(engine, ime, roditelj, {x, -0.1f, -0.1f}, {1.1f, 1.1f}, lice, "", kSortKraj);
  return d;
}

}  // namespace

OcenaEkrani NapraviOcenu(platform::Engine& engine, GameObject* ekrani, const Kamere& kamere,
                         TekstoviIgre& tekstovi) {
  auto& s = tekstovi.slotovi;
  OcenaEkrani o;
  const Color veo = Color::Rgb(10, 15, 30, 170);
  const Vec2 panel{4.8f, 4.0f};

  o.rate1 = Objekat(engine, "Rate1Ekran", ekrani, {0, 0, kZOcene1}, kSlojHud);
  Pozadina(engine, "Rate1Zastor", o.rate1, veo, kSortKraj, 5);
  GameObject* p1 = DeoUi(engine, "Rate1Panel", o.rate1, {}, "ocenaPanel", panel, kSortKraj, 6);
  s[slot::kOcenaPitanje] = Tekst(engine, "OcenaPitanje", p1, {0, 1.3f, -0.05f}, "Do you like the game?", 0.3f,
                                 Color::White(), kSortKraj, 22);
  DugmeZatvori(engine, "xDugmeRate1Ekran", p1, {2.05f, 1.65f, -0.1f}, kSortKraj);
  GameObject* srecan = Lice(engine, "HappyDugme", p1, -1.5f, "liceSrecno");
  Lice(engine, "NormalDugme", p1, 0, "liceNormalno");
  GameObject* tuzan = Lice(engine, "SadDugme", p1, 1.5f, "liceTuzno");
  s[slot::kOcenaDa] = Tekst(engine, "OcenaDa", p1, {srecan->GetTransform().LocalPosition().x, -1.1f, -0.05f},
                            "Yes!", 0.24f, Color::White(), kSortKraj, 22);
  s[slot::kOcenaNe] = Tekst(engine, "OcenaNe", p1, {tuzan->GetTransform().LocalPosition().x, -1.1f, -0.05f},
                            "Not really", 0.24f, Color::White(), kSortKraj, 22);

  o.rate2 = Objekat(engine, "Rate2Ekran", ekrani, {0, 0, kZOcene2}, kSlojHud);
  Pozadina(engine, "Rate2Zastor", o.rate2, veo, kSortKraj, 5);
  GameObject* p2 = DeoUi(engine, "Rate2Panel", o.rate2, {}, "ocenaPanel", panel, kSortKraj, 6);
  s[slot::kOcenaMolba] =
      Tekst(engine, "OcenaMolba", p2, {0, 1.2f, -0.05f}, "Would you rate us in the store? It helps a lot!",
            0.22f, Color::White(), kSortKraj, 22);
  DugmeZatvori(engine, "xDugmeRate2Ekran", p2, {2.05f, 1.65f, -0.1f}, kSortKraj);
  for (int z = 0; z < 5; ++z) {
    DeoUi(engine, "Zvezda" + std::to_string(z), p2, {-1.2f + 0.6f * z, 0.4f, -0.05f}, "zvezda", {0.5f, 0.5f},
          kSortKraj, 22);
  }
  s[slot::kOcenaOceni] = Natpis(DugmeUi(engine, "YesDugme", p2, {0, -0.55f, -0.1f}, {3.0f, 0.75f},
                                        "dugmeZeleno", "Rate us", kSortKraj));
  s[slot::kOcenaKasnije] = Natpis(DugmeUi(engine, "NoDugme", p2, {0, -1.45f, -0.1f}, {3.0f, 0.6f},
                                          "dugmeDrvoSiroko", "Later", kSortKraj, kNatpisNaDrvetu));

  auto* prva = o.rate1->AddComponent<Rate1Ekran>();
  prva->HudCamera = kamere.hud;
  prva->rate2Ekran = o.rate2;
  auto* druga = o.rate2->AddComponent<Rate2Ekran>();
  druga->HudCamera = kamere.hud;
  o.rate1->SetActive(false);
  o.rate2->SetActive(false);
  return o;
}

}  // namespace scenes
