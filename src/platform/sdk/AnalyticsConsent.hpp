#pragma once

#include <functional>

namespace platform::sdk {

// Whether the player's consent allows analytics to leave the machine: the consent platform's
// stand-in answers (the player's analytics choice on its form, or no consent required for an
// adult), and until it has answered the answer is "not consented". A player tagged under the age
// of consent is never "consented". Tests may put a source of their own in its place. Main thread.
class AnalyticsConsent {
 public:
  using Source = std::function<bool()>;
  static void SetSource(Source source);
  static bool Granted();
};

}  // namespace platform::sdk
