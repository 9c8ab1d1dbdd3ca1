#include "platform/sdk/AnalyticsConsent.hpp"

#include <utility>

#include "platform/sdk/ConsentPlatform.hpp"

namespace platform::sdk {
namespace {

AnalyticsConsent::Source& TheSource() {
  static AnalyticsConsent::Source source;
  return source;
}

}  // namespace

void AnalyticsConsent::SetSource(Source source) { TheSource() = std::move(source); }

bool AnalyticsConsent::Granted() {
  if (TheSource()) return TheSource()();
  // A player tagged under the age of consent cannot give it, and "not required" for a child
  // means "not asked", not "allowed": nothing leaves for them, whatever an older choice says.
  if (ConsentPlatform::UnderAge()) return false;
  // The consent platform's answer: what the player chose on its form; where no consent is
  // required (an adult outside the EEA), the form is never shown and analytics is allowed.
  // Anything else (no answer yet, unknown, required and not given) is "not consented".
  if (const std::optional<ConsentChoices> choices = ConsentPlatform::Choices()) return choices->analytics;
  return ConsentInformation::ConsentStatus() == ConsentStatus::NotRequired;
}

}  // namespace platform::sdk
