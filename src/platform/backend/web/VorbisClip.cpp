// The browser build's sound decoder: the game's clips are Ogg Vorbis, read with libvorbisfile
// alone. libsndfile (with FLAC, Opus and the Vorbis encoder it brings) would be a third of the
// page's program for formats the game does not ship; a clip in another format is refused with
// a clear line, as an unreadable file is on the desktop. Long clips (the music) are streamed
// here as on the desktop, through the same reader seam: decoded whole, 23 s of stereo would be
// 4 MB of the page's memory held once here and again by Web Audio.
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.hpp"
#include "platform/audio/SoundFileReader.hpp"
#include "platform/log/Log.hpp"

namespace platform {
namespace {

std::string VorbisError(int code) {
  switch (code) {
    case OV_EREAD: return "a read failed";
    case OV_ENOTVORBIS: return "not an Ogg Vorbis file (the browser build reads only those)";
    case OV_EVERSION: return "an unknown Vorbis version";
    case OV_EBADHEADER: return "a damaged Vorbis header";
    case OV_EFAULT: return "an internal decoder fault";
    case OV_HOLE: return "a gap in the data";
    case OV_EBADLINK: return "a damaged stream";
    default: return "error " + std::to_string(code);
  }
}

class VorbisReader final : public SoundFileReader {
 public:
  VorbisReader() = default;
  ~VorbisReader() override {
    if (open_) ov_clear(&file_);
  }
  // The decoder's state points into itself, so it is opened in place and never copied.
  int Open(const std::string& path) {
    const int opened = ov_fopen(path.c_str(), &file_);
    open_ = opened == 0;
    return opened;
  }
  VorbisReader(const VorbisReader&) = delete;
  VorbisReader& operator=(const VorbisReader&) = delete;

  int Channels() const override {
    const vorbis_info* info = ov_info(&file_, -1);
    return info != nullptr ? info->channels : 0;
  }
  std::int64_t Read(std::int16_t* out, std::int64_t frames) override {
    const int channels = Channels();
    if (channels <= 0) return 0;
    const long bytesPerFrame = 2L * channels;
    std::int64_t filled = 0;
    char* into = reinterpret_cast<char*>(out);
    while (filled < frames) {
      const long room = static_cast<long>(std::min<std::int64_t>(frames - filled, 16384)) * bytesPerFrame;
      int section = 0;
      const long got = ov_read(&file_, into + filled * bytesPerFrame, static_cast<int>(room), 0, 2, 1, &section);
      if (got == 0) break;
      if (got == OV_HOLE) continue;  // a gap is skipped, as a player would
      if (got < 0) {
        error_ = VorbisError(static_cast<int>(got));
        return -1;
      }
      filled += got / bytesPerFrame;
    }
    return filled;
  }
  bool Rewind() override { return ov_pcm_seek(&file_, 0) == 0; }
  std::string Error() const override { return error_; }

 private:
  mutable OggVorbis_File file_{};  // ov_info takes it by pointer, without changing it
  bool open_ = false;
  std::string error_;
};

}  // namespace

std::unique_ptr<SoundFileReader> SoundFileReader::Open(const std::string& path, std::string& error) {
  auto reader = std::make_unique<VorbisReader>();
  const int opened = reader->Open(path);
  if (opened != 0) {
    error = VorbisError(opened);
    return nullptr;
  }
  if (reader->Channels() <= 0) {
    error = "no channels";
    return nullptr;
  }
  return reader;
}

std::shared_ptr<const AudioClip> AudioClip::Load(const std::string& path, std::string name,
                                                 double streamAboveSeconds) {
  OggVorbis_File file;
  const int opened = ov_fopen(path.c_str(), &file);
  if (opened != 0) {
    Log::Warning("audio: cannot read sound file " + path + ": " + VorbisError(opened));
    return nullptr;
  }
  const vorbis_info* info = ov_info(&file, -1);
  if (info == nullptr || info->channels <= 0 || info->rate <= 0) {
    ov_clear(&file);
    Log::Warning("audio: sound file " + path + " has no channels or no sample rate");
    return nullptr;
  }
  auto clip = std::make_shared<AudioClip>();
  clip->name = std::move(name);
  clip->sampleRate = static_cast<int>(info->rate);
  clip->channels = info->channels;
  const ogg_int64_t total = ov_seekable(&file) != 0 ? ov_pcm_total(&file, -1) : OV_EINVAL;
  if (total > 0 && static_cast<double>(total) / static_cast<double>(info->rate) > streamAboveSeconds) {
    // Its first chunk is decoded now, so that a file that cannot be decoded at all is refused
    // here, as a decoded clip would be, and not found out when it is first played.
    ov_clear(&file);
    std::string error;
    const auto reader = SoundFileReader::Open(path, error);
    std::vector<std::int16_t> first(4096 * static_cast<std::size_t>(clip->channels));
    if (reader == nullptr || reader->Read(first.data(), 4096) <= 0) {
      if (reader != nullptr) error = reader->Error().empty() ? "no samples" : reader->Error();
      Log::Warning("audio: error while decoding " + path + ": " + error);
      return nullptr;
    }
    clip->streamPath = path;
    clip->frames = total;
    return clip;
  }
  std::vector<char> chunk(64 * 1024);
  int section = 0;
  for (;;) {
    // 16-bit little-endian signed samples, interleaved, as the clips hold them.
    const long got = ov_read(&file, chunk.data(), static_cast<int>(chunk.size()), 0, 2, 1, &section);
    if (got == 0) break;
    if (got < 0) {
      if (got == OV_HOLE) continue;  // a gap is skipped, as a player would
      ov_clear(&file);
      Log::Warning("audio: error while decoding " + path + ": " + VorbisError(static_cast<int>(got)));
      return nullptr;
    }
    const auto* samples = reinterpret_cast<const std::int16_t*>(chunk.data());
    clip->samples.insert(clip->samples.end(), samples, samples + got / 2);
  }
  ov_clear(&file);
  if (clip->samples.empty()) {
    Log::Warning("audio: sound file " + path + " holds no samples");
    return nullptr;
  }
  return clip;
}

}  // namespace platform
