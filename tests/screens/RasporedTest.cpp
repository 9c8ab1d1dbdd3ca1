// The layout adapters: tall-screen adjustment, edge anchors, the four columns and the text
// sorting layer; and the developer screenshot tool, booted through the harness.
#include <filesystem>
#include <fstream>
#include <set>

#include "Harness.hpp"
#include "ScreensFixture.hpp"
#include "platform/input/Input.hpp"
#include "platform/render/SortingLayers.hpp"
#include "platform/render/TextMesh.hpp"
#include "scenes/Oblici.hpp"
#include "scenes/Prolaz.hpp"
#include "screens/IphoneX.hpp"
#include "screens/ScreenShot.hpp"
#include "screens/SrediKolone.hpp"
#include "screens/TextLayer.hpp"
#include "screens/zalepiDesno.hpp"
#include "screens/zalepiLevo.hpp"
#include "services/Komunikacija.hpp"

namespace screens::test {
namespace {

using platform::GameObject;
using platform::Vec3;

// Adds to the screens fixture a way to resize the screen and a ready-made scene around one
// IphoneX.
class RasporedTest : public ScreensTest {
 protected:
  // Call it before loading the scene that depends on the size, as the tests below do. The cast
  // holds because the base fixture gives its engine a NullVideo.
  void Ekran(int sirina, int visina) {
    static_cast<platform::NullVideo&>(engine_.Video()).Resize(sirina, visina);
  }

