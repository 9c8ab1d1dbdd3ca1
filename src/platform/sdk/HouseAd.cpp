#include "platform/sdk/HouseAd.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/engine/Engine.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Statics.hpp"
#include "platform/core/Time.hpp"
#include "platform/input/Input.hpp"
#include "platform/log/Log.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/render/TextMesh.hpp"
#include "platform/sdk/InterstitialAds.hpp"
#include "platform/sdk/Overlay.hpp"
#include "platform/sdk/SdkThread.hpp"

namespace platform::sdk::ads {
namespace {

// Where it sits: far from the game's world and from the other overlays, so that no other camera
// sees the card and no other overlay meets its taps. It sorts and draws above them all.
constexpr Vec2 kPlace{10000, 10000};
constexpr int kSorting = 1000;
constexpr float kDepth = 1000;

constexpr auto kWorldNames = std::to_array<const char*>({"The Green Isle", "Coconut Cove", "Vine Valley",
                                                         "Sunset Reef", "Mango Bay", "Storm Lagoon",
                                                         "Jungle Peak", "Lava Ridge", "Moon Island"});
static_assert(kWorldNames.size() == ads::kHouseCardWorlds, "a name on every world's card");

HouseAdScreen* gCurrent = nullptr;
const bool kStaticsRegistered = Statics::Register("HouseAd", [] { gCurrent = nullptr; });

}  // namespace

double HouseAdScreen::SecondsLeft() const {
  return std::max(0.0, openedAt + countdownSeconds - Time::RealtimeSinceStartup());
}

void HouseAdScreen::Update() {
  if (closed_) return;
  const double left = SecondsLeft();
  if (left > 0) {
    if (countdownText != nullptr) {
      countdownText->SetText("Close in " + std::to_string(static_cast<int>(std::ceil(left))));
    }
    return;
  }
  if (countdownText != nullptr) countdownText->GetGameObject().SetActive(false);
  if (closeButton != nullptr && !closeButton->ActiveSelf()) closeButton->SetActive(true);
  if (Input::SystemKeyDown(KeyCode::Back)) Close();
}

void HouseAdScreen::Close() {
  if (closed_) return;
  closed_ = true;
  // The input stays held (by the overlay's buttons) until the card is gone at the end of this
  // frame: the release that closed it must not reach the game underneath (the pause button sits
  // under the close button).
  Log::Info("house ad: closed by the player");
  if (std::shared_ptr<InterstitialAd> shown = ad.lock()) HouseAdBridge::ReportClosed(shown);
  GameObject::Destroy(&GetGameObject());
}

void HouseAdScreen::OnDestroy() {
  if (gCurrent == this) gCurrent = nullptr;
}

void HouseAdBridge::Open(InterstitialAd& ad, double countdownSeconds) {
  Engine& engine = Engine::Current();
  if (gCurrent != nullptr) GameObject::Destroy(&gCurrent->GetGameObject());
  const int world = ad.World();
  // Modal: the card holds the game's input from now until it is gone. Its shade is its own.
  OverlayBuilder b(
      engine, HouseAdScreen::kObjectName,
      OverlayOptions{.depth = kDepth, .modal = true, .dimmed = false, .sorting = kSorting, .place = kPlace});
  GameObject* root = b.Root();
  auto* screen = root->AddComponent<HouseAdScreen>();

  const float width = 10.0f * std::max(b.Buttons()->camera->Aspect(), 0.1f);
  const Vec2 cover{std::max(width, 7.0f) * 1.02f, 10.4f};
  b.PictureOr("HouseAdBackdrop", root, {0, 0, 1}, "art/pozadina" + std::to_string((world - 1) % 4), cover, 0,
              Color::Rgb(30, 90, 60));
  b.Shape("HouseAdShade", root, {0, 0}, SpriteShape::Rectangle, cover, Color{0, 0, 0, 0.35f}, 1);
  b.PictureOr("HouseAdCard", root, {0, 0.2f, 0.5f}, "art/ui/pauzaPanel", {5.2f, 7.2f}, 2,
              Color::Rgb(120, 80, 40));
  const std::string en = "en";
  b.Text("HouseAdTitle", root, {0, 3.0f}, "Bananorbit", 0.7f, Color::Rgb(255, 243, 160), 5, 0, en);
  b.Text("HouseAdWorld", root, {0, 2.1f}, "World " + std::to_string(world), 0.55f, Color::White(), 5, 0, en);
  b.Text("HouseAdWorldName", root, {0, 1.45f}, kWorldNames[static_cast<std::size_t>((world - 1) % ads::kHouseCardWorlds)], 0.42f, Color::Rgb(255, 230, 200),
         5, 0, en);
  b.PictureOr("HouseAdMonkey", root, {0, -0.3f, 0.2f}, "art/majmun" + std::to_string(world % 10),
              {2.4f, 2.4f}, 4, Color::Rgb(150, 100, 50));
  b.Text("HouseAdTagline", root, {0, -2.2f}, "Can you pass it? Play now!", 0.36f, Color::White(), 5, 0, en);
  b.Text("HouseAdLabel", root, {-2.2f, 4.4f}, "Ad", 0.3f, Color{1, 1, 1, 0.8f}, 6, 0, en);
  TextMesh* countdown = b.Text("HouseAdCountdown", root, {1.9f, 4.4f}, "", 0.3f, Color::White(), 6, 0, en);

  GameObject* close = b.PictureOr(HouseAdScreen::kCloseButtonName, root, {2.2f, 4.3f, 0}, "art/ui/dugmeX",
                                  {0.7f, 0.7f}, 7, Color::Rgb(200, 40, 40));
  b.Tappable(close, {0.8f, 0.8f, 0.2f}, [screen] { screen->Close(); });
  close->SetActive(false);

  screen->ad = ad.shared_from_this();
  screen->countdownSeconds = countdownSeconds;
  screen->openedAt = Time::RealtimeSinceStartup();
  screen->countdownText = countdown;
  screen->closeButton = close;
  countdown->SetText("Close in " + std::to_string(static_cast<int>(std::ceil(countdownSeconds))));
  gCurrent = screen;
  Log::Info("house ad: showing the card of world " + std::to_string(world));
  SaveState();

  std::shared_ptr<InterstitialAd> shown = ad.shared_from_this();
  SdkThread::Post(0, [shown] {
    shown->RaiseOpened();
    shown->RaisePaid(AdValue{0, "USD"});
  });
}

void HouseAdBridge::TakeDown(InterstitialAd& ad) {
  if (gCurrent == nullptr) return;
  std::shared_ptr<InterstitialAd> shown = gCurrent->ad.lock();
  if (shown.get() != &ad) return;
  // The game has its input back at once; the card goes at the end of the frame.
  gCurrent->GetGameObject().GetComponent<OverlayButtons>()->SetEnabled(false);
  GameObject::Destroy(&gCurrent->GetGameObject());
  gCurrent = nullptr;
}

HouseAdScreen* HouseAdBridge::Current() { return gCurrent; }

void HouseAdBridge::ReportClosed(const std::shared_ptr<InterstitialAd>& ad) {
  SaveState();
  SdkThread::Post(0, [ad] { ad->RaiseClosed(); });
}

}  // namespace platform::sdk::ads
