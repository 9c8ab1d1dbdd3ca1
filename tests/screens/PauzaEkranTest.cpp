/*
 * Tests the pause screen from opening, through the freeze of time half a second later, to closing
 * by button or back key and the reloads behind restart and menu. The fixture's constructor
 * registers the scene, loads it and steps once, so a test begins with the play screen on. Tests
 * open the pause through the switcher, move time with StepSeconds, and check the paliSePauza and
 * gasiSePauza phases, the kontrola flags, the time scale and the sound bank. The time scale stays
 * 1 while the screen opens, drops to 0 when it is fully open, and returns to 1 on a close or a
 * reload.
 */
#include "ScreensFixture.hpp"
#include "platform/render/Animation.hpp"
#include "platform/render/AnimationClip.hpp"
#include "play/kontrola.hpp"
#include "screens/PauzaEkran.hpp"
#include "screens/kontrolaEkrana.hpp"
#include "services/Komunikacija.hpp"

namespace screens::test {
namespace {

// The pause screen over a play screen, with the switcher, the shake effect, the sound bank and
// the screen's buttons, as the game scene holds them.
class PauzaEkranTest : public ScreensTest {
 protected:
  PauzaEkranTest() {
    // Both settings are stored as on because the tests expect zvuk0 to be playing from the start
    // and taps to click.
    kljucevi::Upisi(Skladiste(), kljucevi::Music, kljucevi::kDa);
    kljucevi::Upisi(Skladiste(), kljucevi::Sound, kljucevi::kDa);
    // Made outside the build function, so a reload does not create a second bank; the tests go on
    // using this pointer after the load.
    banka = Banka();
    // The scene opens on an attempt, as a restart of the world leaves it.
    kontrola::restart = true;
    Scena([this](platform::Engine&) {
      platform::Camera* kamera = Kamera();
      igra = platform::GameObject::Create("IgraEkran");
      shake = platform::GameObject::Create("Shake");
      platform::GameObject* objekat = platform::GameObject::Create("PauzaEkran");
      // The screen starts closed, and its components are added and wired while it is inactive.
      objekat->SetActive(false);
      animacija = objekat->AddComponent<platform::Animation>();
      // Each clip lasts 0.5 s, the same half second the tests allow for opening and for closing.
      animacija->AddClip(platform::AnimationClip("PauzaEkran", 0.5f));
      animacija->AddClip(platform::AnimationClip("PauzaEkranReverse", 0.5f));
      resume = Dugme("ResumeDugme", -1.5f, 1.5f, objekat);
      x = Dugme("xPauzaDugme", 1.5f, 1.5f, objekat);
      restart = Dugme("RestartDugme", -1.5f, -1.5f, objekat);
      meni = Dugme("MenuDugme", 1.5f, -1.5f, objekat);
      quit = Dugme("QuitDugme", 0, -3.5f, objekat);
      pauza = objekat->AddComponent<PauzaEkran>();
      pauza->HudCamera = kamera;
      pauza->shakeEfekat = shake;
      ekrani = platform::GameObject::Create("Ekrani")->AddComponent<kontrolaEkrana>();
      // Slots go by index: the pause screen is in 0 and the play screen in 3, with no screens
      // between them here.
      ekrani->ekraniSvi = {objekat, nullptr, nullptr, igra};
      pauza->upaliEkran = ekrani;
    });
    Ucitaj();
    // This frame lets the switcher start, which also uses up the restart flag raised above; the
    // reload test checks that same step.
    Step();
  }

  // Opens the pause screen as the play controller does.
  void Otvori() { ekrani->UpaliEkran(kontrolaEkrana::kPauza); }
  bool Otvoren() const { return pauza->GetGameObject().ActiveSelf(); }
  static float Skala() { return platform::Time::TimeScale(); }

