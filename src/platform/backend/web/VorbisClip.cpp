// The browser build's sound decoder: the game's clips are Ogg Vorbis, read with libvorbisfile
// alone. libsndfile (with FLAC, Opus and the Vorbis encoder it brings) would be a third of the
// page's program for formats the game does not ship; a clip in another format is refused with
// a clear line, as an unreadable file is on the desktop.
#include <vorbis/vorbisfile.h>

#include <string>
#include <vector>

#include "platform/audio/AudioClip.hpp"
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

}  // namespace

std::shared_ptr<const AudioClip> AudioClip::Load(const std::string& path, std::string name) {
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
