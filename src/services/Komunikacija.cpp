#include "services/Komunikacija.hpp"

#include "platform/core/Statics.hpp"

bool Komunikacija::Chartboost = false;
bool Komunikacija::imaInternet = false;

void Komunikacija::ResetStatics() {
  Chartboost = false;
  imaInternet = false;
}

namespace {
const bool registered = platform::Statics::Register("Komunikacija", &Komunikacija::ResetStatics);
}  // namespace
