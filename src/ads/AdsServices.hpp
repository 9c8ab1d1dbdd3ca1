#pragma once

namespace platform {
class Engine;
}

namespace ads {

// Creates the kept-alive objects of the ads, analytics and revenue layer ("AdsManager",
// "FirebaseManager", "EventLoggingController", "CrashlyticsInit", "UserEarningsController")
// unless they exist already; the first scene that the game passes through calls it.
void CreateServices(platform::Engine& engine);

}  // namespace ads
