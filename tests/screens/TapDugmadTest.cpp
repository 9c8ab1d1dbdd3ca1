/*
 * Pins down the tap and back key handling that screens inherit from TapDugmad, using a minimal
 * screen that records what is reported to it. A press stores the name under the pointer and shows
 * the pressed look; the release compares names and reports a click when they match. The back key
 * either reaches the screen or, while the advertisement flag is set, becomes a message to the
 * coordinator. Two buttons, a camera and the recording screen are built for each test.
 */
#include "ScreensFixture.hpp"
#include "platform/physics/Collider2D.hpp"
#include "services/Komunikacija.hpp"
#include "ui/TapDugmad.hpp"

namespace screens::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A screen that only records what the shared pattern reports.
class ProbniEkran : public platform::BehaviourOf<ProbniEkran>, public TapDugmad {
 public:
  std::vector<std::string> klikovi;
  int nazad = 0;
  // Both handlers are polled once per frame, so a press and its release are noticed only while
  // this component is being updated.
  void Update() override {
    ObradiPokazivac([this](const std::string& ime) { klikovi.push_back(ime); });
    ObradiNazad([this] { ++nazad; });
  }
};

// Answers the coordinator's message, as the coordinator will.
class ProbniKoordinator : public platform::BehaviourOf<ProbniKoordinator> {
 public:
  int skloni = 0;
  void Awake() override {
    RegisterMessage("SkloniChartboost", [this] { ++skloni; });
  }
};

class TapDugmadTest : public ScreensTest {
 protected:
  // The buttons stand apart at x -1.5 and 1.5, with the middle free for objects that single tests
  // add. The screen needs its camera before the first step, since the hit test finds nothing
  // without one.
  TapDugmadTest() {
    platform::Camera* kamera = Kamera();
    a = Dugme("ADugme", -1.5f, 0);
    b = Dugme("BDugme", 1.5f, 0);
    ekran = platform::GameObject::Create("Ekran")->AddComponent<ProbniEkran>();
    ekran->HudCamera = kamera;
    Step();
  }
  platform::GameObject* a = nullptr;
  platform::GameObject* b = nullptr;
  ProbniEkran* ekran = nullptr;
};

TEST_F(TapDugmadTest, PressAndReleaseOnTheSameButtonClicksAndShowsThePressedLookMeanwhile) {
  Pritisni(Mesto(*a));
  // After a press, rez2dKamera holds the name that was hit and pom the name whose look was
  // changed. They can differ later, because pom is what the released look goes back to.
  EXPECT_EQ(ekran->rez2dKamera, "ADugme");
  EXPECT_EQ(ekran->pom, "ADugme");
  EXPECT_TRUE(Pritisnuto(*a));
  EXPECT_FALSE(Pritisnuto(*b));
  EXPECT_THAT(ekran->klikovi, IsEmpty());

  Pusti(Mesto(*a));
  EXPECT_THAT(ekran->klikovi, ElementsAre("ADugme"));
  EXPECT_FALSE(Pritisnuto(*a));
}

TEST_F(TapDugmadTest, ReleasedElsewhereDoesNotClickButTheReleasedLookGoesBackToThePressedButton) {
  // One release lands on another button and one on nothing. The click list is not cleared between
  // the rounds, so it has to stay empty through both.
  for (platform::Vec2 kraj : {Mesto(*b), kPrazno}) {
    Pritisni(Mesto(*a));
    ASSERT_TRUE(Pritisnuto(*a));
    Pusti(kraj);
    EXPECT_THAT(ekran->klikovi, IsEmpty());
    EXPECT_FALSE(Pritisnuto(*a));
    EXPECT_FALSE(Pritisnuto(*b));
  }
}

// Press and release both yield the empty name, and equal names make a click. Screens rely on this
// to play their sound for a tap beside the buttons.
TEST_F(TapDugmadTest, ATapOnEmptySpaceIsAClickWithTheEmptyName) {
  Dodirni(kPrazno);
  EXPECT_THAT(ekran->klikovi, ElementsAre(""));
  EXPECT_EQ(ekran->rez2dKamera, "");
}

// The comparison is by name and not by object: pressed at x -1.5, released on the twin at y 3, and
// still one click. Two different buttons on one screen therefore need different names.
TEST_F(TapDugmadTest, SlidingToAnotherObjectOfTheSameNameCountsAsAClickOnIt) {
  platform::GameObject* blizanac = Dugme("ADugme", 0, 3);
  Step();
  Pritisni(Mesto(*a));
  Pusti(Mesto(*blizanac));
  EXPECT_THAT(ekran->klikovi, ElementsAre("ADugme"));
}

