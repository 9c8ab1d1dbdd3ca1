// The world map on the whole game scene, as the harness boots it: which worlds it shows unlocked
// and where it opens, paging by swipe and by arrow, its buttons, the back key, the bottom row on
// different screens and the islands' wrap-around.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "Harness.hpp"
#include "ScreensFixture.hpp"
#include "kljucevi/Kljucevi.hpp"
#include "platform/core/Transform.hpp"
#include "platform/input/Input.hpp"
#include "platform/physics/Picking.hpp"
#include "platform/render/Animation.hpp"
#include "platform/render/Animator.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/render/TextMesh.hpp"
#include "play/kontrola.hpp"
#include "scenes/IgraDelovi.hpp"
#include "scenes/Oblici.hpp"
#include "scenes/TekstoviIgre.hpp"
#include "screens/PodesiPozicijeOstrva.hpp"
#include "screens/TresenjeBrave.hpp"
#include "screens/kontrolaEkrana.hpp"
#include "screens/pocetniEkran.hpp"
#include "services/Komunikacija.hpp"
#include "services/ManjePokreta.hpp"

namespace {

using platform::GameObject;
using platform::Vec3;

// A point of the swipe area clear of every button (pixels from the top-left corner).
constexpr float kVisinaPrevlacenja = 200;

// The game scene straight away, without the loading scene before it (and so without the
// coordinator, which a test adds when it needs one).
harness::Game::Options Ekran(int sirina = 540, int visina = 960) {
  harness::Game::Options o;
  o.width = sirina;
  o.height = visina;
  o.startScene = 2;
  return o;
}

// The result is also null while the map is switched off, which the tests use as the sign that
// another screen has taken over.
pocetniEkran* Mapa(harness::Game& game) {
  GameObject* o = game.Find("PocetniEkran");
  return o ? o->GetComponent<pocetniEkran>() : nullptr;
}

// Steps until the map is on screen and has started.
pocetniEkran* NaMapi(harness::Game& game) {
  EXPECT_TRUE(game.StepUntil([&] { return Mapa(game) != nullptr; }, 10)) << "the map opened";
  // If the wait gave up, this is null and the caller's own assertion has to end the test.
  pocetniEkran* m = Mapa(game);
  if (m) {
    EXPECT_GT(m->Sirina, 0) << "its start has run";
  }
  return m;
}

// Launches again with the keys of `svetovi` written (and the sound switched on), as a player who
// has passed the worlds before them would.
void Otkljucaj(harness::Game& game, std::initializer_list<int> svetovi) {
  // The keys must be in the store before the relaunch, because the map works out its unlocked
  // worlds once, in its start, and keeps that result until the next load.
  for (int s : svetovi) kljucevi::Obelezi(game.Store(), kljucevi::Svet(s));
  kljucevi::Upisi(game.Store(), kljucevi::Sound, std::string(kljucevi::kDa));
  game.Relaunch();
}

// The strip's local x is what paging changes: it rests at 0, -7 or -14 for pages 0, 1 and 2.
float Traka(pocetniEkran& m) { return m.HolderSlider->LocalPosition().x; }

bool Trepce(GameObject* nosilac) {
  return nosilac->GetComponent<platform::Animator>()->GetBool("treperiDugme");
}

// The object whose animator makes world `svet`'s button blink.
GameObject* Treperenje(pocetniEkran& m, int svet) {
  // World 1 is held directly. For the others the animator sits two levels above the unlocked look,
  // which is entry 0 of the world's pair.
  if (svet == 1) return m.svet1Dugme;
  return (*m.NizSveta(svet))[0]->Parent()->Parent();
}

// Steps until the strip rests on its page.
void Smiri(harness::Game& game, pocetniEkran& m) {
  // Easing takes off a tenth of the remaining distance a frame, so the strip only creeps up on its
  // page. From 7 units away it needs about 85 frames to come within 0.001, which the limit of 200
  // leaves room for.
  game.StepUntil([&] { return std::fabs(Traka(m) - m.PozicijaIdle) < 1e-3f; }, 200);
}

// The count covers every sound played so far, so a test that has already clicked compares with a
// count taken before its next tap.
std::size_t Puta(harness::Game& game, const std::string& klip) {
  std::size_t n = 0;
  for (const std::string& s : game.SoundsPlayed()) n += s == klip;
  return n;
}

// The finger rests at `od` for `drzi` frames and is at `doX` only when it lifts, so the strip is
// not dragged along while it is held.
void Prevuci(harness::Game& game, float od, float doX, int drzi = 3) {
  game.Press(od, kVisinaPrevlacenja);
  game.Step(drzi);
  game.Release(doX, kVisinaPrevlacenja);
}

// A coordinator for the map to find: created before the first frame, it survives into the game
// scene as the loading scene's coordinator does.
Komunikacija* Koordinator(harness::Game& game) {
  GameObject* o = game.Engine().CreateObject("Komunikacija");
  return o->AddComponent<Komunikacija>();
}

// ---- What the map shows at start ----

struct Pocetak {
  const char* ime;
  std::vector<int> kljucevi;  // the worlds whose "SvetN" keys are present
  // The highest unlocked world, or 1 when no key is present.
  int aktivan;
  // Counted from 0 with three worlds to a page: world 5 is on page (5 - 1) / 3 = 1.
  int strana;
};

class PocetakMape : public ::testing::TestWithParam<Pocetak> {};

TEST_P(PocetakMape, ShowsTheUnlockedWorldsOpensOnThePageOfTheHighestAndPutsTheMarkerThere) {
  const Pocetak& p = GetParam();
  harness::Game game(Ekran());
  for (int s : p.kljucevi) kljucevi::Obelezi(game.Store(), kljucevi::Svet(s));
  game.Relaunch();
  pocetniEkran* m = NaMapi(game);
  ASSERT_NE(m, nullptr);
  EXPECT_TRUE(kontrola::pocetniEkran);
  EXPECT_EQ(m->aktivanSvet, p.aktivan);

  for (int s = 2; s <= 9; ++s) {
    // Each look follows its own key and not the highest one: with only world 5 present, worlds 2
    // to 4 still look locked.
    const bool otkljucan = std::find(p.kljucevi.begin(), p.kljucevi.end(), s) != p.kljucevi.end();
    EXPECT_EQ((*m->NizSveta(s))[0]->ActiveSelf(), otkljucan) << "world " << s << " unlocked look";
    EXPECT_EQ((*m->NizSveta(s))[1]->ActiveSelf(), !otkljucan) << "world " << s << " locked look";
  }

  // Pages lie 7 units apart and the strip moves left to show a later one, so page 2 rests at -14.
  const float strana = -7.0f * static_cast<float>(p.strana);
  EXPECT_FLOAT_EQ(m->PozicijaIdle, strana);
  EXPECT_FLOAT_EQ(m->HolderSlider->Position().x, strana);
  // An arrow with no page left on its side is hidden: the left one on page 0, the right one on
  // page 2.
  EXPECT_EQ(m->strelicaLevo->ActiveSelf(), p.strana > 0);
  EXPECT_EQ(m->strelicaDesno->ActiveSelf(), p.strana < 2);

  // All nine are checked, so a second button blinking beside the right one fails too.
  for (int s = 1; s <= 9; ++s)
    EXPECT_EQ(Trepce(Treperenje(*m, s)), s == p.aktivan) << "world " << s << " blinks";
  EXPECT_TRUE(Treperenje(*m, p.aktivan)->GetComponent<platform::Animation>()->IsPlaying("Treperi"));
  // Once as the map came on, before its start (still world 1), and once at the end of the start.
  if (p.aktivan == 1) {
    EXPECT_EQ(game.LogCount("Aktivan Svet je 1"), 2u);
  } else {
    EXPECT_EQ(game.LogCount("Aktivan Svet je 1"), 1u);
    EXPECT_EQ(game.LogCount("Aktivan Svet je " + std::to_string(p.aktivan)), 1u);
  }

  // The marker hangs from its world's island, not from the strip directly, so it moves along when
  // the wrap-around shifts that island.
  const char* ostrvo = p.aktivan <= 3 ? "Ostrvo1" : p.aktivan <= 6 ? "Ostrvo2" : "Ostrvo3";
  ASSERT_NE(m->majmun->Parent(), nullptr);
  EXPECT_EQ(m->majmun->Parent()->GetGameObject().Name(), ostrvo);
  // The marker points are in the strip's coordinates, with world 1 at index 0, so the point is
  // taken through the strip's transform before it is compared with a world position.
  const Vec3 ocekivano =
      m->HolderSlider->TransformPoint(m->pozMajmuna[static_cast<std::size_t>(p.aktivan - 1)]);
  EXPECT_NEAR(m->majmun->Position().x, ocekivano.x, 1e-4f);
  EXPECT_NEAR(m->majmun->Position().y, ocekivano.y, 1e-4f);
  // On screen, above its world's button.
  const Vec3 dugme = game.Find("StartDugme" + std::to_string(p.aktivan) + "Svet")->GetTransform().Position();
  EXPECT_NEAR(m->majmun->Position().x, dugme.x, 1e-4f);
  EXPECT_GT(m->majmun->Position().y, dugme.y);
  // Half of a 540 x 960 screen is 2.8125 units wide, so this bound keeps the middle of the button
  // in view.
  EXPECT_LT(std::fabs(dugme.x), 2.8f);
}

// The rows with gaps, {5}, {4, 7} and {9}, show that the highest key decides the page even when
// keys below it are absent.
INSTANTIATE_TEST_SUITE_P(
    Kljucevi, PocetakMape,
    ::testing::Values(Pocetak{"FreshInstall", {}, 1, 0}, Pocetak{"WorldsTwoAndThree", {2, 3}, 3, 0},
                      Pocetak{"OnlyWorldFive", {5}, 5, 1}, Pocetak{"WorldsTwoToSix", {2, 3, 4, 5, 6}, 6, 1},
                      Pocetak{"WorldsFourAndSeven", {4, 7}, 7, 2}, Pocetak{"OnlyWorldNine", {9}, 9, 2}),
    [](const auto& i) { return std::string(i.param.ime); });

TEST(pocetniEkranTest, WithOnlyWorldFiveALockedWorldRefusesAndWorldFiveStarts) {
  harness::Game game(Ekran());
  Otkljucaj(game, {5});
  pocetniEkran* m = NaMapi(game);
  ASSERT_NE(m, nullptr);

  // World 3 is on the first island.
  ASSERT_TRUE(game.TapObject("StrelicaLevoDugme"));
  // The arrows keep their place and can be tapped at once, but a world's button rides on the
  // strip, so the strip has to come to rest before the button is tapped.
  Smiri(game, *m);
  ASSERT_TRUE(game.TapObject("StartDugme3Svet"));
  EXPECT_TRUE(game.LogContains("Zakljucan Treci Svet"));
  EXPECT_EQ(Puta(game, "zakljucano"), 1u);
  EXPECT_EQ(Puta(game, "klik"), 1u) << "only the arrow clicked";
  EXPECT_TRUE(kontrola::pocetniEkran);
  EXPECT_EQ(game.Find("GamePlay"), nullptr);

  ASSERT_TRUE(game.TapObject("StrelicaDesnoDugme"));
  Smiri(game, *m);
  ASSERT_TRUE(game.TapObject("StartDugme5Svet"));
  EXPECT_EQ(kontrola::KojiSvet, 5);
  EXPECT_EQ(Mapa(game), nullptr) << "the map is off";
  EXPECT_FALSE(kontrola::pocetniEkran);
  ASSERT_NE(game.Find("GamePlay"), nullptr);
  // The play screen gets a frame to start before its log line, its key and its overlay are looked
  // for.
  game.Step();
  EXPECT_TRUE(game.LogContains("Biram Svet 5"));
  EXPECT_TRUE(kljucevi::Postoji(game.Store(), kljucevi::tutSvet(5))) << "the world's first-time overlay";
  EXPECT_NE(game.Find("TutorijalSvet5"), nullptr);
}

// A locked world answers a tap where the player looks: its lock shakes and settles back, or,
// with less motion wanted, flushes and fades back, and the refusal sound plays each time.
TEST(pocetniEkranTest, ATappedLockedWorldShakesItsLockAndSettlesWhereItStood) {
  for (const bool manje : {false, true}) {
    SCOPED_TRACE(manje ? "less motion" : "full motion");
    harness::Game game(Ekran());
    Otkljucaj(game, {});
    ManjePokreta::Postavi(manje);
    pocetniEkran* m = NaMapi(game);
    ASSERT_NE(m, nullptr);
    GameObject* brava = m->svet2[1];
    ASSERT_NE(brava, nullptr);
    ASSERT_TRUE(brava->ActiveInHierarchy());
    const platform::Vec3 mesto = brava->GetTransform().LocalPosition();
    const platform::Color boja = brava->GetComponent<platform::SpriteRenderer>()->GetColor();
    for (int tap = 1; tap <= 2; ++tap) {
      ASSERT_TRUE(game.TapObject("StartDugme2Svet"));
      EXPECT_EQ(Puta(game, "zakljucano"), static_cast<std::size_t>(tap));
      float najdalje = 0;
      bool drugaBoja = false;
      for (int i = 0; i < 10; ++i) {
        game.Step();
        najdalje = std::max(najdalje, std::fabs(brava->GetTransform().LocalPosition().x - mesto.x));
        drugaBoja = drugaBoja || !(brava->GetComponent<platform::SpriteRenderer>()->GetColor() == boja);
      }
      if (manje) {
        EXPECT_EQ(najdalje, 0.0f) << "no motion";
        EXPECT_TRUE(drugaBoja) << "a flush instead";
      } else {
        EXPECT_GT(najdalje, 0.02f) << "the lock shook";
        EXPECT_LE(najdalje, TresenjeBrave::kAmplituda + 1e-5f);
      }
      if (tap == 1) continue;  // the second tap comes in the middle of the first answer
      game.StepSeconds(TresenjeBrave::kTrajanje + 0.1);
      EXPECT_EQ(brava->GetTransform().LocalPosition(), mesto) << "back where it stood";
      EXPECT_EQ(brava->GetComponent<platform::SpriteRenderer>()->GetColor(), boja);
    }
    EXPECT_EQ(kontrola::KojiSvet, 1) << "no world started";
    EXPECT_NE(Mapa(game), nullptr);
  }
}

// ---- Paging ----

struct Swipe {
  const char* ime;
  float od, doX;       // pixels; 540 wide, so a fifth is 108
  // This is where the strip is heading, known at the release, and not where it is at that moment.
  float strana;        // the page target afterwards
  // Null when the swipe is too short and no line may appear.
  const char* linija;  // the log line of a page change
};

class SwipeStrane : public ::testing::TestWithParam<Swipe> {};

TEST_P(SwipeStrane, OnlyASwipeLongerThanAFifthOfTheWidthChangesThePage) {
  const Swipe& s = GetParam();
  harness::Game game(Ekran());
  // World 4 opens the middle page, so there is a page to go to on either side.
  Otkljucaj(game, {4});
  pocetniEkran* m = NaMapi(game);
  ASSERT_NE(m, nullptr);
  ASSERT_FLOAT_EQ(m->PozicijaIdle, -7);

  game.Press(s.od, kVisinaPrevlacenja);
  // The press has to land on the swipe area itself for a drag to begin; a press on a button does
  // not start one.
  EXPECT_EQ(m->rez2dKamera, "SliderCol");
  EXPECT_TRUE(m->PoceoScroll);
  game.Step(3);
  game.Release(s.doX, kVisinaPrevlacenja);
  EXPECT_FALSE(m->PoceoScroll);
  // The target changes in the frame of the release, and the arrows follow the target and not the
  // strip, which is still sliding.
  EXPECT_FLOAT_EQ(m->PozicijaIdle, s.strana);
  EXPECT_EQ(m->strelicaLevo->ActiveSelf(), s.strana < 0);
  EXPECT_EQ(m->strelicaDesno->ActiveSelf(), s.strana > -14);
  if (s.linija) {
    EXPECT_TRUE(game.LogContains(s.linija));
  } else {
    EXPECT_FALSE(game.LogContains("SWIPE"));
  }
  Smiri(game, *m);
  EXPECT_NEAR(Traka(*m), s.strana, 1e-3f);
  EXPECT_EQ(Puta(game, "klik"), 0u) << "a swipe clicks nothing";
}

// Exactly a fifth is not enough: 400 - 292 = 108 stays on the page, while 400 - 291 = 109 turns
// it. The logged number is end minus start, so it is negative for a swipe to the left.
INSTANTIATE_TEST_SUITE_P(
    Daljine, SwipeStrane,
    ::testing::Values(Swipe{"LeftExactlyAFifth", 400, 292, -7, nullptr},
                      Swipe{"LeftJustOverAFifth", 400, 291, -14, "SWIPE LEVO PRAZNO -109"},
                      Swipe{"RightExactlyAFifth", 150, 258, -7, nullptr},
                      Swipe{"RightJustOverAFifth", 150, 259.5f, 0, "SWIPE DESNO PRAZNO 109.5"}),
    [](const auto& i) { return std::string(i.param.ime); });

TEST(pocetniEkranTest, SwipingLeftOnTheLastPageNeverSettlesBeyondIt) {
  harness::Game game(Ekran());
  Otkljucaj(game, {7});
  pocetniEkran* m = NaMapi(game);
  ASSERT_NE(m, nullptr);
  // The strip stands on its page from the start and does not slide there, so the drag below begins
  // at exactly -14.
  ASSERT_FLOAT_EQ(Traka(*m), -14);
  ASSERT_FALSE(m->strelicaDesno->ActiveSelf());

  // The drag itself may pull the strip past the end.
  game.Press(450, kVisinaPrevlacenja);
  // The finger goes 350 pixels left, about 3.6 units, but the strip follows by at most 0.2 a
  // frame. Eight frames bring it from -14 to about -15.6, just past the -15.5 checked below.
  game.Engine().QueueInput({platform::InputEvent::Type::PointerMove, {100, kVisinaPrevlacenja}});
  game.Step(8);
  game.Release(100, kVisinaPrevlacenja);
  ASSERT_LT(Traka(*m), -15.5f);
  EXPECT_FLOAT_EQ(m->PozicijaIdle, -21) << "briefly past the end";
  // The arrows must not flicker during the overshoot: a target of -21 still counts as the right
  // end.
  EXPECT_FALSE(m->strelicaDesno->ActiveSelf());
  EXPECT_TRUE(m->strelicaLevo->ActiveSelf());
  game.Step();
  EXPECT_FLOAT_EQ(m->PozicijaIdle, -14) << "pulled back at the first resting frame";
  float x = Traka(*m);
  for (int i = 0; i < 150; ++i) {
    game.Step();
    // The strip may only move right, and it may not pass -14 by more than a rounding error, so a
    // bounce in either direction fails.
    EXPECT_GE(Traka(*m), x) << "always on its way back";
    EXPECT_LE(Traka(*m), -14.0f + 1e-5f);
    EXPECT_FALSE(m->strelicaDesno->ActiveSelf());
    x = Traka(*m);
  }
  EXPECT_NEAR(Traka(*m), -14, 1e-4f);
  EXPECT_FLOAT_EQ(m->PozicijaIdle, -14);

  // The same past the first page, from the right arrow's side.
  harness::Game prva(Ekran());
  pocetniEkran* p = NaMapi(prva);
  ASSERT_NE(p, nullptr);
  // 350 pixels to the right on page 0 put the target one page before the first, at 0 + 7.
  Prevuci(prva, 100, 450);
  EXPECT_FLOAT_EQ(p->PozicijaIdle, 7);
  EXPECT_FALSE(p->strelicaLevo->ActiveSelf());
  prva.Step(120);
  EXPECT_FLOAT_EQ(p->PozicijaIdle, 0);
  EXPECT_FLOAT_EQ(Traka(*p), 0);
}

TEST(pocetniEkranTest, TheStripFollowsTheFingerAtMostAFifthOfAUnitAFrameAndEasesBackByATenth) {
  harness::Game game(Ekran());
  pocetniEkran* m = NaMapi(game);
  ASSERT_NE(m, nullptr);
  game.Press(400, kVisinaPrevlacenja);
  ASSERT_TRUE(m->PoceoScroll);
  game.Step(2);
  EXPECT_FLOAT_EQ(Traka(*m), 0) << "a finger that does not move leaves the strip";

  // 96 pixels are one unit on a 540 x 960 screen: the finger moves 0.75 units left.
  game.Engine().QueueInput({platform::InputEvent::Type::PointerMove, {328, kVisinaPrevlacenja}});
  game.Step();
  // The finger is 0.75 units away, but a frame covers 0.2 at most: the strip goes to -0.2, -0.4
  // and -0.6, and the fourth frame adds the last 0.15.
  EXPECT_NEAR(Traka(*m), -0.2f, 1e-5f);
  game.Step();
  EXPECT_NEAR(Traka(*m), -0.4f, 1e-5f);
  game.Step(2);
  EXPECT_NEAR(Traka(*m), -0.75f, 1e-5f) << "lands on the finger once within a step";
  game.Step();
  EXPECT_NEAR(Traka(*m), -0.75f, 1e-5f);

  game.Release(328, kVisinaPrevlacenja);  // 72 pixels: too short for a page
  EXPECT_FLOAT_EQ(m->PozicijaIdle, 0);
  EXPECT_NEAR(Traka(*m), -0.75f, 1e-5f) << "no easing in the frame of the release";
  float x = Traka(*m);
  // Each frame takes off a tenth of what is left to the page at 0: -0.75 becomes -0.675, then
  // -0.6075.
  for (int i = 0; i < 5; ++i) {
    game.Step();
    EXPECT_NEAR(Traka(*m), x * 0.9f, 1e-5f) << "frame " << i;
    x = Traka(*m);
  }
  game.Step(150);
  EXPECT_NEAR(Traka(*m), 0, 1e-4f);
  EXPECT_FLOAT_EQ(m->PozicijaIdle, 0);
}

TEST(pocetniEkranTest, HoldingAButtonLeavesTheStripAlone) {
  harness::Game game(Ekran());
  Otkljucaj(game, {4});
  pocetniEkran* m = NaMapi(game);
  ASSERT_NE(m, nullptr);
  // The strip is put one unit off its page at -7, so that easing would show if it ran while the
  // button is held.
  m->HolderSlider->SetLocalPosition({-6, m->HolderSlider->LocalPosition().y, 0});
  const auto dugme = platform::ButtonScreenPosition(*game.Find("StartDugme5Svet"));
  ASSERT_TRUE(dugme.has_value());
  game.Press(dugme->x, dugme->y);
  EXPECT_EQ(m->rez2dKamera, "StartDugme5Svet");
  EXPECT_FALSE(m->PoceoScroll);
  // The finger slides off the button with the press still down, a distance that would turn the
  // page had it begun on the swipe area.
  game.Engine().QueueInput({platform::InputEvent::Type::PointerMove, {dugme->x - 150, dugme->y}});
  game.Step(5);
  EXPECT_FLOAT_EQ(Traka(*m), -6) << "neither dragged nor eased while held";
  game.Release(dugme->x - 150, dugme->y);
  EXPECT_NE(Mapa(game), nullptr) << "released off the button: no click";
  EXPECT_EQ(game.Find("GamePlay"), nullptr);
  game.Step();
  // A tenth of the one unit left to -7 is 0.1, so -6 becomes -6.1.
  EXPECT_NEAR(Traka(*m), -6.1f, 1e-5f) << "eases again once let go";
}

TEST(pocetniEkranTest, ArrowsPageOneIslandAtATimeAndHideAtTheEnds) {
  harness::Game game(Ekran());
  Otkljucaj(game, {4});
  pocetniEkran* m = NaMapi(game);
  ASSERT_NE(m, nullptr);
  struct Korak {
    const char* strelica;
    float strana;
    bool levo, desno;
  };
  // The steps build on one another: the map opens at -7, and each row starts from the page the row
  // before it reached.
  for (const Korak& k :
       {Korak{"StrelicaDesnoDugme", -14, true, false}, Korak{"StrelicaLevoDugme", -7, true, true},
        Korak{"StrelicaLevoDugme", 0, false, true}, Korak{"StrelicaDesnoDugme", -7, true, true}}) {
    SCOPED_TRACE(std::string(k.strelica) + " to " + std::to_string(k.strana));
    // Taken before the tap, because the earlier steps have clicked as well.
    const std::size_t klikova = Puta(game, "klik");
    ASSERT_TRUE(game.TapObject(k.strelica));
    EXPECT_FLOAT_EQ(m->PozicijaIdle, k.strana);
    EXPECT_EQ(m->strelicaLevo->ActiveSelf(), k.levo);
    EXPECT_EQ(m->strelicaDesno->ActiveSelf(), k.desno);
    EXPECT_EQ(Puta(game, "klik"), klikova + 1);
    Smiri(game, *m);
    EXPECT_NEAR(Traka(*m), k.strana, 1e-3f);
  }
}

// ---- Buttons ----

struct Start {
  const char* ime;
  const char* dugme;
  std::optional<int> svet;  // the world started; none when the tap was refused
  const char* dogadjaj;     // the analytics event, or none
};

class StartSveta : public ::testing::TestWithParam<Start> {};

TEST_P(StartSveta, StartsTheWorldAndLogsTheEventOnlyForAWorldButton) {
  const Start& s = GetParam();
  harness::Game game(Ekran());
  Otkljucaj(game, {4, 5});
  // Added after the relaunch but before the first frame, so that it is already there when the map
  // starts and looks for it.
  Koordinator(game);
  pocetniEkran* m = NaMapi(game);
  ASSERT_NE(m, nullptr);
  ASSERT_EQ(m->aktivanSvet, 5);
  // With no coordinator no event could be logged, and the rows that expect none would prove
  // nothing.
  ASSERT_NE(m->kom, nullptr);

  ASSERT_TRUE(game.TapObject(s.dugme));
  if (s.svet) {
    EXPECT_EQ(kontrola::KojiSvet, *s.svet);
    EXPECT_EQ(Mapa(game), nullptr);
    EXPECT_NE(game.Find("GamePlay"), nullptr);
    EXPECT_EQ(Puta(game, "klik"), 1u);
  } else {
    EXPECT_NE(Mapa(game), nullptr);
    EXPECT_EQ(game.Find("GamePlay"), nullptr);
    EXPECT_EQ(Puta(game, "klik"), 0u);
    EXPECT_EQ(Puta(game, "zakljucano"), 1u);
  }
  if (s.dogadjaj) {
    // The count uses the common beginning of the line, so a second event under another name would
    // fail too.
    EXPECT_EQ(game.LogCount("Komunikacija : LogujDogadjaj "), 1u);
    EXPECT_TRUE(game.LogContains(std::string("Komunikacija : LogujDogadjaj ") + s.dogadjaj));
  } else {
    EXPECT_FALSE(game.LogContains("Komunikacija : LogujDogadjaj"));
  }
}

// The play button and world 5's own button start the same world; only the event tells them apart.
// The refused row expects no event either.
INSTANTIATE_TEST_SUITE_P(Dugmad, StartSveta,
                         ::testing::Values(Start{"PlayStartsTheHighestWorld", "PlayDugme", 5, nullptr},
                                           Start{"WorldFive", "StartDugme5Svet", 5, "Usao Peti Svet"},
                                           Start{"WorldFour", "StartDugme4Svet", 4, "Usao Cetvrti Svet"},
                                           Start{"LockedWorldSix", "StartDugme6Svet", std::nullopt, nullptr}),
                         [](const auto& i) { return std::string(i.param.ime); });

// Pages with the arrows until the strip rests on page `strana`.
void NaStranu(harness::Game& game, pocetniEkran& m, int strana) {
  // Targets are whole pages, so half a unit of slack keeps rounding from causing one tap too many.
  // A failed assertion in here leaves only this function, and the calling test goes on.
  const float cilj = -7.0f * static_cast<float>(strana);
  while (m.PozicijaIdle > cilj + 0.5f) ASSERT_TRUE(game.TapObject("StrelicaDesnoDugme"));
  while (m.PozicijaIdle < cilj - 0.5f) ASSERT_TRUE(game.TapObject("StrelicaLevoDugme"));
  Smiri(game, m);
}

TEST(pocetniEkranTest, EveryWorldButtonCanBeTappedOnItsPageWithItsOwnLockedLineAndEvent) {
  struct Svet {
    int broj;
    const char* zakljucan;
    const char* usao;
  };
  const std::vector<Svet> svetovi = {
      {1, nullptr, "Usao Prvi Svet"},
      {2, "Zakljucan Drugi Svet", "Usao Drugi Svet"},
      {3, "Zakljucan Treci Svet", "Usao Treci Svet"},
      {4, "Zakljucan Cetrvrti Svet", "Usao Cetvrti Svet"},
      {5, "Zakljucan Peti Svet", "Usao Peti Svet"},
      {6, "Zakljucan Sesti Svet", "Usao Sesti Svet"},
      {7, "Zakljucan Sedmi Svet", "Usao Sedmi Svet"},
      {8, "Zakljucan Osmi Svet", "Usao Osmi Svet"},
      {9, "Zakljucan Deveti Svet", "Usao Deveti Svet"},
  };
  harness::Game game(Ekran());
  // Every world's first-time overlay was seen before, so that none covers the map on the way back.
  for (int s = 1; s <= 9; ++s) kljucevi::Obelezi(game.Store(), kljucevi::tutSvet(s));
  // The empty list unlocks nothing; the call is here for the sound switch, without which no click
  // or refusal could be counted, and for the relaunch.
  Otkljucaj(game, {});
  Koordinator(game);
  pocetniEkran* m = NaMapi(game);
  ASSERT_NE(m, nullptr);
  kontrolaEkrana* ekrani = game.Find("Ekrani")->GetComponent<kontrolaEkrana>();
  for (const Svet& s : svetovi) {
    SCOPED_TRACE(s.broj);
    const std::string dugme = "StartDugme" + std::to_string(s.broj) + "Svet";
    NaStranu(game, *m, (s.broj - 1) / 3);
    if (s.zakljucan) {
      // Refusals add up from world to world, so only the difference is checked.
      const std::size_t odbijenih = Puta(game, "zakljucano");
      ASSERT_TRUE(game.TapObject(dugme));
      EXPECT_EQ(game.LogCount(s.zakljucan), 1u);
      EXPECT_EQ(Puta(game, "zakljucano"), odbijenih + 1);
      // A refused tap must not be reported as an entry. This is checked now because the second tap
      // will write that very line.
      EXPECT_FALSE(game.LogContains(s.usao));
      EXPECT_TRUE(kontrola::pocetniEkran) << "stays on the map";
      // The store is read at the tap, not the look shown at start.
      kljucevi::Obelezi(game.Store(), kljucevi::Svet(s.broj));
    }
    // For a world that was locked this is the second tap on the same button, and it now starts the
    // world although the button still has its locked look.
    ASSERT_TRUE(game.TapObject(dugme));
    EXPECT_EQ(kontrola::KojiSvet, s.broj);
    EXPECT_EQ(game.LogCount(std::string("Komunikacija : LogujDogadjaj ") + s.usao), 1u);
    ASSERT_NE(game.Find("GamePlay"), nullptr);
    // This brings the map back without loading the scene again, so `m` stays valid and the map's
    // start does not run a second time.
    ekrani->UpaliEkran(kontrolaEkrana::kMapa);
    game.Step();
  }
  EXPECT_EQ(m->aktivanSvet, 1) << "the looks and the play button keep what the start found";
}

// Records the messages the map sends to "Komunikacija", as the game services will answer them.
class Poruke : public platform::BehaviourOf<Poruke> {
 public:
  explicit Poruke(std::vector<std::string>* dnevnik) : dnevnik_(dnevnik) {}
  void Awake() override {
    for (const char* poruka : {"PrikaziLeaderBoard", "PrikaziAchivmente"}) {
      // The handler copies `poruka`, a pointer to a string literal, so it stays valid after the
      // loop has ended.
      RegisterMessage(poruka, [this, poruka] { dnevnik_->push_back(poruka); });
    }
  }

