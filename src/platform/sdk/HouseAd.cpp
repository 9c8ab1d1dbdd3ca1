#include "platform/sdk/HouseAd.hpp"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Statics.hpp"
#include "platform/core/Time.hpp"
#include "platform/input/Input.hpp"
#include "platform/log/Log.hpp"
#include "platform/render/Camera.hpp"
#include "platform/sdk/AdOnScreen.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/render/TextMesh.hpp"
#include "platform/sdk/InterstitialAds.hpp"
#include "platform/sdk/Overlay.hpp"
#include "platform/sdk/SdkThread.hpp"
#include "platform/sdk/StandInTexts.hpp"

namespace platform::sdk::ads {
namespace {

// Where it sits: far from the game's world and from the other overlays, so that no other camera
// sees the card and no other overlay meets its taps. It sorts and draws above them all.
constexpr Vec2 kPlace{10000, 10000};
constexpr int kSorting = 1000;
constexpr float kDepth = 1000;

HouseAdScreen* gCurrent = nullptr;
std::function<std::vector<HouseOffer>()> gOffers;
std::function<void(int)> gPlay;
const bool kStaticsRegistered = Statics::Register("HouseAd", [] {
  gCurrent = nullptr;
  HouseCard::ResetStatics();
});

// Words of the card in the player's language, in that language's font and direction, fitting
// `width` in one line.
TextMesh* Words(OverlayBuilder& b, const std::string& name, GameObject* root, Vec2 at, const std::string& text,
                const std::string& language, float size, Color color, int order, float width) {
  TextMesh* t = b.Text(name, root, at, "", size, color, order, 0, "");
  t->SetText(StandInTexts::ForDisplay(text, language));
  t->SetFont(StandInTexts::Font(language));
  t->SetRightToLeft(StandInTexts::RightToLeft(language));
  t->SetPlace(width, 1);
  return t;
}

std::string CountdownText(const std::string& language, double left) {
  return StandInTexts::ForDisplay(
      StandInTexts::Get(StandInText::CloseIn, language, static_cast<int>(std::ceil(left))), language);
}

}  // namespace

void HouseCard::SetOffers(std::function<std::vector<HouseOffer>()> offers) { gOffers = std::move(offers); }

void HouseCard::SetPlay(std::function<void(int world)> play) { gPlay = std::move(play); }

std::optional<HouseOffer> HouseCard::Pick(int turn) {
  if (!gOffers) return std::nullopt;
  const std::vector<HouseOffer> offers = gOffers();
  if (offers.empty()) return std::nullopt;
  const auto n = static_cast<int>(offers.size());
  return offers[static_cast<std::size_t>(((turn % n) + n) % n)];
}

void HouseCard::ResetStatics() {
  gOffers = nullptr;
  gPlay = nullptr;
}

bool FullScreenAdShowing() { return gCurrent != nullptr; }

double HouseAdScreen::SecondsLeft() const {
  return std::max(0.0, openedAt + countdownSeconds - Time::RealtimeSinceStartup());
}

void HouseAdScreen::Update() {
  if (closed_) return;
  const double left = SecondsLeft();
  if (left > 0) {
    if (countdownText != nullptr) countdownText->SetText(CountdownText(language, left));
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

void HouseAdScreen::Play() {
  if (closed_ || world == 0) return;
  const int chosen = world;
  Log::Info("house ad: the player plays world " + std::to_string(chosen));
  Close();
  if (gPlay) gPlay(chosen);
}

void HouseAdScreen::OnDestroy() {
  if (gCurrent == this) gCurrent = nullptr;
}

void HouseAdBridge::Open(InterstitialAd& ad, double countdownSeconds) {
  Engine& engine = Engine::Current();
  if (gCurrent != nullptr) GameObject::Destroy(&gCurrent->GetGameObject());
  // The card shows a world the player can enter now, in turn; with none to offer, the game alone.
  const std::optional<HouseOffer> offer = HouseCard::Pick(ad.World() - 1);
  const int world = offer ? offer->world : 0;
  const std::string language = StandInTexts::Language();
  // Modal: the card holds the game's input from now until it is gone. Its shade is its own.
  OverlayBuilder b(
      engine, HouseAdScreen::kObjectName,
      OverlayOptions{.depth = kDepth, .modal = true, .dimmed = false, .sorting = kSorting, .place = kPlace});
  GameObject* root = b.Root();
  auto* screen = root->AddComponent<HouseAdScreen>();

  const float width = 10.0f * std::max(b.Buttons()->camera->Aspect(), 0.1f);
  const Vec2 cover{std::max(width, 7.0f) * 1.02f, 10.4f};
  const int picture = std::max(world, 1);
  b.PictureOr("HouseAdBackdrop", root, {0, 0, 1}, "art/pozadina" + std::to_string((picture - 1) % 4), cover, 0,
              Color::Rgb(30, 90, 60));
  b.Shape("HouseAdShade", root, {0, 0}, SpriteShape::Rectangle, cover, Color{0, 0, 0, 0.35f}, 1);
  b.PictureOr("HouseAdCard", root, {0, 0.2f, 0.5f}, "art/ui/pauzaPanel", {5.2f, 7.2f}, 2,
              Color::Rgb(120, 80, 40));
  b.Text("HouseAdTitle", root, {0, 3.0f}, "Bananorbit", 0.7f, Color::Rgb(255, 243, 160), 5, 0, "en");
  b.PictureOr("HouseAdMonkey", root, {0, -0.3f, 0.2f}, "art/majmun" + std::to_string(picture % 10),
              {2.4f, 2.4f}, 4, Color::Rgb(150, 100, 50));
  if (offer) {
    Words(b, "HouseAdWorld", root, {0, 2.1f}, StandInTexts::Get(StandInText::World, language, world), language,
          0.55f, Color::White(), 5, 4.4f);
    const StandInText pitch =
        offer->passed || offer->endless ? StandInText::BeatYourBest : StandInText::CanYouPassIt;
    Words(b, "HouseAdTagline", root, {0, 1.45f}, StandInTexts::Get(pitch, language), language, 0.36f,
          Color::Rgb(255, 230, 200), 5, 4.4f);
    GameObject* play = b.PictureOr(HouseAdScreen::kPlayButtonName, root, {0, -2.35f, 0}, "art/ui/dugmeZeleno",
                                   {3.4f, 0.95f}, 5, Color::Rgb(60, 160, 60));
    b.Tappable(play, {3.4f, 0.95f, 0.2f}, [screen] { screen->Play(); });
    Words(b, std::string(HouseAdScreen::kPlayButtonName) + "Label", play, {0, 0},
          StandInTexts::Get(StandInText::PlayNow, language), language, 0.38f, Color::White(), 6, 3.1f);
  }
  Words(b, "HouseAdLabel", root, {-2.2f, 4.4f}, StandInTexts::Get(StandInText::Ad, language), language, 0.3f,
        Color{1, 1, 1, 0.8f}, 6, 1.6f)
      ->SetAnchor(TextAnchor::MiddleLeft);
  TextMesh* countdown = Words(b, "HouseAdCountdown", root, {2.5f, 4.4f}, "", language, 0.3f, Color::White(), 6, 2.6f);
  countdown->SetAnchor(TextAnchor::MiddleRight);

  GameObject* close = b.PictureOr(HouseAdScreen::kCloseButtonName, root, {2.2f, 4.3f, 0}, "art/ui/dugmeX",
                                  {0.7f, 0.7f}, 7, Color::Rgb(200, 40, 40));
  b.Tappable(close, {0.8f, 0.8f, 0.2f}, [screen] { screen->Close(); });
  close->SetActive(false);

  screen->ad = ad.shared_from_this();
  screen->language = language;
  screen->world = world;
  screen->countdownSeconds = countdownSeconds;
  screen->openedAt = Time::RealtimeSinceStartup();
  screen->countdownText = countdown;
  screen->closeButton = close;
  countdown->SetText(CountdownText(language, countdownSeconds));
  gCurrent = screen;
  Log::Info(world > 0 ? "house ad: showing the card of world " + std::to_string(world)
                      : std::string("house ad: showing the card of the game, no world to offer"));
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

// The card counts as up until its object is gone at the end of the frame that closed it, so that
// a player does not tap again through it in that frame.
AdOnScreen ShownAd() {
  if (GameObject::Find(HouseAdScreen::kObjectName) == nullptr) return {};
  return {true, GameObject::Find(HouseAdScreen::kCloseButtonName)};
}

void HouseAdBridge::ReportClosed(const std::shared_ptr<InterstitialAd>& ad) {
  SaveState();
  SdkThread::Post(0, [ad] { ad->RaiseClosed(); });
}

}  // namespace platform::sdk::ads
