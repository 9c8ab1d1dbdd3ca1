/*
 * Answers from the stored choice first and the desktop's preference second, and keeps no copy, so
 * a changed setting counts from the next call.
 */
#include "services/ManjePokreta.hpp"

#include <string>

#include "kljucevi/Kljucevi.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/sdk/DesktopSystem.hpp"
#include "platform/store/Store.hpp"

namespace {
constexpr float kMekiBlic = 0.45f;
}  // namespace

bool ManjePokreta::Ukljuceno() {
  const platform::Store* store = kljucevi::Skladiste();
  // Presence is tested separately so that a stored refusal still wins over a desktop asking for
  // less motion.
  if (store != nullptr && kljucevi::Postoji(*store, kljucevi::ManjePokreta)) {
    return kljucevi::Procitaj(*store, kljucevi::ManjePokreta) == kljucevi::kDa;
  }
  return platform::DesktopPrefersReducedMotion().value_or(false);
}

void ManjePokreta::Postavi(bool ukljuceno) {
  platform::Store* store = kljucevi::Skladiste();
  if (store != nullptr) {
    kljucevi::Upisi(*store, kljucevi::ManjePokreta, std::string(ukljuceno ? kljucevi::kDa : kljucevi::kNe));
  }
}

float ManjePokreta::JacinaBlica() { return Ukljuceno() ? kMekiBlic : 1.0f; }
