/*
 * Opens the screen shown at the end of an attempt in a small hand-built scene and checks the
 * points and best score it shows and stores, the reason it gives for a loss, and what its buttons
 * and the back key do. Otvori and OtvoriIzgubljen load the scene, set the static values in
 * kontrola and then activate the screen object, since activation is what makes the screen read
 * them. Results are seen in three places: the texts and objects of the scene, izgradnje rising by
 * one when the scene is built again, and poruke, where Koordinator writes each request as
 * name:argument.
 */
#include <array>
#include <filesystem>
#include <optional>

#include "ScreensFixture.hpp"
#include "platform/render/TextMesh.hpp"
#include "play/kontrola.hpp"
#include "screens/KrajIgreEkran.hpp"
#include "services/Komunikacija.hpp"

namespace screens::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Stands in for the coordinator and records what the end screen asks of it.
class Koordinator : public platform::BehaviourOf<Koordinator> {
 public:
  // The list is borrowed, not owned, so it must outlive the component; the tests pass the
  // fixture's own poruke.
  explicit Koordinator(std::vector<std::string>* dnevnik) : dnevnik_(dnevnik) {}
  void Awake() override {
    for (const char* poruka : {"Reklame", "PosaljiSkor", "PrikaziLeaderBoard", "PrikaziAchivmente",
                               "ShareSlikeKrajEkran", "SkloniChartboost"}) {
      // The name is captured by value. It points to a string literal, so it stays valid after the
      // loop ends. A request without an argument is recorded with a bare colon, as in
      // "PrikaziLeaderBoard:".
      RegisterMessage(poruka, [this, poruka](std::string_view arg) {
        dnevnik_->push_back(std::string(poruka) + ":" + std::string(arg));
      });
    }
  }

 private:
  std::vector<std::string>* dnevnik_;
};

// The object pointers are filled in by the scene builder, so they are null until the first load
// and point to new objects after each reload.
class KrajIgreEkranTest : public ScreensTest {
 protected:
  KrajIgreEkranTest() {
    kljucevi::Upisi(Skladiste(), kljucevi::Music, kljucevi::kDa);
    kljucevi::Upisi(Skladiste(), kljucevi::Sound, kljucevi::kDa);
    banka = Banka();
    // Another scene first, so that a reload by index 0 instead of the screen's own would show.
    engine_.AddScene("druga", [](platform::Engine&) { platform::GameObject::Create("Druga"); });
    // The builder runs again at each load of this scene, which resets positions, texts and active
    // states between two openings in one test.
    Scena([this](platform::Engine&) {
      platform::Camera* kamera = Kamera();
      objekat = platform::GameObject::Create("KrajIgreEkran");
      // Inactive from the start, so the component added below gets its camera, texts and reason
      // lines before the screen first opens.
      objekat->SetActive(false);
      restart = Dugme("RestartDugme", -1.5f, 1.5f, objekat);
      // Next hangs under its own parent, so that a lost attempt can hide it there without touching
      // the button's own active state.
      platform::GameObject* pobeda = platform::GameObject::Create("Pobeda", objekat);
      sledeci = Dugme("NextLevelDugme", 1.5f, 1.5f, pobeda);
      meni = Dugme("MenuDugme", -1.5f, -1.5f, objekat);
      share = Dugme("ShareDugme", 1.5f, -1.5f, objekat);
      lista = Dugme("LeaderBoardDugme", -1.5f, -3.5f, objekat);
      ach = Dugme("AchivementDugme", 1.5f, -3.5f, objekat);
      score = platform::GameObject::Create("Score", objekat);
      // Hidden at first, so finding it active later shows that the screen turned it on.
      score->SetActive(false);
      // The "x" is a marker text: if it is still there after opening, no score was written.
      poeni = platform::GameObject::Create("LastScore", score)->AddComponent<platform::TextMesh>("x");
      najbolji = platform::GameObject::Create("HighScore", score)->AddComponent<platform::TextMesh>("x");
      kraj = objekat->AddComponent<KrajIgreEkran>();
      kraj->HudCamera = kamera;
      kraj->lastScoreTXT = poeni;
      kraj->highScoreTXT = najbolji;
      kraj->Score = score;
      for (std::size_t i = 0; i < kraj->razlozi.size(); ++i) {
        razlozi[i] = platform::GameObject::Create("Razlog" + std::to_string(i), objekat);
        razlozi[i]->SetActive(false);
        kraj->razlozi[i] = razlozi[i];
      }
    });
  }

