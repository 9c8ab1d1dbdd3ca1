#pragma once

#include <string>
#include <thread>
#include <vector>

#include "Harness.hpp"
#include "ads/AdsManager.hpp"
#include "ads/CrashlyticsInit.hpp"
#include "ads/EventLoggingController.hpp"
#include "ads/FirebaseManager.hpp"
#include "ads/UserEarningsController.hpp"
#include "services/Komunikacija.hpp"

namespace adstest {

// A scene of the coordinator and the layer's long-lived objects only, so that a test sees
// their decisions and nothing else.
inline harness::Game::Options Services(platform::sdk::StandInSettings standIns = {}) {
  harness::Game::Options o;
  o.frameTime = 1.0 / 64.0;
  o.standIns = std::move(standIns);
  o.buildTable = [](platform::Engine& engine) {
    engine.AddScene("Servisi", [](platform::Engine& e) {
      e.CreateObject("Komunikacija")->AddComponent<Komunikacija>();
      platform::GameObject* firebase = e.CreateObject("FirebaseManager");
      firebase->AddComponent<FirebaseManager>();
      firebase->AddComponent<CrashlyticsInit>();
      e.CreateObject("EventLoggingController")->AddComponent<EventLoggingController>();
      e.CreateObject("AdsManager")->AddComponent<AdsManager>();
      e.CreateObject("UserEarningsController")->AddComponent<UserEarningsController>();
    });
  };
  return o;
}

// What the shown-callbacks said, and whether each came on the main thread.
struct Answers {
  std::vector<bool> said;
  bool allOnMain = true;
  std::thread::id main = std::this_thread::get_id();

  BaseAd::AdShownWithSuccess Callback() {
    return [this](bool success) {
      said.push_back(success);
      allOnMain = allOnMain && std::this_thread::get_id() == main;
    };
  }
};

}  // namespace adstest
