/*
 * Passes text to and from the clipboard of the current engine's video backend, looked up on each
 * call; with no engine, copying warns and returns false, while reading silently gives an empty
 * string.
 */
#include "platform/sdk/Clipboard.hpp"

#include "platform/engine/Engine.hpp"
#include "platform/log/Log.hpp"
#include "platform/render/VideoBackend.hpp"

namespace platform {

bool CopyToClipboard(const std::string& text) {
  Engine* engine = Engine::CurrentOrNull();
  if (engine == nullptr) {
    Log::Warning("clipboard: there is no window to copy the text to");
    return false;
  }
  return engine->Video().SetClipboardText(text);
}

std::string ClipboardText() {
  Engine* engine = Engine::CurrentOrNull();
  return engine != nullptr ? engine->Video().ClipboardText() : std::string();
}

}  // namespace platform
