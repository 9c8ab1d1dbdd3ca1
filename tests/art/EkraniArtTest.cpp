// The loading scene and every screen of the game scene as a player reaches them: each picture
// they name is a drawing in the assets, every interface drawing is in use, and no text they show
// is a fixed English word outside the texts the language files fill.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "Harness.hpp"
#include "localization/Jezici.hpp"
#include "localization/xmlParser.hpp"
#include "localization/xmlParserPrvaScena.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/render/TextMesh.hpp"
#include "screens/kontrolaEkrana.hpp"

namespace {

using platform::GameObject;
using platform::TextMesh;
namespace fs = std::filesystem;

const fs::path kAssets = ASSETS_DIR;

// Every object of the scene, switched on or off, with everything under it.
void Obidji(const GameObject* o, const std::function<void(const GameObject&)>& posecuj) {
  if (o == nullptr) return;
  posecuj(*o);
  for (const GameObject* dete : o->Children()) Obidji(dete, posecuj);
}

void ObidjiScenu(harness::Game& game, const std::function<void(const GameObject&)>& posecuj) {
  for (const GameObject* koren : game.Engine().RootObjects()) Obidji(koren, posecuj);
}

void SkupiSlike(harness::Game& game, std::set<std::string>& slike) {
  ObidjiScenu(game, [&](const GameObject& o) {
    for (const auto* sprite : o.GetComponents<platform::SpriteRenderer>()) {
      if (!sprite->Image().empty()) slike.insert(sprite->Image());
    }
  });
  for (const platform::DrawItem& item : game.Video().LastFrame().items) {
    if (item.kind == platform::DrawKind::Image) slike.insert(item.image);
  }
}

struct Tekst {
  std::string objekat;
  std::string tekst;
};

// The texts of the scene that no language file fills.
std::vector<Tekst> NelokalizovaniTekstovi(harness::Game& game) {
  std::set<const TextMesh*> lokalizovani;
  ObidjiScenu(game, [&](const GameObject& o) {
    std::vector<const LokalizovaniTekstovi*> loaderi;
    if (const auto* p = o.GetComponent<xmlParser>()) {
      loaderi.push_back(p);
      // The language's own name on the settings screen, set from the language table.
      lokalizovani.insert(p->imeJezikaScale);
      lokalizovani.insert(p->imeJezikaScaleShadow);
    }
    if (const auto* p = o.GetComponent<xmlParserPrvaScena>()) loaderi.push_back(p);
    for (const LokalizovaniTekstovi* l : loaderi) lokalizovani.insert(l->Tekstovi.begin(), l->Tekstovi.end());
  });
  std::vector<Tekst> tekstovi;
  ObidjiScenu(game, [&](const GameObject& o) {
    for (const TextMesh* t : o.GetComponents<TextMesh>()) {
      if (lokalizovani.count(t) == 0) tekstovi.push_back({o.Name(), t->Text()});
    }
  });
  return tekstovi;
}

// Words (two letters or more) that may stand in a text that no language file fills: the game's
// name and the points unit after a score ("120PT"). Single letters and signs carry no language.
const std::set<std::string> kDozvoljeneReci = {"Bananorbit", "PT"};
// The fonts' credit, in the words of their makers: their names and their licence's name.
const std::set<std::string> kAtribucija = {"Noto Sans, Noto Sans Arabic, Noto Sans Thai",
                                           "SIL Open Font License 1.1"};

std::vector<std::string> Reci(const std::string& tekst) {
  std::vector<std::string> reci;
  std::string rec;
  for (char c : tekst + " ") {
    if (std::isalpha(static_cast<unsigned char>(c)) != 0) {
      rec += c;
    } else {
      if (rec.size() >= 2) reci.push_back(rec);
      rec.clear();
    }
  }
  return reci;
}

void ProveriTekstove(harness::Game& game, const std::string& gde) {
  for (const Tekst& t : NelokalizovaniTekstovi(game)) {
    if (kAtribucija.count(t.tekst) != 0) continue;
    // The language picker names each language in its own words, from the language table.
    const auto& jezici = lokalizacija::SviJezici();
    if (std::any_of(jezici.begin(), jezici.end(),
                    [&](const lokalizacija::Jezik& j) { return j.prikaz == t.tekst; }))
      continue;
    for (const std::string& rec : Reci(t.tekst)) {
      EXPECT_EQ(kDozvoljeneReci.count(rec), 1u)
          << gde << ": \"" << t.objekat << "\" shows \"" << t.tekst << "\", whose word \"" << rec
          << "\" no language file fills; draw it as a picture or give it a slot";
    }
  }
}

// The screens of the game scene by index (7 holds none); the rating prompts are switched on by
// hand, as the fourth launch would.
const std::vector<int> kEkrani = {2, 4, 5, 6, 8, 0, 1, 3};

// Boots into the loading scene, then the game scene, and calls `naEkranu` in the loading scene
// once its continue button shows and on every screen of the game scene.
void ProdjiKrozEkrane(harness::Game& game, const std::function<void(const std::string&)>& naEkranu) {
  ASSERT_TRUE(game.StepUntil([&] { return game.Find("NastaviDugme") != nullptr; }, 1200));
  naEkranu("the loading scene");
  ASSERT_TRUE(game.ContinueFromLoading());
  ASSERT_TRUE(game.StepUntil([&] { return game.Find("Ekrani") != nullptr; }, 10));
  auto* ekrani = game.Find("Ekrani")->GetComponent<kontrolaEkrana>();
  ASSERT_NE(ekrani, nullptr);
  for (int i : kEkrani) {
    ekrani->UpaliEkran(i);
    game.Step(2);
    naEkranu("screen " + std::to_string(i));
  }
  ASSERT_NE(ekrani->Rate1Ekran, nullptr);
  ekrani->Rate1Ekran->SetActive(true);
  game.Step();
  naEkranu("the first rating prompt");
}

bool PostojiCrtez(const std::string& ime) {
  for (const char* ext : {".svg", ".png"}) {
    if (fs::is_regular_file(kAssets / (ime + ext))) return true;
  }
  return false;
}

TEST(EkraniArtTest, EveryPictureOfTheLoadingSceneAndTheScreensIsInTheAssetsAndEveryUiDrawingIsUsed) {
  harness::Game game;
  std::set<std::string> sveSlike;
  ProdjiKrozEkrane(game, [&](const std::string& gde) {
    std::set<std::string> slike;
    SkupiSlike(game, slike);
    for (const std::string& ime : slike) {
      EXPECT_TRUE(PostojiCrtez(ime)) << gde << " names \"" << ime << "\", which is not in " << kAssets;
    }
    sveSlike.insert(slike.begin(), slike.end());
  });
  // The walk reached each screen's own drawings.
  for (const char* ime :
       {"art/ui/bananaMala", "art/ui/ucitavanjePozadina", "art/ui/ostrvo3", "art/ui/svetZakljucan",
        "art/ui/majmunMarker", "art/ui/prekidacZvukOff", "art/ui/zastava17", "art/ui/obelezivac",
        "art/ui/pauzaPanel", "art/ui/krajPozadina", "art/ui/liceTuzno", "art/ui/zvezda", "art/ui/dugmeX"}) {
    EXPECT_EQ(sveSlike.count(ime), 1u) << ime;
  }
  // No drawing of the interface lies unused in the assets.
  std::size_t crteza = 0;
  for (const auto& e : fs::directory_iterator(kAssets / "art" / "ui")) {
    if (e.path().extension() != ".svg") continue;
    ++crteza;
    const std::string ime = "art/ui/" + e.path().stem().string();
    EXPECT_EQ(sveSlike.count(ime), 1u) << ime << " is in the assets but no screen shows it";
  }
  EXPECT_GE(crteza, 60u);
}

TEST(EkraniArtTest, NoScreenShowsAFixedEnglishWord) {
  harness::Game game;
  ProdjiKrozEkrane(game, [&](const std::string& gde) { ProveriTekstove(game, gde); });
}

TEST(EkraniArtTest, TheWordCheckCatchesAFixedLabel) {
  // The check itself: a label that no language file fills is reported, a score is not.
  EXPECT_EQ(Reci("OFF"), std::vector<std::string>{"OFF"});
  EXPECT_EQ(Reci("120PT"), std::vector<std::string>{"PT"});
  EXPECT_TRUE(Reci("x").empty());
  EXPECT_TRUE(Reci("> 3").empty());
  EXPECT_EQ(Reci("CC BY 3.0"), (std::vector<std::string>{"CC", "BY"}));
}

}  // namespace
