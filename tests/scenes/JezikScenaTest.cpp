// The game scene's texts in the player's language: every slot of the loader has its text mesh
// on some screen, the texts follow the stored language, and the special scripts get their fonts.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "Harness.hpp"
#include "kljucevi/Kljucevi.hpp"
#include "localization/xmlParser.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/render/TextMesh.hpp"

namespace {

using platform::TextMesh;

// Each test gets a fixture of its own and with it a newly booted game, so a language stored by one
// test is not left in the parser of the next.
class JezikScenaTest : public testing::Test {
 protected:
  // A fatal failure here keeps the test body from running, so the tests may use parser_ and every
  // slot without checking for null again.
  void SetUp() override {
    harness::Game::Options o;
    o.world = 1;
    game_ = std::make_unique<harness::Game>(o);
    ASSERT_TRUE(game_->StepUntil([&] { return game_->Find("JezikSkripta") != nullptr; }, 10));
    parser_ = game_->Find("JezikSkripta")->GetComponent<xmlParser>();
    ASSERT_NE(parser_, nullptr);
    ASSERT_EQ(parser_->Tekstovi.size(), static_cast<std::size_t>(xmlParser::kBrojSlotova));
    for (int i = 0; i < xmlParser::kBrojSlotova; ++i) ASSERT_NE(Slot(i), nullptr) << "slot " << i;
  }

  // The order matters: the language is stored first, because PromeniJezik takes no argument and
  // works from the stored choice.
  void Jezik(const std::string& kljuc) {
    kljucevi::Upisi(game_->Store(), kljucevi::jezik, kljuc);
    parser_->PromeniJezik();
  }

  TextMesh* Slot(int i) const { return parser_->Tekstovi[static_cast<std::size_t>(i)]; }

  std::unique_ptr<harness::Game> game_;
  // Not owned: the component belongs to the scene inside game_ and is valid only while that scene
  // lives.
  xmlParser* parser_ = nullptr;
};

TEST_F(JezikScenaTest, EverySlotHasItsOwnMeshOnAScreen) {
  std::map<TextMesh*, int> vidjen;
  for (int i = 0; i < xmlParser::kBrojSlotova; ++i) {
    // emplace leaves an existing key alone and returns false, so on a clash the map still holds
    // the earlier slot and the message can name both.
    EXPECT_TRUE(vidjen.emplace(Slot(i), i).second)
        << "slots " << vidjen[Slot(i)] << " and " << i << " share a mesh";
  }
  EXPECT_NE(parser_->imeJezikaScale, nullptr);
  EXPECT_NE(parser_->imeJezikaScaleShadow, nullptr);
  EXPECT_FALSE(game_->LogContains("has no text mesh"));
}

TEST_F(JezikScenaTest, EnglishByDefaultAndSlotsOfOneEntryAgree) {
  // A few texts read straight off the English file, on the screens they belong to.
  const std::map<int, std::string> ocekivano = {
      {0, "Bananas"},
      {59, "Shots"},
      {57, "Game over!"},
      {2, "Resume"},
      {6, "Menu"},
      {13, "World passed!"},
      {31, "Quit"},
      {41, "Tap to fire a banana and hit the monkeys."},
      {55, "An endless world. How long can you last?"},
  };
  for (const auto& [slot, tekst] : ocekivano) EXPECT_EQ(Slot(slot)->Text(), tekst) << "slot " << slot;
  const std::vector<int>& pozicije = xmlParser::Pozicije();
  for (int i = 0; i < xmlParser::kBrojSlotova; ++i) {
    for (int j = i + 1; j < xmlParser::kBrojSlotova; ++j) {
      // Several slots may draw on one entry of the language file. Each pair with equal positions
      // must show the same text; pairs with different positions are skipped, since their texts may
      // differ or agree.
      if (pozicije[static_cast<std::size_t>(i)] != pozicije[static_cast<std::size_t>(j)]) continue;
      EXPECT_EQ(Slot(i)->Text(), Slot(j)->Text()) << "slots " << i << " and " << j;
    }
  }
}

TEST_F(JezikScenaTest, ThaiFontComesAndGoesWithThai) {
  Jezik("Tajlandski");
  for (int i = 0; i < xmlParser::kBrojSlotova; ++i)
    EXPECT_EQ(Slot(i)->Font(), parser_->taiFont) << "slot " << i;
  EXPECT_EQ(Slot(2)->Text(), "เล่นต่อ");
  // Goes from Thai straight to another language, so a font that was set but not put back would
  // show in some slot.
  Jezik("Nemacki");
  for (int i = 0; i < xmlParser::kBrojSlotova; ++i) {
    EXPECT_EQ(Slot(i)->Font(), parser_->ObicanFont) << "slot " << i;
    EXPECT_FALSE(Slot(i)->RightToLeft()) << "slot " << i;
  }
}

TEST_F(JezikScenaTest, ArabicIsShapedRightToLeftWithArabicDigits) {
  Jezik("Arapski");
  for (int i = 0; i < xmlParser::kBrojSlotova; ++i) {
    EXPECT_EQ(Slot(i)->Font(), parser_->arapskiFont) << "slot " << i;
    EXPECT_TRUE(Slot(i)->RightToLeft()) << "slot " << i;
  }
  // The timer world's text holds a number: it shows in Arabic-Indic digits.
  const std::string& tajmer = Slot(47)->Text();
  EXPECT_NE(tajmer.find("\u0669\u0660"), std::string::npos) << tajmer;  // ٩٠, in display order
  // The shaped text must not keep the Latin digits either, which the check for the Arabic-Indic
  // ones alone would let through.
  EXPECT_EQ(tajmer.find("90"), std::string::npos) << tajmer;
  // Switching back must undo the direction as well as the text; a leftover right-to-left flag
  // would affect English too.
  Jezik("Engleski");
  EXPECT_EQ(Slot(2)->Text(), "Resume");
  EXPECT_FALSE(Slot(2)->RightToLeft());
}

}  // namespace
