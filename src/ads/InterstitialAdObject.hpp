#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "ads/BaseAd.hpp"
#include "platform/sdk/InterstitialAds.hpp"

// The game's interstitial placement: drives the SDK's interstitial object and keeps a least
// interval between two shows. The SDK's load answer and full-screen events may come on its own
// thread; there the placement changes only its own fields and raises the state event, and hands
// everything else (the coordinator's time stamp, the reload after a close) to the main thread.
class InterstitialAdObject : public BaseAd, public AdInterface {
 public:
  InterstitialAdObject(GameAdInfo gameAdInfo, std::shared_ptr<AdStateChangedEvent> stateChanged);

  AdInterface& GetAdInterface() override { return *this; }

  void LoadAdImplementation() override;
  void ShowAdImplementation() override;
  void DestroyAdImplementation() override;

  // The SDK's answers.
  void HandleOnAdLoaded(const std::shared_ptr<platform::sdk::ads::InterstitialAd>& ad,
                        const std::optional<platform::sdk::ads::AdError>& error);
  void HandleOnAdFailedToLoad();
  void HandleOnAdOpened();
  void HandleOnAdClosed();
  void HandleOnPaidEvent(const platform::sdk::ads::AdValue& value);
  void HandleAdFailedToShow(const platform::sdk::ads::AdError& error);

  std::string MediationAdapterClassName() const;
  float TimeLastInterstitialShown() const { return timeLastInterstitialShown.load(); }
  std::shared_ptr<platform::sdk::ads::InterstitialAd> Interstitial() const;

  const float timeBetweenAds;

 private:
  std::shared_ptr<InterstitialAdObject> Self();

  mutable std::mutex mutex_;
  std::string mediationAdapterClassName;
  std::shared_ptr<platform::sdk::ads::InterstitialAd> interstitial;
  std::atomic<float> timeLastInterstitialShown{-1000.0f};
};