  void SaKoordinatorom() {
    platform::GameObject* o = platform::GameObject::Create("Komunikacija");
    o->AddComponent<Koordinator>(&poruke);
    // The coordinator has to outlive scene loads: Otvori loads the scene after this call, and the
    // restart and menu tests read its messages after a reload.
    platform::GameObject::DontDestroyOnLoad(o);
  }
  // Loads the scene and opens the end screen of an attempt of `svet` ended with `scoreBroj`.
  void Otvori(int svet, std::int32_t scoreBroj) {
    Ucitaj();
    Step();
    // Set after the load and before the activation below, because the screen works out its points
    // as it opens.
    kontrola::KojiSvet = svet;
    kontrola::scoreBroj = scoreBroj;
    objekat->SetActive(true);
    Step();
  }
  // The same for a lost attempt: the switcher has switched the passed world's objects off.
  void OtvoriIzgubljen(int svet, kontrola::RazlogKraja razlog) {
    Ucitaj();
    Step();
    kontrola::KojiSvet = svet;
    kontrola::razlogKraja = razlog;
    // This switches off the parent of Next, not the button itself; the screen must notice that
    // when it decides where Restart stands.
    sledeci->Parent()->SetActive(false);
    objekat->SetActive(true);
    Step();
  }
  std::vector<bool> PrikazaniRazlozi() const {
    std::vector<bool> prikazani;
    for (const platform::GameObject* r : razlozi) prikazani.push_back(r->ActiveSelf());
    return prikazani;
  }

  kontrolaZvuka* banka = nullptr;
  KrajIgreEkran* kraj = nullptr;
  platform::GameObject *objekat = nullptr, *restart = nullptr, *sledeci = nullptr, *meni = nullptr,
                       *share = nullptr, *lista = nullptr, *ach = nullptr, *score = nullptr;
  platform::TextMesh *poeni = nullptr, *najbolji = nullptr;
  std::array<platform::GameObject*, 4> razlozi{};
  std::vector<std::string> poruke;
};

// One opening of the screen: world and counter going in, the two texts shown, and the best score
// stored before and after.
struct Rezultat {
  int svet;
  std::int32_t scoreBroj;
  std::optional<std::int32_t> sacuvan;  // the best stored before
  const char* poeni;
  const char* najbolji;
  std::optional<std::int32_t> posle;  // stored afterwards (nothing: still absent)
};

