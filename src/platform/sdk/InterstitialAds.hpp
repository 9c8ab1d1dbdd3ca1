#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

// The desktop stand-in of the mobile ads SDK's interstitials. It serves house ads only: a
// full-screen card for one of the game's worlds, in the game's own art, closable after a short
// countdown. Nothing is fetched, nothing is tracked, nothing leaves the machine.
//
// As on a phone, a load is answered on the SDK's own thread after a delay (assets/config.json,
// "ads" block), and the full-screen events (opened, closed, paid, failed to show) come on that
// thread too. --no-ads makes every load fail with "no fill". What it has served is kept in
// "ads.json" in the data folder.
namespace platform::sdk::ads {

// The house network has a card for each of the game's worlds, 1 to this, served in turn.
inline constexpr int kHouseCardWorlds = 9;

struct AdError {
  int code = 0;
  std::string message;
};

// What an impression earned: micros of the currency (1 000 000 = one unit).
struct AdValue {
  std::int64_t valueMicros = 0;
  std::string currencyCode;
};

struct ResponseInfo {
  std::string mediationAdapterClassName;
};

// A request for an ad; the house network takes no targeting, so it has nothing to carry.
class AdRequest {
 public:
  class Builder {
   public:
    AdRequest Build() const { return AdRequest(); }
  };
};

// One loaded interstitial. Its event handlers may be set from any thread; they are called on
// the SDK's thread.
class InterstitialAd : public std::enable_shared_from_this<InterstitialAd> {
 public:
  static constexpr int kErrorNoFill = 3;
  static constexpr int kErrorAlreadyUsed = 1;
  static constexpr int kErrorInternal = 0;
  static constexpr const char* kAdapterClassName = "com.bananorbit.ads.HouseAdAdapter";

  using LoadCompletion =
      std::function<void(std::shared_ptr<InterstitialAd> ad, std::optional<AdError> error)>;

  // Asks for an ad; the completion comes on the SDK's thread with exactly one of the two.
  static void Load(const std::string& adUnitId, const AdRequest& request, LoadCompletion completion);

  // Shows the ad full screen (main thread). An ad shows once; a second show, or a show of a
  // destroyed ad, fails to show.
  void Show();
  // Takes the ad down if it is up (without a closed event) and frees it.
  void Destroy();
  ResponseInfo GetResponseInfo() const;

  void OnAdFullScreenContentOpened(std::function<void()> handler);
  void OnAdFullScreenContentClosed(std::function<void()> handler);
  void OnAdPaid(std::function<void(AdValue)> handler);
  void OnAdFullScreenContentFailed(std::function<void(AdError)> handler);

  const std::string& AdUnitId() const { return adUnitId_; }
  int World() const { return world_; }

  InterstitialAd(std::string adUnitId, int world) : adUnitId_(std::move(adUnitId)), world_(world) {}

 private:
  friend class HouseAdBridge;
  void RaiseOpened();
  void RaiseClosed();
  void RaisePaid(AdValue value);
  void RaiseFailed(AdError error);

  const std::string adUnitId_;
  const int world_;
  mutable std::mutex mutex_;
  std::function<void()> opened_, closed_;
  std::function<void(AdValue)> paid_;
  std::function<void(AdError)> failed_;
  bool shown_ = false;
  bool destroyed_ = false;
};

// Whether one of its full-screen ads is on screen now (main thread): like another app's screen
// over the game on a phone, it covers the game.
bool FullScreenAdShowing();

// The stand-in's state for --dump-platform and its file.
nlohmann::json DumpState();
// Forgets the counters of this run (a new run reads them back from the data folder).
void ResetState();
// Writes the counters to "ads.json" in the data folder (main thread).
void SaveState();
// The count of ads ever served that the text of "ads.json" holds (0 or more); nothing, with
// `error` saying why, when the text is not such a file.
std::optional<int> ParseServedEver(std::string_view text, std::string& error);

}  // namespace platform::sdk::ads