 private:
  // Belongs to the test and must outlive this component, which only writes through it.
  std::vector<std::string>* dnevnik_;
};

TEST(pocetniEkranTest, LeaderboardAndAchievementButtonsAskTheCoordinatorAndClick) {
  // Declared before the game and so destroyed after it, which keeps the recorder's pointer good to
  // the end.
  std::vector<std::string> poruke;
  harness::Game game(Ekran());
  Otkljucaj(game, {});
  // The recorder sits on the coordinator's own object, because that is where messages sent to
  // "Komunikacija" arrive.
  Koordinator(game)->GetGameObject().AddComponent<Poruke>(&poruke);
  ASSERT_NE(NaMapi(game), nullptr);
  ASSERT_TRUE(game.TapObject("LeaderBoardDugme"));
  ASSERT_TRUE(game.TapObject("PrikaziAchDugme"));
  // The match is on order and number too, so a message sent twice or to the wrong handler fails.
  EXPECT_THAT(poruke, ::testing::ElementsAre("PrikaziLeaderBoard", "PrikaziAchivmente"));
  EXPECT_EQ(Puta(game, "klik"), 2u);
  EXPECT_NE(Mapa(game), nullptr);

  // Without a coordinator they only click.
  harness::Game bez(Ekran());
  Otkljucaj(bez, {});
  ASSERT_NE(NaMapi(bez), nullptr);
  ASSERT_TRUE(bez.TapObject("LeaderBoardDugme"));
  ASSERT_TRUE(bez.TapObject("PrikaziAchDugme"));
  EXPECT_EQ(Puta(bez, "klik"), 2u);
  EXPECT_NE(Mapa(bez), nullptr);
}

TEST(pocetniEkranTest, SettingsButtonSwitchesToTheSettingsScreen) {
  harness::Game game(Ekran());
  Otkljucaj(game, {});
  pocetniEkran* m = NaMapi(game);
  ASSERT_NE(m, nullptr);
  kontrolaEkrana* ekrani = game.Find("Ekrani")->GetComponent<kontrolaEkrana>();
  // A stand-in for the settings screen, so that the switch can be seen.
  GameObject* podesavanja = game.Engine().CreateObject("Podesavanja", game.Find("Ekrani"));
  // It is off before it joins the list, so only the switch can have turned it on.
  podesavanja->SetActive(false);
  // The settings button switches to entry 4 of the screens, so the object has to sit at that
  // index.
  ekrani->ekraniSvi[4] = podesavanja;
  ASSERT_TRUE(game.TapObject("SettingsDugme"));
  EXPECT_TRUE(podesavanja->ActiveSelf());
  EXPECT_EQ(Mapa(game), nullptr);
  EXPECT_FALSE(kontrola::pocetniEkran);
  EXPECT_EQ(Puta(game, "klik"), 1u);
}

TEST(pocetniEkranTest, ComingBackToTheMapBlinksAgainButKeepsWhatItsStartFound) {
  harness::Game game(Ekran());
  pocetniEkran* m = NaMapi(game);
  ASSERT_NE(m, nullptr);
  kontrolaEkrana* ekrani = game.Find("Ekrani")->GetComponent<kontrolaEkrana>();
  ekrani->UpaliEkran(4);
  EXPECT_FALSE(kontrola::pocetniEkran);
  EXPECT_FALSE(Trepce(m->svet1Dugme)) << "the animator forgets while off";
  kljucevi::Obelezi(game.Store(), kljucevi::Svet(2));  // as if passed meanwhile
  // The line is counted without its world number, so it is found whichever world the map reports.
  const std::size_t linija = game.LogCount("Aktivan Svet je ");
  game.Step();
  ekrani->UpaliEkran(kontrolaEkrana::kMapa);
  game.Step();
  EXPECT_TRUE(kontrola::pocetniEkran);
  // Only one line is added. A first launch gives two, one as the map comes on and one from its
  // start, and the start does not run again here.
  EXPECT_EQ(game.LogCount("Aktivan Svet je "), linija + 1);
  EXPECT_TRUE(Trepce(m->svet1Dugme));
  EXPECT_TRUE(m->svet1Dugme->GetComponent<platform::Animation>()->IsPlaying("Treperi"));
  EXPECT_EQ(m->aktivanSvet, 1) << "a world unlocked in this load shows after the next reload";
  // The look and the highest world come from the same start, so neither may pick up the key
  // written above.
  EXPECT_FALSE(m->svet2[0]->ActiveSelf());
}

TEST(pocetniEkranTest, TapsOffTheButtonsAreSilent) {
  harness::Game game(Ekran());
  Otkljucaj(game, {});
  pocetniEkran* m = NaMapi(game);
  ASSERT_NE(m, nullptr);
  game.Tap(270, kVisinaPrevlacenja);  // the swipe area: a click on "SliderCol"
  EXPECT_EQ(m->rez2dKamera, "SliderCol");
  game.Tap(270, 30);  // the title: nothing there
  // A press over nothing also clears the name that the press before it left behind.
  EXPECT_EQ(m->rez2dKamera, "");
  EXPECT_EQ(Puta(game, "klik"), 0u);
  EXPECT_EQ(Puta(game, "zakljucano"), 0u);
  EXPECT_NE(Mapa(game), nullptr);
  EXPECT_FALSE(game.Engine().QuitRequested());
}

// ---- Quitting ----

TEST(pocetniEkranTest, QuitButtonSchedulesTheReminderAndQuitsWithoutAClick) {
  harness::Game game(Ekran());
  Otkljucaj(game, {});
  // The reminder goes through the coordinator, so this test needs one on the scene.
  Koordinator(game);
  ASSERT_NE(NaMapi(game), nullptr);
  ASSERT_TRUE(game.TapObject("QuitDugme"));
  EXPECT_TRUE(game.Engine().QuitRequested());
  EXPECT_TRUE(game.LogContains("Komunikacija : ZakaziNotifikacije"));
  EXPECT_EQ(Puta(game, "klik"), 0u);
}

struct Nazad {
  const char* ime;
  // The four flags as they stand when the key is pressed. Quitting needs the first three false and
  // the last one true.
  bool rateEkran, rateEkran2, chartboost, pocetni;
  bool izlazi;
};

class NazadNaMapi : public ::testing::TestWithParam<Nazad> {};

TEST_P(NazadNaMapi, QuitsOnlyFromTheMapWithNoPromptOrAdvertisementOpen) {
  const Nazad& n = GetParam();
  harness::Game game(Ekran());
  Koordinator(game);
  ASSERT_NE(NaMapi(game), nullptr);
  // The flags are set once the map is up, because coming on sets the map's own flag to true and
  // would undo the last row. They are static and not tied to one game, so each row sets all four.
  kontrola::rateEkran = n.rateEkran;
  kontrola::rateEkran2 = n.rateEkran2;
  Komunikacija::Chartboost = n.chartboost;
  kontrola::pocetniEkran = n.pocetni;
  game.Back();
  EXPECT_EQ(game.Engine().QuitRequested(), n.izlazi);
  // The farewell line and the reminder must agree with the quit in both directions: neither may
  // appear when the key is ignored.
  EXPECT_EQ(game.LogContains("********** Izlazim iz Igre ********* "), n.izlazi);
  EXPECT_EQ(game.LogContains("Komunikacija : ZakaziNotifikacije"), n.izlazi);
}

INSTANTIATE_TEST_SUITE_P(Stanja, NazadNaMapi,
                         ::testing::Values(Nazad{"NothingOpen", false, false, false, true, true},
                                           Nazad{"FirstRatingPrompt", true, false, false, true, false},
                                           Nazad{"SecondRatingPrompt", false, true, false, true, false},
                                           Nazad{"Advertisement", false, false, true, true, false},
                                           Nazad{"NotOnTheMap", false, false, false, false, false}),
                         [](const auto& i) { return std::string(i.param.ime); });

// A rating prompt that closes itself on the back key, clearing its flag, and sees the key before
// the map does.
class Ocena : public platform::BehaviourOf<Ocena> {
 public:
  void Update() override {
    if (platform::Input::BackKeyDown()) kontrola::rateEkran = false;
  }
};

TEST(pocetniEkranTest, TheBackKeyThatClosesARatingPromptDoesNotAlsoQuit) {
  harness::Game game(Ekran());
  // Created before the first frame and kept through scene loads, so that it gets its update ahead
  // of the map's. When the map's turn comes in the frame of the key, the flag is already false.
  GameObject* ocena = game.Engine().CreateObject("Ocena");
  ocena->AddComponent<Ocena>();
  GameObject::DontDestroyOnLoad(ocena);
  ASSERT_NE(NaMapi(game), nullptr);
  kontrola::rateEkran = true;  // the prompt opened over the map
  // The prompt is open for a whole frame before the key comes. The flag's value at the moment of
  // the key is not enough to decide on, since the prompt has cleared it by then.
  game.Step();
  game.Back();
  EXPECT_FALSE(kontrola::rateEkran) << "the prompt closed";
  EXPECT_FALSE(game.Engine().QuitRequested());
  game.Back();
  EXPECT_TRUE(game.Engine().QuitRequested()) << "a second press quits";
}

// ---- Layout ----

struct Raspored {
  const char* ime;
  int sirina, visina;
  std::vector<float> x;  // world x of the five buttons
};

class DonjiRed : public ::testing::TestWithParam<Raspored> {};

TEST_P(DonjiRed, SpreadsTheBottomRowOverTheWidthOrACentredSquare) {
  const Raspored& r = GetParam();
  harness::Game game(Ekran(r.sirina, r.visina));
  pocetniEkran* m = NaMapi(game);
  ASSERT_NE(m, nullptr);
  // The loop below runs over the expected positions and indexes the buttons with them, so a
  // shorter row must end the test here.
  ASSERT_EQ(m->DugmiciDole.size(), r.x.size());
  const std::vector<std::string> imena = {"PlayDugme", "SettingsDugme", "LeaderBoardDugme", "PrikaziAchDugme",
                                          "QuitDugme"};
  for (std::size_t i = 0; i < r.x.size(); ++i) {
    platform::Transform* t = m->DugmiciDole[i];
    EXPECT_EQ(t->GetGameObject().Name(), imena[i]);
    EXPECT_TRUE(t->GetGameObject().ActiveSelf());
    EXPECT_NEAR(t->Position().x, r.x[i], 1e-4f) << imena[i];
    EXPECT_NEAR(t->Position().y, -4.1f, 1e-4f) << imena[i] << " keeps its height";
    // A button has to have a point on the screen to be tapped, which matters most for the outer
    // two.
    EXPECT_TRUE(platform::ButtonScreenPosition(t->GetGameObject()).has_value()) << imena[i] << " on screen";
  }
  // Every button of the map can be tapped where it is shown.
  Otkljucaj(game, {2});
  // The relaunch brings up a new map, so it is waited for again and `m` is not used past this
  // point.
  ASSERT_NE(NaMapi(game), nullptr);
  ASSERT_TRUE(game.TapObject("PrikaziAchDugme"));
  ASSERT_TRUE(game.TapObject("LeaderBoardDugme"));
  ASSERT_TRUE(game.TapObject("StrelicaDesnoDugme"));
  ASSERT_TRUE(game.TapObject("StrelicaLevoDugme"));
  EXPECT_EQ(Puta(game, "klik"), 4u);
  ASSERT_TRUE(game.TapObject("StartDugme2Svet"));
  EXPECT_EQ(kontrola::KojiSvet, 2);
}

// The reference screen shows 5.625 units across, five cells of 1.125; every other shape shows
// at least as much (a taller one grows its camera), and the row keeps to that much of it, where
// the pictures are: beside them the bars would hide the buttons.
const std::vector<float> kRedReferentnog = {-2.25f, -1.125f, 0, 1.125f, 2.25f};

INSTANTIATE_TEST_SUITE_P(
    Ekrani, DonjiRed,
    ::testing::Values(Raspored{"Portrait", 540, 960, kRedReferentnog}, Raspored{"Tall", 540, 1200, kRedReferentnog},
                      Raspored{"Landscape", 960, 540, kRedReferentnog}, Raspored{"Square", 800, 800, kRedReferentnog},
                      Raspored{"SmallSquare", 400, 400, kRedReferentnog},
                      Raspored{"OddLandscape", 1001, 540, kRedReferentnog}),
    [](const auto& i) { return std::string(i.param.ime); });

// Taps on the bars beside the pictures, where a button would stand if the row spread over the
// whole screen: none reacts, whatever is behind.
TEST(pocetniEkranTest, OnAWideScreenEveryButtonIsInsideThePicturesAndTheBarsAnswerNothing) {
  harness::Game game(Ekran(400, 400));
  Otkljucaj(game, {2, 4});
  pocetniEkran* m = NaMapi(game);
  ASSERT_NE(m, nullptr);
  // Every tap button of the map lies wholly between the bars: the fixed ones, and those of the
  // island on this page (the strip's others wait on their pages, behind the bars or beyond).
  const float levo = -scenes::kPolaSirineSlike;
  const float desno = scenes::kPolaSirineSlike;
  auto naTraci = [&](GameObject* o) {
    for (GameObject* p = o; p != nullptr; p = p->Parent())
      if (&p->GetTransform() == m->HolderSlider) return true;
    return false;
  };
  int proverenih = 0;
  for (GameObject* dugme : TapDugmad::DugmadEkrana(m->GetGameObject())) {
    const float x = dugme->GetTransform().Position().x;
    if (naTraci(dugme) && std::fabs(x) > pocetniEkran::kRazmakStrana / 2) continue;
    ++proverenih;
    const float pola = dugme->GetComponent<platform::BoxCollider>()->Size().x * dugme->GetTransform().LossyScale().x / 2;
    EXPECT_GE(x - pola, levo - 1e-4f) << dugme->Name();
    EXPECT_LE(x + pola, desno + 1e-4f) << dugme->Name();
  }
  EXPECT_GE(proverenih, 9) << "the bottom row, the arrows and the island's three worlds";
  const float strana = m->PozicijaIdle;
  // The bars: 400 pixels show 10 units, so the pictures' 6.2 units leave 76 pixels either side.
  // Each row of the map is tried there, from the title to the bottom row; the islands of the
  // pages either side stand behind the bars at the islands' height.
  for (float x : {10.0f, 40.0f, 60.0f, 340.0f, 360.0f, 390.0f}) {
    for (float y : {30.0f, 150.0f, 200.0f, 260.0f, 365.0f}) {
      game.Tap(x, y);
      EXPECT_TRUE(m->rez2dKamera.rfind("Zavesa", 0) == 0) << x << "," << y << ": " << m->rez2dKamera;
    }
  }
  game.Step(2);
  EXPECT_EQ(Puta(game, "klik"), 0u);
  EXPECT_EQ(Puta(game, "zakljucano"), 0u);
  EXPECT_EQ(m->PozicijaIdle, strana) << "no page turned";
  EXPECT_NE(Mapa(game), nullptr) << "no world started";
  EXPECT_FALSE(game.Engine().QuitRequested());
  // Inside the pictures the buttons answer as ever.
  ASSERT_TRUE(game.TapObject("PlayDugme"));
  EXPECT_EQ(kontrola::KojiSvet, 4);
}

// ---- The islands' wrap-around ----

TEST(pocetniEkranTest, IslandsWrapAroundIntoARingAndLogWhereTheyAre) {
  harness::Game game(Ekran());
  pocetniEkran* m = NaMapi(game);
  ASSERT_NE(m, nullptr);
  // One more frame lets the islands settle into their wrapped places before they are measured.
  game.Step();
  // Page 0: the third island waits left of the first.
  EXPECT_NEAR(m->Ostrvo1->GetTransform().Position().x, 0, 1e-4f);
  EXPECT_NEAR(m->Ostrvo2->GetTransform().Position().x, 7, 1e-4f);
  // In a plain row the third island would stand at 14. The ring is three islands of 7 units, 21 in
  // all, and 14 - 21 = -7.
  EXPECT_NEAR(m->Ostrvo3->GetTransform().Position().x, -7, 1e-4f);
  EXPECT_TRUE(game.LogContains("Ostrvo3 -7"));
  EXPECT_TRUE(game.LogContains("Ostrvo2 7"));

  const std::size_t linija = game.LogCount("Ostrvo1 ");
  game.Step(3);
  EXPECT_EQ(game.LogCount("Ostrvo1 "), linija + 3) << "one line a frame";

  // Page 2: the first island comes round to the right of the third.
  ASSERT_TRUE(game.TapObject("StrelicaDesnoDugme"));
  ASSERT_TRUE(game.TapObject("StrelicaDesnoDugme"));
  Smiri(game, *m);
  game.Step();
  // With the strip at -14 the first island would stand at -14 as well; one turn of the ring brings
  // it to -14 + 21 = 7.
  EXPECT_NEAR(m->Ostrvo1->GetTransform().Position().x, 7, 1e-3f);
  EXPECT_NEAR(m->Ostrvo2->GetTransform().Position().x, -7, 1e-3f);
  EXPECT_NEAR(m->Ostrvo3->GetTransform().Position().x, 0, 1e-3f);
}

TEST(pocetniEkranTest, AWrappedObjectStaysWithinHalfAPeriodAndNeverFlipsBack) {
  harness::Game game(Ekran());
  ASSERT_NE(NaMapi(game), nullptr);
  struct Slucaj {
    float od, posle;
  };
  // Half of the 21 unit ring is 10.5. Past it an object moves a full turn to the other side: 11
  // becomes -10 and -11 becomes 10. Exactly 10.5 stays, which keeps an object on the border from
  // jumping.
  for (const Slucaj& s :
       {Slucaj{9, 9}, Slucaj{-9, -9}, Slucaj{11, -10}, Slucaj{-11, 10}, Slucaj{10.5f, 10.5f}}) {
    SCOPED_TRACE(s.od);
    GameObject* o = game.Engine().CreateObject("Oblak");
    o->GetTransform().SetPosition({s.od, 0, 0});
    o->AddComponent<PodesiPozicijeOstrva>();
    // An object that jumped back would look right after one frame, so the place is checked over
    // three.
    for (int i = 0; i < 3; ++i) {
      game.Step();
      EXPECT_NEAR(o->GetTransform().Position().x, s.posle, 1e-4f) << "frame " << i;
    }
    GameObject::Destroy(o);
    game.Step();
  }
}

// ---- The map's localized texts ----

class MapaTekstovi : public screens::test::ScreensTest {};

TEST_F(MapaTekstovi, TheMapFillsItsSlotsWithTheSettingsLabelItsShadowAndTheCupsLabel) {
  // The scene builder fills this by reference during the load and the checks read it afterwards,
  // so it is declared outside the builder.
  scenes::TekstoviIgre tekstovi;
  Scena([&](platform::Engine& e) {
    scenes::Kamere kamere;
    kamere.hud = Kamera();
    // Only the map is built in this scene, so a slot filled beyond the map's own would have to
    // come from this call.
    scenes::NapraviMapu(e, e.CreateObject("Ekrani"), kamere, tekstovi);
  });
  Ucitaj();
  struct Ocekivano {
    int slot;
    const char* objekat;
    const char* tekst;
    // The name of the object the text hangs from. A label and its shadow share one.
    const char* dugme;
  };
  for (const Ocekivano& o :
       {Ocekivano{scenes::slot::kPodesavanjaMapa, "SettingsDugmeNatpis", "Settings", "SettingsDugme"},
        Ocekivano{scenes::slot::kPodesavanjaMapaSenka, "SettingsDugmeSenka", "Settings", "SettingsDugme"},
        Ocekivano{scenes::slot::kPehariMapa, "PrikaziAchDugmeNatpis", "Cups", "PrikaziAchDugme"},
        Ocekivano{scenes::slot::kNajboljiMapa, "NajboljiRezultatNatpis", "Best score", "NajboljiRezultat"},
        Ocekivano{scenes::slot::kNajboljiMapaSenka, "NajboljiRezultatNatpisSenka", "Best score",
                  "NajboljiRezultat"}}) {
    SCOPED_TRACE(o.objekat);
    platform::TextMesh* t = tekstovi.slotovi[static_cast<std::size_t>(o.slot)];
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->GetGameObject().Name(), o.objekat);
    EXPECT_EQ(t->Text(), o.tekst);
    ASSERT_NE(t->GetGameObject().Parent(), nullptr);
    EXPECT_EQ(t->GetGameObject().Parent()->Name(), o.dugme);
  }
  int popunjenih = 0;
  // The rows above look at five slots only; the count catches a text written into some other slot.
  for (platform::TextMesh* t : tekstovi.slotovi) popunjenih += t != nullptr;
  EXPECT_EQ(popunjenih, 5) << "no other screen's slots";
}

