#include "platform/backend/sdl/OpenAlAudio.hpp"

#if __has_include(<AL/alext.h>)
#include <AL/alext.h>
#else
// OpenAL over Web Audio (the browser build) has no extension header; ALC_EXT_disconnect's one
// name, as OpenAL Soft defines it (the extension is asked for before it is used).
#include <AL/alc.h>
#ifndef ALC_CONNECTED
#define ALC_CONNECTED 0x313
#endif
#endif

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "platform/audio/SoundFileReader.hpp"
#include "platform/backend/sdl/SdlBackend.hpp"
#include "platform/core/Math.hpp"
#include "platform/log/Log.hpp"

namespace platform {
namespace {

// OpenAL refuses a pitch of zero or less.
constexpr float kMinPitch = 0.01f;

// alGetError returns the recorded error and clears it, so the one logged here can stem from an
// earlier AL call whose result was not checked, not only from the step named in the message.
void ReportAlError(const OpenAlLibrary& al, const char* what) {
  const ALenum error = al.getError();
  if (error != AL_NO_ERROR) {
    Log::Warning(std::string("audio: ") + what + " failed (OpenAL error " + std::to_string(error) + ")");
  }
}

// Interleaved samples of `channels` channels as OpenAL plays them: mono and stereo as they are,
// anything wider mixed down to mono (into `mixed`).
const std::int16_t* Playable(const std::int16_t* samples, std::size_t count, int channels,
                             std::vector<std::int16_t>& mixed, std::size_t& playableCount, ALenum& format) {
  format = channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
  playableCount = count;
  if (channels <= 2) return samples;
  const auto width = static_cast<std::size_t>(channels);
  mixed.resize(count / width);
  for (std::size_t frame = 0; frame < mixed.size(); ++frame) {
    int sum = 0;
    for (std::size_t c = 0; c < width; ++c) sum += samples[frame * width + c];
    mixed[frame] = static_cast<std::int16_t>(sum / channels);
  }
  playableCount = mixed.size();
  return mixed.data();
}

}  // namespace

struct OpenAlAudio::Stream {
  std::unique_ptr<SoundFileReader> file;
  std::array<ALuint, kStreamBuffers> buffers{};
  std::vector<std::int16_t> chunk;
  std::vector<std::int16_t> mixed;
  bool loop = false;
  bool playing = false;  // asked to play, and not yet played to its end
  bool paused = false;
  bool ended = false;  // the file has been read to its end (not looping): the queue drains
  bool failed = false;  // a decoding error was reported; the stream plays no further
};

std::unique_ptr<OpenAlAudio> OpenAlAudio::Open() { return Open(OpenAl()); }

std::unique_ptr<OpenAlAudio> OpenAlAudio::Open(const OpenAlLibrary& al) {
  if (!al.error.empty()) {
    Log::Error("audio: " + al.error + "; running silent");
    return nullptr;
  }
  ALCdevice* device = al.openDevice(nullptr);
  if (device == nullptr) {
    Log::Info("audio: no sound device could be opened; running silent");
    return nullptr;
  }
  return OpenOn(al, device);
}

std::unique_ptr<OpenAlAudio> OpenAlAudio::OpenOn(const OpenAlLibrary& al, ALCdevice* device,
                                                 const ALCint* attributes) {
  if (device == nullptr) return nullptr;
  ALCcontext* context = al.createContext(device, attributes);
  if (context == nullptr || al.makeContextCurrent(context) != ALC_TRUE) {
    Log::Warning("audio: the sound device opened but gave no context; running silent");
    if (context != nullptr) al.destroyContext(context);
    al.closeDevice(device);
    return nullptr;
  }
  const ALCchar* name = al.deviceString(device, ALC_DEVICE_SPECIFIER);
  Log::Info(std::string("audio: OpenAL device \"") + (name != nullptr ? name : "?") + "\"");
  al.getError();
  return std::unique_ptr<OpenAlAudio>(new OpenAlAudio(al, device, context));
}

OpenAlAudio::OpenAlAudio(const OpenAlLibrary& al, ALCdevice* device, ALCcontext* context)
    : al_(al), device_(device), context_(context) {}

OpenAlAudio::~OpenAlAudio() {
  // Sources first (they hold buffers), then buffers, then the context and device; a buffer
  // still attached to a source cannot be deleted.
  for (auto& [id, source] : sources_) {
    al_.sourceStop(source.name);
    al_.sourcei(source.name, AL_BUFFER, 0);
    DropStream(source);
    al_.deleteSources(1, &source.name);
  }
  sources_.clear();
  for (auto& [clip, buffer] : buffers_) al_.deleteBuffers(1, &buffer.name);
  buffers_.clear();
  al_.makeContextCurrent(nullptr);
  al_.destroyContext(context_);
  al_.closeDevice(device_);
}

const OpenAlAudio::Source* OpenAlAudio::Find(SourceId id) const {
  auto found = sources_.find(id);
  return found != sources_.end() ? &found->second : nullptr;
}

SourceId OpenAlAudio::CreateSource() {
  Source source;
  al_.genSources(1, &source.name);
  // Ids start at 1, so the 0 returned here is never in the table and later calls with it find no
  // source.
  if (al_.getError() != AL_NO_ERROR) {
    Log::Warning("audio: OpenAL has no more sources; this one stays silent");
    return 0;
  }
  // The game's sounds are flat: no position, no distance fading.
  al_.sourcei(source.name, AL_SOURCE_RELATIVE, AL_TRUE);
  al_.source3f(source.name, AL_POSITION, 0, 0, 0);
  const SourceId id = nextId_++;
  sources_.emplace(id, std::move(source));
  return id;
}

void OpenAlAudio::DestroySource(SourceId id) {
  auto found = sources_.find(id);
  if (found == sources_.end()) return;
  al_.sourceStop(found->second.name);
  al_.sourcei(found->second.name, AL_BUFFER, 0);
  DropStream(found->second);
  al_.deleteSources(1, &found->second.name);
  sources_.erase(found);
}

ALuint OpenAlAudio::BufferFor(const std::shared_ptr<const AudioClip>& clip) {
  auto found = buffers_.find(clip.get());
  if (found != buffers_.end() && !found->second.clip.expired()) return found->second.name;

  std::vector<std::int16_t> mixed;
  std::size_t count = 0;
  ALenum format = AL_FORMAT_MONO16;
  const std::int16_t* samples =
      Playable(clip->samples.data(), clip->samples.size(), clip->channels, mixed, count, format);
  if (clip->channels <= 0 || clip->sampleRate <= 0 || count == 0) {
    Log::Warning("audio: clip \"" + clip->name + "\" has no samples to play");
    return 0;
  }
  ALuint name = 0;
  al_.genBuffers(1, &name);
  al_.bufferData(name, format, samples, static_cast<ALsizei>(count * sizeof(std::int16_t)), clip->sampleRate);
  if (al_.getError() != AL_NO_ERROR) {
    Log::Warning("audio: cannot upload clip \"" + clip->name + "\" to the sound device");
    al_.deleteBuffers(1, &name);
    return 0;
  }
  // A stale entry for the same address belonged to a clip that is gone and held by no source.
  if (found != buffers_.end()) {
    al_.deleteBuffers(1, &found->second.name);
    found->second = Buffer{clip, name};
  } else {
    buffers_.emplace(clip.get(), Buffer{clip, name});
  }
  return name;
}

void OpenAlAudio::SetClip(SourceId id, std::shared_ptr<const AudioClip> clip) {
  auto found = sources_.find(id);
  if (found == sources_.end()) return;
  Source& source = found->second;
  // A source cannot change its buffer while playing; giving it a new clip stops it.
  al_.sourceStop(source.name);
  al_.sourcei(source.name, AL_BUFFER, 0);
  DropStream(source);
  if (clip != nullptr && clip->Streamed()) {
    auto stream = std::make_shared<Stream>();
    std::string error;
    stream->file = SoundFileReader::Open(clip->streamPath, error);
    if (stream->file == nullptr || stream->file->Channels() != clip->channels) {
      Log::Warning("audio: cannot read sound file " + clip->streamPath + " to play it" +
                   (error.empty() ? "" : ": " + error));
      source.clip = nullptr;
      return;
    }
    al_.genBuffers(kStreamBuffers, stream->buffers.data());
    if (al_.getError() != AL_NO_ERROR) {
      Log::Warning("audio: no buffers on the sound device for \"" + clip->name + "\"");
      source.clip = nullptr;
      return;
    }
    stream->chunk.resize(static_cast<std::size_t>(kStreamChunkFrames) * static_cast<std::size_t>(clip->channels));
    // The stream loops by itself: AL_LOOPING would replay only the buffers queued.
    ALint looping = AL_FALSE;
    al_.getSourcei(source.name, AL_LOOPING, &looping);
    stream->loop = looping == AL_TRUE;
    al_.sourcei(source.name, AL_LOOPING, AL_FALSE);
    source.stream = std::move(stream);
    source.clip = std::move(clip);
    return;
  }
  const ALuint buffer = clip != nullptr ? BufferFor(clip) : 0;
  al_.sourcei(source.name, AL_BUFFER, static_cast<ALint>(buffer));
  ReportAlError(al_, "attaching a clip");
  source.clip = buffer != 0 ? std::move(clip) : nullptr;
}

void OpenAlAudio::DropStream(Source& source) {
  if (source.stream == nullptr) return;
  al_.deleteBuffers(kStreamBuffers, source.stream->buffers.data());
  // The AL source's looping stands for the stream's again.
  al_.sourcei(source.name, AL_LOOPING, source.stream->loop ? AL_TRUE : AL_FALSE);
  source.stream.reset();
}

bool OpenAlAudio::FillAndQueue(Source& source, ALuint buffer) {
  Stream& stream = *source.stream;
  if (stream.ended || stream.failed) return false;
  const int channels = source.clip->channels;
  std::int64_t filled = 0;
  bool rewound = false;
  while (filled < kStreamChunkFrames) {
    const std::int64_t got = stream.file->Read(stream.chunk.data() + filled * channels,
                                               kStreamChunkFrames - filled);
    if (got < 0) {
      Log::Warning("audio: error while decoding " + source.clip->streamPath + ": " + stream.file->Error());
      stream.failed = true;
      break;
    }
    if (got > 0) {
      filled += got;
      rewound = false;
      continue;
    }
    // The end of the file: a looping stream goes on from its start (once: a file that gives
    // nothing after a rewind has nothing to give).
    if (!stream.loop || rewound || !stream.file->Rewind()) {
      stream.ended = true;
      break;
    }
    rewound = true;
  }
  if (filled == 0) return false;
  std::size_t count = 0;
  ALenum format = AL_FORMAT_MONO16;
  const std::int16_t* samples = Playable(stream.chunk.data(), static_cast<std::size_t>(filled * channels),
                                         channels, stream.mixed, count, format);
  al_.bufferData(buffer, format, samples, static_cast<ALsizei>(count * sizeof(std::int16_t)),
                 source.clip->sampleRate);
  al_.sourceQueueBuffers(source.name, 1, &buffer);
  ReportAlError(al_, "queueing a streamed sound");
  return true;
}

void OpenAlAudio::StartStream(Source& source) {
  Stream& stream = *source.stream;
  al_.sourceStop(source.name);
  al_.sourcei(source.name, AL_BUFFER, 0);  // unqueues every buffer
  stream.ended = false;
  stream.paused = false;
  stream.playing = false;
  if (stream.failed || !stream.file->Rewind()) return;
  bool queued = false;
  for (ALuint buffer : stream.buffers) {
    if (!FillAndQueue(source, buffer)) break;
    queued = true;
  }
  if (!queued) return;
  al_.sourcePlay(source.name);
  ReportAlError(al_, "playing a source");
  stream.playing = true;
}

void OpenAlAudio::FeedStream(Source& source) {
  Stream& stream = *source.stream;
  if (!stream.playing || stream.paused) return;
  if (State(source) != AL_PLAYING) {
    // It has played everything queued: the file's end, or a frame so long that the next chunks
    // came too late. Then it goes on from the decoder's place, or ends with the file.
    al_.sourcei(source.name, AL_BUFFER, 0);
    bool queued = false;
    for (ALuint buffer : stream.buffers) {
      if (!FillAndQueue(source, buffer)) break;
      queued = true;
    }
    if (queued) {
      al_.sourcePlay(source.name);
    } else {
      stream.playing = false;
    }
    return;
  }
  ALint processed = 0;
  al_.getSourcei(source.name, AL_BUFFERS_PROCESSED, &processed);
  for (; processed > 0; --processed) {
    ALuint buffer = 0;
    al_.sourceUnqueueBuffers(source.name, 1, &buffer);
    if (buffer == 0 || !FillAndQueue(source, buffer)) break;
  }
}

void OpenAlAudio::Play(SourceId id) {
  auto found = sources_.find(id);
  if (found == sources_.end() || found->second.clip == nullptr) return;
  if (found->second.stream != nullptr) {
    StartStream(found->second);
    return;
  }
  const Source* source = &found->second;
  // Rewinding first: alSourcePlay on a paused source would resume it instead.
  al_.sourceRewind(source->name);
  al_.sourcePlay(source->name);
  ReportAlError(al_, "playing a source");
}

void OpenAlAudio::Stop(SourceId id) {
  const Source* source = Find(id);
  if (source == nullptr) return;
  al_.sourceStop(source->name);
  if (source->stream != nullptr) {
    source->stream->playing = false;
    source->stream->paused = false;
  }
}

void OpenAlAudio::Pause(SourceId id) {
  const Source* source = Find(id);
  if (source == nullptr) return;
  if (source->stream != nullptr) {
    if (!source->stream->playing || source->stream->paused) return;
    source->stream->paused = true;
  } else if (State(*source) != AL_PLAYING) {
    return;
  }
  al_.sourcePause(source->name);
}

void OpenAlAudio::UnPause(SourceId id) {
  const Source* source = Find(id);
  if (source == nullptr) return;
  if (source->stream != nullptr) {
    if (!source->stream->paused) return;
    source->stream->paused = false;
  } else if (State(*source) != AL_PAUSED) {
    return;
  }
  al_.sourcePlay(source->name);
}

ALint OpenAlAudio::State(const Source& source) const {
  // If the query fails this value stands, and the source counts as neither playing nor paused.
  ALint state = AL_INITIAL;
  al_.getSourcei(source.name, AL_SOURCE_STATE, &state);
  return state;
}

bool OpenAlAudio::IsPlaying(SourceId id) const {
  const Source* source = Find(id);
  if (source == nullptr) return false;
  if (source->stream != nullptr) {
    // Between two Updates a stream that ran dry still plays; one whose file has ended plays
    // until its last buffer has.
    const Stream& stream = *source->stream;
    return stream.playing && !stream.paused && (!stream.ended || State(*source) == AL_PLAYING);
  }
  return State(*source) == AL_PLAYING;
}

void OpenAlAudio::SetVolume(SourceId id, float volume) {
  if (const Source* source = Find(id)) al_.sourcef(source->name, AL_GAIN, Clamp(volume, 0.0f, 1.0f));
}

void OpenAlAudio::SetPitch(SourceId id, float pitch) {
  if (const Source* source = Find(id)) al_.sourcef(source->name, AL_PITCH, std::max(pitch, kMinPitch));
}

void OpenAlAudio::SetLoop(SourceId id, bool loop) {
  const Source* source = Find(id);
  if (source == nullptr) return;
  if (source->stream != nullptr) {
    source->stream->loop = loop;
  } else {
    al_.sourcei(source->name, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
  }
}

void OpenAlAudio::Update(double /*realTime*/) {
  for (auto& [id, source] : sources_) {
    if (source.stream != nullptr) FeedStream(source);
  }
  // Buffers of clips nobody holds any more: no source can have them attached, since a source
  // keeps its clip alive.
  for (auto it = buffers_.begin(); it != buffers_.end();) {
    if (it->second.clip.expired()) {
      al_.deleteBuffers(1, &it->second.name);
      it = buffers_.erase(it);
    } else {
      ++it;
    }
  }
  if (!disconnectReported_ && al_.deviceHasExtension(device_, "ALC_EXT_disconnect") == ALC_TRUE) {
    ALCint connected = ALC_TRUE;
    al_.deviceIntegers(device_, ALC_CONNECTED, 1, &connected);
    if (connected == ALC_FALSE) {
      disconnectReported_ = true;
      Log::Warning("audio: the sound device was disconnected; sounds are silent from now on");
    }
  }
}

std::unique_ptr<AudioBackend> CreateOpenAlAudio() { return OpenAlAudio::Open(); }

}  // namespace platform
