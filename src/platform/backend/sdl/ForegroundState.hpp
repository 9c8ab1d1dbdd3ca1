#pragma once

#include <optional>

namespace platform {

// Whether the application counts as sent to the background. Several things each put it
// there: the window is minimised, the window is hidden, the window lost the keyboard focus,
// the system sent the whole application away (a phone's home button). It is in the background
// while any of them holds, so that minimising (which also takes the focus) reports one change,
// and coming back reports one change only when the last of them is gone.
class ForegroundState {
 public:
  enum class Change {
    FocusLost,
    FocusGained,
    Minimised,
    Restored,  // back from minimised (also a maximise, which ends a minimise as well)
    Hidden,
    Shown,
    AppBackground,
    AppForeground,
  };

  // The new state (true: background) when this change flips it, nothing otherwise.
  std::optional<bool> Apply(Change change);
  bool Background() const { return !focused_ || minimised_ || hidden_ || appAway_; }

 private:
  // A new window is taken as focused: a window that never gets the focus (no window manager,
  // as under Xvfb) should not leave the game paused from the first frame.
  bool focused_ = true;
  bool minimised_ = false;
  bool hidden_ = false;
  bool appAway_ = false;
};

}  // namespace platform
