// Every translation fits its place: each text slot of the game scene, in each of the eighteen
// languages, measured with the fonts the window draws it with, against the place its screen
// gives it (a width and a number of lines).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "Harness.hpp"
#include "TempDir.hpp"
#include "kljucevi/Kljucevi.hpp"
#include "localization/Jezici.hpp"
#include "localization/xmlParser.hpp"
#include "platform/backend/sdl/SdlText.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/TextMesh.hpp"
#include "platform/sdk/ConsentFormView.hpp"

namespace {

using platform::TextMesh;

TEST(TekstStajeTest, EveryTranslationFitsItsPlaceInEveryLanguage) {
  harness::Game::Options o;
  o.startScene = 2;
  harness::Game game(o);
  ASSERT_TRUE(game.StepUntil([&] { return game.Find("JezikSkripta") != nullptr; }, 10));
  auto* parser = game.Find("JezikSkripta")->GetComponent<xmlParser>();
  ASSERT_NE(parser, nullptr);
  const platform::Camera* hud = game.Find("HudKamera")->GetComponent<platform::Camera>();
  const float pikselaPoJedinici = static_cast<float>(o.height) / (2 * hud->OrthographicSize());

  platform::SdlText merac(nullptr);
  std::ostringstream neStaje;
  int izmereno = 0;
  ASSERT_NE(parser->imeJezikaScale, nullptr);
  for (const lokalizacija::Jezik& jezik : lokalizacija::SviJezici()) {
    kljucevi::Upisi(game.Store(), kljucevi::jezik, std::string(jezik.kljuc));
    parser->PromeniJezik();
    // The settings screen shows the language's own name at the size the language gives it.
    parser->imeJezikaScale->SetText(std::string(jezik.prikaz));
    std::vector<const TextMesh*> mere(parser->Tekstovi.begin(), parser->Tekstovi.end());
    mere.push_back(parser->imeJezikaScale);
    for (std::size_t i = 0; i < mere.size(); ++i) {
      const TextMesh* t = mere[i];
      ASSERT_NE(t, nullptr) << "slot " << i;
      ASSERT_GT(t->PlaceWidth(), 0) << "slot " << i << " has no place";
      const float skala = std::abs(t->GetTransform().LossyScale().y);
      const platform::GameObject* roditelj = t->GetGameObject().Parent();
      const float skalaMesta = roditelj != nullptr ? std::abs(roditelj->GetTransform().LossyScale().x) : 1.0f;
      const float visinaReda = t->CharacterSize() * skala * pikselaPoJedinici;
      const float prelom = t->WrapWidth() * skala * pikselaPoJedinici;
      const float mesto = t->PlaceWidth() * skalaMesta * pikselaPoJedinici;
      const auto m = merac.Measure(t->Text(), t->Font(), visinaReda, prelom, t->RightToLeft());
      ASSERT_GT(m.lines, 0) << jezik.kljuc << " slot " << i << ": \"" << t->Text() << "\" cannot be laid out";
      ++izmereno;
      EXPECT_EQ(m.missing, 0) << jezik.kljuc << " slot " << i << ": \"" << t->Text()
                              << "\" has characters no font draws";
      const bool sirina = m.width <= mesto + 0.5f;
      const bool redovi = t->PlaceLines() == 0 || m.lines <= t->PlaceLines();
      if (!sirina || !redovi) {
        neStaje << "\n  " << jezik.kljuc << " slot " << i << " (" << t->GetGameObject().Name() << "): \""
                << t->Text() << "\" is " << std::lround(m.width) << " px in " << m.lines
                << " lines; its place is " << std::lround(mesto) << " px in " << t->PlaceLines() << " lines";
      }
    }
  }
  EXPECT_EQ(izmereno, lokalizacija::kBrojJezika * (xmlParser::kBrojSlotova + 1));
  EXPECT_TRUE(neStaje.str().empty()) << "texts that do not fit:" << neStaje.str();
}

// Every text mesh under `o`, switched on or not.
void TextsUnder(const platform::GameObject& o, std::vector<const TextMesh*>& texts) {
  if (const auto* t = o.GetComponent<TextMesh>()) texts.push_back(t);
  for (const platform::GameObject* child : o.Children()) TextsUnder(*child, texts);
}

// The consent form in every language the consent screens speak (the files of
// GdprLocalizations): each text on both of its pages, laid out as the window lays it out, stays
// inside its place, or inside the panel where it has none. Chinese and Japanese have no spaces
// to break at; their explanation used to be one line running off both sides of the panel.
TEST(TekstStajeTest, TheConsentFormFitsInEveryLanguageItSpeaks) {
  harness::Game::Options o;
  o.startScene = 2;
  harness::Game game(o);
  constexpr float kPolaVisine = 5.0f;  // the overlays' camera shows 10 units from top to bottom
  constexpr float kSirinaPanela = 5.3f * 0.92f;
  const float pikselaPoJedinici = static_cast<float>(o.height) / (2 * kPolaVisine);
  platform::SdlText merac(nullptr);
  std::vector<std::string> jezici;
  for (const auto& fajl :
       std::filesystem::directory_iterator(std::filesystem::path(ASSETS_DIR) / "GdprLocalizations")) {
    jezici.push_back(fajl.path().stem().string());
  }
  std::sort(jezici.begin(), jezici.end());
  for (const char* pismo : {"ja", "zh", "ko", "ar", "ru"}) {
    ASSERT_NE(std::find(jezici.begin(), jezici.end(), pismo), jezici.end()) << pismo;
  }
  std::ostringstream neStaje;
  for (const std::string& jezik : jezici) {
    auto* forma = platform::sdk::ConsentFormView::Show(game.Engine(), jezik, {}, {});
    ASSERT_NE(forma, nullptr) << jezik;
    std::vector<const TextMesh*> tekstovi;
    TextsUnder(forma->GetGameObject(), tekstovi);
    ASSERT_GE(tekstovi.size(), 10u) << jezik;
    for (const TextMesh* t : tekstovi) {
      if (t->Text().empty()) continue;  // a switch's state before it is shown
      const float visinaReda = t->CharacterSize() * pikselaPoJedinici;
      const float prelom = t->WrapWidth() * pikselaPoJedinici;
      const float mesto = (t->PlaceWidth() > 0  ? t->PlaceWidth()
                           : t->WrapWidth() > 0 ? t->WrapWidth()
                                                : kSirinaPanela) *
                          pikselaPoJedinici;
      const auto m = merac.Measure(t->Text(), t->Font(), visinaReda, prelom, t->RightToLeft());
      ASSERT_GT(m.lines, 0) << jezik << " " << t->GetGameObject().Name() << " cannot be laid out";
      EXPECT_EQ(m.missing, 0) << jezik << " " << t->GetGameObject().Name() << ": \"" << t->Text()
                              << "\" has characters no font draws";
      const bool redovi = t->PlaceLines() == 0 || m.lines <= t->PlaceLines();
      if (m.width > mesto + 0.5f || !redovi) {
        neStaje << "\n  " << jezik << " " << t->GetGameObject().Name() << ": \"" << t->Text() << "\" is "
                << std::lround(m.width) << " px in " << m.lines << " lines; its place is "
                << std::lround(mesto) << " px in " << t->PlaceLines() << " lines";
      }
    }
    platform::GameObject::Destroy(&forma->GetGameObject());
    game.Step();
    ASSERT_EQ(platform::sdk::ConsentFormView::Open(), nullptr);
  }
  EXPECT_TRUE(neStaje.str().empty()) << "consent texts that do not fit:" << neStaje.str();
}

// Arabic and Thai fonts space their lines wider than the Latin one; sized by line height alone,
// their letters came out far smaller than every other language's. At the same line height they
// are set at least as large as the default family's.
TEST(TekstStajeTest, ArabicAndThaiLettersAreAsLargeAsTheOthersAtTheSameLineHeight) {
  platform::SdlText merac(nullptr);
  constexpr float kRed = 40;
  const int latinica = merac.PointSize("Noto Sans", kRed);
  ASSERT_GT(latinica, 0);
  for (const char* pismo : {"Noto Sans Arabic", "Noto Sans Thai"}) {
    EXPECT_GE(merac.PointSize(pismo, kRed), latinica) << pismo;
  }
}

// A text its own font can draw opens only that font, at its size; one with characters the font
// lacks opens the fallback families and takes those characters from them.
TEST(TekstStajeTest, FallbackFontsOpenOnlyForTextsTheirFontCannotDraw) {
  platform::SdlText merac(nullptr);
  ASSERT_GT(merac.Measure("Play again!", "Noto Sans", 40, 0, false).lines, 0);
  const std::size_t latinica = merac.OpenFonts();
  ASSERT_GT(merac.Measure("Play again!", "Noto Sans", 30, 0, false).lines, 0);
  EXPECT_EQ(merac.OpenFonts(), latinica + 1) << "a second size of the text's own font, nothing else";

  const std::string tajski = "\u0E40\u0E25\u0E48\u0E19\u0E2D\u0E35\u0E01";  // "play again" in Thai
  const float uLatinici = merac.Measure(tajski, "Noto Sans", 30, 0, false).width;
  EXPECT_GT(merac.OpenFonts(), latinica + 1) << "the fallback families for the Thai letters";
  // Every letter comes from the Thai family, set at the same line height as a Thai text.
  EXPECT_EQ(uLatinici, merac.Measure(tajski, "Noto Sans Thai", 30, 0, false).width);
}

// The font files found for each family are kept in the data folder: a later start takes them from
// there without asking fontconfig, and lays texts out exactly as the first did. A kept file that
// is damaged, or names a font file that is not there, is not trusted.
TEST(TekstStajeTest, AFontFoundOnceIsKeptForTheNextStart) {
  harness::TempDir dir;
  const std::string kept = (dir.Path() / "fonts.txt").string();
  float width = 0;
  {
    platform::SdlText first(nullptr, kept);
    width = first.Measure("Play again!", "Noto Sans", 40, 0, false).width;
    ASSERT_GT(width, 0);
    EXPECT_EQ(first.FontLookups(), 1);
  }
  {
    platform::SdlText second(nullptr, kept);
    EXPECT_EQ(second.Measure("Play again!", "Noto Sans", 40, 0, false).width, width);
    EXPECT_EQ(second.FontLookups(), 0) << "taken from " << kept;
  }
  const auto rewrite = [&kept](const std::string& from, const std::string& to) {
    std::ifstream in(kept);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << text;
    text.replace(at, from.size(), to);
    std::ofstream(kept, std::ios::trunc) << text;
  };
  rewrite("NotoSans-Regular.ttf", "NotoSans-Missing.ttf");
  {
    platform::SdlText third(nullptr, kept);
    EXPECT_EQ(third.Measure("Play again!", "Noto Sans", 40, 0, false).width, width);
    EXPECT_EQ(third.FontLookups(), 1) << "a kept font file that is gone is looked up again";
  }
  // A file from before the line heights were kept is still taken, and written anew with them.
  {
    platform::SdlText fresh(nullptr, kept);
    ASSERT_GT(fresh.Measure("Play again!", "Noto Sans", 40, 0, false).width, 0);
  }
  std::string current;
  {
    std::ifstream in(kept);
    std::string header;
    std::getline(in, header);
    ASSERT_EQ(header.rfind("bananorbit fonts 2\t", 0), 0u) << header;
    std::string line;
    std::getline(in, line);
    ASSERT_EQ(std::count(line.begin(), line.end(), '\t'), 5) << line;
    std::ofstream(kept, std::ios::trunc) << "bananorbit fonts 1" << header.substr(header.find('\t')) << "\n"
                                         << line.substr(0, line.rfind('\t')) << "\n";
  }
  {
    platform::SdlText older(nullptr, kept);
    EXPECT_EQ(older.Measure("Play again!", "Noto Sans", 40, 0, false).width, width);
    EXPECT_EQ(older.FontLookups(), 0) << "a file of the first kind is read too";
  }
  {
    std::ifstream in(kept);
    std::string header;
    std::getline(in, header);
    EXPECT_EQ(header.rfind("bananorbit fonts 2\t", 0), 0u) << "with the line height added: " << header;
  }
  std::ofstream(kept, std::ios::trunc)
      << "bananorbit fonts 1\tnot this machine\nNoto Sans\t/x.ttf\t0\t1\t1@1\n";
  {
    platform::SdlText fourth(nullptr, kept);
    EXPECT_EQ(fourth.Measure("Play again!", "Noto Sans", 40, 0, false).width, width);
    EXPECT_EQ(fourth.FontLookups(), 1) << "choices made on another font set-up are not trusted";
  }
}

}  // namespace
