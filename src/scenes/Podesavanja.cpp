#include <array>
#include <string>
#include <vector>

#include "localization/ChangeLanguageEkran.hpp"
#include "localization/CreditsEkran.hpp"
#include "localization/Jezici.hpp"
#include "localization/Rate1Ekran.hpp"
#include "localization/Rate2Ekran.hpp"
#include "localization/SettingsEkran.hpp"
#include "platform/core/Engine.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "platform/render/TextMesh.hpp"
#include "screens/TutorijalEkran.hpp"
#include "screens/kontrolaEkrana.hpp"
#include "scenes/IgraDelovi.hpp"
#include "scenes/Oblici.hpp"
#include "scenes/TekstoviIgre.hpp"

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

const Color kPozadina = Color::Rgb(28, 52, 82);
const Color kDugmeBoja = Color::Rgb(70, 120, 190);
const Color kZatvori = Color::Rgb(200, 70, 70);
const Color kSenka = Color::Rgb(0, 0, 0, 140);
const Color kSvetao = Color::Rgb(210, 225, 240);

// A background over the whole view whose box takes the taps that miss every button, so that a
// tap on empty space still completes on this screen and never reaches one underneath.
void Pozadina(platform::Engine& engine, const std::string& ime, GameObject* ekran, Color boja, int sortiranje,
              int red) {
  GameObject* p = Deo(engine, ime, ekran, {0, 0, 0.2f}, SpriteShape::Rectangle, kCeoEkran, boja, sortiranje, red);
  p->AddComponent<platform::BoxCollider>()->SetSize({kCeoEkran.x, kCeoEkran.y, 0.2f});
}

// A text with a dark copy a little behind and below it, each its own localized slot.
TextMesh* TekstSaSenkom(platform::Engine& engine, const std::string& ime, GameObject* roditelj, Vec3 pozicija,
                        const std::string& tekst, float velicina, Color boja, int sortiranje, int red, TextMesh** senka,
                        TextAnchor sidro = TextAnchor::MiddleCenter) {
  *senka = Tekst(engine, ime + "Senka", roditelj, {pozicija.x + 0.035f, pozicija.y - 0.035f, pozicija.z + 0.005f},
                 tekst, velicina, kSenka, sortiranje, red, sidro);
  return Tekst(engine, ime, roditelj, pozicija, tekst, velicina, boja, sortiranje, red + 1, sidro);
}

GameObject* Zatvori(platform::Engine& engine, const std::string& ime, GameObject* roditelj, Vec3 pozicija,
                    int sortiranje) {
  return Dugme(engine, ime, roditelj, pozicija, {0.6f, 0.6f}, kZatvori, "x", sortiranje);
}

// ---- Flags ----

// A band of a flag: a rectangle in flag units (the flag is 1 x 1, centred on its origin).
struct PoljeZastave {
  float x, y, w, h;
  Color boja;
  SpriteShape oblik = SpriteShape::Rectangle;
  float ugao = 0;  // degrees, for the diagonals
};

std::vector<PoljeZastave> Vodoravno(std::initializer_list<std::pair<Color, float>> trake) {
  float ukupno = 0;
  for (const auto& t : trake) ukupno += t.second;
  std::vector<PoljeZastave> p;
  float vrh = 0.5f;
  for (const auto& [boja, udeo] : trake) {
    const float h = udeo / ukupno;
    p.push_back({0, vrh - h / 2, 1, h, boja});
    vrh -= h;
  }
  return p;
}

std::vector<PoljeZastave> Uspravno(std::initializer_list<std::pair<Color, float>> trake) {
  float ukupno = 0;
  for (const auto& t : trake) ukupno += t.second;
  std::vector<PoljeZastave> p;
  float levo = -0.5f;
  for (const auto& [boja, udeo] : trake) {
    const float w = udeo / ukupno;
    p.push_back({levo + w / 2, 0, w, 1, boja});
    levo += w;
  }
  return p;
}

