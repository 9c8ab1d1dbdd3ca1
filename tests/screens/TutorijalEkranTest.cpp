/*
 * Checks how the tutorial screen leaves and what it sounds like, in a small scene with the real
 * screen switcher and sound bank. Each test starts with the tutorial open in slot 6; taps and the
 * back key go through the screen to the switcher, and the results are read from which objects are
 * active. Sounds are judged by the names of the clips that were played.
 */
#include "ScreensFixture.hpp"
#include "screens/TutorijalEkran.hpp"
#include "screens/kontrolaEkrana.hpp"
#include "services/Komunikacija.hpp"

namespace screens::test {
namespace {

// Records the messages the coordinator gets.
class Poruke : public platform::BehaviourOf<Poruke> {
 public:
  // The log is borrowed, not owned: the vector has to outlive the component that writes to it.
  explicit Poruke(std::vector<std::string>* dnevnik) : dnevnik_(dnevnik) {}
  void Awake() override {
    RegisterMessage("SkloniChartboost", [this] { dnevnik_->push_back("SkloniChartboost"); });
  }

 private:
  std::vector<std::string>* dnevnik_;
};

// The tutorial screen with a picture that takes taps, between a stand-in settings screen (4)
// and world map (2) of the switcher.
class TutorijalEkranTest : public ScreensTest {
 protected:
  TutorijalEkranTest() {
    // Sound is stored as on before the scene is loaded, because the tests count audible clicks.
    kljucevi::Upisi(Skladiste(), kljucevi::Sound, kljucevi::kDa);
    banka = Banka();
    // Scena takes the function that builds the scene and Ucitaj loads it, so the members assigned
    // inside are valid only after the load.
    Scena([this](platform::Engine&) {
      platform::Camera* kamera = Kamera();
      ekrani = platform::GameObject::Create("Ekrani")->AddComponent<kontrolaEkrana>();
      mapa = platform::GameObject::Create("Mapa");
      podesavanja = platform::GameObject::Create("Podesavanja");
      ekran = platform::GameObject::Create("TutorijalEkran");
      x = Dugme("xDugmeTutEkran", 2, 4, ekran);
      // The last argument leaves out the animator: the picture takes taps but has no pressed look.
      slika = Dugme("TutorijalSlika", 0, 0, ekran, false);
      auto* t = ekran->AddComponent<TutorijalEkran>();
      t->HudCamera = kamera;
      t->upaliEkran = ekrani;
      // The position in this list is the screen's index: map 2, settings 4, tutorial 6. The other
      // slots stay null, which the switcher accepts.
      ekrani->ekraniSvi = {nullptr, nullptr, mapa, nullptr, podesavanja, nullptr, ekran};
    });
    Ucitaj();
    Step();
    ekrani->UpaliEkran(6);
    Step();
  }
  int Klikovi() {
    int n = 0;
    // Adds one for each played clip named "zvuk1", the click; other sounds in the record don't
    // count.
    for (const std::string& c : Pusteno()) n += c == "zvuk1";
    return n;
  }

  kontrolaZvuka* banka = nullptr;
  kontrolaEkrana* ekrani = nullptr;
  platform::GameObject *mapa = nullptr, *podesavanja = nullptr, *ekran = nullptr, *x = nullptr,
                       *slika = nullptr;
};

TEST_F(TutorijalEkranTest, ATapOnTheArtOrOnEmptySpaceClicksAndTheScreenStays) {
  Dodirni(*slika);
  EXPECT_EQ(Klikovi(), 1);
  Dodirni(kPrazno);
  EXPECT_EQ(Klikovi(), 2);
  EXPECT_TRUE(ekran->ActiveSelf());
  EXPECT_FALSE(podesavanja->ActiveSelf());
}

TEST_F(TutorijalEkranTest, CloseButtonAndBackKeyReturnToTheSettingsNeverToTheMap) {
  Dodirni(*x);
  EXPECT_EQ(Klikovi(), 1);
  EXPECT_TRUE(podesavanja->ActiveSelf());
  EXPECT_FALSE(ekran->ActiveSelf());
  EXPECT_FALSE(mapa->ActiveSelf());

  // The tutorial is opened again to try the second way out. The click count is still 1 at the end,
  // so the back key switches without a sound.
  ekrani->UpaliEkran(6);
  Step();
  Nazad();
  EXPECT_TRUE(podesavanja->ActiveSelf());
  EXPECT_FALSE(ekran->ActiveSelf());
  EXPECT_FALSE(mapa->ActiveSelf());
  EXPECT_EQ(Klikovi(), 1);
}

TEST_F(TutorijalEkranTest, WithAnAdvertisementOnScreenTheBackKeyGoesToTheCoordinator) {
  std::vector<std::string> poruke;
  platform::GameObject::Create("Komunikacija")->AddComponent<Poruke>(&poruke);
  Komunikacija::Chartboost = true;
  // The key is consumed by the message: the tutorial stays open and the coordinator gets exactly
  // one request.
  Nazad();
  EXPECT_TRUE(ekran->ActiveSelf());
  EXPECT_EQ(poruke, std::vector<std::string>{"SkloniChartboost"});
}

TEST_F(TutorijalEkranTest, WithoutASoundBankItStillSwitches) {
  // The screen loses its reference to the sounds, and closing must work without it, only silently.
  ekran->GetComponent<TutorijalEkran>()->pustiZvuk = nullptr;
  Dodirni(*x);
  EXPECT_EQ(Klikovi(), 0);
  EXPECT_TRUE(podesavanja->ActiveSelf());
}

}  // namespace
}  // namespace screens::test
