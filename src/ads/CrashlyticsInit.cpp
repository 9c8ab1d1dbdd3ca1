/*
 * Asks for the SDK's dependency status and either takes the default app or logs the status name.
 */
#include "ads/CrashlyticsInit.hpp"

#include "platform/log/Log.hpp"
#include "platform/sdk/Analytics.hpp"

namespace analytics = platform::sdk::analytics;

void CrashlyticsInit::Start() {
  // The callback captures nothing, so it does not need this component to be alive when the answer
  // comes.
  analytics::CheckDependenciesAsync(
      [](analytics::DependencyStatus status) {
        if (status == analytics::DependencyStatus::Available) {
          analytics::App::DefaultInstance();
          return;
        }
        platform::Log::Error("Could not resolve all Firebase dependencies: " +
                             std::string(analytics::DependencyStatusName(status)));
      },
      /*onMainThread=*/false);
}