std::vector<PoljeZastave> Dodaj(std::vector<PoljeZastave> p, std::initializer_list<PoljeZastave> jos) {
  p.insert(p.end(), jos);
  return p;
}

// Simple shapes of each language's flag, in the order of the language table.
std::vector<PoljeZastave> Zastava(int pozicija) {
  const Color crvena = Color::Rgb(206, 32, 41), bela = Color::White(), plava = Color::Rgb(0, 56, 147),
              zuta = Color::Rgb(252, 209, 22), zelena = Color::Rgb(0, 122, 61), crna = Color::Rgb(20, 20, 20),
              tamnoPlava = Color::Rgb(1, 33, 105), nebo = Color::Rgb(0, 114, 188);
  switch (pozicija) {
    case 0:  // English
      return {{0, 0, 1, 1, tamnoPlava},
              {0, 0, 1.42f, 0.2f, bela, SpriteShape::Rectangle, 45},
              {0, 0, 1.42f, 0.2f, bela, SpriteShape::Rectangle, -45},
              {0, 0, 1.42f, 0.07f, crvena, SpriteShape::Rectangle, 45},
              {0, 0, 1.42f, 0.07f, crvena, SpriteShape::Rectangle, -45},
              {0, 0, 1, 0.3f, bela},
              {0, 0, 0.2f, 1, bela},
              {0, 0, 1, 0.16f, crvena},
              {0, 0, 0.11f, 1, crvena}};
    case 1:  // French
      return Uspravno({{plava, 1}, {bela, 1}, {crvena, 1}});
    case 2:  // Spanish
      return Vodoravno({{crvena, 1}, {zuta, 2}, {crvena, 1}});
    case 3:  // Russian
      return Vodoravno({{bela, 1}, {plava, 1}, {crvena, 1}});
    case 4:  // Portuguese
      return Dodaj(Uspravno({{zelena, 2}, {crvena, 3}}), {{-0.1f, 0, 0.3f, 0.45f, zuta, SpriteShape::Ellipse}});
    case 5:  // German
      return Vodoravno({{crna, 1}, {crvena, 1}, {zuta, 1}});
    case 6:  // Arabic
      return {{0, 0, 1, 1, zelena}, {0, 0.02f, 0.6f, 0.12f, bela}, {0, -0.2f, 0.5f, 0.05f, bela}};
    case 7:  // Dutch
      return Vodoravno({{crvena, 1}, {bela, 1}, {plava, 1}});
    case 8:  // Turkish: a crescent (a white disc cut by a red one) and a star
      return {{0, 0, 1, 1, crvena},
              {-0.12f, 0, 0.34f, 0.5f, bela, SpriteShape::Ellipse},
              {-0.07f, 0, 0.28f, 0.41f, crvena, SpriteShape::Ellipse},
              {0.14f, 0, 0.1f, 0.15f, bela, SpriteShape::Ellipse}};
    case 9:  // Danish
      return {{0, 0, 1, 1, crvena}, {0, 0, 1, 0.14f, bela}, {-0.14f, 0, 0.1f, 1, bela}};
    case 10:  // Italian
      return Uspravno({{zelena, 1}, {bela, 1}, {crvena, 1}});
    case 11:  // Vietnamese
      return {{0, 0, 1, 1, crvena}, {0, 0, 0.28f, 0.42f, zuta, SpriteShape::Ellipse}};
    case 12:  // Malay
      return Dodaj(
          Vodoravno({{crvena, 1}, {bela, 1}, {crvena, 1}, {bela, 1}, {crvena, 1}, {bela, 1}, {crvena, 1}}),
          {{-0.25f, 0.25f, 0.5f, 0.5f, tamnoPlava}, {-0.28f, 0.25f, 0.14f, 0.25f, zuta, SpriteShape::Ellipse}});
    case 13:  // Indonesian
      return Vodoravno({{crvena, 1}, {bela, 1}});
    case 14:  // Thai
      return Vodoravno({{crvena, 1}, {bela, 1}, {tamnoPlava, 2}, {bela, 1}, {crvena, 1}});
    case 15:  // Serbian
      return Vodoravno({{crvena, 1}, {plava, 1}, {bela, 1}});
    case 16:  // Croatian
      return Dodaj(
          Vodoravno({{crvena, 1}, {bela, 1}, {nebo, 1}}),
          {{0, 0, 0.2f, 0.3f, bela}, {-0.05f, 0.075f, 0.1f, 0.15f, crvena}, {0.05f, -0.075f, 0.1f, 0.15f, crvena}});
    default:  // Polish
      return Vodoravno({{bela, 1}, {crvena, 1}});
  }
}

