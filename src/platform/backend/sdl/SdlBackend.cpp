#include "platform/backend/sdl/SdlBackend.hpp"
