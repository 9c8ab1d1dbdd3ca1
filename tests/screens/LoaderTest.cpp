// The loading scene of the game, booted through the harness: the indicator, the continue button
// and the way on into the game scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "Harness.hpp"
#include "kljucevi/Kljucevi.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/core/Time.hpp"
#include "platform/physics/Picking.hpp"
#include "platform/render/Animator.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/TextMesh.hpp"
#include "play/kontrola.hpp"
#include "screens/Loader.hpp"
#include "services/Komunikacija.hpp"

namespace {

using platform::GameObject;

// Gives null when the scene has no such object, as after the game scene has loaded; the callers
// use it while the loading scene is active.
Loader* LoaderOf(harness::Game& game) {
  GameObject* o = game.Find("Loader");
  return o ? o->GetComponent<Loader>() : nullptr;
}

// The screen point (top-left pixels) where the continue button lies, shown or not.
platform::Vec2 MestoDugmeta(harness::Game& game) {
  // The button is reached through the loader's own reference, because a search by name does not
  // find it while it is hidden.
  Loader* loader = LoaderOf(game);
  GameObject* dugme = loader->continueDugme->FindChild("NastaviDugme");
  const platform::Vec3 p = loader->HudCamera->WorldToScreenPoint(dugme->GetTransform().Position());
  // The camera measures y from the bottom and taps take it from the top, so y is flipped: on a
  // screen 800 high, 200 becomes 600.
  return {p.x, static_cast<float>(game.Engine().ScreenHeight()) - p.y};
}

// Find passes over inactive objects, so a result here means that the button is shown and not
// merely present in the scene.
bool DugmeVidljivo(harness::Game& game) { return game.Find("NastaviDugme") != nullptr; }

TEST(UcitavanjeScena, TheIndicatorShowsForThreeHundredWaitsThenTheButton) {
  harness::Game game;
  game.Step(2);  // the start-up scene hands over at the end of its first frame
  ASSERT_EQ(game.Engine().ActiveSceneIndex(), 1);
  ASSERT_NE(game.Find("Komunikacija"), nullptr);
  EXPECT_NE(game.Find("LoaderCeo"), nullptr) << "the indicator is on";
  EXPECT_FALSE(DugmeVidljivo(game));
  EXPECT_FALSE(game.Video().ItemsOf("Segment0").empty()) << "the indicator is drawn";

  // Each of the 300 waits of 0.01 s lasts a frame at 60 frames a second.
  game.Step(290);
  // 292 frames have run by now, fewer than the 300 waits. The next line allows 20 more, so the
  // button has to appear by frame 312.
  EXPECT_FALSE(DugmeVidljivo(game)) << "not before the 300th wait";
  ASSERT_TRUE(game.StepUntil([&] { return DugmeVidljivo(game); }, 20));
  EXPECT_EQ(game.Find("LoaderCeo"), nullptr) << "the indicator goes when the button comes";
  // One more frame, so that the newly shown button also gets into the list of drawn items.
  game.Step();
  EXPECT_FALSE(game.Video().ItemsOf("NastaviDugme").empty()) << "the button is drawn";
  auto* natpis = game.Find("NastaviDugmeNatpis")->GetComponent<platform::TextMesh>();
  auto* senka = game.Find("NastaviDugmeSenka")->GetComponent<platform::TextMesh>();
  EXPECT_EQ(natpis->Text(), "Continue");
  EXPECT_EQ(senka->Text(), "Continue");
  EXPECT_GT(natpis->OrderInLayer(), senka->OrderInLayer()) << "the shadow draws under the label";
}

TEST(UcitavanjeScena, TheButtonTextComesInTheLanguageSettledAtStartUp) {
  harness::Game game;
  // The language is written before the relaunch because it is settled at start-up; the store keeps
  // it from one launch to the next.
  kljucevi::Upisi(game.Store(), kljucevi::jezik, "Nemacki");
  game.Relaunch();
  ASSERT_TRUE(game.StepUntil([&] { return DugmeVidljivo(game); }, 400));
  const std::string tekst = game.Find("NastaviDugmeNatpis")->GetComponent<platform::TextMesh>()->Text();
  // Compared only with the English word, so the test does not depend on the exact wording of the
  // translation.
  EXPECT_NE(tekst, "Continue") << "entry 45 of the German file";
  EXPECT_FALSE(tekst.empty());
}

TEST(UcitavanjeScena, ATapBeforeTheButtonShowsLoadsNothingAndLogsAnEmptyName) {
  harness::Game game;
  // Thirty frames is far short of the wait, so the tap lands where the button will be while it is
  // still hidden.
  game.Step(30);
  const platform::Vec2 mesto = MestoDugmeta(game);
  game.Tap(mesto.x, mesto.y);
  game.Step(10);
  EXPECT_EQ(game.Engine().ActiveSceneIndex(), 1);
  EXPECT_FALSE(game.LogContains("UpaliIgru"));
  const auto linije = game.LogLines();
  // The whole line is compared, trailing space included: the space is followed by the name of the
  // object hit, which is empty here.
  EXPECT_TRUE(std::any_of(linije.begin(), linije.end(), [](const auto& l) { return l.text == "MouseDown "; }))
      << "the press hit nothing";
  EXPECT_TRUE(LoaderOf(game)->pom.empty()) << "no pressed look for an empty name";
}

TEST(UcitavanjeScena, TheButtonPlaysItsOwnSoundEvenWithSoundOffAndLoadsTheGameSceneOnce) {
  harness::Game game;
  // The first launch writes its defaults in these frames. The switch is turned off after that, and
  // the check after the relaunch confirms that start-up did not turn it on again.
  game.Step(3);
  kljucevi::Upisi(game.Store(), kljucevi::Sound, kljucevi::kNe);
  game.Relaunch();
  ASSERT_TRUE(game.StepUntil([&] { return DugmeVidljivo(game); }, 400));
  ASSERT_EQ(kljucevi::Procitaj(game.Store(), kljucevi::Sound), "ne") << "a later start keeps the switch";
  EXPECT_TRUE(game.SoundsPlayed().empty());

  // Pressed look on the press, a click on the release over the same button.
  const auto at = platform::ButtonScreenPosition(*game.Find("NastaviDugme"));
  ASSERT_TRUE(at.has_value());
  // Press and release are sent apart so that the pressed look can be seen between them; the sound
  // and the load belong to the release.
  game.Press(at->x, at->y);
  EXPECT_TRUE(game.LogContains("MouseDown NastaviDugme"));
  EXPECT_TRUE(game.Find("NastaviDugme")->GetComponent<platform::Animator>()->GetBool("dugmePritisnuto"));
  game.Release(at->x, at->y);
  EXPECT_FALSE(game.Find("NastaviDugme")->GetComponent<platform::Animator>()->GetBool("dugmePritisnuto"));
  EXPECT_EQ(game.SoundsPlayed(), std::vector<std::string>{"nastavi"});
  EXPECT_EQ(game.LogCount("Komunikacija : UpaliIgru 1"), 1u);

  // The load takes a few frames; a second tap meanwhile asks for nothing more.
  EXPECT_EQ(game.Engine().ActiveSceneIndex(), 1) << "loaded asynchronously, not at once";
  // Sent while the load is still under way. It sounds again, but the request stays logged once, so
  // the guard covers the load and not the sound.
  game.Tap(at->x, at->y);
  ASSERT_TRUE(game.StepUntil([&] { return game.Engine().ActiveSceneIndex() == 2; }, 10));
  EXPECT_EQ(game.LogCount("Komunikacija : UpaliIgru 1"), 1u);
  EXPECT_EQ(game.SoundsPlayed().size(), 2u) << "each tap sounds";

  // The game scene, with the coordinator kept from the loading scene.
  game.Step();
  EXPECT_NE(game.Find("Ekrani"), nullptr);
  EXPECT_EQ(game.Find("Loader"), nullptr);
  ASSERT_NE(Komunikacija::instance, nullptr);
  // The addresses are compared, so this must be the very object that came from the loading scene
  // and not a new one of the same name.
  EXPECT_EQ(game.Find("Komunikacija"), &Komunikacija::instance->GetGameObject());
}

TEST(UcitavanjeScena, AButtonPressReleasedElsewhereIsNoClick) {
  harness::Game game;
  ASSERT_TRUE(game.StepUntil([&] { return DugmeVidljivo(game); }, 400));
  const auto at = platform::ButtonScreenPosition(*game.Find("NastaviDugme"));
  ASSERT_TRUE(at.has_value());
  game.Press(at->x, at->y);
  // A point well away from the button. The pressed look must go even though the release counts as
  // no click.
  game.Release(10, 10);
  game.Step(5);
  EXPECT_FALSE(game.LogContains("UpaliIgru"));
  EXPECT_TRUE(game.SoundsPlayed().empty());
  EXPECT_FALSE(game.Find("NastaviDugme")->GetComponent<platform::Animator>()->GetBool("dugmePritisnuto"));
}

TEST(UcitavanjeScena, EnablingTheLoaderAgainRestartsTheWaitAtNormalSpeed) {
  harness::Game game;
  ASSERT_TRUE(game.StepUntil([&] { return DugmeVidljivo(game); }, 400));
  Loader* loader = LoaderOf(game);
  GameObject& objekat = loader->GetGameObject();
  objekat.SetActive(false);
  // The button is hidden by hand, since it was already shown; when it comes back, that proves a
  // second wait has run to its end.
  loader->continueDugme->SetActive(false);
  // Time must be frozen before the loader is enabled, because enabling is what has to set the
  // scale back to 1.
  platform::Time::SetTimeScale(0);
  objekat.SetActive(true);
  EXPECT_EQ(platform::Time::TimeScale(), 1.0f) << "a frozen game would never end the wait";
  // A third of the 300 waits: if the old count had been kept, the button would already be back.
  game.Step(100);
  EXPECT_FALSE(DugmeVidljivo(game));
  EXPECT_TRUE(game.StepUntil([&] { return DugmeVidljivo(game); }, 400)) << "the button comes back at the end";
}

TEST(UcitavanjeScena, HarnessContinuesIntoTheGameSceneAndAWorldSkipsTheLoadingScene) {
  harness::Game game;
  ASSERT_TRUE(game.ContinueFromLoading());
  EXPECT_EQ(game.Engine().ActiveSceneIndex(), 2);
  EXPECT_NE(Komunikacija::instance, nullptr);

  harness::Game::Options o;
  o.world = 4;
  harness::Game svet(o);
  EXPECT_EQ(svet.Engine().ActiveSceneIndex(), 2) << "a world starts the game scene at once";
  // The first game is still in scope and had a coordinator, so starting another game must not
  // leave that one in the static pointer.
  EXPECT_EQ(Komunikacija::instance, nullptr) << "the coordinator comes with the loading scene";
  ASSERT_TRUE(svet.StepUntil([&] { return svet.Find("GamePlay") != nullptr; }, 10));
  EXPECT_TRUE(svet.LogContains("Biram Svet 4"));

  // The options still hold world 4, so the two settings disagree and the start scene has to win.
  o.startScene = 1;  // an explicit start scene wins over the world's
  harness::Game izricito(o);
  EXPECT_EQ(izricito.Engine().ActiveSceneIndex(), 1);
}

TEST(UcitavanjeScena, TheDemoPlayerTapsContinueByItself) {
  harness::Game::Options o;
  o.autoplay = true;
  harness::Game game(o);
  // Room for the wait of about 300 frames, the tap and the load that follows it.
  ASSERT_TRUE(game.StepUntil([&] { return game.Engine().ActiveSceneIndex() == 2; }, 600));
  EXPECT_EQ(game.LogCount("Komunikacija : UpaliIgru 1"), 1u);
  EXPECT_TRUE(game.LogContains("MouseDown NastaviDugme"));
}

TEST(UcitavanjeScena, TheDemoPlayerDeclinesTheRatingPromptAndPlays) {
  harness::Game::Options o;
  o.autoplay = true;
  harness::Game game(o);
  // The fourth launch: the rating prompt opens over the map.
  kljucevi::Upisi(game.Store(), kljucevi::BrojSesija, std::int32_t{3});
  // The stored 3 becomes 4 at this start, the launch on which the prompt opens.
  game.Relaunch();
  ASSERT_TRUE(game.StepUntil([&] { return game.Find("GamePlay") != nullptr; }, 900))
      << "the demo started a world";
  // Showing the prompt stores 5, while a start without it would leave 4; the number therefore
  // proves that the prompt opened before the world started.
  EXPECT_EQ(kljucevi::Procitaj(game.Store(), kljucevi::BrojSesija), 5) << "the prompt was shown";
  EXPECT_FALSE(kontrola::rateEkran) << "and closed";
}

}  // namespace
