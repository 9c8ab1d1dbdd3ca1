/*
 * Drives the controller k frame by frame in a built scene and checks when a shot may be fired,
 * what it sets off and how the spheres turn around it. Pokreni() builds a level and steps it into
 * play; from there a test either sends input (Pritisni, Pusti, Dodir) or calls Pucaj() directly.
 * Results are read back from k, from the static flags of kontrola, from objects found by name and
 * from the sounds heard since ZaboraviZvuke(). PauzaDugme adds a button under a HUD camera to the
 * same scene, to separate presses that pause from presses that fire.
 */
#include <cmath>
#include <functional>

#include "KontrolaFixture.hpp"
#include "platform/core/Time.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "platform/render/Animator.hpp"
#include "platform/render/Camera.hpp"
#include "services/Komunikacija.hpp"

namespace kontrola_test {
namespace {

using platform::GameObject;

class KontrolaPucanje : public KontrolaScena {
 protected:
  // An ASSERT failing here returns from this helper only, not from the test that called it, so the
  // test body still runs on after the failure is recorded.
  void Pokreni(const kontrola::Nivoi& nivo, int svet = 1) {
    Napravi(nivo, svet);
    Step(2);  // the switcher opens the play screen, the controller sets up
    ASSERT_TRUE(kontrola::gamePlay);
    ASSERT_EQ(k->brojMetkova, nivo.brojMetkova);
  }
  float UgaoSfere() const {
    float u = std::fmod(k->sfera->GetTransform().EulerAngles().z, 360.0f);
    return u < 0 ? u + 360.0f : u;
  }
};

// One row of the blocking table. postavi receives the controller so that a row could change the
// instance, though the present rows ignore it and change static flags or the scene.
struct BlokiranoStanje {
  const char* ime;
  std::function<void(kontrola&)> postavi;
};

class PucanjeBlokirano : public KontrolaPucanje, public ::testing::WithParamInterface<BlokiranoStanje> {};

TEST_P(PucanjeBlokirano, PressFiresNothing) {
  Pokreni(ObicanNivo());
  // The state is set after Pokreni(), which itself demands gamePlay to be true; set earlier, the
  // gamePlay row would fail during set-up instead of testing the press.
  GetParam().postavi(*k);
  Dodir();
  EXPECT_EQ(BrojBanana(), 0) << GetParam().ime;
  EXPECT_EQ(k->brojMetkova, 30) << GetParam().ime;
}

// Six rows change one static flag each, gamePlay being the one that blocks when false. The last
// row has no flag: an object named PauzaEkran in the scene is enough. The names become parts of
// the test names, so they must stay unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Stanja, PucanjeBlokirano,
    ::testing::Values(BlokiranoStanje{"pauza", [](kontrola&) { kontrola::pauza = true; }},
                      BlokiranoStanje{"krajIgre", [](kontrola&) { kontrola::krajIgre = true; }},
                      BlokiranoStanje{"pocetniEkran", [](kontrola&) { kontrola::pocetniEkran = true; }},
                      BlokiranoStanje{"blokirajPucanje", [](kontrola&) { kontrola::blokirajPucanje = true; }},
                      BlokiranoStanje{"upaljenTut", [](kontrola&) { kontrola::upaljenTut = true; }},
                      BlokiranoStanje{"gamePlay", [](kontrola&) { kontrola::gamePlay = false; }},
                      BlokiranoStanje{"PauzaEkran", [](kontrola&) { GameObject::Create("PauzaEkran"); }}),
    [](const ::testing::TestParamInfo<BlokiranoStanje>& p) { return std::string(p.param.ime); });

TEST_F(KontrolaPucanje, PressAnywhereFiresOnceUntilTheBananaLands) {
  Pokreni(ObicanNivo());
  // The shot belongs to the press, not the release: counter, text, block flag and sphere animation
  // are all checked before Pusti().
  Pritisni();
  EXPECT_EQ(BrojBanana(), 1);
  EXPECT_EQ(k->brojMetkova, 29);
  EXPECT_EQ(k->brojMetkovatxt->Text(), "29");
  EXPECT_TRUE(kontrola::blokirajPucanje);
  EXPECT_EQ(Klip(k->sfera), "pucanjeAnim");
  Pusti();
  Dodir();
  EXPECT_EQ(k->brojMetkova, 29) << "a second press while the banana flies fires nothing";

  // The landing is called by hand instead of flying the banana to a target. It lifts
  // blokirajPucanje, which is why the next touch takes the counter from 29 to 28.
  k->ProveriKojiJeSledeciMetak();  // the landing
  Dodir();
  EXPECT_EQ(k->brojMetkova, 28);
}

TEST_F(KontrolaPucanje, BananaLeavesAlongTheSphereAngleFromTheMuzzle) {
  Pokreni(ObicanNivo());
  k->sfera->GetTransform().SetLocalEulerAngles({0, 0, 123});
  k->stani = true;  // hold the sphere for the shot
  // Sounds heard during set-up are dropped, so the list compared at the end holds the shot's sound
  // alone.
  ZaboraviZvuke();
  k->Pucaj();
  EXPECT_NEAR(k->ugao, 123, 1e-3);
  GameObject* metak = engine_->Find("Metak");
  ASSERT_NE(metak, nullptr);
  EXPECT_NEAR(metak->GetTransform().Position().y, 0.5f, 1e-4);
  // The sphere's 123 degrees must arrive in two places, k->ugao and the banana's own ugao, since
  // the banana carries its direction with it once kreni is set.
  auto* banana = metak->GetComponent<KretanjeBanana>();
  EXPECT_TRUE(banana->kreni);
  EXPECT_NEAR(banana->ugao, 123, 1e-3);
  EXPECT_EQ(NoviZvuci(), std::vector<std::string>{"zvuk2"});
}

// With both flags up the bomb is chosen, sound included. The plain banana comes last, after rows
// that raised the flags, so it also shows that the choice is made afresh for each shot.
TEST_F(KontrolaPucanje, KindOfBananaFollowsTheFlagsAndTheBombWins) {
  struct Slucaj {
    bool bomba, smanjivanje;
    const char* ime;
    std::vector<std::string> zvuci;
  };
  Pokreni(ObicanNivo());
  for (const Slucaj& s :
       {Slucaj{true, false, "Bomba", {"zvuk8"}}, Slucaj{false, true, "MetakSmanjivanje", {}},
        Slucaj{true, true, "Bomba", {"zvuk8"}}, Slucaj{false, false, "Metak", {"zvuk2"}}}) {
    SCOPED_TRACE(s.ime);
    // Clears the previous row's banana whatever its kind. The loop repeats until Find returns null
    // for a name; a leftover would break the count of exactly 1 below or let the name check pass
    // on an old object.
    for (const char* ime : {"Metak", "MetakSmanjivanje", "Bomba"}) {
      while (GameObject* stara = engine_->Find(ime)) {
        stara->SetActive(false);
        GameObject::Destroy(stara);
      }
    }
    Step();
    kontrola::aktivnaBomba = s.bomba;
    kontrola::aktivnoSmanjivanje = s.smanjivanje;
    ZaboraviZvuke();
    // Pucaj() is called directly, so no row has to wait for a landing to unblock the next press.
    k->Pucaj();
    EXPECT_EQ(BrojBanana(), 1);
    EXPECT_NE(engine_->Find(s.ime), nullptr);
    EXPECT_EQ(NoviZvuci(), s.zvuci);
  }
}

TEST_F(KontrolaPucanje, SpheresTurnOppositeAndHoldStillBrieflyAfterAShot) {
  kontrola::Nivoi nivo = ObicanNivo();
  nivo.sarenaSfera = kontrola::SarenaSfera::da;
  nivo.smerKretanja = -1;
  Pokreni(nivo);
  const float pre = k->sfera->GetTransform().LocalEulerAngles().z;
  const float preSarene = k->sarenaSfera->GetTransform().LocalEulerAngles().z;
  Step(60);
  // Sixty frames make one second: 90 degrees a second times smerKretanja -1 gives -90, while the
  // coloured sphere gains 40 the other way. One frame of the main sphere is 1.5 degrees, so a
  // tolerance of 1.0 does not cover a frame too many or too few.
  EXPECT_NEAR(k->sfera->GetTransform().LocalEulerAngles().z - pre, -90, 1.0);
  EXPECT_NEAR(k->sarenaSfera->GetTransform().LocalEulerAngles().z - preSarene, 40, 1.0);

  k->Pucaj();
  const float uPucnju = k->sfera->GetTransform().LocalEulerAngles().z;
  // One frame is about 0.017 s, inside the 0.03 s hold; the five that follow bring it to 0.1 s,
  // well past it.
  Step(1);
  EXPECT_FLOAT_EQ(k->sfera->GetTransform().LocalEulerAngles().z, uPucnju) << "held for 0.03 s";
  Step(5);
  EXPECT_FALSE(k->stani);
  EXPECT_NE(k->sfera->GetTransform().LocalEulerAngles().z, uPucnju);
}

TEST_F(KontrolaPucanje, AfterTheLastBananaTheSpheresStayStill) {
  Pokreni(ObicanNivo(1));
  k->Pucaj();
  EXPECT_EQ(k->brojMetkova, 0);
  const float u = k->sfera->GetTransform().LocalEulerAngles().z;
  // Half a second is far longer than the usual hold, so stani still being true means that the last
  // shot does not release the spheres.
  Step(30);
  EXPECT_TRUE(k->stani);
  EXPECT_FLOAT_EQ(k->sfera->GetTransform().LocalEulerAngles().z, u);
  // The block is lifted by hand so that the refusal below can come only from the spent counter.
  // The one banana counted is the first shot's, and the text must not drop below 0.
  kontrola::blokirajPucanje = false;
  k->Pucaj();
  EXPECT_EQ(BrojBanana(), 1) << "a counter below zero fires nothing";
  EXPECT_EQ(k->brojMetkovatxt->Text(), "0");
}

// The level starts at 0 bananas, which would mean "none left" in an ordinary level; here each shot
// adds one instead. Three frames, 0.05 s, are enough for the 0.03 s hold to pass.
TEST_F(KontrolaPucanje, EndlessLevelCountsUp) {
  kontrola::Nivoi nivo = ObicanNivo(0);
  nivo.beskonacniMod = kontrola::BeskonacniMod::da;
  Pokreni(nivo, 9);
  for (int i = 1; i <= 3; ++i) {
    k->Pucaj();
    EXPECT_EQ(k->brojMetkova, i);
    EXPECT_EQ(k->brojMetkovatxt->Text(), std::to_string(i));
    Step(3);
    EXPECT_FALSE(k->stani) << "an endless level resumes after every shot";
  }
}

TEST_F(KontrolaPucanje, EndSlowsTheSpheresSmoothly) {
  Pokreni(ObicanNivo());
  kontrola::krajIgre = true;
  float prethodna = k->brzinaOkretanja;
  for (int i = 0; i < 10; ++i) {
    Step();
    // Each frame takes off 5 * DeltaTime of the current speed: from 90 at 1/60 s that is 7.5,
    // leaving 82.5. Working from the last measured speed keeps rounding errors from adding up.
    // After ten frames about 42 percent is left, under the half asked for at the end.
    const float ocekivana = prethodna - 5 * platform::Time::DeltaTime() * prethodna;
    EXPECT_NEAR(k->brzinaOkretanja, ocekivana, 1e-3);
    prethodna = k->brzinaOkretanja;
  }
  EXPECT_LT(k->brzinaOkretanja, 90 * 0.5f);
}

TEST_F(KontrolaPucanje, BackKeyPausesOnlyDuringPlay) {
  Pokreni(ObicanNivo());
  Nazad();
  EXPECT_EQ(platform::Log::Count("Palim Pauzu iz gameplay"), 1u);
  kontrola::krajIgre = true;
  Nazad();
  EXPECT_EQ(platform::Log::Count("Palim Pauzu iz gameplay"), 1u) << "not after the end";
  // The end flag is taken back first, so that Chartboost is the only thing left that can hold the
  // key off. The log count is cumulative: staying at 1 means no further pause.
  kontrola::krajIgre = false;
  Komunikacija::Chartboost = true;
  Nazad();
  EXPECT_EQ(platform::Log::Count("Palim Pauzu iz gameplay"), 1u) << "the advertisement takes the key";
}

TEST_F(KontrolaPucanje, BackgroundOpensThePauseOnlyWhilePlaying) {
  Pokreni(ObicanNivo());
  int otvaranja = 0;
  GameObject* pauza = GameObject::Create("PauzaProba", nullptr);
  pauza->SetActive(false);
  // Slot 0 of ekraniSvi is the screen that the pause switches on, so a probe object put there
  // shows whether it was opened.
  ekrani->ekraniSvi[0] = pauza;
  auto pozadina = [&] {
    // Hiding the probe first makes each call count its own opening, not one left over from the
    // call before.
    pauza->SetActive(false);
    Posalji(platform::InputEvent::Type::Background, 0, 0);
    Posalji(platform::InputEvent::Type::Foreground, 0, 0);
    if (pauza->ActiveSelf()) ++otvaranja;
  };
  pozadina();
  EXPECT_EQ(otvaranja, 1);
  kontrola::upaljenTut = true;
  pozadina();
  EXPECT_EQ(otvaranja, 1);
  kontrola::upaljenTut = false;
  kontrola::krajIgre = true;
  pozadina();
  EXPECT_EQ(otvaranja, 1);
}

TEST_F(KontrolaPucanje, EndFreezeDisablesTheMonkeysAndStartsTheRunOffASecondLater) {
  Pokreni(ObicanNivo());
  // Switched on beforehand, so that finding it off afterwards is the work of KrajIgreAnimacija().
  k->shakeCamera->SetActive(true);
  k->KrajIgreAnimacija();
  EXPECT_FALSE(k->shakeCamera->ActiveSelf());
  EXPECT_FALSE(k->MajmunGore->GetComponent<platform::BoxCollider2D>()->Enabled());
  EXPECT_FALSE(k->MajmunDole->GetComponent<platform::BoxCollider2D>()->Enabled());
  // The two waits bracket the second: still false at 0.9 s, true by 1.1 s.
  StepSeconds(0.9);
  EXPECT_FALSE(kontrola::animacijaZaKrajIgre);
  StepSeconds(0.2);
  EXPECT_TRUE(kontrola::animacijaZaKrajIgre);
}

// The pause button at the top-left of a HUD camera; everything else on screen is empty space.
class PauzaDugme : public KontrolaPucanje {
 protected:
  static constexpr float kDugmeX = 60, kDugmeY = 60;  // pixels from the top-left corner

