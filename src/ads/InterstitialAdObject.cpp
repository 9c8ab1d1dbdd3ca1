/*
 * Takes one interstitial through loading, showing and closing, and reports each stage as an ad
 * state. The load answer stores the ad and hooks its events; opening and closing stamp the time
 * that ShowAdImplementation measures against, and closing also queues the next load. The ad
 * pointer and adapter name are guarded by mutex_, and the time stamp is atomic, because SDK and
 * main thread both touch them.
 */
#include "ads/InterstitialAdObject.hpp"

#include <sstream>

#include "ads/AdsManager.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/MainThreadQueue.hpp"
#include "platform/log/Log.hpp"

using platform::sdk::ads::AdError;
using platform::sdk::ads::AdRequest;
using platform::sdk::ads::AdValue;
using platform::sdk::ads::InterstitialAd;

namespace {

// The coordinator records the moment for its 30-second rule; it lives on the main thread and is
// told by the message of that name, as the platform side tells it.
void TellCoordinator() {
  // The object is looked up when the task runs, so a scene without it simply skips the message.
  platform::MainThreadQueue::Enqueue([] {
    if (platform::GameObject* koordinator = platform::GameObject::Find("Komunikacija")) {
      koordinator->SendMessage("PrikazanaInterstitialReklama", "aaaa");
    }
  });
}

}  // namespace

// The interval is read from the base's gameAdInfo_, because the parameter has already been moved
// from by then.
InterstitialAdObject::InterstitialAdObject(GameAdInfo gameAdInfo,
                                           std::shared_ptr<AdStateChangedEvent> stateChanged)
    : BaseAd(std::move(gameAdInfo), std::move(stateChanged)), timeBetweenAds(gameAdInfo_.timeBetweenAds) {}

std::shared_ptr<InterstitialAdObject> InterstitialAdObject::Self() {
  // shared_from_this needs an owning shared_ptr, so this must not be called from the constructor
  // or on a stack object.
  return std::static_pointer_cast<InterstitialAdObject>(shared_from_this());
}

void InterstitialAdObject::LoadAdImplementation() {
  // Set before the request, so that an answer arriving at once is not overwritten by the loading
  // state.
  AdCurrentState(AdState::InProcessOfLoading);
  const AdRequest request = AdRequest::Builder().Build();
  std::weak_ptr<InterstitialAdObject> self = Self();
  InterstitialAd::Load(
      gameAdInfo_.adUnitID, request,
      [self](const std::shared_ptr<InterstitialAd>& ad, const std::optional<AdError>& error) {
        if (auto placement = self.lock()) placement->HandleOnAdLoaded(ad, error);
      });
}

void InterstitialAdObject::HandleOnAdLoaded(const std::shared_ptr<InterstitialAd>& ad,
                                            const std::optional<AdError>& error) {
  // An answer with neither error nor ad counts as a failure too.
  if (error || !ad) {
    HandleOnAdFailedToLoad();
    return;
  }
  AdCurrentState(AdState::Loaded);
  {
    // The lock covers just the assignment; HandleOnPaidEvent takes the same non-recursive mutex.
    std::lock_guard lock(mutex_);
    interstitial = ad;
  }
  // The placement owns the ad and the ad owns these callbacks, so a strong pointer here would keep
  // both alive forever.
  std::weak_ptr<InterstitialAdObject> self = Self();
  ad->OnAdFullScreenContentOpened([self] {
    if (auto p = self.lock()) p->HandleOnAdOpened();
  });
  ad->OnAdFullScreenContentClosed([self] {
    if (auto p = self.lock()) p->HandleOnAdClosed();
  });
  ad->OnAdPaid([self](const AdValue& value) {
    if (auto p = self.lock()) p->HandleOnPaidEvent(value);
  });
  ad->OnAdFullScreenContentFailed([self](const AdError& e) {
    if (auto p = self.lock()) p->HandleAdFailedToShow(e);
  });
}

void InterstitialAdObject::HandleOnAdFailedToLoad() { AdCurrentState(AdState::NotLoaded); }

void InterstitialAdObject::ShowAdImplementation() {
  // The interval must be exceeded: with a stamp of 100 and an interval of 30, 130 is refused and
  // 130.5 passes. The initial stamp of -1000 lets the first show through for ordinary intervals.
  const float elapsed = Now() - timeLastInterstitialShown.load();
  if (elapsed > timeBetweenAds) {
    if (auto ad = Interstitial()) ad->Show();
    return;
  }
  std::ostringstream interval;
  interval << timeBetweenAds;
  platform::Log::Error("Ad wont show, timeBetweenAds is less than: " + interval.str());
}

void InterstitialAdObject::HandleOnAdOpened() {
  AdCurrentState(AdState::PresentedToUser);
  timeLastInterstitialShown.store(Now());
  CallAdShownWithSuccessCallbackOnMainThread(true);
  TellCoordinator();
}

void InterstitialAdObject::HandleOnAdClosed() {
  AdCurrentState(AdState::Closed);
  // Stamped again so the interval runs from the close: opened at 100 and closed at 125, an
  // interval of 30 blocks until after 155.
  timeLastInterstitialShown.store(Now());
  TellCoordinator();
  // The manager's placements are the main thread's; the next ad is asked for from there.
  platform::MainThreadQueue::Enqueue([] {
    if (AdsManager::Instance != nullptr)
      AdsManager::Instance->LoadAd(&AdsManager::Instance->gameAdInfo_Interstitial);
  });
}

// The time stamp stays untouched, so a failed show does not hold back the next attempt.
void InterstitialAdObject::HandleAdFailedToShow(const AdError& /*error*/) {
  AdCurrentState(AdState::Closed);
  CallAdShownWithSuccessCallbackOnMainThread(false);
}

void InterstitialAdObject::HandleOnPaidEvent(const AdValue& /*value*/) {
  std::lock_guard lock(mutex_);
  if (interstitial) mediationAdapterClassName = interstitial->GetResponseInfo().mediationAdapterClassName;
}

void InterstitialAdObject::DestroyAdImplementation() {
  AdCurrentState(AdState::Destroyed);
  if (auto ad = Interstitial()) ad->Destroy();
}

std::string InterstitialAdObject::MediationAdapterClassName() const {
  std::lock_guard lock(mutex_);
  return mediationAdapterClassName;
}

std::shared_ptr<InterstitialAd> InterstitialAdObject::Interstitial() const {
  // The returned copy shares ownership, so the ad outlives a reload that replaces the member
  // meanwhile.
  std::lock_guard lock(mutex_);
  return interstitial;
}