// ---- The game scene opens on the map ----

TEST(pocetniEkranTest, TheGameSceneOpensOnTheMapAndAWorldOptionSkipsIt) {
  // With default options the game begins at the loading scene, so the passage from there to the
  // map is tested as well.
  harness::Game game;
  ASSERT_TRUE(game.ContinueFromLoading());
  ASSERT_NE(NaMapi(game), nullptr);
  EXPECT_EQ(game.Find("GamePlay"), nullptr);
  EXPECT_FALSE(game.LogContains("Biram Svet"));

  harness::Game::Options o;
  o.world = 4;
  harness::Game svet(o);
  ASSERT_TRUE(svet.StepUntil([&] { return svet.Find("GamePlay") != nullptr; }, 10));
  EXPECT_EQ(Mapa(svet), nullptr);
  // The map writes this line as it comes on, so its absence shows that the map was not on even for
  // a frame before the world opened.
  EXPECT_FALSE(svet.LogContains("Aktivan Svet je"));
  svet.Step();
  EXPECT_TRUE(svet.LogContains("Biram Svet 4"));
}

struct PovratakNaMapu {
  const char* ime;
  bool krajIgre;  // from the end screen (else from the pause screen)
};

class MeniNaMapu : public ::testing::TestWithParam<PovratakNaMapu> {};

