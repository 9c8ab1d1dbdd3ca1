#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string_view>

#include "ads/AdEvents.hpp"
#include "ads/GameAdInfo.hpp"

class AdStateChangedEvent;

// What a placement does with the ads SDK: load, show, destroy.
class AdInterface {
 public:
  virtual ~AdInterface() = default;
  virtual void LoadAdImplementation() = 0;
  virtual void ShowAdImplementation() = 0;
  virtual void DestroyAdImplementation() = 0;
};

// Banner placements also hide and tell their height; this game has none.
class AdaptiveBannerInterface {
 public:
  virtual ~AdaptiveBannerInterface() = default;
  virtual void HideAdImplementation() = 0;
  virtual float ReturnBannerHeight() = 0;
};

// One placement: its state machine, the time its ad was loaded (for expiry) and the callback of
// whoever asked for the latest show. The SDK may report on its own thread; the state, the time
// stamps and the callback are therefore safe to touch from any thread, and everything that
// reaches game code or callers goes through the main-thread queue.
class BaseAd : public std::enable_shared_from_this<BaseAd> {
 public:
  enum class AdState : std::int32_t {
    NotLoaded = 1,
    InProcessOfLoading = 2,
    Loaded = 3,
    Expired = 4,
    PresentedToUser = 5,
    Closed = 6,
    Destroyed = 7,
    Hiden = 8,
  };
  using AdShownWithSuccess = std::function<void(bool success)>;

  // An ad loaded longer ago than this (seconds) is discarded at the next load request.
  static constexpr float AdExpirationTime = 3600.0f;

  // `stateChanged` is the manager's state-change event, which every state change raises.
  BaseAd(GameAdInfo gameAdInfo, std::shared_ptr<AdStateChangedEvent> stateChanged);
  virtual ~BaseAd() = default;
  BaseAd(const BaseAd&) = delete;
  BaseAd& operator=(const BaseAd&) = delete;

  const GameAdInfo& GetGameAdInfo() const { return gameAdInfo_; }

  // Checks expiry and the state, then loads: nothing while a load runs or a fresh ad is ready;
  // a closed or expired ad is destroyed first.
  void LoadAd();
  // Keeps the callback (for the opened or failed-to-show answer) and asks the SDK to show.
  void ShowAd(AdShownWithSuccess callback);
  void DestroyAd();
  bool IsAdLoaded() const { return AdCurrentState() == AdState::Loaded; }
  // A loaded ad older than AdExpirationTime becomes Expired, without an event.
  void CheckAdExpiration();

  AdState AdCurrentState() const { return _adState.load(); }
  // Stores the state and raises the manager's event on the calling thread; a Loaded state then
  // stamps the load time.
  void AdCurrentState(AdState state);
  // Hands the stored callback's answer to the main thread (run during the next frame).
  void CallAdShownWithSuccessCallbackOnMainThread(bool success);

  // Real time (seconds since start) at which the ad was last loaded.
  float AdLoadedTime() const { return _adLoadedTime.load(); }

  virtual AdInterface& GetAdInterface() = 0;

  // The member name of a state ("InProcessOfLoading").
  static std::string_view StateName(AdState state);
  // Real time since start as every thread reads it (the frame's clock).
  static float Now();

 protected:
  std::atomic<float> _adLoadedTime;
  const GameAdInfo gameAdInfo_;
  std::atomic<AdState> _adState{AdState::NotLoaded};

 private:
  std::shared_ptr<AdStateChangedEvent> stateChanged_;
  std::mutex callbackMutex_;
  AdShownWithSuccess adShownWithSuccessCallback;
};

// Raised with (the placement's descriptor, its new state) on every state change of any placement.
class AdStateChangedEvent : public ThreadSafeEvent<GameAdInfo, BaseAd::AdState> {};
