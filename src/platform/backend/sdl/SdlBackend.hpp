#pragma once

#include <memory>
#include <string>

#include "platform/audio/AudioBackend.hpp"
#include "platform/render/VideoBackend.hpp"

namespace platform {

// The real window (SDL2, with SDL2_image and SDL2_ttf) and the real sound device (OpenAL Soft).
// `assetsDir` is where images ("art/<name>.png" or ".svg") are looked up.
std::unique_ptr<VideoBackend> CreateSdlVideo(const VideoOptions& options, const std::string& assetsDir);
// Null, with a log line, when no sound device can be opened; the caller then runs silent.
std::unique_ptr<AudioBackend> CreateOpenAlAudio();

}  // namespace platform