TEST_P(MeniNaMapu, TheMenuButtonReloadsOntoTheMap) {
  harness::Game::Options o;
  o.world = 3;
  harness::Game game(o);
  ASSERT_TRUE(game.ReadyToFire());
  if (GetParam().krajIgre) {
    ASSERT_TRUE(game.FireAt(AutoIgrac::Cilj::Mimo));
    // The end screen does not come at once after the shot, so it is waited for.
    ASSERT_TRUE(game.StepUntil([&] { return game.Find("KrajIgreEkran") != nullptr; }, 300));
    game.StepSeconds(0.4);  // past the end screen's click block
  } else {
    ASSERT_TRUE(game.TapObject("PauzaDugme"));
    game.StepSeconds(0.6);
    ASSERT_NE(game.Find("PauzaEkran"), nullptr);
  }
  ASSERT_TRUE(game.TapObject("MenuDugme"));
  // The menu button loads the scene again, so the map has to be waited for just as after a launch.
  pocetniEkran* m = NaMapi(game);
  ASSERT_NE(m, nullptr);
  EXPECT_TRUE(kontrola::pocetniEkran);
  EXPECT_FALSE(kontrola::restart);
  EXPECT_EQ(game.Find("GamePlay"), nullptr);
  EXPECT_EQ(game.Find("KrajIgreEkran"), nullptr);
  EXPECT_EQ(game.Find("PauzaEkran"), nullptr);
  EXPECT_EQ(game.Engine().TimeScale(), 1.0f);
  EXPECT_EQ(kontrola::KojiSvet, 3) << "kept for the next start";
  // The map plays: its own play button starts the highest unlocked world.
  ASSERT_TRUE(game.TapObject("PlayDugme"));
  // World 3 was entered through the option and its key was not stored, so the highest unlocked
  // world is still 1.
  EXPECT_EQ(kontrola::KojiSvet, 1);
  EXPECT_NE(game.Find("GamePlay"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Ekrani, MeniNaMapu,
                         ::testing::Values(PovratakNaMapu{"FromThePauseScreen", false},
                                           PovratakNaMapu{"FromTheEndScreen", true}),
                         [](const auto& i) { return std::string(i.param.ime); });

}  // namespace
