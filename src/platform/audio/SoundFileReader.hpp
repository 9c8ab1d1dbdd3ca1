#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace platform {

// A sound file read from its start, a few 16-bit interleaved frames at a time: how a streamed
// clip is played. The desktop reads through libsndfile (AudioClip.cpp), the browser build
// through libvorbisfile (backend/web/VorbisClip.cpp), so the sound device's streaming is the
// same code in both.
class SoundFileReader {
 public:
  virtual ~SoundFileReader() = default;

  // Null, with `error` saying why, when the file cannot be opened as a sound.
  static std::unique_ptr<SoundFileReader> Open(const std::string& path, std::string& error);

  virtual int Channels() const = 0;
  // Reads up to `frames` frames into `out` (room for frames * Channels() samples): how many it
  // read, 0 at the end of the file, -1 on a decoding error (then Error() says what).
  virtual std::int64_t Read(std::int16_t* out, std::int64_t frames) = 0;
  // Back to the first frame; false when the file cannot go there.
  virtual bool Rewind() = 0;
  virtual std::string Error() const = 0;
};

}  // namespace platform