TEST_F(TapDugmadTest, HitTestFindsTheNameOnlyForThreeDimensionalCollidersWithinReach) {
  EXPECT_EQ(ekran->RaycastFunct(platform::Vec3(ekran->HudCamera->WorldToScreenPoint({-1.5f, 0, 0}).xy())),
            "ADugme");
  EXPECT_EQ(ekran->RaycastFunct({10, 10, 0}), "");

  // Beyond 30 units from the camera the ray gives up.
  platform::GameObject* daleko = Dugme("DalekoDugme", 0, 3);
  // Only the depth changes; x and y stay on the line the ray is sent along, so the miss comes from
  // the distance and not from the aim.
  daleko->GetTransform().SetLocalPosition({0, 3, 25});
  Step();
  EXPECT_EQ(ekran->RaycastFunct(platform::Vec3(ekran->HudCamera->WorldToScreenPoint({0, 3, 0}).xy())), "");

  // Objects of play carry 2D triggers only and are never buttons.
  platform::GameObject* majmun = platform::GameObject::Create("Majmun");
  majmun->GetTransform().SetLocalPosition({0, -3, 0});
  majmun->AddComponent<platform::BoxCollider2D>()->SetSize({2, 2});
  Step();
  EXPECT_EQ(ekran->RaycastFunct(platform::Vec3(ekran->HudCamera->WorldToScreenPoint({0, -3, 0}).xy())), "");

  // A screen without a camera reports the empty name even over a button, where the first check of
  // this test found one.
  ekran->HudCamera = nullptr;
  EXPECT_EQ(ekran->RaycastFunct(platform::Vec3(Mesto(*a))), "");
}

TEST_F(TapDugmadTest, PressedLookGoesOnlyToAnActiveNamedObjectWithAnAnimator) {
  // The second argument selects the look: 0 is pressed and 1 is released.
  ekran->AnimacijaDugmeta("", 0);  // an empty name finds nothing
  EXPECT_EQ(ekran->pom, "");
  EXPECT_FALSE(Pritisnuto(*a));

  ekran->AnimacijaDugmeta("BDugme", 0);
  EXPECT_TRUE(Pritisnuto(*b));
  // The released look goes to the remembered name, whatever name it is given.
  ekran->AnimacijaDugmeta("ADugme", 1);
  EXPECT_EQ(ekran->pom, "BDugme");
  EXPECT_FALSE(Pritisnuto(*b));

  // A button without an animator still clicks; it just has no look.
  platform::GameObject* golo = Dugme("GoloDugme", 0, 3, nullptr, false);
  Step();
  Dodirni(*golo);
  EXPECT_THAT(ekran->klikovi, ElementsAre("GoloDugme"));
}

TEST_F(TapDugmadTest, BackKeyNavigatesUnlessAnAdvertisementIsOnScreen) {
  Nazad();
  EXPECT_EQ(ekran->nazad, 1);

  // The coordinator is created only after the plain case, and the flag then diverts the key to it:
  // nazad stays at 1 while skloni rises to 1.
  auto* koordinator = platform::GameObject::Create("Komunikacija")->AddComponent<ProbniKoordinator>();
  Step();
  Komunikacija::Chartboost = true;
  Nazad();
  EXPECT_EQ(ekran->nazad, 1);
  EXPECT_EQ(koordinator->skloni, 1);

  // Without a coordinator the key does nothing at all while the flag is set.
  koordinator->GetGameObject().SetActive(false);
  Nazad();
  EXPECT_EQ(ekran->nazad, 1);
  EXPECT_EQ(koordinator->skloni, 1);

  Komunikacija::Chartboost = false;
  Nazad();
  EXPECT_EQ(ekran->nazad, 2);
}

TEST_F(TapDugmadTest, AScreenSwitchedOffMidTapNeverSeesTheRelease) {
  Pritisni(Mesto(*a));
  // A switched-off object gets no updates, so the release passes unseen. When the screen returns,
  // the pointer is already up and no late click may appear, but the button keeps its pressed look.
  ekran->GetGameObject().SetActive(false);
  Pusti(Mesto(*a));
  ekran->GetGameObject().SetActive(true);
  Step();
  EXPECT_THAT(ekran->klikovi, IsEmpty());
  EXPECT_TRUE(Pritisnuto(*a));  // nobody released it
}

}  // namespace
}  // namespace screens::test
