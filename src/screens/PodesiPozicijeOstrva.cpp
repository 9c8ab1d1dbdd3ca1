/*
 * Shifts the object by at most one period a frame, judged by world x: an unrotated object at 11
 * goes to -10, while one at exactly 10.5 stays. The log line shows the position after the shift.
 */
#include "screens/PodesiPozicijeOstrva.hpp"

#include <sstream>

#include "platform/core/GameObject.hpp"
#include "platform/core/Transform.hpp"
#include "platform/log/Log.hpp"

using namespace platform;

void PodesiPozicijeOstrva::Update() {
  Transform& t = GetGameObject().GetTransform();
  const float x = t.Position().x;
  if (x < -kGranica) {
    t.Translate({kPeriod, 0, 0}, Space::Self);
  } else if (x > kGranica) {
    t.Translate({-kPeriod, 0, 0}, Space::Self);
  }
  std::ostringstream linija;
  linija << GetGameObject().Name() << ' ' << t.Position().x;
  Log::Debug(linija.str());
}