TEST_F(KrajIgreEkranTest, PointsAndBestScores) {
  // Outside world 9 the points are a fixed total less scoreBroj: 30 in worlds 1 and 2, 50 in
  // worlds 3, 4, 5 and 8. World 2 with 5 gives 30 - 5 = 25, below the stored 40, so 25PT is shown
  // beside 40PT and 40 stays. A best is replaced only by a larger number, so an equal one changes
  // nothing.
  const std::vector<Rezultat> tabela = {
      {1, 0, std::nullopt, "30PT", "30PT", 30},
      {1, 0, 30, "30PT", "30PT", 30},
      {1, 0, 29, "30PT", "30PT", 30},
      {2, 5, 40, "25PT", "40PT", 40},
      {2, 30, std::nullopt, "0PT", "0PT", std::nullopt},  // 0 never beats the default 0
      {3, 10, std::nullopt, "40PT", "40PT", 40},
      {5, 0, 12, "50PT", "50PT", 50},
      {8, 49, 2, "1PT", "2PT", 2},
      // The endless world's counter falls by one for every shot that landed well; its points are
      // those shots, never below 0.
      {9, -37, 20, "37PT", "37PT", 37},
      {9, -3, 20, "3PT", "20PT", 20},
      {9, -255, std::nullopt, "255PT", "255PT", 255},
      {9, 0, std::nullopt, "0PT", "0PT", std::nullopt},
      {9, 4, std::nullopt, "0PT", "0PT", std::nullopt},
      {1, 35, std::nullopt, "-5PT", "0PT", std::nullopt},  // negative points never replace 0
      {4, 60, -20, "-10PT", "-10PT", -10},                 // ... but are compared like any integer
  };
  for (const Rezultat& r : tabela) {
    SCOPED_TRACE(testing::Message() << "world " << r.svet << ", scoreBroj " << r.scoreBroj);
    // The rows share one store, so all nine bests are erased first. Otherwise the 30 stored by the
    // first row would still be there for the later world 1 row that expects 0PT.
    for (int s = 1; s <= 9; ++s) kljucevi::Obrisi(Skladiste(), kljucevi::ScoreSvet(s));
    if (r.sacuvan) kljucevi::Upisi(Skladiste(), kljucevi::ScoreSvet(r.svet), *r.sacuvan);
    Otvori(r.svet, r.scoreBroj);
    EXPECT_TRUE(score->ActiveSelf());
    EXPECT_EQ(poeni->Text(), r.poeni);
    EXPECT_EQ(najbolji->Text(), r.najbolji);
    const auto kljuc = kljucevi::ScoreSvet(r.svet);
    // Presence is checked apart from the value, because a missing best counts as 0 and a read
    // alone would not tell it from a stored 0.
    EXPECT_EQ(kljucevi::Postoji(Skladiste(), kljuc), r.posle.has_value());
    if (r.posle) {
      EXPECT_EQ(kljucevi::Procitaj(Skladiste(), kljuc), *r.posle);
    }
  }
}

TEST_F(KrajIgreEkranTest, AWorldNumberOutsideTheTableScoresNothing) {
  // One number just below the worlds 1 to 9, one just above, and a negative one.
  for (int svet : {0, 10, -1}) {
    Otvori(svet, 3);
    EXPECT_EQ(poeni->Text(), "x");
    EXPECT_EQ(najbolji->Text(), "x");
  }
  for (int s = 1; s <= 9; ++s) EXPECT_FALSE(kljucevi::Postoji(Skladiste(), kljucevi::ScoreSvet(s)));
}

TEST_F(KrajIgreEkranTest, TheLeaderboardGetsTheSumOfAllBestScores) {
  SaKoordinatorom();
  kljucevi::Upisi(Skladiste(), kljucevi::ScoreSvet(1), std::int32_t{25});
  kljucevi::Upisi(Skladiste(), kljucevi::ScoreSvet(2), std::int32_t{28});
  kljucevi::Upisi(Skladiste(), kljucevi::ScoreSvet(3), std::int32_t{12});
  Otvori(3, 10);  // a new best of 40 in world 3
  // 25 + 28 + 40 = 93, with the worlds that have no best adding nothing. The new best must be
  // stored before the sum is taken; with the old 12 it would be 65.
  EXPECT_THAT(poruke, ElementsAre("PosaljiSkor:93"));
}

TEST_F(KrajIgreEkranTest, OpeningFlagsTheEndAndBringsTheMusicBackHalfASecondLater) {
  Ucitaj();
  Step();
  // Volume and pitch are put out of place before opening, so the values found later can come only
  // from the screen restoring them.
  banka->Zvuci[0]->SetVolume(0);
  banka->Zvuci[0]->SetPitch(1.4f);
  kontrola::KojiSvet = 1;
  objekat->SetActive(true);
  Step();
  EXPECT_TRUE(kontrola::krajIgre);
  EXPECT_TRUE(kraj->blokirajKLik);
  // The two steps stand on either side of the half second: still silent after about 0.45 s, back
  // to normal after about 0.55 s.
  StepSeconds(0.45);
  EXPECT_FLOAT_EQ(banka->Zvuci[0]->Volume(), 0);
  StepSeconds(0.1);
  EXPECT_FLOAT_EQ(banka->Zvuci[0]->Volume(), 1);
  EXPECT_FLOAT_EQ(banka->Zvuci[0]->Pitch(), 1);
  EXPECT_FALSE(kraj->blokirajKLik);
  objekat->SetActive(false);
  // The flag follows the screen's active state, so closing the screen must take it down again.
  EXPECT_FALSE(kontrola::krajIgre);
}

