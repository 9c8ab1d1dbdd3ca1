/*
 * Holds the lower lane's shared base speed and registers the reset that puts it back to 1.
 */
#include "play/kretanjeMajmunaDole.hpp"

#include "platform/core/Statics.hpp"

using namespace platform;

float kretanjeMajmunaDole::brzinaMajmunaDole = 1.0f;

namespace {
const bool registered = Statics::Register("kretanjeMajmunaDole", &kretanjeMajmunaDole::ResetStatics);
}  // namespace

void kretanjeMajmunaDole::ResetStatics() { brzinaMajmunaDole = 1.0f; }
