/*
 * Runs the part of a placement that does not depend on the ad type: its state, its expiry and the
 * callback of a show. LoadAd and ShowAd do their own work first and then hand over to the
 * AdInterface that the derived class supplies. Answers come back through AdCurrentState and
 * CallAdShownWithSuccessCallbackOnMainThread, which may run on another thread, hence the atomics
 * and the mutex.
 */
#include "ads/BaseAd.hpp"

#include "platform/core/MainThreadQueue.hpp"
#include "platform/core/Time.hpp"

std::string_view AdTypeName(GameAdInfo::AdType type) {
  switch (type) {
    case GameAdInfo::AdType::None: return "None";
    case GameAdInfo::AdType::Interstitial: return "Interstitial";
    case GameAdInfo::AdType::RegularBanner: return "RegularBanner";
    case GameAdInfo::AdType::RewardedVideo: return "RewardedVideo";
    case GameAdInfo::AdType::AppOpenAd: return "AppOpenAd";
    case GameAdInfo::AdType::AdaptiveBanner: return "AdaptiveBanner";
    case GameAdInfo::AdType::YandexInterstitial: return "YandexInterstitial";
    case GameAdInfo::AdType::YandexRewardedVideo: return "YandexRewardedVideo";
    case GameAdInfo::AdType::YandexBanner: return "YandexBanner";
  }
  return "None";
}

std::string_view BaseAd::StateName(AdState state) {
  switch (state) {
    case AdState::NotLoaded: return "NotLoaded";
    case AdState::InProcessOfLoading: return "InProcessOfLoading";
    case AdState::Loaded: return "Loaded";
    case AdState::Expired: return "Expired";
    case AdState::PresentedToUser: return "PresentedToUser";
    case AdState::Closed: return "Closed";
    case AdState::Destroyed: return "Destroyed";
    case AdState::Hiden: return "Hiden";
  }
  // All eight states return above, so this serves a value cast from outside the enum.
  return "NotLoaded";
}

float BaseAd::Now() { return static_cast<float>(platform::Time::RealtimeSinceStartupAnyThread()); }

BaseAd::BaseAd(GameAdInfo gameAdInfo, std::shared_ptr<AdStateChangedEvent> stateChanged)
    : _adLoadedTime(Now()), gameAdInfo_(std::move(gameAdInfo)), stateChanged_(std::move(stateChanged)) {}

void BaseAd::AdCurrentState(AdState state) {
  // Stored before the raise, so a listener that reads the state back sees the new one.
  _adState.store(state);
  if (stateChanged_) stateChanged_->Raise(gameAdInfo_, state);
  if (state == AdState::Loaded) _adLoadedTime.store(Now());
}

void BaseAd::CheckAdExpiration() {
  // The limit itself still counts as fresh: an ad loaded at 100 s stays Loaded in a check at 3700
  // s and becomes Expired in one at 3701 s.
  if (_adState.load() == AdState::Loaded && Now() - _adLoadedTime.load() > AdExpirationTime) {
    _adState.store(AdState::Expired);
  }
}

void BaseAd::LoadAd() {
  CheckAdExpiration();
  // Read after the expiry check, so an ad that has just expired goes on to be destroyed and loaded
  // anew instead of returning as Loaded.
  const AdState state = AdCurrentState();
  if (state == AdState::InProcessOfLoading || state == AdState::Loaded) return;
  if (state == AdState::Closed || state == AdState::Expired) DestroyAd();
  GetAdInterface().LoadAdImplementation();
}

void BaseAd::ShowAd(AdShownWithSuccess callback) {
  {
    std::lock_guard lock(callbackMutex_);
    // Set before the SDK is asked, so an answer that arrives during the call finds this callback
    // and not the one of an earlier show.
    adShownWithSuccessCallback = std::move(callback);
  }
  GetAdInterface().ShowAdImplementation();
}

void BaseAd::DestroyAd() { GetAdInterface().DestroyAdImplementation(); }

void BaseAd::CallAdShownWithSuccessCallbackOnMainThread(bool success) {
  AdShownWithSuccess callback;
  {
    std::lock_guard lock(callbackMutex_);
    // Copied under the lock and queued by value, so a ShowAd that replaces the callback before the
    // queue runs does not change who gets this answer.
    callback = adShownWithSuccessCallback;
  }
  if (!callback) return;
  platform::MainThreadQueue::Enqueue([callback = std::move(callback), success] { callback(success); });
}