TEST_F(KrajIgreEkranTest, RestartIsIgnoredForTheFirstThirdOfASecondAndThenReloadsIntoTheSameWorld) {
  SaKoordinatorom();
  Otvori(2, 10);
  // Opening has already sent the score to the coordinator; that message is dropped so that only
  // requests made by the taps remain.
  poruke.clear();
  const int pre = izgradnje;
  Dodirni(*restart);  // two frames after opening
  EXPECT_EQ(izgradnje, pre);
  EXPECT_FALSE(kontrola::restart);
  EXPECT_THAT(poruke, IsEmpty());
  // Added to the frames already spent, this carries the clock past the click block.
  StepSeconds(0.3);
  Dodirni(*restart);
  EXPECT_EQ(izgradnje, pre + 1);
  EXPECT_EQ(engine_.ActiveSceneIndex(), indeksScene);
  EXPECT_TRUE(kontrola::restart);
  EXPECT_EQ(kontrola::KojiSvet, 2);
  EXPECT_THAT(poruke, ElementsAre("Reklame:GameOver"));
  EXPECT_EQ(Pusteno().back(), "zvuk1");
}

TEST_F(KrajIgreEkranTest, NextLevelGoesOnToTheNextWorldAfterTheClickBlock) {
  Otvori(3, 0);
  const int pre = izgradnje;
  Dodirni(*sledeci);
  // A blocked tap must not raise the world number either; otherwise the second tap would lead to
  // world 5.
  EXPECT_EQ(kontrola::KojiSvet, 3);
  EXPECT_EQ(izgradnje, pre);
  StepSeconds(0.3);
  Dodirni(*sledeci);
  // The world number is static and so survives the reload; together with the restart flag it
  // carries the choice into the newly built scene.
  EXPECT_EQ(kontrola::KojiSvet, 4);
  EXPECT_TRUE(kontrola::restart);
  EXPECT_EQ(izgradnje, pre + 1);
  EXPECT_EQ(engine_.ActiveSceneIndex(), indeksScene);
}

TEST_F(KrajIgreEkranTest, AfterTheLastWorldTheNextLevelButtonIsNotOfferedAndDoesNotAct) {
  for (int svet : {8, 9}) {
    Otvori(svet, 0);
    // World 8 still has a successor, world 9 has none. The loop ends with the world 9 screen open,
    // and the checks below run on that one.
    EXPECT_EQ(sledeci->ActiveSelf(), svet == 8);
  }
  // Waits out the click block, so that the lack of any reaction below is due to the last world and
  // not to the block.
  StepSeconds(0.5);
  const int pre = izgradnje;
  // The handler is called by name because a hidden button cannot be tapped.
  kraj->KlikNaObjekat("NextLevelDugme");  // even if a scene showed it anyway
  Step();
  EXPECT_EQ(kontrola::KojiSvet, 9);
  EXPECT_FALSE(kontrola::restart);
  EXPECT_EQ(izgradnje, pre);
  EXPECT_FALSE(KrajIgreEkran::ImaSledeciSvet());
}

