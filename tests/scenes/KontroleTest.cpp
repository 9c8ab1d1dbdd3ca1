// The desktop player's controls on the whole game: the keyboard (Space or Enter, the arrows,
// Escape) and a game controller (A, B, Start, the d-pad), as the input layer delivers them.
#include <gtest/gtest.h>

#include <string>

#include "Harness.hpp"
#include "kljucevi/Kljucevi.hpp"
#include "platform/input/Input.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/render/TextMesh.hpp"
#include "play/kontrola.hpp"
#include "screens/kontrolaEkrana.hpp"

namespace {

using platform::GameObject;
using platform::KeyCode;

harness::Game::Options Svet(int svet) {
  harness::Game::Options o;
  o.world = svet;
  return o;
}

std::string Tekst(harness::Game& game, const std::string& ime) {
  GameObject* o = game.Find(ime);
  auto* t = o ? o->GetComponent<platform::TextMesh>() : nullptr;
  return t ? t->Text() : "<" + ime + " not on screen>";
}

bool Igra() {
  return kontrola::gamePlay && !kontrola::upaljenTut && !kontrola::pauza && !kontrola::blokirajPucanje;
}

struct Tasteri {
  const char* ime;
  KeyCode potvrda;
};
class PotvrdaUIgri : public ::testing::TestWithParam<Tasteri> {};

// The first visit's card closes on confirm (its only way on, the play button); then confirm fires,
// once per press, and only after the banana has landed.
TEST_P(PotvrdaUIgri, ClosesTheCardThenFiresOncePerPress) {
  harness::Game game(Svet(1));
  ASSERT_TRUE(game.StepUntil([] { return kontrola::upaljenTut; }, 60)) << "the card is open";
  game.Key(GetParam().potvrda);
  ASSERT_TRUE(game.StepUntil([] { return Igra(); }, 30)) << "confirm closed the card";
  EXPECT_EQ(Tekst(game, "BrojMetkova"), "30") << "the press that closed the card fired nothing";
  game.Key(GetParam().potvrda);
  EXPECT_EQ(Tekst(game, "BrojMetkova"), "29") << "confirm fired";
  game.Key(GetParam().potvrda);
  EXPECT_EQ(Tekst(game, "BrojMetkova"), "29") << "not while the banana flies";
  ASSERT_TRUE(game.StepUntil([] { return !kontrola::blokirajPucanje || kontrola::krajIgre; }, 600));
}

INSTANTIATE_TEST_SUITE_P(Tastature, PotvrdaUIgri,
                         ::testing::Values(Tasteri{"Space", KeyCode::Space},
                                           Tasteri{"Enter", KeyCode::Return}, Tasteri{"PadA", KeyCode::PadA}),
                         [](const auto& p) { return std::string(p.param.ime); });

// Start opens the pause screen and closes it again; B, the controller's back, closes it too; and
// the focused button's frame names the controller's button while a controller is in use.
TEST(KontroleTest, StartPausesAndResumesBGoesBackAndThePromptShowsThePadsButton) {
  harness::Game game(Svet(1));
  ASSERT_TRUE(game.ReadyToFire());
  game.Key(KeyCode::PadStart);
  ASSERT_TRUE(game.StepUntil([&] { return game.Find("PauzaEkran") != nullptr && kontrola::pauza; }, 60));
  game.StepSeconds(1);
  game.Key(KeyCode::PadDown);  // the first arrow shows the focus, on Resume
  GameObject* okvir = game.Find("FokusOkvir");
  ASSERT_NE(okvir, nullptr) << "the focused button is framed";
  EXPECT_EQ(okvir->Parent()->Name(), "ResumeDugme");
  game.Key(KeyCode::PadDown);  // the next moves it on
  EXPECT_NE(game.Find("FokusOkvir")->Parent()->Name(), "ResumeDugme");
  EXPECT_EQ(Tekst(game, "FokusTaster"), "A") << "the controller's button, while a controller is in use";
  game.Key(KeyCode::Up);
  EXPECT_EQ(game.Find("FokusOkvir")->Parent()->Name(), "ResumeDugme");
  EXPECT_EQ(Tekst(game, "FokusTaster"), "Enter") << "the key, once the keyboard is used";
  game.Key(KeyCode::PadStart);
  ASSERT_TRUE(game.StepUntil([] { return !kontrola::pauza; }, 120)) << "Start resumed";
  ASSERT_TRUE(game.StepUntil([&] { return game.Find("PauzaEkran") == nullptr; }, 120));
  EXPECT_EQ(Tekst(game, "BrojMetkova"), "30") << "resuming fired nothing";

  game.Key(KeyCode::PadB);
  ASSERT_TRUE(game.StepUntil([&] { return kontrola::pauza; }, 60))
      << "B in play pauses, as the back key does";
  game.StepSeconds(1);
  game.Key(KeyCode::PadB);
  EXPECT_TRUE(game.StepUntil([] { return !kontrola::pauza; }, 120))
      << "B on the pause screen goes back to play";
}

// The end screen after a pass: confirm goes on to the next world.
TEST(KontroleTest, ConfirmOnTheEndScreenOfAPassedWorldPlaysTheNextOne) {
  harness::Game game(Svet(1));
  ASSERT_TRUE(game.ReadyToFire());
  kontrola::scoreBroj = 0;
  game.Find("Ekrani")->GetComponent<kontrolaEkrana>()->UpaliNoviEkran(kontrolaEkrana::kProsao);
  ASSERT_TRUE(game.StepUntil([&] { return game.Find("NextLevelDugme") != nullptr; }, 400));
  game.StepSeconds(1.5);  // the screen takes clicks after its opening
  game.Key(KeyCode::Return);
  ASSERT_TRUE(game.StepUntil([] { return kontrola::KojiSvet == 2 && kontrola::gamePlay; }, 120));
}

// The world map: the arrows choose a world (turning the page with it) and show its best score;
// up and down turn pages; confirm plays the chosen world, and a locked one only sounds locked.
TEST(KontroleTest, OnTheMapArrowsChooseAWorldItsBestScoreShowsAndConfirmPlaysIt) {
  harness::Game::Options o;
  o.startScene = 2;
  harness::Game game(o);
  for (int s : {2, 3, 4, 5}) kljucevi::Obelezi(game.Store(), kljucevi::Svet(s));
  kljucevi::Upisi(game.Store(), kljucevi::ScoreSvet(4), std::int32_t{37});
  game.Relaunch();
  ASSERT_TRUE(game.StepUntil([&] { return game.Find("PocetniEkran") != nullptr; }, 10));
  game.Step(2);
  EXPECT_EQ(Tekst(game, "NajboljiRezultatNatpis"), "Best score");
  EXPECT_EQ(Tekst(game, "NajboljiRezultatBroj"), "5: 0PT") << "the highest unlocked world is chosen";
  game.Key(KeyCode::Left);
  EXPECT_EQ(Tekst(game, "NajboljiRezultatBroj"), "4: 37PT");
  game.Key(KeyCode::Up);
  EXPECT_EQ(Tekst(game, "NajboljiRezultatBroj"), "1: 0PT") << "the page before, its first world";
  game.Key(KeyCode::PadDown);
  game.Key(KeyCode::PadDown);
  EXPECT_EQ(Tekst(game, "NajboljiRezultatBroj"), "7: 0PT");
  game.Key(KeyCode::Return);
  EXPECT_NE(game.Find("PocetniEkran"), nullptr) << "world 7 is locked: the map stays";
  EXPECT_TRUE(game.LogContains("Zakljucan Sedmi Svet"));
  for (int i = 0; i < 3; ++i) game.Key(KeyCode::Left);
  EXPECT_EQ(Tekst(game, "NajboljiRezultatBroj"), "4: 37PT");
  game.Key(KeyCode::Space);
  ASSERT_TRUE(game.StepUntil([&] { return game.Find("GamePlay") != nullptr; }, 30)) << "world 4 opened";
  EXPECT_EQ(kontrola::KojiSvet, 4);
}

// ---- Reduced motion ---------------------------------------------------------------------

// The settings switch: it shows the desktop's wish until the player chooses, then stores the
// choice under a key of the game's own.
TEST(ManjePokretaTest, TheSettingsSwitchStoresTheChoice) {
  harness::Game::Options o;
  o.startScene = 2;
  harness::Game game(o);
  ASSERT_TRUE(game.StepUntil([&] { return game.Find("SettingsDugme") != nullptr; }, 10));
  ASSERT_TRUE(game.TapObject("SettingsDugme"));
  ASSERT_TRUE(game.StepUntil([&] { return game.Find("ManjePokretaDugme") != nullptr; }, 30));
  EXPECT_FALSE(kljucevi::Postoji(game.Store(), kljucevi::ManjePokreta)) << "nothing stored before a choice";
  EXPECT_NE(game.Find("ManjePokretaOff"), nullptr) << "full motion where the desktop asks nothing";
  EXPECT_EQ(Tekst(game, "ManjePokretaNatpis"), "Reduced motion");
  ASSERT_TRUE(game.TapObject("ManjePokretaDugme"));
  EXPECT_EQ(kljucevi::Procitaj(game.Store(), kljucevi::ManjePokreta), "da");
  EXPECT_NE(game.Find("ManjePokretaOn"), nullptr);
  EXPECT_EQ(game.Find("ManjePokretaOff"), nullptr);
  ASSERT_TRUE(game.TapObject("ManjePokretaDugme"));
  EXPECT_EQ(kljucevi::Procitaj(game.Store(), kljucevi::ManjePokreta), "ne");
}

// With less motion, bombs load without a single shake of the camera, and the hit flash is softer.
// A minute of world 4, whose sphere starts slowly, holds enough shots for a few bombs.
TEST(ManjePokretaTest, NoCameraShakeAndSofterFlashes) {
  harness::Game::Options o = Svet(4);
  o.seed = 3;
  harness::Game game(o);
  kljucevi::Upisi(game.Store(), kljucevi::ManjePokreta, std::string(kljucevi::kDa));
  ASSERT_TRUE(game.ReadyToFire());
  GameObject* kamera = game.Find("Main Camera");
  const platform::Vec3 mir = kamera->GetTransform().Position();
  kontrola* k = game.Find("GamePlay")->GetComponent<kontrola>();
  game.Player().igraSam = true;
  int bombi = 0;
  bool bomba = false;
  float blic = -1;
  for (int f = 0; f < 60 * 60 && !kontrola::krajIgre; ++f) {
    game.Step();
    if (kontrola::aktivnaBomba && !bomba) ++bombi;
    bomba = kontrola::aktivnaBomba;
    ASSERT_EQ(kamera->GetTransform().Position(), mir) << "frame " << f;
    for (GameObject* e : {k->efekatGore, k->efekatDole}) {
      if (e->ActiveSelf()) blic = e->GetComponent<platform::SpriteRenderer>()->Opacity();
    }
  }
  game.Player().igraSam = false;
  EXPECT_GE(bombi, 2) << "bombs were loaded";
  ASSERT_GE(blic, 0) << "a monkey was hit";
  EXPECT_LT(blic, 0.6f) << "the hit flash is softer";
}

}  // namespace
