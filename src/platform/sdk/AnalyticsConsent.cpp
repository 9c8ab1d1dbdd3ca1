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
  // The consent platform's answer: what the player chose on its form; where no consent is
  // required, the form is never shown and analytics is allowed. Anything else (no answer yet,
  // unknown, required and not given) is "not consented".
  if (const std::optional<ConsentChoices> choices = ConsentPlatform::Choices()) return choices->analytics;
  return ConsentInformation::ConsentStatus() == ConsentStatus::NotRequired;
}

}  // namespace platform::sdk
