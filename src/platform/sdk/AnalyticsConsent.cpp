#include "platform/sdk/AnalyticsConsent.hpp"

#include <utility>

namespace platform::sdk {
namespace {

AnalyticsConsent::Source& TheSource() {
  static AnalyticsConsent::Source source;
  return source;
}

}  // namespace

void AnalyticsConsent::SetSource(Source source) { TheSource() = std::move(source); }

bool AnalyticsConsent::Granted() { return TheSource() ? TheSource()() : false; }

}  // namespace platform::sdk
