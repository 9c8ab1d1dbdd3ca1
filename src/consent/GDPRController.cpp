#include "consent/GDPRController.hpp"

#include "platform/core/Statics.hpp"
#include "platform/log/Log.hpp"

GDPRController* GDPRController::instance = nullptr;
bool GDPRController::isFormAvailable = false;

namespace {
const bool registered = platform::Statics::Register("GDPRController", &GDPRController::ResetStatics);
}  // namespace

void GDPRController::ResetStatics() {
  instance = nullptr;
  isFormAvailable = false;
}

void GDPRController::Awake() { instance = this; }

void GDPRController::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void GDPRController::ShowFormFromSettings() {
  // Until the consent SDK is wired in there is no form to load; the request is recorded so that
  // it can be followed in the log.
  platform::Log::Info("gdpr ShowFormFromSettings");
}
