#pragma once

#include "platform/core/Behaviour.hpp"

// Wraps a map object (an island of the world map's strip) around horizontally: every frame an
// object that has drifted more than half a period left of the screen's centre is moved one period
// to the right, and one that has drifted as far right is moved one period to the left, along its
// own x axis. The three islands, 7 units apart, so form a ring: past the last page the first
// island comes into view again. Each frame writes the object's name and world x to the
// developer log.
class PodesiPozicijeOstrva : public platform::BehaviourOf<PodesiPozicijeOstrva> {
 public:
  // Three pages of 7 units.
  static constexpr float kPeriod = 21.0f;
  // An object stays within half a period of x = 0. A narrower band could never hold an object
  // that lies between it and the period: moved by a period it would land outside the band on
  // the other side and flip back and forth every frame.
  static constexpr float kGranica = kPeriod / 2;

  PodesiPozicijeOstrva() = default;
  PodesiPozicijeOstrva(const PodesiPozicijeOstrva& other) = default;

  void Update() override;
};
