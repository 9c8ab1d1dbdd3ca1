#include "platform/audio/AudioClip.hpp"

#ifndef __EMSCRIPTEN__
#include <sndfile.h>
#endif

#include <algorithm>
#include <cmath>

#include "platform/audio/SoundFileReader.hpp"
#include "platform/core/Math.hpp"
#include "platform/log/Log.hpp"

namespace platform {
namespace {

constexpr int kToneSampleRate = 44100;
constexpr double kToneFadeSeconds = 0.005;

}  // namespace

// The browser build reads its clips in backend/web/VorbisClip.cpp.
#ifndef __EMSCRIPTEN__
namespace {

constexpr sf_count_t kReadChunkFrames = 16384;

class SndfileReader final : public SoundFileReader {
 public:
  SndfileReader(SNDFILE* file, int channels) : file_(file), channels_(channels) {}
  ~SndfileReader() override { sf_close(file_); }
  SndfileReader(const SndfileReader&) = delete;
  SndfileReader& operator=(const SndfileReader&) = delete;

  int Channels() const override { return channels_; }
  std::int64_t Read(std::int16_t* out, std::int64_t frames) override {
    const sf_count_t got = sf_readf_short(file_, out, frames);
    return sf_error(file_) != SF_ERR_NO_ERROR ? -1 : got;
  }
  bool Rewind() override { return sf_seek(file_, 0, SEEK_SET) >= 0; }
  std::string Error() const override { return sf_strerror(file_); }

 private:
  SNDFILE* file_;
  int channels_;
};

}  // namespace

std::unique_ptr<SoundFileReader> SoundFileReader::Open(const std::string& path, std::string& error) {
  SF_INFO info{};
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
  if (file == nullptr) {
    error = sf_strerror(nullptr);
    return nullptr;
  }
  if (info.channels <= 0) {
    sf_close(file);
    error = "no channels";
    return nullptr;
  }
  return std::make_unique<SndfileReader>(file, info.channels);
}

std::shared_ptr<const AudioClip> AudioClip::Load(const std::string& path, std::string name,
                                                 double streamAboveSeconds) {
  SF_INFO info{};
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
  if (file == nullptr) {
    Log::Warning("audio: cannot read sound file " + path + ": " + sf_strerror(nullptr));
    return nullptr;
  }
  if (info.channels <= 0 || info.samplerate <= 0) {
    sf_close(file);
    Log::Warning("audio: sound file " + path + " has no channels or no sample rate");
    return nullptr;
  }
  auto clip = std::make_shared<AudioClip>();
  clip->name = std::move(name);
  clip->sampleRate = info.samplerate;
  clip->channels = info.channels;
  const auto channels = static_cast<std::size_t>(info.channels);
  const int subtype = info.format & SF_FORMAT_SUBMASK;
  if (info.seekable != 0 && info.frames > 0 &&
      static_cast<double>(info.frames) / info.samplerate > streamAboveSeconds) {
    // Its first chunk is decoded now, so that a file that cannot be decoded at all is refused
    // here, as a decoded clip would be, and not found out when it is first played.
    std::vector<short> chunk(static_cast<std::size_t>(kReadChunkFrames) * channels);
    const sf_count_t got = sf_readf_short(file, chunk.data(), kReadChunkFrames);
    const bool readable = got > 0 && sf_error(file) == SF_ERR_NO_ERROR;
    const std::string errorText = readable ? "" : sf_strerror(file);
    sf_close(file);
    if (!readable) {
      Log::Warning("audio: error while decoding " + path + ": " + errorText);
      return nullptr;
    }
    clip->streamPath = path;
    clip->frames = info.frames;
    return clip;
  }
  // The header's count, when it gives one, saves growing the vector (and its spare capacity).
  if (info.frames > 0 && static_cast<std::uint64_t>(info.frames) * channels <= (std::uint64_t{1} << 24)) {
    clip->samples.reserve(static_cast<std::size_t>(info.frames) * channels);
  }
  // Read in chunks: the frame count in the header is not trustworthy for every format.
  if (subtype == SF_FORMAT_FLOAT || subtype == SF_FORMAT_DOUBLE) {
    // libsndfile turns floating-point samples into shorts either unscaled or normalised to the
    // file's own peak (which changes its loudness); scaling here keeps full scale at full scale
    // and clips what lies beyond it.
    std::vector<float> chunk(static_cast<std::size_t>(kReadChunkFrames) * channels);
    for (;;) {
      const sf_count_t got = sf_readf_float(file, chunk.data(), kReadChunkFrames);
      if (got <= 0) break;
      for (std::size_t i = 0; i < static_cast<std::size_t>(got) * channels; ++i) {
        const float scaled = std::clamp(chunk[i] * 32768.0f, -32768.0f, 32767.0f);
        clip->samples.push_back(static_cast<std::int16_t>(std::lround(scaled)));
      }
    }
  } else {
    std::vector<short> chunk(static_cast<std::size_t>(kReadChunkFrames) * channels);
    for (;;) {
      const sf_count_t got = sf_readf_short(file, chunk.data(), kReadChunkFrames);
      if (got <= 0) break;
      clip->samples.insert(clip->samples.end(), chunk.begin(),
                           chunk.begin() + static_cast<std::ptrdiff_t>(got * info.channels));
    }
  }
  const int error = sf_error(file);
  const std::string errorText = error != SF_ERR_NO_ERROR ? sf_strerror(file) : "";
  sf_close(file);
  if (error != SF_ERR_NO_ERROR) {
    Log::Warning("audio: error while decoding " + path + ": " + errorText);
    return nullptr;
  }
  if (clip->samples.empty()) {
    Log::Warning("audio: sound file " + path + " holds no samples");
    return nullptr;
  }
  return clip;
}
#endif

std::shared_ptr<const AudioClip> AudioClip::Tone(std::string name, float frequency, float seconds,
                                                 float volume) {
  auto clip = std::make_shared<AudioClip>();
  clip->name = std::move(name);
  clip->sampleRate = kToneSampleRate;
  clip->channels = 1;
  const auto count = static_cast<std::size_t>(std::lround(std::max(0.0f, seconds) * kToneSampleRate));
  // Fades keep the tone from clicking where it starts and stops; a very short tone fades over
  // half its length each way.
  const std::size_t fade = std::min(static_cast<std::size_t>(kToneFadeSeconds * kToneSampleRate), count / 2);
  const double amplitude = Clamp(volume, 0.0f, 1.0f) * 32767.0;
  const double step = 2.0 * 3.14159265358979323846 * frequency / kToneSampleRate;
  clip->samples.resize(count);
  for (std::size_t i = 0; i < count; ++i) {
    double gain = 1.0;
    if (fade > 0) {
      const std::size_t fromEnd = count - 1 - i;
      gain = std::min(1.0, static_cast<double>(std::min(i, fromEnd)) / static_cast<double>(fade));
    }
    clip->samples[i] =
        static_cast<std::int16_t>(std::lround(amplitude * gain * std::sin(step * static_cast<double>(i))));
  }
  return clip;
}

}  // namespace platform
