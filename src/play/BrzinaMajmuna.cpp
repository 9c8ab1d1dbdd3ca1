/*
 * Turns two position samples into speeds by dividing the displacement by the fixed-step time
 * between them; the first call only stores a sample.
 */
#include "play/BrzinaMajmuna.hpp"

#include "platform/core/Time.hpp"

bool BrzinaMajmuna::Izmeri(int fiksnihKoraka, platform::Vec3 gore, platform::Vec3 dole) {
  fiksnihKoraka_ += fiksnihKoraka;
  // Without a new step `vreme` would be zero.
  if (korakUzorka_ >= 0 && fiksnihKoraka_ <= korakUzorka_) return false;
  const bool prvi = korakUzorka_ < 0;
  if (!prvi) {
    const float vreme =
        static_cast<float>(fiksnihKoraka_ - korakUzorka_) * platform::Time::FixedDeltaTime();
    brzinaGore_ = (gore - uzorakGore_) / vreme;
    brzinaDole_ = (dole - uzorakDole_) / vreme;
  }
  korakUzorka_ = fiksnihKoraka_;
  uzorakGore_ = gore;
  uzorakDole_ = dole;
  return !prvi;
}
