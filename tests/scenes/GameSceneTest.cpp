// The game scene as the harness boots it: what the behaviours look up by name is there, every
// field they expect is wired, and the field's frame catches every banana that misses.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Harness.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/core/Time.hpp"
#include "platform/physics/Collider2D.hpp"
#include "platform/physics/Picking.hpp"
#include "platform/render/Animation.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/render/TextMesh.hpp"
#include "play/KretanjeBanana.hpp"
#include "play/PokreniTajmerSvet6PosleTut.hpp"
#include "play/UpaljeUgasenTutorijal.hpp"
#include "play/kontrola.hpp"
#include "play/kretanjeMajmunaDole.hpp"
#include "play/kretanjeMajmunaGore.hpp"
#include "scenes/IgraDelovi.hpp"
#include "screens/ChangeLanguageEkran.hpp"
#include "screens/CreditsEkran.hpp"
#include "screens/KrajIgreEkran.hpp"
#include "screens/PauzaEkran.hpp"
#include "screens/Rate1Ekran.hpp"
#include "screens/SettingsEkran.hpp"
#include "screens/TutorijalEkran.hpp"
#include "screens/kontrolaEkrana.hpp"
#include "screens/pocetniEkran.hpp"
#include "services/kontrolaZvuka.hpp"

namespace {

using platform::GameObject;

// Boots world `svet` and steps until its play controller has set the attempt up.
harness::Game::Options Svet(int svet) {
  // A world number is the only option set, so the seed and the window size stay at the harness
  // defaults unless a test changes them on the returned value.
  harness::Game::Options o;
  o.world = svet;
  return o;
}

// Waits for GamePlay to be found, giving up after 10 frames, then steps once more so that the
// controller's set-up frame has run. The assertion needs a void function and on failure leaves
// this helper only: the calling test goes on, so a lookup that follows may still give null.
void DoIgre(harness::Game& game) {
  ASSERT_TRUE(game.StepUntil([&] { return game.Find("GamePlay") != nullptr; }, 10))
      << "the play screen opened";
  game.Step();
}

// Gives null when the Ekrani object or its component is absent. The first test asserts on the
// result; later ones dereference it directly and so count on the scene being whole.
kontrolaEkrana* Switcher(harness::Game& game) {
  GameObject* ekrani = game.Find("Ekrani");
  return ekrani ? ekrani->GetComponent<kontrolaEkrana>() : nullptr;
}

// Slots are found by index, so each is tied here to the component it must hold. Reordering the
// screens breaks these expectations before it breaks the code that opens a screen by number.
// ASSERT is used wherever the next line dereferences the pointer or indexes the list.
TEST(GameSceneTest, EveryObjectLookedUpByNameIsThere) {
  harness::Game game(Svet(1));
  DoIgre(game);
  for (const char* ime : {"Ekrani", "GamePlay", "MajmunGore", "MajmunDole", "PauzaDugme", "Zvuci", "Sfera",
                          "MajmuniAnimacija", "Main Camera", "HudKamera"}) {
    EXPECT_NE(game.Find(ime), nullptr) << ime;
  }
  // Find passes over inactive objects, so the closed screens cannot be looked up by name; they are
  // reached through the switcher's list instead.
  kontrolaEkrana* e = Switcher(game);
  ASSERT_NE(e, nullptr);
  ASSERT_EQ(e->ekraniSvi.size(), 9u);
  ASSERT_NE(e->ekraniSvi[0], nullptr);
  EXPECT_EQ(e->ekraniSvi[0]->Name(), "PauzaEkran") << "the controller refuses to fire while it is on";
  EXPECT_NE(e->ekraniSvi[0]->GetComponent<PauzaEkran>(), nullptr);
  ASSERT_NE(e->ekraniSvi[1], nullptr);
  EXPECT_NE(e->ekraniSvi[1]->GetComponent<KrajIgreEkran>(), nullptr);
  ASSERT_NE(e->ekraniSvi[3], nullptr);
  EXPECT_EQ(game.Find("GamePlay")->Parent(), e->ekraniSvi[3]) << "GamePlay lies under the play screen";
  EXPECT_TRUE(e->ekraniSvi[3]->ActiveSelf());
  EXPECT_FALSE(e->ekraniSvi[0]->ActiveSelf());
  EXPECT_FALSE(e->ekraniSvi[1]->ActiveSelf());
  ASSERT_NE(e->ekraniSvi[2], nullptr);
  EXPECT_NE(e->ekraniSvi[2]->GetComponent<pocetniEkran>(), nullptr);
  EXPECT_FALSE(e->ekraniSvi[2]->ActiveSelf()) << "a world started at once never shows the map";
  // Anything that walks the nine slots has to allow for this null entry; the loop over closed
  // screens below leaves index 7 out for that reason.
  EXPECT_EQ(e->ekraniSvi[7], nullptr) << "slot 7 holds no screen";
  ASSERT_NE(e->ekraniSvi[4], nullptr);
  EXPECT_NE(e->ekraniSvi[4]->GetComponent<SettingsEkran>(), nullptr);
  ASSERT_NE(e->ekraniSvi[5], nullptr);
  EXPECT_NE(e->ekraniSvi[5]->GetComponent<ChangeLanguageEkran>(), nullptr);
  ASSERT_NE(e->ekraniSvi[6], nullptr);
  EXPECT_NE(e->ekraniSvi[6]->GetComponent<TutorijalEkran>(), nullptr);
  ASSERT_NE(e->ekraniSvi[8], nullptr);
  EXPECT_NE(e->ekraniSvi[8]->GetComponent<CreditsEkran>(), nullptr);
  // With slots 0, 1 and 2 checked above, this leaves slot 3, the play screen, as the one active
  // screen at the start of a world.
  for (int i : {4, 5, 6, 8}) EXPECT_FALSE(e->ekraniSvi[i]->ActiveSelf()) << "slot " << i;
  ASSERT_NE(e->Rate1Ekran, nullptr);
  EXPECT_NE(e->Rate1Ekran->GetComponent<Rate1Ekran>(), nullptr);
  EXPECT_FALSE(e->Rate1Ekran->ActiveSelf());
}

TEST(GameSceneTest, EveryFieldTheBehavioursExpectIsWired) {
  harness::Game game(Svet(1));
  DoIgre(game);
  auto* k = game.Find("GamePlay")->GetComponent<kontrola>();
  ASSERT_NE(k, nullptr);
  EXPECT_NE(k->HudCamera, nullptr);
  // World n reads entry n - 1, so nine worlds need at least nine entries; with eight, world 9
  // would index past the end.
  EXPECT_GE(k->nizNivoa.size(), 9u);
  for (GameObject* o :
       {k->grafikaKuglaObicna, k->grafikaKuglaBomba, k->metakPrefab, k->metakSmanjivanjePrefab,
        k->bombaPrefab, k->MajmunGore, k->MajmunDole, k->sfera, k->sarenaSfera, k->tajmer, k->indikatori,
        k->MajmuniAnimacija, k->efekatGore, k->efekatDole, k->dimGoreEfekat, k->dimDoleEfekat, k->shakeCamera,
        k->indik[0], k->indik[1]}) {
    EXPECT_NE(o, nullptr);
  }
  EXPECT_EQ(k->pozadine.size(), 4u);
  EXPECT_NE(k->pozNisana, nullptr);
  EXPECT_NE(k->brojMetkovatxt, nullptr);
  EXPECT_NE(k->tajmerTXT, nullptr);
  // Compares identity, not just presence: a controller wired to a second switcher would pass a
  // null check and yet open screens nobody sees change.
  EXPECT_EQ(k->upaliEkran, Switcher(game));
  EXPECT_NE(k->pustiZvuk, nullptr) << "found the bank by name";
  // The probe tests below copy metakPrefab and disable its KretanjeBanana without a null check,
  // and they learn of contacts through trigger callbacks. Both depend on what is verified here for
  // the three templates.
  for (GameObject* sablon : {k->metakPrefab, k->metakSmanjivanjePrefab, k->bombaPrefab}) {
    EXPECT_NE(sablon->GetComponent<KretanjeBanana>(), nullptr) << sablon->Name();
    auto* kol = sablon->GetComponent<platform::BoxCollider2D>();
    ASSERT_NE(kol, nullptr) << sablon->Name();
    EXPECT_TRUE(kol->IsTrigger());
  }
  ASSERT_NE(k->sfera->GetComponent<platform::Animation>(), nullptr);
  EXPECT_NE(k->sfera->GetComponent<platform::Animation>()->GetClip("pucanjeAnim"), nullptr);
  EXPECT_NE(k->MajmuniAnimacija->GetComponent<platform::Animation>(), nullptr);

  for (GameObject* majmun : {k->MajmunGore, k->MajmunDole}) {
    auto* a = majmun->GetComponent<platform::Animation>();
    ASSERT_NE(a, nullptr);
    // Clips are fetched by their exact names, so a renamed or missing clip yields null; checking
    // each monkey separately catches a clip that was added to only one of them.
    for (const char* klip :
         {"MajmunEfekat", "MajmunEfekatMali", "MajmunSmanjivanje", "MajmunPovecanje", "MajmunPromasen"}) {
      EXPECT_NE(a->GetClip(klip), nullptr) << majmun->Name() << " " << klip;
    }
    auto* kol = majmun->GetComponent<platform::BoxCollider2D>();
    ASSERT_NE(kol, nullptr);
    EXPECT_TRUE(kol->IsTrigger());
  }
  auto* gore = k->MajmunGore->GetComponent<kretanjeMajmunaGore>();
  auto* dole = k->MajmunDole->GetComponent<kretanjeMajmunaDole>();
  ASSERT_NE(gore, nullptr);
  ASSERT_NE(dole, nullptr);
  EXPECT_EQ(gore->kolMajmun, k->MajmunGore->GetComponent<platform::BoxCollider2D>());
  EXPECT_EQ(gore->majmun, k->MajmunGore);
  EXPECT_EQ(dole->majmun, k->MajmunDole);
  // Pointers to the eight lists let one loop cover both monkeys without copying the vectors. All
  // the lists must have ten entries without gaps, so the same index is valid in skins, arms and
  // extras alike.
  for (const auto* niz : {&gore->skinovi, &gore->RukaLeva, &gore->RukaDesna, &gore->Dodaci, &dole->skinovi,
                          &dole->RukaLeva, &dole->RukaDesna, &dole->Dodaci}) {
    ASSERT_EQ(niz->size(), 10u);
    for (GameObject* o : *niz) EXPECT_NE(o, nullptr);
  }
  EXPECT_NE(gore->bomba, nullptr);
  EXPECT_NE(dole->bomba, nullptr);

  // The pause screen must share the controller's shakeCamera object and the scene's one switcher;
  // separate copies would leave the two acting on different objects.
  auto* pauza = Switcher(game)->ekraniSvi[0]->GetComponent<PauzaEkran>();
  EXPECT_NE(pauza->HudCamera, nullptr);
  EXPECT_EQ(pauza->upaliEkran, Switcher(game));
  EXPECT_EQ(pauza->shakeEfekat, k->shakeCamera);
  auto* pauzaAnimacija = Switcher(game)->ekraniSvi[0]->GetComponent<platform::Animation>();
  ASSERT_NE(pauzaAnimacija, nullptr);
  EXPECT_NE(pauzaAnimacija->GetClip("PauzaEkran"), nullptr);
  EXPECT_NE(pauzaAnimacija->GetClip("PauzaEkranReverse"), nullptr);
  auto* kraj = Switcher(game)->ekraniSvi[1]->GetComponent<KrajIgreEkran>();
  EXPECT_NE(kraj->HudCamera, nullptr);
  EXPECT_NE(kraj->lastScoreTXT, nullptr);
  EXPECT_NE(kraj->highScoreTXT, nullptr);
  EXPECT_NE(kraj->Score, nullptr);

  kontrolaEkrana* e = Switcher(game);
  EXPECT_EQ(e->glavnaKontrola, k);
  EXPECT_GE(e->objektiPobedio.size(), 2u);
  EXPECT_FALSE(e->objektiIzgubio.empty());
  // One card for each of the nine worlds, in a list indexed from 0. The size is asserted first
  // because the loop indexes the list directly.
  ASSERT_EQ(e->tutorijaliEkrani.size(), 9u);
  for (std::size_t i = 0; i < 9; ++i) {
    auto* t = e->tutorijaliEkrani[i]->GetComponent<UpaljeUgasenTutorijal>();
    ASSERT_NE(t, nullptr) << i;
    EXPECT_EQ(t->GlavnaKontrola, k);
    EXPECT_NE(t->HudCamera, nullptr);
    EXPECT_NE(e->tutorijaliEkrani[i]->GetComponent<PokreniTajmerSvet6PosleTut>(), nullptr)
        << "every card can start a timer level's countdown";
    // The path is part of the contract: the close button sits under TutorijalPanel on each card
    // and has the same name on all of them, which is why other tests can tap xDugmeSviTutorijali
    // whatever the world.
    EXPECT_NE(e->tutorijaliEkrani[i]->FindChild("TutorijalPanel/xDugmeSviTutorijali"), nullptr);
  }
}

TEST(GameSceneTest, TheSoundBankHasTwelveSourcesAndOnlyMusicAndTickingLoop) {
  harness::Game game(Svet(1));
  DoIgre(game);
  auto* banka = game.Find("Zvuci")->GetComponent<kontrolaZvuka>();
  ASSERT_NE(banka, nullptr);
  ASSERT_EQ(banka->Zvuci.size(), 12u);
  // The position in the list identifies a sound, so the order of the sources matters. The loop
  // flag is compared for equality at every index, which catches a one-shot sound left looping as
  // well as a looping one that would stop after one pass.
  for (int i = 0; i < 12; ++i) {
    ASSERT_NE(banka->Zvuci[i], nullptr);
    ASSERT_NE(banka->Zvuci[i]->Clip(), nullptr) << i;
    EXPECT_GT(banka->Zvuci[i]->Clip()->Duration(), 0.0) << i;
    EXPECT_EQ(banka->Zvuci[i]->Loop(), i == 0 || i == 4) << i;
  }
}

TEST(GameSceneTest, OneSoundBankServesEveryLoadOfTheScene) {
  harness::Game game(Svet(1));
  DoIgre(game);
  GameObject* banka = game.Find("Zvuci");
  // Reloads the scene that is already active, then steps three frames so the load can finish. The
  // address taken before the load is compared with what the name finds afterwards, so a bank
  // replaced during the reload is noticed.
  game.Engine().LoadScene(game.Engine().ActiveSceneIndex());
  game.Step(3);
  EXPECT_EQ(game.Find("Zvuci"), banka) << "the bank kept from the first load is used again, not a second one";
}

TEST(GameSceneTest, WorldThreeStartsAtOnceOnItsPlayScreen) {
  harness::Game game(Svet(3));
  DoIgre(game);
  // These members are static, so they are read without a controller instance and hold one value
  // for the whole process, not one per scene.
  EXPECT_EQ(kontrola::KojiSvet, 3);
  EXPECT_FALSE(kontrola::restart) << "the request was acted upon";
  EXPECT_TRUE(kontrola::gamePlay);
  EXPECT_TRUE(game.LogContains("Biram Svet 3"));
  EXPECT_NE(game.Find("TutorijalSvet3"), nullptr) << "the first attempt of a world opens its overlay";
  auto* k = game.Find("GamePlay")->GetComponent<kontrola>();
  // World 3 is entry 2 of the level list. The banana count, the coloured sphere and the counter's
  // text are all compared with that entry rather than with fixed numbers, so retuning the level
  // does not break the test.
  EXPECT_EQ(k->brojMetkova, k->nizNivoa[2].brojMetkova);
  EXPECT_EQ(k->sarenaSfera->ActiveSelf(), k->nizNivoa[2].sarenaSfera == kontrola::SarenaSfera::da);
  EXPECT_EQ(k->brojMetkovatxt->Text(), std::to_string(k->nizNivoa[2].brojMetkova));
}

TEST(GameSceneTest, ClosingTheOverlayLetsTheFirstTapFire) {
  harness::Game game(Svet(1));
  DoIgre(game);
  ASSERT_NE(game.Find("TutorijalSvet1"), nullptr);
  ASSERT_TRUE(game.TapObject("xDugmeSviTutorijali"));
  game.StepSeconds(0.1);
  EXPECT_EQ(game.Find("TutorijalSvet1"), nullptr);
  EXPECT_FALSE(kontrola::upaljenTut);
  // The count is read just before the tap and only the difference is tested, so the level's
  // starting number does not matter. A drop of exactly one also shows that the tap that closed the
  // overlay did not fire later along with this one.
  const int pre = game.Find("GamePlay")->GetComponent<kontrola>()->brojMetkova;
  game.Tap(270, 700);
  EXPECT_EQ(game.Find("GamePlay")->GetComponent<kontrola>()->brojMetkova, pre - 1);
  // The pause button opens the pause screen, whose veil then keeps taps off the play screen.
  game.StepSeconds(1.5);
  ASSERT_TRUE(game.TapObject("PauzaDugme"));
  EXPECT_NE(game.Find("PauzaEkran"), nullptr);
  EXPECT_TRUE(kontrola::pauza);
}

// A stand-in for a banana: the banana's own trigger box at the muzzle, flying as bananas fly
// (8 units a second along the angle, in fixed steps), that records what it meets first instead
// of resolving it.
class Sonda : public platform::BehaviourOf<Sonda> {
 public:
  // prvi points at a string the caller owns; it must stay at the same address for as long as the
  // probe lives. An empty string means that nothing has been met yet.
  Sonda(float ugao, std::string* prvi) : ugao_(ugao), prvi_(prvi) {}
  // Moves in world space so that any rotation of the copied template cannot bend the path: 0
  // degrees goes right and 90 degrees straight up. Once a name is recorded the probe stands still,
  // so it cannot travel on into colliders behind the first one.
  void FixedUpdate() override {
    if (!prvi_->empty()) return;
    const float t = ugao_ * platform::kDeg2Rad;
    const float dt = platform::Time::DeltaTime();
    GetTransform().Translate({8 * std::cos(t) * dt, 8 * std::sin(t) * dt, 0}, platform::Space::World);
  }
  // Only the first contact counts. Later ones are dropped even if they arrive in the same step,
  // before FixedUpdate has had a chance to stop the probe.
  void OnTriggerEnter2D(platform::Collider2D& other) override {
    const std::string& ime = other.GetGameObject().Name();
    if (ime.rfind("Sonda", 0) == 0 || !prvi_->empty()) return;  // other probes are not part of the field
    *prvi_ = ime;
  }