// The flag of `pozicija` drawn under `roditelj`, `velicina` world units large.
void NacrtajZastavu(platform::Engine& engine, GameObject* roditelj, int pozicija, Vec2 velicina, int sortiranje,
                    int red) {
  int i = 0;
  for (const PoljeZastave& p : Zastava(pozicija)) {
    GameObject* deo =
        Deo(engine, "Polje" + std::to_string(i), roditelj, {p.x * velicina.x, p.y * velicina.y, -0.001f * (i + 1)},
            p.oblik, {p.w * velicina.x, p.h * velicina.y}, p.boja, sortiranje, red + i);
    if (p.ugao != 0) {
      // A diagonal runs corner to corner of the flag whatever its proportions: drawn on a unit
      // square, turned, then stretched with the flag.
      deo->GetComponent<platform::SpriteRenderer>()->SetSize({p.w, p.h});
      GameObject* okvir = Objekat(engine, "Dijagonala" + std::to_string(i), roditelj,
                                  deo->GetTransform().LocalPosition(), roditelj->Layer());
      okvir->GetTransform().SetLocalScale({velicina.x, velicina.y, 1});
      deo->SetParent(okvir, false);
      deo->GetTransform().SetLocalPosition({});
      deo->GetTransform().SetLocalEulerAngles({0, 0, p.ugao});
    }
    ++i;
  }
}

// ---- Settings ----

// A switch button with its two looks as children; the screen shows one of them.
GameObject* Prekidac(platform::Engine& engine, const std::string& ime, GameObject* roditelj, Vec3 pozicija,
                     GameObject** upaljen, GameObject** ugasen) {
  const Vec2 velicina{1.3f, 0.65f};
  GameObject* d = Dugme(engine, ime, roditelj, pozicija, velicina, Color::Rgb(40, 40, 40), "", kSortHud);
  const std::string osnova = ime.substr(0, ime.size() - std::string("Dugme").size());
  *upaljen = Deo(engine, osnova + "On", d, {0, 0, -0.01f}, SpriteShape::Rectangle, velicina, Color::Rgb(60, 170, 90),
                 kSortHud, 11);
  Tekst(engine, osnova + "OnNatpis", *upaljen, {0, 0, -0.01f}, "ON", 0.3f, Color::White(), kSortHud, 12);
  *ugasen = Deo(engine, osnova + "Off", d, {0, 0, -0.01f}, SpriteShape::Rectangle, velicina, Color::Rgb(120, 120, 130),
                kSortHud, 11);
  Tekst(engine, osnova + "OffNatpis", *ugasen, {0, 0, -0.01f}, "OFF", 0.3f, Color::Rgb(230, 230, 230), kSortHud, 12);
  return d;
}

// Small pictures on the buttons that have no word of their own.
void IkonaIgara(platform::Engine& engine, GameObject* dugme) {
  const Color boje[] = {Color::Rgb(250, 215, 60), Color::Rgb(120, 200, 90), Color::Rgb(240, 120, 90),
                        Color::Rgb(120, 180, 240)};
  for (int i = 0; i < 4; ++i) {
    const float x = (i % 2 == 0 ? -0.15f : 0.15f), y = (i < 2 ? 0.15f : -0.15f);
    Deo(engine, "Kvadrat" + std::to_string(i), dugme, {x, y, -0.01f}, SpriteShape::Rectangle, {0.24f, 0.24f}, boje[i],
        kSortHud, 12);
  }
}

