#pragma once

namespace platform {

// True in the browser build (a WebAssembly page), false on the desktop.
#ifdef __EMSCRIPTEN__
inline constexpr bool kInBrowser = true;
#else
inline constexpr bool kInBrowser = false;
#endif
// True where the program may start threads of its own. A browser page has none (threads there
// need cross-origin isolation and a second build of every library), so the work the desktop does
// beside the game runs inline instead, from the frame that asks for it.
inline constexpr bool kHasThreads = !kInBrowser;

}  // namespace platform
