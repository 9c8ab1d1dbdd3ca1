#include "app/Session.hpp"

#include <string>

#include "platform/core/MainThreadQueue.hpp"
#include "platform/core/Random.hpp"
#include "platform/core/Statics.hpp"
#include "platform/log/Log.hpp"
#include "platform/net/Downloader.hpp"
#include "platform/resources/Resources.hpp"
#include "platform/resources/SideFile.hpp"
#include "platform/sdk/Analytics.hpp"
#include "platform/sdk/ConsentPlatform.hpp"
#include "platform/sdk/CrashReports.hpp"
#include "platform/sdk/InterstitialAds.hpp"
#include "platform/sdk/SdkThread.hpp"
#include "platform/sdk/StandInConfig.hpp"
#include "play/AutoIgrac.hpp"
#include "play/kontrola.hpp"
#include "scenes/BuildTable.hpp"
#include "services/BrojeviScena.hpp"

namespace app {

Session::Session(SessionOptions options) : dataDir_(std::move(options.dataDir)) {
  // Answers still on their way from an earlier run in this process must not reach this one.
  platform::sdk::SdkThread::Reset();
  platform::net::Downloader::Reset();
  platform::Statics::ResetAll();
  platform::MainThreadQueue::Clear();
  platform::Random::Seed(options.seed);
  platform::sdk::PlatformDump::Clear();
  options.standIns.dataDir = dataDir_;
  platform::sdk::SetStandInSettings(std::move(options.standIns));
  platform::Resources::SetAssetsDir(options.assetsDir);
  // Set on every start, so that one run's authorities never carry over to the next.
  const std::string authorities = platform::sdk::ReadNetworkConfig().extraCertificateAuthorities;
  const std::string unused = platform::net::Downloader::SetExtraCertificateAuthorities(authorities);
  if (!unused.empty()) {
    platform::Log::Warning("config.json: network.extraCertificateAuthorities " + authorities + " is not used (" +
                           unused + "); only the system's certificate authorities are trusted");
  } else if (!authorities.empty()) {
    platform::Log::Info("downloads trust the certificate authorities of " + authorities +
                        " besides the system's");
  }
  try {
    store_ = platform::Store::Open(dataDir_);
  } catch (const platform::StoreError& e) {
    throw StartError(std::string(e.what()) +
                     " Or keep the saved game in another folder with --data-dir DIR.");
  }
  if (options.world && (*options.world < 1 || *options.world > kontrola::kBrojSvetova)) {
    throw StartError("there is no world " + std::to_string(*options.world) + " (worlds are 1 to " +
                     std::to_string(kontrola::kBrojSvetova) + ")");
  }
  // A game killed while writing a side file left its temporary file behind.
  platform::ClearSideFileLeftovers(dataDir_);
  platform::sdk::CrashReports::Start(dataDir_);
  platform::sdk::PlatformDump::Register("crashes", [] { return platform::sdk::CrashReports::DumpState(); });
  platform::sdk::PlatformDump::Register("analytics", [] { return platform::sdk::analytics::DumpState(); });
  engine_ =
      std::make_unique<platform::Engine>(std::move(options.video), std::move(options.audio), store_.get());
  // The consent platform is there from the start, as on a phone, so --dump-platform shows it on
  // every run.
  platform::sdk::ConsentPlatform::Start();
  try {
    if (options.buildTable) {
      options.buildTable(*engine_);
    } else {
      scenes::RegisterBuildTable(*engine_);
    }
  } catch (const kontrola::GreskaNivoa& e) {
    throw StartError(std::string("the level file cannot be used: ") + e.what());
  }
  if (options.world) {
    // What the end screen's restart leaves behind for the next load of the game scene.
    kontrola::KojiSvet = *options.world;
    kontrola::restart = true;
  }
  engine_->LoadSceneNow(options.startScene.value_or(options.world ? scena::kIgra : scena::kPocetna));
  if (options.autoplay) {
    platform::GameObject* igrac = engine_->CreateObject("AutoIgrac");
    igrac->AddComponent<AutoIgrac>()->nastaviPosleKraja = true;
    platform::GameObject::DontDestroyOnLoad(igrac);
  }
}

Session::~Session() {
  platform::sdk::SdkThread::Reset();
  platform::net::Downloader::Reset();
  engine_.reset();
  // Repeated for anything handed to the SDK thread while the engine was being destroyed.
  platform::sdk::SdkThread::Reset();
  store_.reset();
}

}  // namespace app