void IkonaPisma(platform::Engine& engine, GameObject* dugme) {
  Deo(engine, "Koverta", dugme, {0, 0, -0.01f}, SpriteShape::Rectangle, {0.56f, 0.38f}, Color::White(), kSortHud, 12);
  for (float s : {-1.0f, 1.0f}) {
    GameObject* linija = Deo(engine, s < 0 ? "PreklopLevo" : "PreklopDesno", dugme, {s * 0.13f, 0.07f, -0.02f},
                             SpriteShape::Rectangle, {0.32f, 0.04f}, Color::Rgb(90, 110, 140), kSortHud, 13);
    linija->GetTransform().SetLocalEulerAngles({0, 0, -s * 32.0f});
  }
}

}  // namespace

GameObject* NapraviPodesavanja(platform::Engine& engine, GameObject* ekrani, const Kamere& kamere,
                               TekstoviIgre& tekstovi) {
  auto& s = tekstovi.slotovi;
  GameObject* ekran = Objekat(engine, "SettingsEkran", ekrani, {0, 0, kZEkrana}, kSlojHud);
  Pozadina(engine, "PodesavanjaPozadina", ekran, kPozadina, kSortHud, 0);

  s[slot::kPodesavanjaNaslov] = TekstSaSenkom(engine, "PodesavanjaNaslov", ekran, {0, 4.1f, 0}, "Settings", 0.6f,
                                              Color::White(), kSortHud, 2, &s[slot::kPodesavanjaNaslovSenka]);
  Zatvori(engine, "xDugmeSettings", ekran, {2.25f, 4.4f, -0.1f}, kSortHud);

  auto* podesavanja = ekran->AddComponent<SettingsEkran>();

  s[slot::kMuzika] = TekstSaSenkom(engine, "MuzikaNatpis", ekran, {-2.3f, 2.9f, 0}, "Music", 0.42f, Color::White(),
                                   kSortHud, 2, &s[slot::kMuzikaSenka], TextAnchor::MiddleLeft);
  Prekidac(engine, "MusicDugme", ekran, {1.55f, 2.9f, -0.1f}, &podesavanja->MusicOn, &podesavanja->MusicOff);
  s[slot::kZvuk] = TekstSaSenkom(engine, "ZvukNatpis", ekran, {-2.3f, 2.0f, 0}, "Sound", 0.42f, Color::White(),
                                 kSortHud, 2, &s[slot::kZvukSenka], TextAnchor::MiddleLeft);
  Prekidac(engine, "SoundDugme", ekran, {1.55f, 2.0f, -0.1f}, &podesavanja->SoundOn, &podesavanja->SoundOff);

  s[slot::kJezikPodesavanja] = Tekst(engine, "JezikNatpis", ekran, {-2.3f, 1.1f, 0}, "Language", 0.34f, Color::White(),
                                     kSortHud, 2, TextAnchor::MiddleLeft);
  GameObject* jezik =
      Dugme(engine, "ChangeLanguageDugme", ekran, {0.95f, 1.1f, -0.1f}, {2.7f, 0.8f}, kDugmeBoja, "", kSortHud);
  GameObject* zastave = Objekat(engine, "Zastave", jezik, {-0.9f, 0, -0.01f}, kSlojHud);
  for (int i = 0; i < lokalizacija::kBrojJezika; ++i) {
    GameObject* z = Objekat(engine, "Zastava" + std::to_string(i), zastave, {}, kSlojHud);
    NacrtajZastavu(engine, z, i, {0.66f, 0.44f}, kSortHud, 11);
    podesavanja->zastaveDrzava.push_back(z);
  }
  tekstovi.imeJezika = TekstSaSenkom(engine, "ImeJezika", jezik, {0.4f, 0.09f, -0.01f}, "English", 0.3f, Color::White(),
                                     kSortHud, 12, &tekstovi.imeJezikaSenka);
  s[slot::kJezikDugme] =
      Tekst(engine, "JezikDugmeNatpis", jezik, {0.4f, -0.22f, -0.01f}, "Language", 0.16f, kSvetao, kSortHud, 12);
  podesavanja->imeJezika = tekstovi.imeJezika;
  podesavanja->imeJezikaSenka = tekstovi.imeJezikaSenka;
  // The row labels have the room left of their switch or button; the button's small label the
  // part right of the flag.
  for (int i : {slot::kMuzika, slot::kMuzikaSenka, slot::kZvuk, slot::kZvukSenka}) s[i]->SetPlace(3.1f, 1);
  s[slot::kJezikPodesavanja]->SetPlace(1.8f, 1);
  s[slot::kJezikDugme]->SetPlace(1.6f, 1);
  tekstovi.imeJezika->SetPlace(1.6f, 1);

  const Vec2 siroko{3.8f, 0.7f};
  s[slot::kTutorijalDugme] =
      Natpis(Dugme(engine, "TutorialDugme", ekran, {0, 0.05f, -0.1f}, siroko, kDugmeBoja, "Tutorial", kSortHud));
  s[slot::kKrediti] =
      Natpis(Dugme(engine, "CreditsDugme", ekran, {0, -0.85f, -0.1f}, siroko, kDugmeBoja, "Credits", kSortHud));
  s[slot::kPrivatnost] = Natpis(Dugme(engine, "PrivacyDugme", ekran, {0, -1.75f, -0.1f}, siroko,
                                      Color::Rgb(90, 100, 150), "Privacy policy", kSortHud));
  GameObject* saglasnost = Dugme(engine, "ConsentDugme", ekran, {0, -2.65f, -0.1f}, siroko, Color::Rgb(90, 100, 150),
                                 "Ad consent", kSortHud);
  s[slot::kSaglasnost] = Natpis(saglasnost);
  podesavanja->ConsentDugme = saglasnost;

  IkonaIgara(engine, Dugme(engine, "MoreGamesDugme", ekran, {-0.7f, -3.85f, -0.1f}, {0.9f, 0.9f},
                           Color::Rgb(60, 90, 140), "", kSortHud));
  IkonaPisma(engine, Dugme(engine, "ContactUSDugme", ekran, {0.7f, -3.85f, -0.1f}, {0.9f, 0.9f},
                           Color::Rgb(60, 90, 140), "", kSortHud));

  podesavanja->HudCamera = kamere.hud;
  podesavanja->upaliEkran = ekrani->GetComponent<kontrolaEkrana>();
  ekran->SetActive(false);
  return ekran;
}

