// The small effect behaviours and the in-attempt tutorial overlay.
#include <cmath>
#include <string>
#include <vector>

#include "IgraScena.hpp"
#include "kljucevi/Kljucevi.hpp"
#include "platform/audio/AudioClip.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/core/Transform.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "platform/physics/Picking.hpp"
#include "platform/render/Camera.hpp"
#include "play/CameraShake2.hpp"
#include "play/IzaberiTeloNaLevelComplete.hpp"
#include "play/PokreniTajmerSvet6PosleTut.hpp"
#include "play/UpaljeUgasenTutorijal.hpp"
#include "play/unisti.hpp"
#include "services/kontrolaZvuka.hpp"

namespace igra::test {
namespace {

using platform::Engine;
using platform::GameObject;
using platform::Vec3;

using EfektiTest = IgraScena;

// Frames last 1/60 s and the build has already run one. After 24 more (25, or 0.417 s) the object
// is still on; nine more make 34 (0.567 s), past the limit of 0.5 s.
TEST_F(EfektiTest, UnistiSwitchesItsObjectOffAfterItsTimeAtEveryAppearance) {
  GameObject* efekat = nullptr;
  Izgradi([&](Engine& e) {
    efekat = e.CreateObject("EfekatGore");
    auto* u = efekat->AddComponent<unisti>();
    u->vreme = 0.5f;
  });
  StepSeconds(0.4);
  EXPECT_TRUE(efekat->ActiveSelf());
  StepSeconds(0.15);
  EXPECT_FALSE(efekat->ActiveSelf());
  // Switching on again has to start a new count: 27 frames (0.45 s) leave it on and six more (0.55
  // s) switch it off.
  efekat->SetActive(true);
  StepSeconds(0.45);
  EXPECT_TRUE(efekat->ActiveSelf());
  StepSeconds(0.1);
  EXPECT_FALSE(efekat->ActiveSelf());
  EXPECT_TRUE(engine_.IsAlive(efekat));
}

// The count runs on while the object is off. At the ASSERT 1 + 18 + 12 + 24 = 55 frames (0.917 s)
// have passed, and nine more make 64 (1.067 s). A count restarted at the second appearance would
// stand at 33 frames and a paused one at 52, too few to destroy it.
TEST_F(EfektiTest, UnistiDestroysOnceItsTimeAfterTheFirstAppearanceEvenIfSwitchedOffMeanwhile) {
  GameObject* efekat = nullptr;
  Izgradi([&](Engine& e) {
    efekat = e.CreateObject("Dim");
    auto* u = efekat->AddComponent<unisti>();
    u->vreme = 1.0f;
    u->UnistiUgasi = true;
  });
  StepSeconds(0.3);
  efekat->SetActive(false);
  StepSeconds(0.2);
  efekat->SetActive(true);
  StepSeconds(0.4);
  ASSERT_TRUE(engine_.IsAlive(efekat));
  StepSeconds(0.15);
  EXPECT_FALSE(engine_.IsAlive(efekat));
}

class ShakeTest : public IgraScena {
 protected:
  void SetUp() override {
    Izgradi([this](Engine& e) {
      kamera_ = e.CreateObject("Main Camera");
      kamera_->AddComponent<platform::Camera>();
      kamera_->GetTransform().SetPosition(kPocetak);
      tresenje_ = e.CreateObject("ShakeCamera");
      shake_ = tresenje_->AddComponent<CameraShake2>();
      shake_->camTransform = &kamera_->GetTransform();
      tresenje_->SetActive(false);
    });
  }
  // Switches the shake on and counts the frames that shook the camera, before the frame that
  // puts it back and switches the shake off. (The last shaking frame of a long shake moves the
  // camera by less than a float can show, so the frames are counted, not the moves.)
  int Protresi() {
    const Vec3 od = kamera_->GetTransform().Position();
    tresenje_->SetActive(true);
    int koraka = 0;
    int pomerenih = 0;
    for (int i = 0; i < 100 && tresenje_->ActiveSelf(); ++i) {
      Step();
      ++koraka;
      if (!(kamera_->GetTransform().Position() == od)) ++pomerenih;
    }
    // Two of the counted frames may show no movement: the one that puts the camera back and the
    // nearly still one before it. For a long shake koraka is 12, so at least 10 frames must have
    // moved and 11 is returned.
    EXPECT_GE(pomerenih, koraka - 2) << "the camera moved in the shaking frames";
    EXPECT_FALSE(tresenje_->ActiveSelf()) << "switches itself off";
    EXPECT_EQ(kamera_->GetTransform().Position(), od) << "the camera is put back";
    const Vec3 ugao = kamera_->GetTransform().EulerAngles();
    EXPECT_NEAR(ugao.x, 0, 1e-3);
    EXPECT_NEAR(ugao.y, 0, 1e-3);
    EXPECT_NEAR(ugao.z, 0, 1e-3);
    return koraka - 1;
  }

