#pragma once

#include <string>

// The window's clipboard, through the running engine's video backend.
namespace platform {

// Puts `text` on the clipboard; false (with a log line) when there is no window to hold it.
bool CopyToClipboard(const std::string& text);
// What the clipboard holds now; empty when there is no window.
std::string ClipboardText();

}  // namespace platform
