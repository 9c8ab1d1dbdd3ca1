/*
 * Runs both text loaders from a stored language key to what the text meshes show. The fixture
 * points the resources at a temporary folder; a test writes language files there, builds a loader
 * on an inactive object, stores a key if it needs one, then activates the object or calls
 * PromeniJezik. The loader reads the key and the file, and each slot takes its text and scale from
 * one entry and its font from the language's script. With a bad file the slots stay as they were
 * and the log says why.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "Fixture.hpp"
#include "TempDir.hpp"
#include "kljucevi/Kljucevi.hpp"
#include "localization/ArapskiOblikovac.hpp"
#include "localization/Jezici.hpp"
#include "localization/xmlParser.hpp"
#include "localization/xmlParserPrvaScena.hpp"
#include "platform/backend/null/NullBackend.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Statics.hpp"
#include "platform/core/Transform.hpp"
#include "platform/log/Log.hpp"
#include "platform/render/TextMesh.hpp"
#include "platform/resources/Resources.hpp"
#include "platform/store/Store.hpp"

using namespace lokalizacija_test;

namespace {

constexpr const char* kStaro = "staro";

// The game scene's loader on the null backends, its 57 meshes and the language name display
// under an inactive object, showing "staro" at scale 1 in no font; the assets folder holds the
// test file as English.
class Lokalizacija : public ::testing::Test {
 protected:
  // The static state is cleared first, as it outlives a single test. The engine comes last because
  // it is given a bare pointer to the store.
  Lokalizacija() {
    platform::Statics::ResetAll();
    platform::Log::Clear();
    std::filesystem::create_directories(assets_.Path() / "Lokalizacija");
    platform::Resources::SetAssetsDir(assets_.Path().string());
    Upisi("Engleski", ProbniFajl());
    store_ = platform::Store::Open(dir_.Path());
    engine_ = std::make_unique<platform::Engine>(std::make_unique<platform::NullVideo>(540, 960),
                                                 std::make_unique<platform::NullAudio>(), store_.get());
  }
  // The assets folder is a static setting too; left alone it would still name this test's
  // temporary folder in the next test.
  ~Lokalizacija() override { platform::Resources::SetAssetsDir({}); }

  void Upisi(const std::string& kljuc, const std::string& xml) {
    std::ofstream(assets_.Path() / "Lokalizacija" / (kljuc + ".xml"), std::ios::binary) << xml;
  }

  // Builds a loader with brojMesheva meshes, each on an object of its own, and leaves it inactive
  // in objekat_.
  template <class Loader>
  Loader* Napravi(int brojMesheva) {
    using namespace platform;
    objekat_ = GameObject::Create("Lokalizacija");
    // Must come before AddComponent: activation starts a load, which needs the meshes from the
    // loop below and the key the test stores.
    objekat_->SetActive(false);
    auto* loader = objekat_->AddComponent<Loader>();
    for (int i = 0; i < brojMesheva; ++i) {
      GameObject* o = GameObject::Create("Tekst" + std::to_string(i));
      loader->Tekstovi.push_back(o->AddComponent<TextMesh>(kStaro));
    }
    return loader;
  }

  xmlParser* NapraviIgru() {
    xmlParser* p = Napravi<xmlParser>(xmlParser::kBrojSlotova);
    p->imeJezikaScale =
        platform::GameObject::Create("ImeJezika")->AddComponent<platform::TextMesh>("English");
    p->imeJezikaScaleShadow =
        platform::GameObject::Create("ImeJezikaSenka")->AddComponent<platform::TextMesh>("English");
    return p;
  }

  void Jezik(const std::string& kljuc) { kljucevi::Upisi(*store_, kljucevi::jezik, kljuc); }

  static float Skala(const platform::TextMesh* m) { return m->GetTransform().LocalScale().x; }

  // Every slot still shows what it showed before the loader ran.
  static void Nepromenjeno(const LokalizovaniTekstovi& p) {
    for (const platform::TextMesh* m : p.Tekstovi) {
      EXPECT_EQ(m->Text(), kStaro);
      EXPECT_EQ(m->Font(), "");
      EXPECT_EQ(m->GetTransform().LocalScale(), (platform::Vec3{1, 1, 1}));
    }
  }

  // Members are destroyed from the last to the first: the engine goes before the store it points
  // to, and both go before the folders.
  harness::TempDir dir_;
  harness::TempDir assets_;
  std::unique_ptr<platform::Store> store_;
  std::unique_ptr<platform::Engine> engine_;
  platform::GameObject* objekat_ = nullptr;
};

TEST_F(Lokalizacija, ActivationWithNoStoredKeyFillsEverySlotFromEnglish) {
  xmlParser* p = NapraviIgru();
  objekat_->SetActive(true);
  engine_->Step(1.0 / 60);

  // The message is matched letter by letter, so its spelling and the two blanks have to stay the
  // same here and in the loader.
  EXPECT_TRUE(platform::Log::Contains("Podesava se jeizk na  Engleski"));
  ASSERT_EQ(p->brojkeZaTekstove.size(), static_cast<std::size_t>(xmlParser::kBrojSlotova));
  for (std::size_t i = 0; i < p->brojkeZaTekstove.size(); ++i) {
    // The slot's number leads to an entry: slot 56 names entry 46, so it shows "tekst 46" at scale
    // 1.25 (46 % 4 = 2).
    const int pozicija = p->brojkeZaTekstove[i];
    const platform::TextMesh* m = p->Tekstovi[i];
    EXPECT_EQ(m->Text(), ProbniTekst(pozicija)) << "slot " << i;
    const float s = ProbnaSkala(pozicija);
    EXPECT_EQ(m->GetTransform().LocalScale(), (platform::Vec3{s, s, s})) << "slot " << i;
    EXPECT_EQ(m->Font(), lokalizacija::kObicanFont);
  }
  // Slots naming the same entry agree; spot checks of the fixed table.
  EXPECT_EQ(p->Tekstovi[40]->Text(), p->Tekstovi[7]->Text());
  EXPECT_EQ(p->Tekstovi[48]->Text(), "tekst 16");
  EXPECT_EQ(p->Tekstovi[56]->Text(), "tekst 46");
  EXPECT_EQ(p->Tekstovi[17]->Text(), "tekst 12");
  // The language name takes entry 4's scale, not its text.
  for (const platform::TextMesh* m : {p->imeJezikaScale, p->imeJezikaScaleShadow}) {
    EXPECT_EQ(m->Text(), "English");
    EXPECT_FLOAT_EQ(Skala(m), ProbnaSkala(4));
  }
  EXPECT_EQ(p->aset, ProbniFajl());
}

TEST_F(Lokalizacija, FirstSceneLoaderShowsEntry45InBothSlots) {
  xmlParserPrvaScena* p = Napravi<xmlParserPrvaScena>(2);
  // No engine step follows: the load runs inside SetActive, so the texts are there when it
  // returns.
  objekat_->SetActive(true);
  for (const platform::TextMesh* m : p->Tekstovi) {
    EXPECT_EQ(m->Text(), "tekst 45");
    EXPECT_FLOAT_EQ(Skala(m), ProbnaSkala(45));
  }
}

TEST_F(Lokalizacija, EveryActivationRereadsTheStoredLanguage) {
  xmlParserPrvaScena* p = Napravi<xmlParserPrvaScena>(2);
  objekat_->SetActive(true);
  ASSERT_EQ(p->Tekstovi[0]->Text(), "tekst 45");
  // The 45 blanks in front of the first entry take no position. Were they counted as a node, the
  // slots would show "srpski 44".
  Upisi(
      "Srpski", "<t>" + std::string(45, ' ') + [] {
        std::string s;
        for (int i = 0; i < 51; ++i) s += "<u s='2'>srpski " + std::to_string(i) + "</u>";
        return s;
      }() + "</t>");
  Jezik("Srpski");
  // Neither the new key nor switching the object off touches the texts; the activation after it
  // does.
  objekat_->SetActive(false);
  EXPECT_EQ(p->Tekstovi[0]->Text(), "tekst 45");
  objekat_->SetActive(true);
  EXPECT_EQ(p->Tekstovi[0]->Text(), "srpski 45");
  EXPECT_EQ(p->Tekstovi[1]->GetTransform().LocalScale(), (platform::Vec3{2, 2, 2}));
  EXPECT_TRUE(platform::Log::Contains("Podesava se jeizk na  Srpski"));
}

TEST_F(Lokalizacija, CommentInTheFileShiftsWhatTheSlotsShow) {
  Upisi("Engleski", UmetniPreUnosa(ProbniFajl(), 45, "<!-- poslednja dva -->"));
  xmlParserPrvaScena* p = Napravi<xmlParserPrvaScena>(2);
  // Position 45 is now the comment: no entry, so nothing changes and the reason is logged.
  objekat_->SetActive(true);
  Nepromenjeno(*p);
  EXPECT_TRUE(platform::Log::Contains("no entry element at position 45"));

  // Now the comment takes position 44, so the old entry 44 moves to 45, the position both slots
  // read. Its scale is 1.0 (44 % 4 = 0).
  Upisi("Engleski", UmetniPreUnosa(ProbniFajl(), 44, "<!-- pomera -->"));
  p->PromeniJezik();
  for (const platform::TextMesh* m : p->Tekstovi) {
    EXPECT_EQ(m->Text(), "tekst 44");
    EXPECT_FLOAT_EQ(Skala(m), ProbnaSkala(44));
  }
}

TEST_F(Lokalizacija, BadFilesChangeNothingAndSayWhy) {
  std::string bezPozicije50 = ProbniFajl();
  // Cuts the last entry with its line end, leaving positions 0 to 49. The length is that of the
  // exact line in the test file, so the two must change together.
  bezPozicije50.erase(bezPozicije50.rfind("  <unos"),
                      std::string("  <unos skala=\"1.25\">tekst 50</unos>\n").size());
  std::string losaSkala = ProbniFajl();
  // Both pieces are 12 characters long, so nothing after the attribute moves; the two blanks
  // before the closing bracket are legal XML.
  losaSkala.replace(losaSkala.find("skala=\"1.25\">tekst 14<"), 12, "skala=\"??\"  ");
  struct Slucaj {
    const char* kljuc;
    std::string xml;  // empty: no file at all
    const char* uLogu;
  };
  const Slucaj slucajevi[] = {
      {"Francuski", "", "no language file \"Lokalizacija/Francuski\""},
      {"Nemacki", "<t><u s='1'>x</u>", "\"Lokalizacija/Nemacki\" is not a valid XML document"},
      {"Danski", "<?xml version=\"1.0\"?>" + ProbniFajl(), "XML declaration"},
      {"Turski", bezPozicije50, "has no entry at position 50 (it holds 50)"},
      {"Poljski", losaSkala, "no numeric scale in the first attribute of entry 14"},
  };
  xmlParser* p = NapraviIgru();
  for (const Slucaj& s : slucajevi) {
    SCOPED_TRACE(s.kljuc);
    // Without this, a message left by an earlier case could satisfy the checks below.
    platform::Log::Clear();
    if (!s.xml.empty()) Upisi(s.kljuc, s.xml);
    Jezik(s.kljuc);
    p->PromeniJezik();
    // Also proves that nothing is applied halfway: for Poljski only entry 14 is bad, yet slots
    // that read good entries keep their old text.
    Nepromenjeno(*p);
    EXPECT_FLOAT_EQ(Skala(p->imeJezikaScale), 1.0f);
    EXPECT_TRUE(platform::Log::Contains(s.uLogu));
    EXPECT_TRUE(platform::Log::Contains("the texts keep what they show"));
  }
}

TEST_F(Lokalizacija, ScaleOnAnEntryNoSlotReadsMayBeAnything) {
  std::string xml = ProbniFajl();
  // Entry 39 has no slot in the game scene, so its unreadable scale does not get the file refused,
  // as that of entry 14 does above.
  xml.replace(xml.find("skala=\"0.8\">tekst 39<"), 11, "skala=\"x\"  ");
  Upisi("Engleski", xml);
  xmlParser* p = NapraviIgru();
  p->PromeniJezik();
  EXPECT_EQ(p->Tekstovi[0]->Text(), "tekst 0");
}

TEST_F(Lokalizacija, ThaiSwitchesEverySlotToTheThaiFontAndBack) {
  std::string tai = "<t>";
  for (int i = 0; i < 51; ++i) tai += "<u s='1'>\u0E44\u0E17\u0E22 " + std::to_string(i) + "</u>";
  Upisi("Tajlandski", tai + "</t>");
  xmlParser* p = NapraviIgru();
  Jezik("Tajlandski");
  objekat_->SetActive(true);
  for (const platform::TextMesh* m : p->Tekstovi) EXPECT_EQ(m->Font(), lokalizacija::kTaiFont);
  EXPECT_EQ(p->Tekstovi[56]->Text(), "\u0E44\u0E17\u0E22 46");

  Jezik("Engleski");
  p->PromeniJezik();
  for (const platform::TextMesh* m : p->Tekstovi) EXPECT_EQ(m->Font(), lokalizacija::kObicanFont);
  EXPECT_EQ(p->Tekstovi[56]->Text(), "tekst 46");
}

// Japanese, Chinese and Korean have a font of their own: the regular one has none of their signs.
TEST_F(Lokalizacija, EastAsianLanguagesSwitchEverySlotToTheCjkFontAndBack) {
  for (const char* kljuc : {"Japanski", "Kineski", "Korejski"}) {
    std::string tekst = "<t>";
    for (int i = 0; i < 51; ++i) tekst += "<u s='1'>\u30D0\u30CA\u30CA " + std::to_string(i) + "</u>";
    Upisi(kljuc, tekst + "</t>");
  }
  xmlParser* p = NapraviIgru();
  objekat_->SetActive(true);
  for (const char* kljuc : {"Japanski", "Kineski", "Korejski"}) {
    Jezik(kljuc);
    p->PromeniJezik();
    for (const platform::TextMesh* m : p->Tekstovi) EXPECT_EQ(m->Font(), lokalizacija::kCjkFont) << kljuc;
    EXPECT_EQ(p->Tekstovi[56]->Text(), "\u30D0\u30CA\u30CA 46");
    // Going back to English each time makes the next language start from the regular font;
    // otherwise Kineski could pass on the font Japanski left behind.
    Jezik("Engleski");
    p->PromeniJezik();
    for (const platform::TextMesh* m : p->Tekstovi) EXPECT_EQ(m->Font(), lokalizacija::kObicanFont) << kljuc;
  }
}

TEST_F(Lokalizacija, ArabicSlotsAreShapedOnceAndTheLanguageNameIsNot) {
  // Every entry: "مَرحبا N" with a fatha on the meem; see ArapskiOblikovacTest for the shaping.
  std::string ar = "<t>";
  for (int i = 0; i < 51; ++i)
    ar += "<u s='1.5'>\u0645\u064E\u0631\u062D\u0628\u0627 " + std::to_string(i) + "</u>";
  Upisi("Arapski", ar + "</t>");
  xmlParser* p = NapraviIgru();
  // The name is already in Arabic and in logical order; the load may change its scale but not its
  // text.
  p->imeJezikaScale->SetText(std::string(lokalizacija::NadjiJezik("Arapski")->prikaz));
  Jezik("Arapski");
  objekat_->SetActive(true);

  // Slot 55 shows entry 46: digits 4 and 6 as U+0664 U+0666, left of the word.
  EXPECT_EQ(p->Tekstovi[55]->Text(), "\u0664\u0666 \uFE8E\uFE92\uFEA3\uFEAE\uFEE3");
  for (std::size_t i = 0; i < p->brojkeZaTekstove.size(); ++i) {
    const std::string sirovo =
        "\u0645\u064E\u0631\u062D\u0628\u0627 " + std::to_string(p->brojkeZaTekstove[i]);
    // Shaping puts the text in display order, so a second pass would reorder it again and differ
    // from this single one.
    EXPECT_EQ(p->Tekstovi[i]->Text(), lokalizacija::OblikujArapski(sirovo)) << "slot " << i;
    EXPECT_EQ(p->Tekstovi[i]->Font(), lokalizacija::kArapskiFont);
    EXPECT_FLOAT_EQ(Skala(p->Tekstovi[i]), 1.5f);
  }
  EXPECT_EQ(platform::Log::Count("ARAPSKI"), static_cast<std::size_t>(xmlParser::kBrojSlotova));
  EXPECT_EQ(p->imeJezikaScale->Text(), "\u0627\u0644\u0639\u0631\u0628\u064A\u0629");
  EXPECT_FLOAT_EQ(Skala(p->imeJezikaScale), 1.5f);

  // Back to English: the regular font and the file's plain text again.
  Jezik("Engleski");
  p->PromeniJezik();
  EXPECT_EQ(p->Tekstovi[55]->Text(), "tekst 46");
  EXPECT_EQ(p->Tekstovi[55]->Font(), lokalizacija::kObicanFont);
}

TEST_F(Lokalizacija, TooFewMeshesFillsTheOnesThereAndSaysSo) {
  // One mesh for two slots: the slot without a mesh is skipped and logged while the other is still
  // filled, unlike a bad file, which changes nothing.
  xmlParserPrvaScena* p = Napravi<xmlParserPrvaScena>(1);
  objekat_->SetActive(true);
  EXPECT_EQ(p->Tekstovi[0]->Text(), "tekst 45");
  EXPECT_TRUE(platform::Log::Contains("slot 1 has no text mesh"));
}

}  // namespace
