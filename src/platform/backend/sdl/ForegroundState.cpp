/*
 * Sets or clears the one flag that each window or application event stands for, and reports a
 * change only when the four flags together flip the result.
 */
#include "platform/backend/sdl/ForegroundState.hpp"

namespace platform {

std::optional<bool> ForegroundState::Apply(Change change) {
  const bool before = Background();
  switch (change) {
    case Change::FocusLost: focused_ = false; break;
    case Change::FocusGained: focused_ = true; break;
    case Change::Minimised: minimised_ = true; break;
    case Change::Restored: minimised_ = false; break;
    case Change::Hidden: hidden_ = true; break;
    case Change::Shown: hidden_ = false; break;
    case Change::AppBackground: appAway_ = true; break;
    case Change::AppForeground: appAway_ = false; break;
  }
  const bool after = Background();
  // Minimised and then FocusLost give true and nothing; FocusGained and then Restored give nothing
  // and false.
  if (after == before) return std::nullopt;
  return after;
}

}  // namespace platform