  kontrolaZvuka* banka = nullptr;
  kontrolaEkrana* ekrani = nullptr;
  PauzaEkran* pauza = nullptr;
  platform::Animation* animacija = nullptr;
  platform::GameObject *igra = nullptr, *shake = nullptr, *resume = nullptr, *x = nullptr, *restart = nullptr,
                       *meni = nullptr, *quit = nullptr;
};

TEST_F(PauzaEkranTest, OpeningFreezesHalfASecondLaterOverThePlayScreen) {
  ASSERT_TRUE(igra->ActiveSelf());
  ASSERT_TRUE(banka->Zvuci[0]->IsPlaying());
  // Started by hand so that the pause has two sounds to silence, this one and the music.
  banka->Zvuci[9]->Play();
  Otvori();
  EXPECT_TRUE(Otvoren());
  EXPECT_TRUE(igra->ActiveSelf());
  EXPECT_FALSE(shake->ActiveSelf());
  EXPECT_TRUE(pauza->paliSePauza);
  EXPECT_TRUE(kontrola::pauza);
  EXPECT_FALSE(banka->Zvuci[0]->IsPlaying());
  EXPECT_FALSE(banka->Zvuci[9]->IsPlaying());
  EXPECT_TRUE(animacija->IsPlaying("PauzaEkran"));
  // 0.45 s is 27 frames of 1/60 s, short of the 30 in half a second. The 0.1 s below adds 6, and
  // at 33 frames time has stopped.
  StepSeconds(0.45);
  EXPECT_EQ(Skala(), 1.0f);
  StepSeconds(0.1);
  EXPECT_EQ(Skala(), 0.0f);
  EXPECT_FALSE(pauza->paliSePauza);
}

TEST_F(PauzaEkranTest, BackKeyClosesOnlyWhenFullyOpenAndTwiceQuicklyClosesOnce) {
  Otvori();
  Nazad();  // during the opening half second: ignored
  EXPECT_TRUE(kontrola::pauza);
  EXPECT_FALSE(pauza->gasiSePauza);
  // The ignored key press already took two frames, so these 30 bring the opening to 32, just past
  // its end.
  StepSeconds(0.5);
  ASSERT_EQ(Skala(), 0.0f);

  Nazad();
  EXPECT_EQ(Skala(), 1.0f);
  EXPECT_FALSE(kontrola::pauza);
  EXPECT_TRUE(pauza->gasiSePauza);
  EXPECT_TRUE(animacija->IsPlaying("PauzaEkranReverse"));
  Nazad();  // falls in the closing state
  // This line is logged per closing, not per key press, so a count of 1 after two presses shows
  // that the second started nothing.
  EXPECT_EQ(platform::Log::Count("GAsim Pauzu iz PAUZE"), 1u);
  StepSeconds(0.5);
  EXPECT_FALSE(Otvoren());
  EXPECT_TRUE(igra->ActiveSelf());
  EXPECT_FALSE(pauza->gasiSePauza);
  EXPECT_FALSE(kontrola::pauza);
  EXPECT_EQ(Skala(), 1.0f);
  EXPECT_TRUE(banka->Zvuci[0]->IsPlaying());
}

TEST_F(PauzaEkranTest, BackKeyIsRefusedAfterTheEndOfTheAttemptAndGivenToAnAdvertisement) {
  Otvori();
  StepSeconds(0.55);
  // The two reasons for refusal are tried one at a time. The last press has both flags down and
  // closes the screen, so the earlier ones were stopped by the flags and not by the state of the
  // screen.
  kontrola::krajIgre = true;
  Nazad();
  EXPECT_TRUE(kontrola::pauza);
  EXPECT_EQ(Skala(), 0.0f);

  kontrola::krajIgre = false;
  Komunikacija::Chartboost = true;
  Nazad();
  EXPECT_TRUE(kontrola::pauza);
  EXPECT_FALSE(pauza->gasiSePauza);
  Komunikacija::Chartboost = false;
  Nazad();
  EXPECT_FALSE(kontrola::pauza);
}

TEST_F(PauzaEkranTest, ResumeDuringTheOpeningDoesNotEndFrozenWithPlayRunning) {
  // Both buttons run on the same scene, so the second pass also begins from whatever state the
  // first one left.
  for (platform::GameObject* dugme : {resume, x}) {
    SCOPED_TRACE(dugme->Name());
    Otvori();
    // 12 of the 30 opening frames have passed, so the freeze is still to come when the tap lands.
    // If closing did not cancel it, the full second of waiting below would end with the time scale
    // at 0.
    StepSeconds(0.2);
    Dodirni(*dugme);  // within the opening half second
    EXPECT_FALSE(kontrola::pauza);
    StepSeconds(1.0);
    EXPECT_EQ(Skala(), 1.0f) << "frozen after a resume";
    EXPECT_FALSE(kontrola::pauza);
    EXPECT_FALSE(Otvoren());
    EXPECT_TRUE(igra->ActiveSelf());
    EXPECT_FALSE(pauza->paliSePauza);
    EXPECT_FALSE(pauza->gasiSePauza);
    // The screen opens and freezes normally the next time.
    Otvori();
    StepSeconds(0.55);
    EXPECT_EQ(Skala(), 0.0f);
    Dodirni(*resume);
    StepSeconds(0.55);
    EXPECT_EQ(Skala(), 1.0f);
    EXPECT_FALSE(Otvoren());
  }
}

TEST_F(PauzaEkranTest, ResumeWithABombLoadedBringsBackTheShakeAndTheWarning) {
  kontrola::aktivnaBomba = true;
  // Turned on as it would be with a bomb loaded: opening must switch it off, and resuming must
  // bring it back while aktivnaBomba is still set.
  shake->SetActive(true);
  Otvori();
  StepSeconds(0.55);
  EXPECT_FALSE(shake->ActiveSelf());
  const std::size_t pre = Audio().Plays().size();
  Dodirni(*resume);
  StepSeconds(0.55);
  EXPECT_TRUE(shake->ActiveSelf());
  EXPECT_TRUE(banka->Zvuci[9]->IsPlaying());
  const std::vector<std::string> pusteno = Pusteno();
  // Plays from before the tap are cut off at pre. What is left gives the order of a resume: the
  // click, the music, then the warning.
  EXPECT_EQ(std::vector<std::string>(pusteno.begin() + static_cast<long>(pre), pusteno.end()),
            (std::vector<std::string>{"zvuk1", "zvuk0", "zvuk9"}));
}

TEST_F(PauzaEkranTest, RestartAndMenuReloadTheSceneAtNormalSpeedAndQuitQuits) {
  Otvori();
  StepSeconds(0.55);
  ASSERT_EQ(Skala(), 0.0f);
  // Each reload runs the build function again, which points ekrani, pauza and the button members
  // at the new objects. Use the members after a reload, not copies taken before it.
  const int pre = izgradnje;
  Dodirni(*restart);
  EXPECT_TRUE(kontrola::restart);
  EXPECT_EQ(izgradnje, pre + 1);
  EXPECT_EQ(Skala(), 1.0f);  // the new switcher runs at normal speed

  Step();  // the new switcher starts
  EXPECT_FALSE(kontrola::restart);
  Otvori();
  StepSeconds(0.55);
  Dodirni(*meni);
  EXPECT_EQ(izgradnje, pre + 2);
  // The menu button reloads the same scene but leaves this flag down, which is what sets it apart
  // from restart here.
  EXPECT_FALSE(kontrola::restart);
  EXPECT_EQ(Skala(), 1.0f);

  Step();
  Otvori();
  StepSeconds(0.55);
  EXPECT_FALSE(engine_.QuitRequested());
  Dodirni(*quit);
  EXPECT_TRUE(engine_.QuitRequested());
}

TEST_F(PauzaEkranTest, EmptyTapsAreSilentAndChangeNothing) {
  Otvori();
  StepSeconds(0.55);
  // Taken after the opening, so only a sound made by the empty tap itself could change the count.
  const std::size_t pre = Audio().Plays().size();
  Dodirni(kPrazno);
  EXPECT_EQ(Audio().Plays().size(), pre);
  EXPECT_TRUE(kontrola::pauza);
  EXPECT_TRUE(Otvoren());
}

}  // namespace
}  // namespace screens::test
