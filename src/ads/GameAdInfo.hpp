#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Names one ad placement: the ad network's ad-unit id (the key of the ad manager's placements),
// the kind of placement, and the least real time between two shows of it.
class GameAdInfo {
 public:
  enum class AdType : std::int32_t {
    None = 0,
    Interstitial = 1,
    RegularBanner = 2,
    RewardedVideo = 3,
    AppOpenAd = 4,
    AdaptiveBanner = 5,
    YandexInterstitial = 6,
    YandexRewardedVideo = 7,
    YandexBanner = 8,
  };

  GameAdInfo(std::string adUnitID_, AdType adType_, float timeBetweenAds_)
      : adUnitID(std::move(adUnitID_)), adType(adType_), timeBetweenAds(timeBetweenAds_) {}

  std::string adUnitID;
  AdType adType;
  float timeBetweenAds;  // seconds
};

// The member name of an ad type, as log lines write it ("Interstitial").
std::string_view AdTypeName(GameAdInfo::AdType type);

// The game's ad units.
struct AdIDs {
  // The interstitial unit (publisher number / unit number). This is the network's published test
  // unit; a release build puts the game's own unit here.
  static constexpr std::string_view interstitial = "ca-app-pub-3940256099942544/1033173712";
};
