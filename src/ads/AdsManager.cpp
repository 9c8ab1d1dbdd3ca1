/*
 * Keeps one placement per ad-unit id in a map and routes load, show and destroy requests to it.
 * Start runs InitAds, which schedules the first interstitial load and, once per manager,
 * subscribes the log listeners. LoadAd creates a placement the first time its id is asked for;
 * ShowAd only uses one already in the map, so a load has to come first. The placements it makes
 * share the manager's state-change event, so one subscription here hears them all.
 */
#include "ads/AdsManager.hpp"

#include "ads/InterstitialAdObject.hpp"
#include "consent/GDPRController.hpp"
#include "kljucevi/Kljucevi.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/MainThreadQueue.hpp"
#include "platform/core/Statics.hpp"
#include "platform/log/Log.hpp"
#include "platform/sdk/InterstitialAds.hpp"
#include "platform/sdk/StandIns.hpp"

// Adding a world without a matching house card stops the build here.
static_assert(platform::sdk::ads::kHouseCardWorlds == kljucevi::kBrojSvetova, "a house card for every world");

using platform::Log;

AdsManager* AdsManager::Instance = nullptr;

void AdsManager::ResetStatics() { Instance = nullptr; }

namespace {
// The initialiser runs for its side effect: it hands ResetStatics over during static
// initialisation.
const bool registered = platform::Statics::Register("AdsManager", &AdsManager::ResetStatics);
}  // namespace

void AdsManager::Awake() {
  Instance = this;
  platform::GameObject::DontDestroyOnLoad(&GetGameObject());
}

void AdsManager::Start() {
  InitAds();
  // The callback captures nothing and finds the manager through Instance, so a dump made after the
  // manager is gone lists no placements instead of reading a dead object.
  platform::sdk::PlatformDump::Register("ads", [] {
    nlohmann::json placements = nlohmann::json::object();
    if (Instance != nullptr && Instance->_allGameAds) {
      for (const auto& [id, ad] : *Instance->_allGameAds) {
        placements[id] = {{"type", AdTypeName(ad->GetGameAdInfo().adType)},
                          {"state", BaseAd::StateName(ad->AdCurrentState())}};
      }
    }
    return nlohmann::json{{"placements", placements}, {"houseNetwork", platform::sdk::ads::DumpState()}};
  });
}

void AdsManager::InitAds() {
  Log::Error("GDPR_TAG UserAge--->  " + std::to_string(GDPRController::UserAge()));
  Invoke([this] { LateInitAds(); }, kLateInitDelay, "LateInitAds");
  // InitAds is reached from Start and from InitAdsOnFirebaseDone. Each call schedules a load, but
  // a second round of subscriptions would write each log line twice.
  if (initialised_) return;
  initialised_ = true;
  AdStateChangedClassEvent->Subscribe([](const GameAdInfo& info, BaseAd::AdState state) {
    // The event may be raised on an SDK thread, so the text is built there and the queued lambda
    // owns its copy; nothing refers back to the arguments when the main thread logs it.
    const std::string line = "AdsManager, AdStateChangedClassEvent: " + std::string(AdTypeName(info.adType)) +
                             " : " + info.adUnitID + " state: " + std::string(BaseAd::StateName(state));
    platform::MainThreadQueue::Enqueue([line] { Log::Info(line); });
  });
  userReceivedReward->Subscribe([](const GameAdInfo& info) {
    const std::string line = "AdsManager, userReceivedRewrad fired for gameAdInfo--> " + info.adUnitID;
    platform::MainThreadQueue::Enqueue([line] { Log::Info(line); });
  });
}

void AdsManager::OnDestroy() {
  // A manager that is no longer the current one must not clear the pointer or the dump entry that
  // now belong to another.
  if (Instance != this) return;
  Instance = nullptr;
  platform::sdk::PlatformDump::Unregister("ads");
}

void AdsManager::InitAdsOnFirebaseDone() {
  Log::Info("AdsManager, InitAdsOnFirebaseDone");
  InitAds();
}

void AdsManager::LateInitAds() { LoadAd(&gameAdInfo_Interstitial); }

void AdsManager::LoadAd(const GameAdInfo* info) {
  if (info == nullptr || !_allGameAds) return;
  Log::Info("AdsManager, LoadAd : " + std::string(AdTypeName(info->adType)) + " : " + info->adUnitID);
  auto found = _allGameAds->find(info->adUnitID);
  if (found == _allGameAds->end()) {
    // Only an interstitial can get a new placement; a request for another type ends here unless
    // its id is already in the map.
    if (info->adType != GameAdInfo::AdType::Interstitial) return;
    auto placement = std::make_shared<InterstitialAdObject>(*info, AdStateChangedClassEvent);
    found = _allGameAds->emplace(info->adUnitID, std::move(placement)).first;
  }
  found->second->LoadAd();
}

void AdsManager::ShowAd(const GameAdInfo* info, BaseAd::AdShownWithSuccess callback) {
  Log::Info("AdManager ShowAd 1");
  if (!_allGameAds) {
    Log::Info("AdsManager, ShowAd _allGameAds je null");
    return;
  }
  if (info == nullptr) {
    Log::Info("AdsManager, ShowAd gameAdInfo je null");
    return;
  }
  Log::Info("AdManager ShowAd 2");
  const auto found = _allGameAds->find(info->adUnitID);
  if (found == _allGameAds->end()) {
    if (callback) callback(false);
    Log::Error("AdsManager not found in dictionary, it was either destroyed or load was not called");
    return;
  }
  Log::Info("AdManager ShowAd 3");
  // This copy of the pointer keeps the placement alive through the show, even if its map entry is
  // erased meanwhile.
  std::shared_ptr<BaseAd> placement = found->second;
  if (placement->IsAdLoaded()) {
    Log::Info("AdsManager, ShowAd BaseAd+AdShownWithSuccess");
    placement->ShowAd(std::move(callback));
    return;
  }
  if (callback) callback(false);
  Log::Error("AdsManager was not loaded, so we couldn't show it: " + info->adUnitID);
  // The refused show has already been answered with false; this load prepares the manager's own
  // interstitial for a later request.
  if (info->adType == GameAdInfo::AdType::Interstitial) LoadAd(&gameAdInfo_Interstitial);
}

void AdsManager::DestroyAd(const GameAdInfo* info) {
  if (info == nullptr || !_allGameAds) return;
  const auto found = _allGameAds->find(info->adUnitID);
  if (found == _allGameAds->end()) return;
  // The SDK side is released before the erase, since the map may hold the last reference. The next
  // LoadAd for this id then starts with a new placement.
  found->second->DestroyAd();
  _allGameAds->erase(found);
}

void AdsManager::DestroyAllAds() {
  if (_allGameAds) {
    for (const auto& [id, ad] : *_allGameAds) ad->DestroyAd();
  }
  // A new map is made rather than the old one cleared, which also restores the dictionary when the
  // pointer was null.
  _allGameAds = std::make_shared<std::map<std::string, std::shared_ptr<BaseAd>>>();
}

std::shared_ptr<BaseAd> AdsManager::Placement(const std::string& adUnitId) const {
  if (!_allGameAds) return nullptr;
  const auto found = _allGameAds->find(adUnitId);
  return found != _allGameAds->end() ? found->second : nullptr;
}
