#include "platform/sdk/HouseAd.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Statics.hpp"
#include "platform/core/Time.hpp"
#include "platform/input/Input.hpp"
#include "platform/log/Log.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "platform/physics/Picking.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/SortingLayers.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/render/TextMesh.hpp"
#include "platform/sdk/InterstitialAds.hpp"
#include "platform/sdk/SdkThread.hpp"

namespace platform::sdk::ads {
namespace {

// Far from everything the game puts in its world, so that no game camera sees the card.
constexpr Vec3 kWhere{10000, 10000, 0};
constexpr int kSorting = 1000;
constexpr float kHalfHeight = 5.0f;

const char* const kWorldNames[] = {"The Green Isle", "Coconut Cove", "Vine Valley",
                                   "Sunset Reef",    "Mango Bay",    "Storm Lagoon",
                                   "Jungle Peak",    "Lava Ridge",   "Moon Island"};

GameObject* Part(Engine& engine, const std::string& name, GameObject* parent, Vec3 at) {
  GameObject* o = engine.CreateObject(name, parent);
  o->SetLayer(HouseAdScreen::kLayer);
  o->GetTransform().SetLocalPosition(at);
  return o;
}

SpriteRenderer* Picture(GameObject* o, const std::string& image, Vec2 size, int order, Color fallback) {
  auto* s = o->AddComponent<SpriteRenderer>(SpriteShape::Rectangle, size, fallback);
  if (!image.empty()) {
    s->SetImageOr(image, SpriteShape::Rectangle);
    s->SetColor(Color::White());
  }
  s->SetSortingLayer(kSorting);
  s->SetOrderInLayer(order);
  return s;
}

TextMesh* Words(Engine& engine, const std::string& name, GameObject* parent, Vec3 at, std::string text,
                float size, Color color, int order) {
  GameObject* o = Part(engine, name, parent, at);
  auto* t = o->AddComponent<TextMesh>(std::move(text), size);
  t->SetColor(color);
  t->SetSortingLayer(kSorting);
  t->SetOrderInLayer(order);
  return t;
}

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
  if (Input::SystemKeyDown(KeyCode::Back)) {
    Close();
    return;
  }
  if (Input::SystemMouseButtonUp(0) && camera != nullptr) {
    RaycastHit hit;
    if (Physics::Raycast(camera->ScreenPointToRay(Input::MousePosition()), Physics::kInfinity, hit,
                         1u << kLayer) &&
        hit.object == closeButton) {
      Close();
    }
  }
}

void HouseAdScreen::Close() {
  if (closed_) return;
  closed_ = true;
  // The input stays held until the card is gone at the end of this frame: the release that
  // closed it must not reach the game underneath (the pause button sits under the close button).
  Log::Info("house ad: closed by the player");
  if (std::shared_ptr<InterstitialAd> shown = ad.lock()) HouseAdBridge::ReportClosed(shown);
  GameObject::Destroy(&GetGameObject());
}

void HouseAdScreen::OnDestroy() {
  ReleaseInput();
  if (gCurrent == this) gCurrent = nullptr;
}

void HouseAdScreen::HoldInput() {
  if (holdingInput_) return;
  holdingInput_ = true;
  Input::SystemScreenShown();
}

void HouseAdScreen::ReleaseInput() {
  if (!holdingInput_) return;
  holdingInput_ = false;
  Input::SystemScreenHidden();
}

void HouseAdBridge::Open(InterstitialAd& ad, double countdownSeconds) {
  Engine& engine = Engine::Current();
  if (gCurrent != nullptr) GameObject::Destroy(&gCurrent->GetGameObject());
  const int world = ad.World();
  GameObject* root = Part(engine, HouseAdScreen::kObjectName, nullptr, kWhere);
  GameObject::DontDestroyOnLoad(root);

  GameObject* eye = Part(engine, "HouseAdCamera", root, {0, 0, -10});
  auto* camera = eye->AddComponent<Camera>();
  camera->SetOrthographicSize(kHalfHeight);
  camera->SetDepth(1000);
  camera->SetCullingMask(1u << HouseAdScreen::kLayer);
  camera->SetClearsScreen(false);

  const float width = kHalfHeight * 2 * std::max(camera->Aspect(), 0.1f);
  const std::string backdrop = "art/pozadina" + std::to_string((world - 1) % 4);
  Picture(Part(engine, "HouseAdBackdrop", root, {0, 0, 1}), backdrop, {std::max(width, 7.0f) * 1.02f, 10.4f},
          0, Color::Rgb(30, 90, 60));
  Picture(Part(engine, "HouseAdShade", root, {0, 0, 0.9f}), "", {std::max(width, 7.0f) * 1.02f, 10.4f}, 1,
          Color{0, 0, 0, 0.35f});
  Picture(Part(engine, "HouseAdCard", root, {0, 0.2f, 0.5f}), "art/ui/pauzaPanel", {5.2f, 7.2f}, 2,
          Color::Rgb(120, 80, 40));
  Words(engine, "HouseAdTitle", root, {0, 3.0f, 0}, "Bananorbit", 0.7f, Color::Rgb(255, 243, 160), 5);
  Words(engine, "HouseAdWorld", root, {0, 2.1f, 0}, "World " + std::to_string(world), 0.55f, Color::White(),
        5);
  Words(engine, "HouseAdWorldName", root, {0, 1.45f, 0}, kWorldNames[(world - 1) % 9], 0.42f,
        Color::Rgb(255, 230, 200), 5);
  Picture(Part(engine, "HouseAdMonkey", root, {0, -0.3f, 0.2f}), "art/majmun" + std::to_string(world % 10),
          {2.4f, 2.4f}, 4, Color::Rgb(150, 100, 50));
  Words(engine, "HouseAdTagline", root, {0, -2.2f, 0}, "Can you pass it? Play now!", 0.36f, Color::White(),
        5);
  Words(engine, "HouseAdLabel", root, {-2.2f, 4.4f, 0}, "Ad", 0.3f, Color{1, 1, 1, 0.8f}, 6);
  TextMesh* countdown = Words(engine, "HouseAdCountdown", root, {1.9f, 4.4f, 0}, "", 0.3f, Color::White(), 6);

  GameObject* close = Part(engine, HouseAdScreen::kCloseButtonName, root, {2.2f, 4.3f, 0});
  Picture(close, "art/ui/dugmeX", {0.7f, 0.7f}, 7, Color::Rgb(200, 40, 40));
  close->AddComponent<BoxCollider>()->SetSize({0.8f, 0.8f, 0.2f});
  close->SetActive(false);

  auto* screen = root->AddComponent<HouseAdScreen>();
  screen->ad = ad.shared_from_this();
  screen->countdownSeconds = countdownSeconds;
  screen->openedAt = Time::RealtimeSinceStartup();
  screen->countdownText = countdown;
  screen->closeButton = close;
  screen->camera = camera;
  countdown->SetText("Close in " + std::to_string(static_cast<int>(std::ceil(countdownSeconds))));
  gCurrent = screen;
  screen->HoldInput();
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
  gCurrent->ReleaseInput();
  GameObject::Destroy(&gCurrent->GetGameObject());
  gCurrent = nullptr;
}

HouseAdScreen* HouseAdBridge::Current() { return gCurrent; }

void HouseAdBridge::ReportClosed(const std::shared_ptr<InterstitialAd>& ad) {
  SaveState();
  SdkThread::Post(0, [ad] { ad->RaiseClosed(); });
}

}  // namespace platform::sdk::ads
