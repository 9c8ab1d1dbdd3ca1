#pragma once

// The player's choice of less motion on screen: no camera shake when a bomb is loaded, and softer
// flashes of the hit and miss effects. Stored under "ManjePokreta" once the player switches it
// in the settings; until then it follows the desktop's wish for less animation where that can be
// read, and is off where it cannot.
class ManjePokreta {
 public:
  // Whether less motion is wanted now (read each time: cheap, and the desktop's answer may come
  // in a moment after start).
  static bool Ukljuceno();
  // The player's choice, stored.
  static void Postavi(bool ukljuceno);
  // How opaque a flash is drawn: full, or softer with less motion.
  static float JacinaBlica();
};