// A lost attempt says why it ended, one line of four, and Restart, alone in its row, stands in
// the middle; a passed world shows none of them and keeps Restart beside Next.
TEST_F(KrajIgreEkranTest, ALostAttemptSaysWhyItEndedAndCentresRestart) {
  using R = kontrola::RazlogKraja;
  // The order matters: the reason at index i must light the line at index i of razlozi.
  const R redom[] = {R::Promasaj, R::Bomba, R::PogresanMajmun, R::Vreme};
  for (std::size_t i = 0; i < std::size(redom); ++i) {
    SCOPED_TRACE(i);
    OtvoriIzgubljen(3, redom[i]);
    std::vector<bool> ocekivano(4, false);
    ocekivano[i] = true;
    EXPECT_EQ(PrikazaniRazlozi(), ocekivano);
    // Each opening reloads the scene with Restart at -1.5, so 0 means that this opening moved it.
    EXPECT_FLOAT_EQ(restart->GetTransform().LocalPosition().x, 0);
  }
  OtvoriIzgubljen(3, R::Nepoznat);
  EXPECT_EQ(PrikazaniRazlozi(), std::vector<bool>(4, false)) << "no reason known, none told";

  Otvori(3, 10);
  EXPECT_EQ(PrikazaniRazlozi(), std::vector<bool>(4, false));
  EXPECT_FLOAT_EQ(restart->GetTransform().LocalPosition().x, -1.5f) << "beside Next";
  Otvori(9, 10);
  EXPECT_FLOAT_EQ(restart->GetTransform().LocalPosition().x, 0) << "no next world after the last";
}

TEST_F(KrajIgreEkranTest, MenuAsksForAnAdvertisementAndReloadsToTheMapAtOnce) {
  SaKoordinatorom();
  Otvori(1, 0);
  poruke.clear();
  const int pre = izgradnje;
  Dodirni(*meni);  // not blocked
  EXPECT_EQ(izgradnje, pre + 1);
  EXPECT_EQ(engine_.ActiveSceneIndex(), indeksScene);
  // Restart and Next set this flag before reloading; Menu leaves it false, and that is how the two
  // kinds of reload differ.
  EXPECT_FALSE(kontrola::restart);
  EXPECT_THAT(poruke, ElementsAre("Reklame:GameOver"));
}

TEST_F(KrajIgreEkranTest, LeaderboardAchievementsAndShareGoToTheCoordinator) {
  SaKoordinatorom();
  Otvori(1, 0);
  poruke.clear();
  Dodirni(*lista);
  Dodirni(*ach);
  EXPECT_THAT(poruke, ElementsAre("PrikaziLeaderBoard:", "PrikaziAchivmente:"));
  poruke.clear();
  const int pre = izgradnje;
  Dodirni(*share);
  // Sharing is delayed: nothing is sent at the tap, and the request has gone out after a further
  // 0.35 s. By then the folder next to the store file exists, and the message carries the full
  // path of the picture.
  EXPECT_THAT(poruke, IsEmpty());
  StepSeconds(0.35);
  const std::filesystem::path folder = Skladiste().FilePath().parent_path();
  EXPECT_TRUE(std::filesystem::is_directory(folder / "Drelloway"));
  EXPECT_THAT(poruke, ElementsAre("ShareSlikeKrajEkran:" + folder.string() + "/Drelloway/Tessaroon.png"));
  EXPECT_EQ(izgradnje, pre);
}

TEST_F(KrajIgreEkranTest, BackKeyGoesToTheMapOrTakesAwayTheAdvertisement) {
  SaKoordinatorom();
  Otvori(1, 0);
  poruke.clear();
  const int pre = izgradnje;
  // This static flag decides what the back key does: while it is set, the key asks for the
  // advertisement's removal and the screen stays; once it is cleared, the same key reloads the
  // scene.
  Komunikacija::Chartboost = true;
  Nazad();
  EXPECT_THAT(poruke, ElementsAre("SkloniChartboost:"));
  EXPECT_EQ(izgradnje, pre);
  Komunikacija::Chartboost = false;
  Nazad();
  EXPECT_EQ(izgradnje, pre + 1);
  EXPECT_FALSE(kontrola::restart);
  EXPECT_EQ(poruke.size(), 1u);  // no advertisement request
}

TEST_F(KrajIgreEkranTest, EmptyTapsAndUnknownNamesDoNothing) {
  Otvori(1, 0);
  // Past the click block, so the silence below is not caused by it.
  StepSeconds(0.5);
  const std::size_t pre = Audio().Plays().size();
  const int izgradjeno = izgradnje;
  Dodirni(kPrazno);
  kraj->KlikNaObjekat("NestoDrugo");
  Step();
  EXPECT_EQ(Audio().Plays().size(), pre);
  EXPECT_EQ(izgradnje, izgradjeno);
}

}  // namespace
}  // namespace screens::test
