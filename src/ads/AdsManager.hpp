#pragma once

#include <map>
#include <memory>
#include <string>

#include "ads/AdEvents.hpp"
#include "ads/BaseAd.hpp"
#include "ads/GameAdInfo.hpp"
#include "platform/core/Behaviour.hpp"

// The application-wide ad manager on the kept-alive object "AdsManager": one placement per ad
// unit, kept by ad-unit id, with load, show and destroy for the rest of the game. It preloads
// the game's interstitial 0.1 s after it starts, and a new one each time one is closed.
// Main thread only; the placements' SDK answers reach it through the main-thread queue.
class AdsManager : public platform::BehaviourOf<AdsManager> {
 public:
  static constexpr float kLateInitDelay = 0.1f;

  static AdsManager* Instance;
  static void ResetStatics();

  std::shared_ptr<AdStateChangedEvent> AdStateChangedClassEvent = std::make_shared<AdStateChangedEvent>();
  std::shared_ptr<UserReceivedRewardEvent> userReceivedReward = std::make_shared<UserReceivedRewardEvent>();
  // The placements by ad-unit id; null only if something has taken the dictionary away.
  std::shared_ptr<std::map<std::string, std::shared_ptr<BaseAd>>> _allGameAds =
      std::make_shared<std::map<std::string, std::shared_ptr<BaseAd>>>();
  GameAdInfo gameAdInfo_Interstitial{std::string(AdIDs::interstitial), GameAdInfo::AdType::Interstitial,
                                     0.0f};

  AdsManager() = default;
  // A copy is a manager of its own: new events, no placements.
  AdsManager(const AdsManager& other) : BehaviourOf(other) {}

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // A null descriptor is an empty one.
  void LoadAd(const GameAdInfo* gameAdInfo);
  void ShowAd(const GameAdInfo* gameAdInfo, BaseAd::AdShownWithSuccess adShownWithSuccess);
  void DestroyAd(const GameAdInfo* gameAdInfo);
  void DestroyAllAds();
  void LateInitAds();
  void InitAdsOnFirebaseDone();

  // The placement for an ad-unit id, or null.
  std::shared_ptr<BaseAd> Placement(const std::string& adUnitId) const;

 private:
  void InitAds();
  bool initialised_ = false;
};
