#pragma once

#include <functional>

namespace platform::sdk {

// Whether the player's consent allows analytics to leave the machine. The consent stand-in
// answers it once it runs; until something answers, the answer is "not consented". Main thread.
class AnalyticsConsent {
 public:
  using Source = std::function<bool()>;
  static void SetSource(Source source);
  static bool Granted();
};

}  // namespace platform::sdk