  // A scene with an object at (1, 2, 3) of scale (2, 2, 1) and an IphoneX adjusting it.
  GameObject* SaIphoneX(bool pozicija, bool velicina) {
    // Filled in by the build function, which runs inside Ucitaj, so it is set by the time this
    // method returns it. The scene captures this local by reference and is therefore loaded only
    // once, within this call; each new case registers a scene of its own.
    GameObject* cilj = nullptr;
    Scena([&cilj, pozicija, velicina](platform::Engine&) {
      cilj = GameObject::Create("Cilj");
      cilj->GetTransform().SetLocalPosition({1, 2, 3});
      cilj->GetTransform().SetLocalScale({2, 2, 1});
      auto* x = GameObject::Create("IphoneX")->AddComponent<IphoneX>();
      x->PodesiPoziciju = pozicija;
      x->PodesiVelicinu = velicina;
      x->objekat = &cilj->GetTransform();
      x->yOffset = 0.5f;
      x->velicina = 1.1f;
    });
    // No step follows. The callers read the object straight after this, so the adjustment has to
    // be done within the load itself.
    Ucitaj();
    return cilj;
  }
};

// Compares each component within 1e-5, since values such as a third of 2.0125 have no exact float
// form.
void OcekujVektor(Vec3 stvarno, Vec3 ocekivano, const char* sta) {
  EXPECT_NEAR(stvarno.x, ocekivano.x, 1e-5f) << sta;
  EXPECT_NEAR(stvarno.y, ocekivano.y, 1e-5f) << sta;
  EXPECT_NEAR(stvarno.z, ocekivano.z, 1e-5f) << sta;
}

TEST_F(RasporedTest, IphoneXAdjustsOnlyOnTallScreensAndOnlyWhatItIsToldTo) {
  struct Slucaj {
    bool visok, pozicija, velicina;
    Vec3 polozaj, skala;
  };
  // With yOffset 0.5, y moves from 2 to 2.5. With velicina 1.1 the scale is not simply multiplied:
  // x goes from 2 to 2.2, but y goes from 2 to 1.1 and z from 1 to 1.1. The last row asks for both
  // changes on a screen that is not tall and expects neither.
  const Slucaj slucajevi[] = {
      {true, true, true, {1, 2.5f, 3}, {2.2f, 1.1f, 1.1f}},
      {true, false, true, {1, 2, 3}, {2.2f, 1.1f, 1.1f}},
      {true, true, false, {1, 2.5f, 3}, {2, 2, 1}},
      {false, true, true, {1, 2, 3}, {2, 2, 1}},
  };
  for (const Slucaj& s : slucajevi) {
    // Set before the build, because the adapter acts on it during the load.
    Komunikacija::iphoneX = s.visok;
    GameObject* cilj = SaIphoneX(s.pozicija, s.velicina);
    SCOPED_TRACE(testing::Message() << "tall " << s.visok << ", position " << s.pozicija << ", size "
                                    << s.velicina);
    OcekujVektor(cilj->GetTransform().Position(), s.polozaj, "position");
    OcekujVektor(cilj->GetTransform().LocalScale(), s.skala, "scale");
    // Three more frames must change nothing. Applied again on each frame, x would go from 2.2 to
    // 2.42 and keep growing.
    Step(3);
    OcekujVektor(cilj->GetTransform().LocalScale(), s.skala, "once, when created");
  }
}

TEST_F(RasporedTest, IphoneXFollowsTheScreenTheCoordinatorMeasured) {
  // The count before the scene is added is the index it will get, the same way Scena finds its
  // own.
  const int koordinator = engine_.SceneCount();
  engine_.AddScene("koordinator",
                   [](platform::Engine& e) { e.CreateObject("Komunikacija")->AddComponent<Komunikacija>(); });
  struct Slucaj {
    int sirina, visina;
    Vec3 skala;
  };
  // The heights are about 2.17 and 1.78 times the width, so the limit for a tall screen lies
  // somewhere between. The tall case comes first, so a flag left over from it would make the
  // second one fail.
  for (const Slucaj s : {Slucaj{1080, 2340, {2.2f, 1.1f, 1.1f}}, Slucaj{1080, 1920, {2, 2, 1}}}) {
    Ekran(s.sirina, s.visina);
    engine_.LoadSceneNow(koordinator);
    Step();  // the coordinator's start-up measures the screen
    GameObject* cilj = SaIphoneX(true, true);
    OcekujVektor(cilj->GetTransform().LocalScale(), s.skala,
                 s.sirina == 1080 && s.visina == 2340 ? "tall" : "not tall");
    // Removed so that the next pass starts a new coordinator, which measures the new size; the
    // step gives the removal a frame to take effect.
    GameObject::Destroy(GameObject::Find("Komunikacija"));
    Step();
  }
}

TEST_F(RasporedTest, OnAWideScreenColumnsAndEdgesKeepToThePictures) {
  Ekran(1000, 1000);  // an orthographic size of 5 shows 10 units across
  std::array<GameObject*, 4> kolone{};
  GameObject* levo = nullptr;
  GameObject* desno = nullptr;
  Scena([&](platform::Engine&) {
    platform::Camera* kamera = Kamera();
    auto* sredi = GameObject::Create("Kolone")->AddComponent<SrediKolone>();
    sredi->HUDCamera = kamera;
    for (int i = 0; i < 4; ++i) {
      kolone[static_cast<std::size_t>(i)] = GameObject::Create("Kolona" + std::to_string(i));
      // The columns share x 0 and z 2 but have y from 0 to 3, so the check below shows that only x
      // is changed.
      kolone[static_cast<std::size_t>(i)]->GetTransform().SetLocalPosition({0, static_cast<float>(i), 2});
      sredi->kolone[static_cast<std::size_t>(i)] = &kolone[static_cast<std::size_t>(i)]->GetTransform();
    }
    levo = GameObject::Create("Levo");
    // The x given here and for the right-hand object is near the middle and must be replaced,
    // while y and z must come through untouched.
    levo->GetTransform().SetLocalPosition({0.3f, 1.5f, 0.5f});
    levo->AddComponent<zalepiLevo>()->GlavnaKamera = kamera;
    desno = GameObject::Create("Desno");
    desno->GetTransform().SetLocalPosition({-0.3f, -1.5f, 0.25f});
    desno->AddComponent<zalepiDesno>()->GlavnaKameran = kamera;
  });
  Ucitaj();
  Step();
  // The screen is wider than the scene's pictures: the columns and edges keep to the reference
  // screen's 5.625 units around the camera, not the bars beside the pictures.
  const float rub = 2.8125f - 0.8f;
  // The outer columns stand 0.8 inside the edge, at 2.8125 - 0.8 = 2.0125, and the inner ones at a
  // third of that, about 0.671. This makes all three gaps equal, about 1.342.
  const float x[] = {-rub, -rub / 3, rub / 3, rub};
  for (int i = 0; i < 4; ++i) {
    OcekujVektor(kolone[static_cast<std::size_t>(i)]->GetTransform().Position(),
                 {x[i], static_cast<float>(i), 2}, "column");
  }
  // Half of 5.625 is 2.8125 on each side of a camera at x 0. Following the full 10 units on show
  // would give 5 instead.
  OcekujVektor(levo->GetTransform().Position(), {-2.8125f, 1.5f, 0.5f}, "left edge");
  OcekujVektor(desno->GetTransform().Position(), {2.8125f, -1.5f, 0.25f}, "right edge");
}

TEST_F(RasporedTest, EdgesFollowTheCameraAndTheScreenWidth) {
  // 540 x 960 at size 5: 5.625 units across, here seen by a camera moved 1 unit right.
  GameObject* levo = nullptr;
  GameObject* desno = nullptr;
  Scena([&](platform::Engine&) {
    platform::Camera* kamera = Kamera();
    kamera->GetTransform().SetLocalPosition({1, 0, -10});
    levo = GameObject::Create("Levo");
    levo->AddComponent<zalepiLevo>()->GlavnaKamera = kamera;
    desno = GameObject::Create("Desno");
    desno->AddComponent<zalepiDesno>()->GlavnaKameran = kamera;
  });
  Ucitaj();
  Step();
  // An edge is the camera's x minus or plus half the width: 1 - 2.8125 = -1.8125 on the left and 1
  // + 2.8125 = 3.8125 on the right. Measuring from the world's centre would be off by 1.
  EXPECT_NEAR(levo->GetTransform().Position().x, 1 - 2.8125f, 1e-5f);
  EXPECT_NEAR(desno->GetTransform().Position().x, 1 + 2.8125f, 1e-5f);
}

TEST_F(RasporedTest, TextLayerPutsTheRendererOnTheNamedSortingLayer) {
  // The names must exist before a TextLayer looks one up, and the layer numbers expected below
  // depend on their order.
  scenes::ImenujSortiranja();
  struct Slucaj {
    const char* ime;
    int sloj;  // expected layer; the text starts on layer 3
  };
  for (const Slucaj s :
       {Slucaj{"Hud", 1}, Slucaj{"Kraj", 4}, Slucaj{"Default", 0}, Slucaj{"Nepostojeci", 3}}) {
    platform::TextMesh* tekst = nullptr;
    Scena([&](platform::Engine&) {
      GameObject* o = GameObject::Create("Tekst");
      tekst = o->AddComponent<platform::TextMesh>("x", 1.0f);
      // Layer 3 differs from the results for the three known names, so an unknown name that leaves
      // the layer alone cannot be mistaken for a fall back to Default, which is 0.
      tekst->SetSortingLayer(3);
      auto* sloj = o->AddComponent<TextLayer>();
      sloj->NazivLayera = s.ime;
      sloj->sortingOrder = 7;
    });
    Ucitaj();
    Step();
    EXPECT_EQ(tekst->SortingLayer(), s.sloj) << s.ime;
    // The order is applied in all four cases, even when the layer name is unknown.
    EXPECT_EQ(tekst->OrderInLayer(), 7) << s.ime;
  }
  EXPECT_TRUE(platform::Log::Contains("there is no sorting layer \"Nepostojeci\""));
  EXPECT_EQ(platform::SortingLayers::Names().front(), "Default");
}

// ---- The screenshot tool ------------------------------------------------------------------

std::size_t ZiviScreenShotovi(platform::Engine& engine) {
  std::size_t n = 0;
  for (GameObject* koren : engine.RootObjects()) {
    // Counts live root objects, not components, so a root with several of them beneath it still
    // adds one.
    if (engine.IsAlive(koren) && koren->GetComponentInChildren<ScreenShot>(true) != nullptr) ++n;
  }
  return n;
}

TEST(ScreenShotTest, TwoInSuccessiveScenesLeaveExactlyOne) {
  harness::Game::Options o;
  o.buildTable = [](platform::Engine& engine) {
    engine.AddScene("prva", [](platform::Engine& e) {
      e.CreateObject("ScreenShot")->AddComponent<ScreenShot>();
      // Moves on to scene 1 without input; the test needs that scene to be active within three
      // steps.
      scenes::NapraviProlaz(e, 1);
    });
    engine.AddScene("druga",
                    [](platform::Engine& e) { e.CreateObject("ScreenShot")->AddComponent<ScreenShot>(); });
  };
  harness::Game game(o);
  // Kept so that the survivor can be compared by address: it must be this one and not the one the
  // second scene brings.
  ScreenShot* prvi = ScreenShot::scrsh;
  ASSERT_NE(prvi, nullptr);
  game.Step(3);
  ASSERT_EQ(game.Engine().ActiveSceneIndex(), 1);
  EXPECT_EQ(ZiviScreenShotovi(game.Engine()), 1u);
  EXPECT_EQ(ScreenShot::scrsh, prvi) << "the first one stays";
  EXPECT_EQ(game.Find("ScreenShot"), &prvi->GetGameObject());
}

TEST(ScreenShotTest, TheLoadingSceneBringsOneThatSavesOnTheReleaseOfS) {
  harness::Game game;
  game.Step(3);
  ASSERT_NE(ScreenShot::scrsh, nullptr) << "the loading scene has one";
  const std::filesystem::path fascikla = game.DataDir() / ".." / "Screen";
  EXPECT_FALSE(std::filesystem::exists(fascikla)) << "nothing is made beside the data folder until a capture";

  game.Video().PushEvent({platform::InputEvent::Type::KeyDown, {}, platform::KeyCode::S});
  game.Step();
  EXPECT_FALSE(game.LogContains("/../Screen/Screen")) << "not on the press";
  game.Video().PushEvent({platform::InputEvent::Type::KeyUp, {}, platform::KeyCode::S});
  game.Step();
  const std::string prefiks = game.DataDir().string() + "/../Screen/Screen";
  // The lines that are a screenshot's path and nothing else.
  const auto putanje = [&] {
    std::vector<std::string> out;
    for (const auto& l : game.LogLines()) {
      if (l.text.rfind(prefiks, 0) == 0) out.push_back(l.text);
    }
    return out;
  };
  ASSERT_EQ(putanje().size(), 1u) << "the path is logged";
  EXPECT_TRUE(std::filesystem::is_directory(fascikla)) << "made for the capture, beside the data folder";
  const std::string putanja = putanje().front();
  EXPECT_EQ(putanja.substr(putanja.size() - 4), ".png");
  EXPECT_EQ(putanja.size(), prefiks.size() + 19 + 4)
      << "the local date and time, yyyy-mm-dd_hh-mm-ss: " << putanja;
  EXPECT_EQ(putanja.find(':'), std::string::npos) << putanja;
  // Without a window there are no pixels: the headless screen refuses the file, and says so.
  EXPECT_TRUE(game.LogContains("screenshot " + putanja + " not written"));

  // It lives on in the game scene and still answers there,
  ASSERT_TRUE(game.ContinueFromLoading());
  game.Key(platform::KeyCode::S);
  EXPECT_EQ(putanje().size(), 2u);
  // also while a system screen (a dialog, a consent form) holds the game's input.
  platform::Input::SystemScreenShown();
  game.Key(platform::KeyCode::S);
  EXPECT_EQ(putanje().size(), 3u) << "with a dialog open";
  platform::Input::SystemScreenHidden();
}

// Captures in quick succession (the same second, or a name already on disk) each get a file of
// their own instead of replacing one another.
TEST(ScreenShotTest, CapturesInTheSameSecondGetNamesOfTheirOwn) {
  harness::Game game;
  game.Step(3);
  ASSERT_NE(ScreenShot::scrsh, nullptr);
  std::set<std::string> imena;
  // The set drops duplicates, so five entries mean that five calls in quick succession gave five
  // different paths.
  for (int i = 0; i < 5; ++i) imena.insert(*ScreenShot::PutanjaSlike());
  EXPECT_EQ(imena.size(), 5u);
  // Earlier captures on disk under those names.
  std::filesystem::create_directories(std::filesystem::path(*imena.begin()).parent_path());
  // Puts a real file under each name, so that once the count starts again only a look at the disk
  // can avoid them.
  for (const std::string& ime : imena) std::ofstream(ime) << "an earlier capture";
  // As a new run would start: the count within the second begins again, the file is there.
  ScreenShot* alat = ScreenShot::scrsh;
  // The instance pointer is saved before the reset and put back after it, so the tool stays in
  // place while the count begins again.
  ScreenShot::ResetStatics();
  ScreenShot::scrsh = alat;
  for (int i = 0; i < 3; ++i) {
    const std::string nova = *ScreenShot::PutanjaSlike();
    // Each new name is checked against the first five and against the disk, but the three are not
    // compared with one another.
    EXPECT_FALSE(imena.contains(nova)) << nova;
    EXPECT_FALSE(std::filesystem::exists(nova)) << nova;
  }
}

}  // namespace
}  // namespace screens::test
