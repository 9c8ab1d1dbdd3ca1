#include "screens/IphoneX.hpp"

#include "platform/core/Transform.hpp"
#include "services/Komunikacija.hpp"

void IphoneX::Awake() {
  if (!Komunikacija::iphoneX || objekat == nullptr) return;
  if (PodesiPoziciju) {
    platform::Vec3 p = objekat->Position();
    p.y += yOffset;
    objekat->SetPosition(p);
  }
  if (PodesiVelicinu) {
    // Only the width keeps its proportion; height and depth take the factor itself.
    const platform::Vec3 s = objekat->LocalScale();
    objekat->SetLocalScale({s.x * velicina, velicina, velicina});
  }
}
