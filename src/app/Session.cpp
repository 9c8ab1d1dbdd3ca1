#include "app/Session.hpp"

#include "platform/core/MainThreadQueue.hpp"
#include "platform/core/Random.hpp"
#include "platform/core/Statics.hpp"
#include "platform/log/Log.hpp"
#include "platform/resources/Resources.hpp"
#include "scenes/BuildTable.hpp"

namespace app {

Session::Session(SessionOptions options) : dataDir_(std::move(options.dataDir)) {
  platform::Statics::ResetAll();
  platform::MainThreadQueue::Clear();
  platform::Random::Seed(options.seed);
  platform::Resources::SetAssetsDir(options.assetsDir);
  try {
    store_ = platform::Store::Open(dataDir_);
  } catch (const platform::StoreError& e) {
    throw StartError(e.what());
  }
  engine_ = std::make_unique<platform::Engine>(std::move(options.video), std::move(options.audio), store_.get());
  scenes::RegisterBuildTable(*engine_);
  engine_->LoadSceneNow(options.startScene);
}

Session::~Session() {
  engine_.reset();
  store_.reset();
}

}  // namespace app