  static constexpr Vec3 kPocetak{1, 2, -10};
  GameObject* kamera_ = nullptr;
  GameObject* tresenje_ = nullptr;
  CameraShake2* shake_ = nullptr;
};

TEST_F(ShakeTest, TheFirstShakeLastsTwoFramesAndEveryLaterOneEleven) {
  EXPECT_EQ(Protresi(), 2);
  EXPECT_FLOAT_EQ(shake_->ShakeDecay, 0.01f);
  EXPECT_FLOAT_EQ(shake_->ShakeIntensity, 0.1f);
  EXPECT_EQ(Protresi(), 11);
  EXPECT_EQ(Protresi(), 11);
}

TEST_F(ShakeTest, TheCameraMovesWithinTheIntensityAndTilts) {
  tresenje_->SetActive(true);
  Step();
  const Vec3 p = kamera_->GetTransform().Position();
  EXPECT_FALSE(p == kPocetak);
  EXPECT_LE(Vec3::Distance(p, kPocetak), 0.1f + 1e-5f);
}

// The controller switches the shake off 0.03 s after every shot, in the middle of the shake:
// the camera must still end at rest, however many bombs come, and a new shake starts from rest.
TEST_F(ShakeTest, SwitchedOffMidShakeTheCameraIsBackAtRestEveryTime) {
  // Uses up the two-frame first shake, so that the two frames run in the loop cut an eleven-frame
  // shake near its beginning.
  Protresi();
  for (int bomba = 0; bomba < 20; ++bomba) {
    tresenje_->SetActive(true);
    Step(2);
    ASSERT_FALSE(kamera_->GetTransform().Position() == kPocetak) << "it shook";
    tresenje_->SetActive(false);
    // No frame runs between switching off and this check, so the switching off itself has to put
    // the camera back.
    EXPECT_EQ(kamera_->GetTransform().Position(), kPocetak) << "bomb " << bomba;
    const Vec3 ugao = kamera_->GetTransform().EulerAngles();
    EXPECT_NEAR(Vec3::Distance(ugao, Vec3{}), 0, 1e-3) << "bomb " << bomba;
  }
  tresenje_->SetActive(true);
  EXPECT_EQ(shake_->OriginalPos, kPocetak);
  // The shake is already on but has run no frame, so the helper still reads the resting position
  // as its start and counts the full length.
  EXPECT_EQ(Protresi(), 11) << "a whole shake after the cut ones";
}

TEST(Kvaternion, EulerAnglesSurviveTheRoundTrip) {
  for (Vec3 e : {Vec3{0, 0, 0}, Vec3{0, 0, 45}, Vec3{10, 20, 30}, Vec3{-30, 60, -120}}) {
    // The angles must come back in the same form, not merely as the same rotation: 330 in place of
    // -30 would turn the camera equally but fail.
    const Vec3 nazad = CameraShake2::UEuler(CameraShake2::IzEulera(e));
    EXPECT_NEAR(nazad.x, e.x, 1e-3);
    EXPECT_NEAR(nazad.y, e.y, 1e-3);
    EXPECT_NEAR(nazad.z, e.z, 1e-3);
  }
}

TEST_F(EfektiTest, EachActivationShowsExactlyOneOfTheFirstTenFiguresEquallyOften) {
  GameObject* tela = nullptr;
  Izgradi([&](Engine& e) {
    tela = e.CreateObject("Tela");
    tela->SetActive(false);
    for (int i = 0; i < 12; ++i) e.CreateObject("Telo" + std::to_string(i), tela);
    tela->AddComponent<IzaberiTeloNaLevelComplete>();
  });
  std::vector<int> puta(12, 0);
  constexpr int kPuta = 2000;
  for (int n = 0; n < kPuta; ++n) {
    // No frame runs before the count, so the choice must be made during activation, and the figure
    // of the round before must be switched off too.
    tela->SetActive(true);
    int upaljenih = 0;
    for (std::size_t i = 0; i < 12; ++i) {
      if (tela->Children()[i]->ActiveSelf()) {
        ++upaljenih;
        ++puta[i];
      }
    }
    ASSERT_EQ(upaljenih, 1);
    tela->SetActive(false);
  }
  for (std::size_t i = 0; i < 10; ++i) {
    // 2000 activations over ten figures give 200 each, and counts from 141 to 259 pass. The
    // fixture's fixed seed makes the outcome repeat from run to run.
    EXPECT_GT(puta[i], kPuta / 10 - 60) << i;
    EXPECT_LT(puta[i], kPuta / 10 + 60) << i;
  }
  EXPECT_EQ(puta[10] + puta[11], 0);
}

// A tutorial overlay of world 1 with its close button and a world button, in front of an
// orthographic HUD camera; the screen switcher that opens it, the controller it tells, and a
// sound bank with its click.
class TutorijalTest : public IgraScena {
 protected:
  // The level has the countdown unless a test says otherwise before SetUp.
  bool timerNivo_ = true;
  void SetUp() override {
    kljucevi::Upisi(*store_, kljucevi::Sound, std::string(kljucevi::kDa));
    // The scene opens on an attempt of world 1, as the end screen's restart leaves it.
    kontrola::KojiSvet = 1;
    kontrola::restart = true;
    Izgradi([this](Engine& e) {
      kontrolaEkrana* ke = NapraviEkrane(e);
      kontrola::Nivoi nivo;
      nivo.timerMod = timerNivo_ ? kontrola::TimerMod::da : kontrola::TimerMod::ne;
      kontrola* k = NapraviKontrolu(e, nivo);
      ke->glavnaKontrola = k;

      GameObject* zvuci = e.CreateObject("Zvuci");
      auto* banka = zvuci->AddComponent<kontrolaZvuka>();
      for (int i = 0; i < kontrolaZvuka::kBrojZvukova; ++i) {
        GameObject* izvor = e.CreateObject("Zvuk" + std::to_string(i), zvuci);
        banka->Zvuci.push_back(izvor->AddComponent<platform::AudioSource>(
            platform::AudioClip::Tone("zvuk" + std::to_string(i), 440, 0.1f)));
      }

      GameObject* kamera = e.CreateObject("HudKamera");
      kamera->GetTransform().SetPosition({0, 0, -10});
      auto* cam = kamera->AddComponent<platform::Camera>();

      tut_ = e.CreateObject("TutSvet1");
      auto* overlay = tut_->AddComponent<UpaljeUgasenTutorijal>();
      overlay->HudCamera = cam;
      overlay->GlavnaKontrola = k;
      tut_->AddComponent<PokreniTajmerSvet6PosleTut>()->glavnaKontrola = k;
      for (auto [ime, x] : {std::pair{"xDugmeSviTutorijali", 2.0f}, std::pair{"Svet3Dugme", -2.0f}}) {
        GameObject* dugme = e.CreateObject(ime, tut_);
        dugme->GetTransform().SetPosition({x, 3, 0});
        dugme->AddComponent<platform::BoxCollider>();
      }
      // Left off, so that the switcher has to open it; slot 0 of the list below belongs to world
      // 1.
      tut_->SetActive(false);
      ke->tutorijaliEkrani.assign(9, nullptr);
      ke->tutorijaliEkrani[0] = tut_;
    });
    // Izgradi has already run the switcher's scene-start reset, so the world is set again for the
    // tests whatever that reset left.
    kontrola::KojiSvet = 1;
  }

