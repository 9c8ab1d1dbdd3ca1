#include "platform/physics/Physics2D.hpp"

namespace platform {

void Physics2DWorld::Step() { (void)engine_; }

}  // namespace platform
