/*
 * Turns off the log's stderr output and recording, on the first call only.
 */
#include "FuzzSupport.hpp"

#include "platform/log/Log.hpp"

namespace fuzz {

void QuietLog() {
  static const bool done = [] {
    platform::Log::SetStderrEnabled(false);
    platform::Log::SetRecording(false);
    return true;
  }();
  (void)done;
}

}  // namespace fuzz