  void SetUp() override {
    using namespace platform;
    Pokreni(ObicanNivo());
    GameObject* kamera = GameObject::Create("HudKamera");
    kamera->GetTransform().SetPosition({0, 0, -10});
    k->HudCamera = kamera->AddComponent<Camera>();
    // Screen y is counted from the bottom of a 960 pixel high screen, so 60 from the top becomes
    // 900. Depth 10 from a camera at z = -10 lands on the plane z = 0, where the button is placed.
    const Vec3 mesto = k->HudCamera->ScreenToWorldPoint({kDugmeX, 960 - kDugmeY, 10});
    GameObject* dugme = GameObject::Create("PauzaDugme");
    dugme->GetTransform().SetPosition({mesto.x, mesto.y, 0});
    dugme->AddComponent<BoxCollider>()->SetSize({0.5f, 0.5f, 0.5f});
    animator = dugme->AddComponent<Animator>();
    animator->AddBool("dugmePritisnuto");
    pauza = GameObject::Create("PauzaProba");
    pauza->SetActive(false);
    ekrani->ekraniSvi[0] = pauza;
  }

  platform::Animator* animator = nullptr;
  platform::GameObject* pauza = nullptr;
};

TEST_F(PauzaDugme, ClickOpensThePauseWithAClickAndFiresNothing) {
  ZaboraviZvuke();
  Pritisni(kDugmeX, kDugmeY);
  EXPECT_EQ(k->rez2dKamera, "PauzaDugme");
  EXPECT_TRUE(animator->GetBool("dugmePritisnuto"));
  EXPECT_EQ(BrojBanana(), 0);
  // Pressing only changes the look; the pause opens on the release over the same button. The
  // single sound zvuk1 and the untouched 30 show that the press did not fire as well.
  EXPECT_FALSE(pauza->ActiveSelf());
  Pusti(kDugmeX, kDugmeY);
  EXPECT_TRUE(pauza->ActiveSelf());
  EXPECT_TRUE(igra->ActiveSelf()) << "the pause opens over the play screen";
  EXPECT_FALSE(animator->GetBool("dugmePritisnuto"));
  EXPECT_EQ(NoviZvuci(), std::vector<std::string>{"zvuk1"});
  EXPECT_EQ(k->brojMetkova, 30);
}

// A release away from the button cancels the pause but does not reset dugmePritisnuto, which stays
// true.
TEST_F(PauzaDugme, ReleasedElsewhereKeepsThePressedLookAndDoesNotPause) {
  Pritisni(kDugmeX, kDugmeY);
  Pusti(400, 800);
  EXPECT_FALSE(pauza->ActiveSelf());
  EXPECT_TRUE(animator->GetBool("dugmePritisnuto"));
}

TEST_F(PauzaDugme, WorksEvenAfterTheEndWhileAPressElsewhereFires) {
  Pritisni(400, 800);
  EXPECT_EQ(BrojBanana(), 1) << "a press beside the button fires";
  Pusti(400, 800);
  // The end of the attempt blocks shots but must not block the button, which is handled apart from
  // firing.
  kontrola::krajIgre = true;
  Pritisni(kDugmeX, kDugmeY);
  Pusti(kDugmeX, kDugmeY);
  EXPECT_TRUE(pauza->ActiveSelf());
}

TEST_F(KontrolaPucanje, TutorialClosedClearsTheFlag50MillisecondsLater) {
  Pokreni(ObicanNivo());
  kontrola::upaljenTut = true;
  k->UgasiTut();
  // Two frames are about 33 ms, before the 50 ms are over; four are about 67 ms, after them.
  Step(2);
  EXPECT_TRUE(kontrola::upaljenTut);
  Step(2);
  EXPECT_FALSE(kontrola::upaljenTut);
}

}  // namespace
}  // namespace kontrola_test