 private:
  float ugao_;
  std::string* prvi_;
};

// Fires a probe from the muzzle at every angle in steps of `korak` degrees, a few dozen at a
// time (probes overlap one another at the muzzle, and each pair costs the contact search), and
// returns what each met first.
std::vector<std::string> Ispali(harness::Game& game, float korak) {
  // With steps of 0.25 degrees there are 1440 probes, flown in 30 waves of 48; steps of 0.5
  // degrees make 720 probes and 15 waves.
  constexpr int kUJednomTalasu = 48;
  auto* k = game.Find("GamePlay")->GetComponent<kontrola>();
  // Rounded, not truncated: a step that has no exact float form could otherwise give a quotient
  // just under the whole number and lose the last angle.
  const int n = static_cast<int>(std::lround(360 / korak));
  // Sized once, up front. Every probe keeps the address of its own element, so growing this vector
  // later would leave those pointers dangling.
  std::vector<std::string> prvi(n);
  const platform::Vec3 ugaoSfere = k->sfera->GetTransform().LocalEulerAngles();
  for (int pocetak = 0; pocetak < n; pocetak += kUJednomTalasu) {
    for (int i = pocetak; i < std::min(n, pocetak + kUJednomTalasu); ++i) {
      const float ugao = i * korak;
      // The sphere is turned before the muzzle position is read, so each probe starts where a
      // banana fired at that angle would start.
      k->sfera->GetTransform().SetLocalEulerAngles({0, 0, ugao});
      GameObject* sonda = GameObject::Instantiate(*k->metakPrefab, k->pozNisana->Position(), {0, 0, 0});
      sonda->SetName("Sonda" + std::to_string(i));
      // Switched off before the next step, so the banana's own behaviour neither moves the copy a
      // second time nor resolves the hit; from here on only Sonda drives it.
      sonda->GetComponent<KretanjeBanana>()->SetEnabled(false);
      sonda->AddComponent<Sonda>(ugao, &prvi[i]);
    }
    // Puts the sphere back to the angle it had on entry before any time passes, so the frames that
    // follow do not see the last probe's angle.
    k->sfera->GetTransform().SetLocalEulerAngles(ugaoSfere);
    // At 8 units a second, 0.8 s covers 6.4 units, which leaves a margin over the 5.5 needed.
    game.StepSeconds(0.8);  // the farthest corner of the frame is under 5.5 units from the muzzle
    for (int i = pocetak; i < std::min(n, pocetak + kUJednomTalasu); ++i) {
      if (GameObject* sonda = game.Find("Sonda" + std::to_string(i))) GameObject::Destroy(sonda);
    }
    // Destroy takes effect at the end of a frame, so this step clears the old wave before the next
    // one is created at the muzzle.
    game.Step();
  }
  // An element is still empty if its probe met nothing. An empty name matches no expected prefix,
  // so a gap in the frame fails the callers' checks instead of passing unseen.
  return prvi;
}

TEST(GameSceneTest, EveryBananaThatMissesTheMonkeysEndsOnAFieldBoundary) {
  harness::Game game(Svet(1));
  DoIgre(game);
  for (const char* ime : {"MajmunGore", "MajmunDole"}) {
    // Without their boxes the monkeys no longer shield the frame, so the stretches of boundary
    // behind them are tested too.
    game.Find(ime)->GetComponent<platform::BoxCollider2D>()->SetEnabled(false);
  }
  constexpr float kKorak = 0.25f;
  const std::vector<std::string> prvi = Ispali(game, kKorak);
  for (std::size_t i = 0; i < prvi.size(); ++i) {
    // rfind with start position 0 tests for a prefix, which accepts every boundary whatever its
    // ending. The index gives the angle back: element 360 is 360 * 0.25 = 90 degrees.
    EXPECT_EQ(prvi[i].rfind("GranicaPolja", 0), 0u)
        << "at " << i * kKorak << " degrees the banana met '" << prvi[i] << "'";
  }
}

TEST(GameSceneTest, ABananaMeetsOnlyMonkeysAndBoundariesAndFindsTheMonkeyAboveAndBelow) {
  harness::Game game(Svet(1));
  DoIgre(game);
  constexpr float kKorak = 0.5f;
  const std::vector<std::string> prvi = Ispali(game, kKorak);
  int gore = 0, dole = 0;
  for (std::size_t i = 0; i < prvi.size(); ++i) {
    const std::string& ime = prvi[i];
    // Here the monkeys keep their boxes. Any other name means that some further collider lies in
    // the bananas' path and would stop them before a target or the frame.
    const bool ok = ime == "MajmunGore" || ime == "MajmunDole" || ime.rfind("GranicaPolja", 0) == 0;
    EXPECT_TRUE(ok) << "at " << i * kKorak << " degrees the banana met '" << ime << "'";
    gore += ime == "MajmunGore";
    dole += ime == "MajmunDole";
  }
  // The standing monkeys of world 1 stand in the middle of their lanes, straight above and below.
  EXPECT_EQ(prvi[static_cast<std::size_t>(90 / kKorak)], "MajmunGore");
  // An angle divided by the step is its index: 270 / 0.5 is element 540, straight down, as 90 /
  // 0.5 is element 180, straight up.
  EXPECT_EQ(prvi[static_cast<std::size_t>(270 / kKorak)], "MajmunDole");
  // More than 20 hits at half a degree each means that a monkey fills over 10 degrees of aim, so a
  // box shrunk to a sliver fails even though the straight shot still finds it.
  EXPECT_GT(gore, 20);
  EXPECT_GT(dole, 20);
  EXPECT_EQ(prvi[0], "GranicaPoljaDesno");
  EXPECT_EQ(prvi[static_cast<std::size_t>(180 / kKorak)], "GranicaPoljaLevo");
}

// A sprite's area in the world, as drawn without rotation: its size scaled by its object's scale
// around the pivot.
struct Pravougaonik {
  float levo, desno, dole, gore;
  // The comparisons are strict, so rectangles that merely touch do not overlap: a top edge at 4.0
  // and a bottom edge at 4.0 give false.
  bool Preseca(const Pravougaonik& o) const {
    return levo < o.desno && o.levo < desno && dole < o.gore && o.dole < gore;
  }
};
// The pivot offset goes through TransformPoint and so follows the object's scale and position.
// Absolute values keep a mirrored sprite's edges in order: width 2 at scale -0.5 gives a half
// width of 0.5, not -0.5. The object must have a SpriteRenderer, for the pointer is not checked.
Pravougaonik Povrsina(GameObject& o) {
  auto* s = o.GetComponent<platform::SpriteRenderer>();
  const platform::Vec3 razmera = o.GetTransform().LossyScale();
  const platform::Vec3 c = o.GetTransform().TransformPoint({s->PivotOffset().x, s->PivotOffset().y, 0});
  const float pw = s->Size().x * std::abs(razmera.x) / 2, ph = s->Size().y * std::abs(razmera.y) / 2;
  return {c.x - pw, c.x + pw, c.y - ph, c.y + ph};
}

// Half the visible height in world units, with the centre at y = 0; the screen's bottom edge is
// therefore at -5.
constexpr float kPolaVisine = 5.0f;

struct Prozor {
  int w, h;
};
class MajmuniNaEkranu : public ::testing::TestWithParam<Prozor> {};

// The walking monkeys of world 2, on screens of three shapes: their bodies stay on screen from
// one lane end to the other, and never go behind the counter's plank.
TEST_P(MajmuniNaEkranu, TheMonkeysBodiesStayInTheVisibleFieldAndClearOfTheCounter) {
  harness::Game::Options o = Svet(2);
  o.width = GetParam().w;
  o.height = GetParam().h;
  harness::Game game(o);
  DoIgre(game);
  ASSERT_TRUE(game.TapObject("xDugmeSviTutorijali"));
  auto* kamera = game.Find("HudKamera")->GetComponent<platform::Camera>();
  // Screen point (0, 0) becomes the lower left corner and (width, height) the upper right one, so
  // the visible area follows from the camera and the window instead of being written down for each
  // shape.
  const platform::Vec3 dl = kamera->ScreenToWorldPoint({0, 0, 0});
  const platform::Vec3 gd =
      kamera->ScreenToWorldPoint({static_cast<float>(o.width), static_cast<float>(o.height), 0});
  const Pravougaonik ekran{dl.x, gd.x, dl.y, gd.y};
  // Measured once, before the walk, so the comparison below takes the plank to stay where it is.
  const Pravougaonik daska = Povrsina(*game.Find("BrojacOkvir"));
  float najdalje = 0;
  // 1500 frames, 25 seconds of play at 60 frames a second.
  for (int f = 0; f < 60 * 25; ++f) {
    game.Step();
    for (const char* ime : {"MajmunGore", "MajmunDole"}) {
      GameObject* telo = game.Find(ime)->FindChild("Telo");
      for (GameObject* deo : telo->Children()) {
        // Only the skin that is showing is measured. Inactive skins keep their own rectangles,
        // which the player does not see and which could fail the test for nothing.
        if (!deo->ActiveSelf() || deo->Name().rfind("Skin", 0) != 0) continue;
        const Pravougaonik p = Povrsina(*deo);
        // Keeps the farthest reach on either side of x = 0: a left edge at -2.1 counts as 2.1,
        // just like a right edge at 2.1.
        najdalje = std::max({najdalje, -p.levo, p.desno});
        // ASSERT ends the run at the first bad frame, so one misplaced monkey does not repeat its
        // message for hundreds of frames.
        ASSERT_GE(p.levo, ekran.levo) << ime << " frame " << f;
        ASSERT_LE(p.desno, ekran.desno) << ime << " frame " << f;
        ASSERT_GE(p.dole, ekran.dole) << ime << " frame " << f;
        ASSERT_LE(p.gore, ekran.gore) << ime << " frame " << f;
        ASSERT_FALSE(p.Preseca(daska)) << ime << " behind the counter, frame " << f << ": top " << p.gore
                                       << ", plank bottom " << daska.dole;
      }
    }
  }
  // Guards against an empty success: monkeys that stood still in mid-lane would satisfy every
  // check in the loop.
  EXPECT_GT(najdalje, 2.0f) << "the monkeys walked to the lanes' ends";
}

// Width to height is about 0.56, 0.45 and 1. The narrowest window leaves the least room at the
// lane ends.
INSTANTIATE_TEST_SUITE_P(Prozori, MajmuniNaEkranu,
                         ::testing::Values(Prozor{540, 960}, Prozor{400, 880}, Prozor{400, 400}),
                         [](const auto& p) {
                           // Names the cases 540x960 and so on. Test names may hold only letters,
                           // digits and underscores, so the x cannot become a sign such as a
                           // colon.
                           return std::to_string(p.param.w) + "x" + std::to_string(p.param.h);
                         });

// Dark fur on a dark background: a pale glow lies behind every part of each monkey.
TEST(GameSceneTest, EachMonkeyHasAPaleGlowBehindItsBody) {
  harness::Game game(Svet(2));
  DoIgre(game);
  for (const char* ime : {"MajmunGore", "MajmunDole"}) {
    GameObject* telo = game.Find(ime)->FindChild("Telo");
    GameObject* sjaj = telo->FindChild("MajmunSjaj");
    ASSERT_NE(sjaj, nullptr) << ime;
    auto* s = sjaj->GetComponent<platform::SpriteRenderer>();
    for (GameObject* deo : telo->Children()) {
      auto* d = deo->GetComponent<platform::SpriteRenderer>();
      // Draw order within a layer says nothing about sprites of different sorting layers, so those
      // are skipped. The glow is itself one of the body's children and must not be compared with
      // itself, as no order is less than itself.
      if (deo == sjaj || d == nullptr || d->SortingLayer() != s->SortingLayer()) continue;
      EXPECT_LT(s->OrderInLayer(), d->OrderInLayer()) << ime << ": " << deo->Name();
    }
    const Pravougaonik p = Povrsina(*sjaj);
    EXPECT_GT(p.desno - p.levo, 1.0f) << "wider than the body";
  }
}

// The tutorial screen (screen 6): every world's rule in its own row, with that world's picture,
// all rows below the title and above the screen's bottom, none overlapping the next.
TEST(GameSceneTest, TheTutorialScreenShowsEveryWorldsRuleWithItsOwnPicture) {
  harness::Game game(Svet(1));
  DoIgre(game);
  // The screen is closed, so it is taken from its slot; its children's positions can be read
  // without opening it.
  GameObject* ekran = Switcher(game)->ekraniSvi[6];
  ASSERT_NE(ekran, nullptr);
  const platform::TextMesh* naslov = ekran->FindChild("TutorijalNaslov")->GetComponent<platform::TextMesh>();
  // Takes one full character size below the title's position as the title's lower edge.
  const float ispodNaslova =
      ekran->FindChild("TutorijalNaslov")->GetTransform().Position().y - naslov->CharacterSize();
  // The running lower limit: first the title's edge, then the bottom of each picture in turn.
  // Comparing each row only with the one before it is enough to keep all nine in order and apart.
  float prethodniDno = ispodNaslova;
  for (int svet = 1; svet <= 9; ++svet) {
    const std::string n = std::to_string(svet);
    GameObject* red = ekran->FindChild("TutorijalRed" + n);
    ASSERT_NE(red, nullptr) << "world " << svet << " has its row";
    GameObject* slika = red->FindChild("TutorijalRedSlika");
    ASSERT_NE(slika, nullptr);
    EXPECT_EQ(slika->GetComponent<platform::SpriteRenderer>()->Image(), "art/tutorijal" + n)
        << "its own picture";
    const Pravougaonik p = Povrsina(*slika);
    // The small tolerance lets two rows share an edge without failing on float rounding.
    EXPECT_LE(p.gore, prethodniDno + 1e-4f) << "world " << svet << " below what is above it";
    EXPECT_GE(p.dole, -kPolaVisine) << "world " << svet << " on screen";
    prethodniDno = p.dole;
    auto* tekst = red->FindChild("TutorijalTekstSvet" + n)->GetComponent<platform::TextMesh>();
    EXPECT_FALSE(tekst->Text().empty());
    EXPECT_GE(tekst->CharacterSize(), 0.2f) << "legible";
  }
}

// Every text drawn with a shadow: the shadow lies close under the letters (a wide offset reads as
// the word written twice) and sets them off from what is behind, so it is not as dark as a dark
// text (the wooden buttons' labels, the map's) nor as light as a light one.
void SvakaSenka(GameObject& o, std::vector<std::pair<GameObject*, GameObject*>>& parovi) {
  // Walks the whole tree below o and appends to parovi without clearing it, so one list can gather
  // several roots. A shadow is matched by name with a text under the same parent: "AbcSenka" goes
  // with "Abc". An object called just "Senka" is passed over, as nothing would be left of its
  // name, and a shadow without a partner is silently left out.
  for (GameObject* dete : o.Children()) {
    const std::string& ime = dete->Name();
    if (ime.size() > 5 && ime.compare(ime.size() - 5, 5, "Senka") == 0 &&
        dete->GetComponent<platform::TextMesh>()) {
      if (GameObject* tekst = o.FindChild(ime.substr(0, ime.size() - 5))) parovi.emplace_back(tekst, dete);
    }
    SvakaSenka(*dete, parovi);
  }
}

// Perceived brightness by the usual luma weights, which add up to 1: black gives 0, white gives 1
// and pure green 0.587.
float Svetlina(platform::Color c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; }

TEST(GameSceneTest, TextShadowsLieCloseAndContrastWithTheirText) {
  harness::Game game(Svet(1));
  DoIgre(game);
  std::vector<std::pair<GameObject*, GameObject*>> parovi;
  for (GameObject* koren : game.Engine().RootObjects()) SvakaSenka(*koren, parovi);
  // Pairs are found by name alone, so a changed naming habit would empty the list and let the loop
  // pass without checking anything.
  ASSERT_GE(parovi.size(), 8u);
  bool tamnih = false;
  for (auto [tekstObjekat, senkaObjekat] : parovi) {
    const auto* tekst = tekstObjekat->GetComponent<platform::TextMesh>();
    const auto* senka = senkaObjekat->GetComponent<platform::TextMesh>();
    if (tekst == nullptr || senka == nullptr) continue;
    const platform::Vec3 pomak =
        senkaObjekat->GetTransform().LocalPosition() - tekstObjekat->GetTransform().LocalPosition();
    // The offset is limited in proportion to the letters: size 0.5 allows 0.02 units each way.
    // Local positions can be compared because text and shadow hang under the same parent.
    EXPECT_LE(std::abs(pomak.x), 0.04f * tekst->CharacterSize() + 1e-5f) << tekstObjekat->Name();
    EXPECT_LE(std::abs(pomak.y), 0.04f * tekst->CharacterSize() + 1e-5f) << tekstObjekat->Name();
    const float t = Svetlina(tekst->GetColor());
    const float s = Svetlina(senka->GetColor());
    // The shadow must differ by more than 0.3 in the direction away from the text's own shade:
    // text at 0.2 needs a shadow above 0.5, text at 0.9 one below 0.6. A brightness of exactly 0.5
    // counts as light.
    if (t < 0.5f) {
      tamnih = true;
      EXPECT_GT(s, t + 0.3f) << tekstObjekat->Name() << ": a dark text with a dark shadow looks doubled";
    } else {
      EXPECT_LT(s, t - 0.3f) << tekstObjekat->Name();
    }
  }
  // Shows that the dark branch ran at least once; with light texts only, its rule would go
  // untested.
  EXPECT_TRUE(tamnih) << "the wooden buttons' dark labels were among them";
}

TEST(GameSceneTest, WalkingMonkeysTurnAtBothEndsAndStayInTheirLanes) {
  harness::Game game(Svet(2));
  DoIgre(game);
  ASSERT_TRUE(game.TapObject("xDugmeSviTutorijali"));
  ASSERT_TRUE(kontrola::KretanjeMajmuna) << "world 2 has walking monkeys";
  GameObject* gore = game.Find("MajmunGore");
  GameObject* dole = game.Find("MajmunDole");
  float minX = 0, maxX = 0;
  bool levo = false, desno = false;
  for (int f = 0; f < 60 * 20; ++f) {
    game.Step();
    for (GameObject* m : {gore, dole}) {
      const platform::Vec3 p = m->GetTransform().Position();
      minX = std::min(minX, p.x);
      maxX = std::max(maxX, p.x);
      // Checked in every frame for both monkeys: walking changes x only, and each keeps exactly to
      // its own lane's height.
      EXPECT_FLOAT_EQ(p.y, m == gore ? scenes::polje::kLinijaGore : scenes::polje::kLinijaDole);
    }
    levo = levo || (gore->GetComponent<kretanjeMajmunaGore>()->smer == 1 && minX < -1.5f);
    desno = desno || (gore->GetComponent<kretanjeMajmunaGore>()->smer == -1 && maxX > 1.5f);
  }
  EXPECT_TRUE(levo && desno) << "the upper monkey turned at both ends";
  // The extremes are pooled over both monkeys, so neither may pass 2.3 units from the centre,
  // while 1.9 has to be reached on each side by at least one of them.
  EXPECT_LT(maxX, 2.3f) << "a monkey turns with most of itself still on the field";
  EXPECT_GT(minX, -2.3f);
  EXPECT_GT(maxX, 1.9f) << "and walks the whole lane";
  EXPECT_LT(minX, -1.9f);
}

}  // namespace
