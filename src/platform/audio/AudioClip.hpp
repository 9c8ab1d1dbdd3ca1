#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// A sound: interleaved 16-bit samples, or, for a long one (the music), the file it is read
// from while it plays, a few chunks at a time (`streamPath`, `frames`). Clips are shared,
// immutable once made.
struct AudioClip {
  std::string name;
  int sampleRate = 44100;
  int channels = 1;
  std::vector<std::int16_t> samples;
  std::string streamPath;   // set for a streamed clip, whose `samples` stay empty
  std::int64_t frames = 0;  // a streamed clip's length in frames, as the file's header says

  bool Streamed() const { return !streamPath.empty(); }
  double Duration() const {
    if (channels <= 0 || sampleRate <= 0) return 0.0;
    if (Streamed()) return static_cast<double>(frames) / sampleRate;
    return static_cast<double>(samples.size()) / channels / sampleRate;
  }

  // Sounds longer than this are streamed: decoded whole, 23 s of stereo music is 4 MB held
  // here and again in the sound device's buffer.
  static constexpr double kStreamAboveSeconds = 8.0;

  // Decodes a sound file (WAV, OGG, FLAC: whatever libsndfile reads); null when it cannot. A
  // file longer than `streamAboveSeconds` whose length the header gives is only checked (its
  // first chunk decoded) and kept as a streamed clip.
  static std::shared_ptr<const AudioClip> Load(const std::string& path, std::string name,
                                               double streamAboveSeconds = kStreamAboveSeconds);
  // A plain sine tone with short fades, for sounds that have no recording yet.
  static std::shared_ptr<const AudioClip> Tone(std::string name, float frequency, float seconds,
                                               float volume = 0.5f);
};

}  // namespace platform