GameObject* NapraviBiracJezika(platform::Engine& engine, GameObject* ekrani, const Kamere& kamere,
                               TekstoviIgre& tekstovi) {
  GameObject* ekran = Objekat(engine, "ChangeLanguageEkran", ekrani, {0, 0, kZEkrana}, kSlojHud);
  Pozadina(engine, "JeziciPozadina", ekran, kPozadina, kSortHud, 0);
  tekstovi.slotovi[slot::kJezikBiracNaslov] =
      Tekst(engine, "JeziciNaslov", ekran, {0, 4.1f, 0}, "Language", 0.6f, Color::White(), kSortHud, 2);
  Zatvori(engine, "xDugmeChangeLang", ekran, {2.25f, 4.4f, -0.1f}, kSortHud);

  auto* birac = ekran->AddComponent<ChangeLanguageEkran>();
  GameObject* mreza = Objekat(engine, "ZastaveMreza", ekran, {0, 0, -0.1f}, kSlojHud);
  // The marker: a frame behind the selected flag's plate.
  GameObject* obelezivac = Deo(engine, "Obelezivac", mreza, {}, SpriteShape::Rectangle, {1.42f, 1.0f},
                               Color::Rgb(250, 215, 60), kSortHud, 8);
  birac->Obelezivac = &obelezivac->GetTransform();

  constexpr int kKolone = 3;
  const Vec2 ploca{1.24f, 0.84f};
  for (int i = 0; i < lokalizacija::kBrojJezika; ++i) {
    const float x = (i % kKolone - 1) * 1.7f;
    const float y = 2.85f - (i / kKolone) * 1.25f;
    // The flag's own shape is a plate under its bands; the picker tints it to mark the choice.
    GameObject* z = Dugme(engine, std::string(ChangeLanguageEkran::kImeZastave) + std::to_string(i), mreza, {x, y, 0},
                          ploca, Color::White(), "", kSortHud);
    NacrtajZastavu(engine, z, i, {ploca.x - 0.12f, ploca.y - 0.12f}, kSortHud, 11);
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
  Pozadina(engine, "TutorijalPozadina", ekran, Color::Rgb(30, 70, 60), kSortHud, 0);
  s[slot::kTutorijalNaslov] =
      Tekst(engine, "TutorijalNaslov", ekran, {0, 4.1f, 0}, "Tutorial", 0.6f, Color::White(), kSortHud, 2);
  Zatvori(engine, "xDugmeTutEkran", ekran, {2.25f, 4.4f, -0.1f}, kSortHud);

  const Color banana = Color::Rgb(250, 215, 60), majmun = Color::Rgb(140, 90, 50), sfera = Color::Rgb(90, 160, 230);
  struct Red {
    const char* ime;
    int slot;
    const char* tekst;
  };
  const Red redovi[] = {
      {"Stani", slot::kTutorijalEkranStani, "The monkeys stop now and then. Time your shot!"},
      {"Naizmenicno", slot::kTutorijalEkranNaizmenicno, "Hit the monkeys in turn."},
      {"Sve", slot::kTutorijalEkranSve, "All the rules together!"},
      {"Beskonacno", slot::kTutorijalEkranBeskonacno, "An endless world. How long can you last?"},
  };
  float y = 2.75f;
  int k = 0;
  for (const Red& r : redovi) {
    GameObject* slika = Objekat(engine, std::string("Slika") + r.ime, ekran, {0, y + 0.4f, 0}, kSlojHud);
    Deo(engine, "Sfera", slika, {0, 0, 0}, SpriteShape::Ellipse, {0.5f, 0.5f}, sfera, kSortHud, 3);
    // The monkeys of each picture: standing, one marked as the next target, several, many.
    for (int m = 0; m <= k; ++m) {
      const float mx = 0.7f + 0.32f * m;
      Deo(engine, "MajmunDesno" + std::to_string(m), slika, {mx, 0, 0}, SpriteShape::Ellipse, {0.28f, 0.32f},
          k == 1 && m == 0 ? Color::Rgb(240, 90, 80) : majmun, kSortHud, 3);
      Deo(engine, "MajmunLevo" + std::to_string(m), slika, {-mx, 0, 0}, SpriteShape::Ellipse, {0.28f, 0.32f}, majmun,
          kSortHud, 3);
    }
    Deo(engine, "Banana", slika, {0.38f, 0.05f, -0.01f}, SpriteShape::Ellipse, {0.12f, 0.3f}, banana, kSortHud, 4);
    s[r.slot] = Tekst(engine, std::string("TutorijalTekst") + r.ime, ekran, {0, y - 0.35f, 0}, r.tekst, 0.24f,
                      Color::White(), kSortHud, 2);
    y -= 1.95f;
    ++k;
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
  Pozadina(engine, "KreditiPozadina", ekran, kPozadina, kSortHud, 0);
  Tekst(engine, "KreditiNaslov", ekran, {0, 4.1f, 0}, "Bananorbit", 0.6f, Color::Rgb(250, 215, 60), kSortHud, 2);
  Zatvori(engine, "xDugmeCreditsEkran", ekran, {2.25f, 4.4f, -0.1f}, kSortHud);

  s[slot::kIgruNapravio] =
      Tekst(engine, "IgruNapravioNatpis", ekran, {0, 2.9f, 0}, "Game by", 0.32f, kSvetao, kSortHud, 2);
  Tekst(engine, "IgruNapravioIme", ekran, {0, 2.4f, 0}, "Bananorbit Games", 0.4f, Color::White(), kSortHud, 2);
  s[slot::kMuzikuNapravio] =
      Tekst(engine, "MuzikuNapravioNatpis", ekran, {0, 1.5f, 0}, "Music by", 0.32f, kSvetao, kSortHud, 2);
  Tekst(engine, "MuzikuNapravioIme", ekran, {0, 1.0f, 0}, "Kevin MacLeod (incompetech.com)", 0.3f, Color::White(),
        kSortHud, 2);
  Tekst(engine, "MuzikaPesma", ekran, {0, 0.55f, 0}, "\"Monkeys Spinning Monkeys\"", 0.26f, Color::White(), kSortHud,
        2);
  Tekst(engine, "MuzikaLicenca", ekran, {0, 0.1f, 0}, "Licensed under Creative Commons: By Attribution 3.0", 0.17f,
        kSvetao, kSortHud, 2);

  const Vec2 siroko{3.8f, 0.7f};
  Dugme(engine, "link1Dugme", ekran, {0, -1.1f, -0.1f}, siroko, kDugmeBoja, "CC BY 3.0", kSortHud);
  Dugme(engine, "link2Dugme", ekran, {0, -2.0f, -0.1f}, siroko, kDugmeBoja, "incompetech.com", kSortHud);
  Dugme(engine, "link3Dugme", ekran, {0, -2.9f, -0.1f}, siroko, kDugmeBoja, "Monkeys Spinning Monkeys", kSortHud);

  auto* krediti = ekran->AddComponent<CreditsEkran>();
  krediti->HudCamera = kamere.hud;
  krediti->upaliEkran = ekrani->GetComponent<kontrolaEkrana>();
  ekran->SetActive(false);
  return ekran;
}

namespace {

// A face button of the first prompt: `usta` tells the mouth (1 smile, 0 straight, -1 frown).
GameObject* Lice(platform::Engine& engine, const std::string& ime, GameObject* roditelj, float x, int usta,
                 Color boja) {
  GameObject* d =
      Dugme(engine, ime, roditelj, {x, -0.1f, -0.1f}, {1.1f, 1.1f}, Color::Rgb(255, 255, 255, 30), "", kSortKraj);
  Deo(engine, "Glava", d, {0, 0, -0.01f}, SpriteShape::Ellipse, {0.95f, 0.95f}, boja, kSortKraj, 11);
  for (float s : {-1.0f, 1.0f}) {
    Deo(engine, s < 0 ? "OkoLevo" : "OkoDesno", d, {s * 0.18f, 0.14f, -0.02f}, SpriteShape::Ellipse, {0.12f, 0.16f},
        Color::Rgb(40, 30, 20), kSortKraj, 12);
  }
  if (usta == 0) {
    Deo(engine, "Usta", d, {0, -0.2f, -0.02f}, SpriteShape::Rectangle, {0.4f, 0.07f}, Color::Rgb(40, 30, 20), kSortKraj,
        12);
  } else {
    // A dark half-ring: a dark ellipse partly covered by one in the face's colour.
    const float pomak = usta > 0 ? 0.07f : -0.07f;
    Deo(engine, "Usta", d, {0, -0.2f, -0.02f}, SpriteShape::Ellipse, {0.46f, 0.3f}, Color::Rgb(40, 30, 20), kSortKraj,
        12);
    Deo(engine, "UstaPokrivac", d, {0, -0.2f + pomak, -0.03f}, SpriteShape::Ellipse, {0.46f, 0.3f}, boja, kSortKraj,
        13);
  }
  return d;
}

}  // namespace

OcenaEkrani NapraviOcenu(platform::Engine& engine, GameObject* ekrani, const Kamere& kamere, TekstoviIgre& tekstovi) {
  auto& s = tekstovi.slotovi;
  OcenaEkrani o;
  const Color veo = Color::Rgb(10, 15, 30, 170), panel = Color::Rgb(45, 70, 120);

  o.rate1 = Objekat(engine, "Rate1Ekran", ekrani, {0, 0, kZOcene1}, kSlojHud);
  Pozadina(engine, "Rate1Zastor", o.rate1, veo, kSortKraj, 5);
  GameObject* p1 = Deo(engine, "Rate1Panel", o.rate1, {}, SpriteShape::Rectangle, {4.8f, 4.0f}, panel, kSortKraj, 6);
  s[slot::kOcenaPitanje] = Tekst(engine, "OcenaPitanje", p1, {0, 1.3f, -0.05f}, "Do you like the game?", 0.3f,
                                 Color::White(), kSortKraj, 22);
  Zatvori(engine, "xDugmeRate1Ekran", p1, {2.05f, 1.65f, -0.1f}, kSortKraj);
  GameObject* srecan = Lice(engine, "HappyDugme", p1, -1.5f, 1, Color::Rgb(250, 215, 60));
  Lice(engine, "NormalDugme", p1, 0, 0, Color::Rgb(240, 190, 90));
  GameObject* tuzan = Lice(engine, "SadDugme", p1, 1.5f, -1, Color::Rgb(230, 160, 110));
  s[slot::kOcenaDa] = Tekst(engine, "OcenaDa", p1, {srecan->GetTransform().LocalPosition().x, -1.1f, -0.05f}, "Yes!",
                            0.24f, Color::White(), kSortKraj, 22);
  s[slot::kOcenaNe] = Tekst(engine, "OcenaNe", p1, {tuzan->GetTransform().LocalPosition().x, -1.1f, -0.05f},
                            "Not really", 0.24f, Color::White(), kSortKraj, 22);

  o.rate2 = Objekat(engine, "Rate2Ekran", ekrani, {0, 0, kZOcene2}, kSlojHud);
  Pozadina(engine, "Rate2Zastor", o.rate2, veo, kSortKraj, 5);
  GameObject* p2 = Deo(engine, "Rate2Panel", o.rate2, {}, SpriteShape::Rectangle, {4.8f, 4.0f}, panel, kSortKraj, 6);
  s[slot::kOcenaMolba] = Tekst(engine, "OcenaMolba", p2, {0, 1.2f, -0.05f},
                               "Would you rate us in the store? It helps a lot!", 0.22f, Color::White(), kSortKraj, 22);
  Zatvori(engine, "xDugmeRate2Ekran", p2, {2.05f, 1.65f, -0.1f}, kSortKraj);
  for (int z = 0; z < 5; ++z) {
    GameObject* zvezda = Deo(engine, "Zvezda" + std::to_string(z), p2, {-1.2f + 0.6f * z, 0.4f, -0.05f},
                             SpriteShape::Rectangle, {0.32f, 0.32f}, Color::Rgb(250, 215, 60), kSortKraj, 22);
    zvezda->GetTransform().SetLocalEulerAngles({0, 0, 45});
  }
  s[slot::kOcenaOceni] = Natpis(
      Dugme(engine, "YesDugme", p2, {0, -0.55f, -0.1f}, {3.0f, 0.75f}, Color::Rgb(60, 170, 90), "Rate us", kSortKraj));
  s[slot::kOcenaKasnije] = Natpis(
      Dugme(engine, "NoDugme", p2, {0, -1.45f, -0.1f}, {3.0f, 0.6f}, Color::Rgb(110, 110, 130), "Later", kSortKraj));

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