  void Dodir(float x, float y) {
    engine_.QueueInput({platform::InputEvent::Type::PointerDown, {x, y}});
    Step();
    engine_.QueueInput({platform::InputEvent::Type::PointerUp, {x, y}});
    Step();
  }
  // The name must be that of a child of the overlay. A failed ASSERT leaves just this helper, and
  // the calling test goes on.
  void DodirniDugme(const std::string& ime) {
    const auto gde = platform::ButtonScreenPosition(*tut_->FindChild(ime));
    ASSERT_TRUE(gde.has_value());
    Dodir(gde->x, gde->y);
  }
  void Nazad() {
    engine_.QueueInput({platform::InputEvent::Type::KeyDown, {}, platform::KeyCode::Back});
    Step();
    // The release is queued but not stepped, so it is handled in the caller's next frame. An extra
    // frame here would use up 1/60 s of the wait that DoPustanja measures after the close.
    engine_.QueueInput({platform::InputEvent::Type::KeyUp, {}, platform::KeyCode::Back});
  }
  int Klikova() {
    int n = 0;
    for (const auto& p : static_cast<platform::NullAudio&>(engine_.Audio()).Plays()) n += p.clip == "zvuk1";
    return n;
  }
  // Steps until upaljenTut clears; the game time it took.
  double DoPustanja() {
    const double od = Vreme();
    // Gives up after 60 frames, so a flag that does not clear yields about 1 s, and a flag already
    // clear yields 0.
    for (int i = 0; i < 60 && kontrola::upaljenTut; ++i) Step();
    return Vreme() - od;
  }

