#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// Decoded sound: interleaved 16-bit samples. Clips are shared, immutable once made.
struct AudioClip {
  std::string name;
  int sampleRate = 44100;
  int channels = 1;
  std::vector<std::int16_t> samples;

  double Duration() const {
    return channels > 0 && sampleRate > 0 ? static_cast<double>(samples.size()) / channels / sampleRate : 0.0;
  }

  // Decodes a sound file (WAV, OGG, FLAC: whatever libsndfile reads); null when it cannot.
  static std::shared_ptr<const AudioClip> Load(const std::string& path, std::string name);
  // A plain sine tone with short fades, for sounds that have no recording yet.
  static std::shared_ptr<const AudioClip> Tone(std::string name, float frequency, float seconds,
                                               float volume = 0.5f);
};

}  // namespace platform