  GameObject* tut_ = nullptr;
};

TEST_F(TutorijalTest, OpensOnceAWorldAndHoldsPlayWhileOpen) {
  // A restart was pending, so the switcher's start went straight into world 1 and opened its
  // overlay.
  EXPECT_TRUE(tut_->ActiveSelf());
  EXPECT_TRUE(kontrola::upaljenTut);
  EXPECT_TRUE(store_->HasKey("tutSvet1"));
  StepSeconds(2);
  EXPECT_TRUE(kontrola::upaljenTut) << "stays open until closed";
  EXPECT_EQ(kontrola_->vrednostTimer, 90) << "the countdown waits for the overlay";
  DodirniDugme("xDugmeSviTutorijali");
  ASSERT_FALSE(tut_->ActiveSelf());
  // Play is released a moment after the overlay closes. Waiting for that makes the last flag check
  // tell about the second opening and not about the first.
  DoPustanja();
  ekrani_->UpaliTutorijal(0);
  EXPECT_FALSE(tut_->ActiveSelf()) << "shown once";
  EXPECT_FALSE(kontrola::upaljenTut);
}

class TutorijalBezTajmera : public TutorijalTest {
 protected:
  void SetUp() override {
    // Set before the base SetUp, which copies it into the level during the build; afterwards it
    // would change nothing.
    timerNivo_ = false;
    TutorijalTest::SetUp();
  }
};

TEST_F(TutorijalBezTajmera, ClosingTheCardOfALevelWithoutTheCountdownStartsNone) {
  ASSERT_TRUE(tut_->ActiveSelf());
  Nazad();
  ASSERT_FALSE(tut_->ActiveSelf());
  StepSeconds(3.0);
  EXPECT_EQ(kontrola_->vrednostTimer, 90);
}

TEST_F(TutorijalTest, ATapOnEmptySpaceClicksAndLeavesItOpen) {
  ASSERT_TRUE(tut_->ActiveSelf());
  Dodir(270, 800);
  EXPECT_EQ(Klikova(), 1);
  EXPECT_TRUE(tut_->ActiveSelf());
  EXPECT_TRUE(kontrola::upaljenTut);
}

struct Zatvaranje {
  const char* ime;
  bool nazad;
};
class ZatvaranjeTest : public TutorijalTest, public ::testing::WithParamInterface<Zatvaranje> {};

TEST_P(ZatvaranjeTest, ClosesAndPlayResumesFiveHundredthsLater) {
  ASSERT_TRUE(tut_->ActiveSelf());
  Step();
  if (GetParam().nazad) {
    Nazad();  // closes in the frame the key goes down
  } else {
    DodirniDugme(GetParam().ime);  // closes in the frame of the release
    EXPECT_EQ(Klikova(), 1);
  }
  EXPECT_FALSE(tut_->ActiveSelf());
  EXPECT_TRUE(kontrola::upaljenTut) << "still held in the frame it closed";
  const double cekanje = DoPustanja();
  EXPECT_FALSE(kontrola::upaljenTut);
  // 0.05 s is three frames. The upper limit allows a fourth, since rounding in the summed frame
  // times can leave the third just short.
  EXPECT_GE(cekanje, 0.05 - 1e-6);
  EXPECT_LE(cekanje, 0.05 + kFrame + 1e-6);
  // The countdown of the timer world starts when the overlay closes.
  StepSeconds(1.0);
  // Three or four frames of waiting plus 60 make at most 64 since the close, about 1.07 s, so one
  // second has been counted off.
  EXPECT_EQ(kontrola_->vrednostTimer, 89);
}

INSTANTIATE_TEST_SUITE_P(Nacini, ZatvaranjeTest,
                         ::testing::Values(Zatvaranje{"xDugmeSviTutorijali", false},
                                           Zatvaranje{"Svet3Dugme", false}, Zatvaranje{"", true}),
                         [](const ::testing::TestParamInfo<Zatvaranje>& p) {
                           return p.param.nazad ? std::string("Nazad") : std::string(p.param.ime);
                         });

TEST_F(TutorijalTest, APressReleasedOffTheButtonDoesNotClose) {
  ASSERT_TRUE(tut_->ActiveSelf());
  const auto gde = platform::ButtonScreenPosition(*tut_->FindChild("xDugmeSviTutorijali"));
  ASSERT_TRUE(gde.has_value());
  engine_.QueueInput({platform::InputEvent::Type::PointerDown, *gde});
  Step();
  engine_.QueueInput({platform::InputEvent::Type::PointerUp, {270, 800}});
  Step();
  EXPECT_TRUE(tut_->ActiveSelf());
  // A press and a release in different places give no click, while a tap wholly on empty space
  // gives one.
  EXPECT_EQ(Klikova(), 0);
}

}  // namespace
}  // namespace igra::test
