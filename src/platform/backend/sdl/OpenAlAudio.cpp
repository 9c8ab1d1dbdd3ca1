#include "platform/backend/sdl/OpenAlAudio.hpp"

#include <AL/alext.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/backend/sdl/SdlBackend.hpp"
#include "platform/core/Math.hpp"
#include "platform/log/Log.hpp"

namespace platform {
namespace {

// OpenAL refuses a pitch of zero or less.
constexpr float kMinPitch = 0.01f;

void ReportAlError(const char* what) {
  const ALenum error = alGetError();
  if (error != AL_NO_ERROR) {
    Log::Warning(std::string("audio: ") + what + " failed (OpenAL error " + std::to_string(error) + ")");
  }
}

}  // namespace

std::unique_ptr<OpenAlAudio> OpenAlAudio::Open() {
  ALCdevice* device = alcOpenDevice(nullptr);
  if (device == nullptr) {
    Log::Info("audio: no sound device could be opened; running silent");
    return nullptr;
  }
  ALCcontext* context = alcCreateContext(device, nullptr);
  if (context == nullptr || alcMakeContextCurrent(context) != ALC_TRUE) {
    Log::Warning("audio: the sound device opened but gave no context; running silent");
    if (context != nullptr) alcDestroyContext(context);
    alcCloseDevice(device);
    return nullptr;
  }
  const ALCchar* name = alcGetString(device, ALC_DEVICE_SPECIFIER);
  Log::Info(std::string("audio: OpenAL device \"") + (name != nullptr ? name : "?") + "\"");
  alGetError();
  return std::unique_ptr<OpenAlAudio>(new OpenAlAudio(device, context));
}

OpenAlAudio::OpenAlAudio(ALCdevice* device, ALCcontext* context) : device_(device), context_(context) {}

OpenAlAudio::~OpenAlAudio() {
  // Sources first (they hold buffers), then buffers, then the context and device; a buffer
  // still attached to a source cannot be deleted.
  for (auto& [id, source] : sources_) {
    alSourceStop(source.name);
    alSourcei(source.name, AL_BUFFER, 0);
    alDeleteSources(1, &source.name);
  }
  sources_.clear();
  for (auto& [clip, buffer] : buffers_) alDeleteBuffers(1, &buffer.name);
  buffers_.clear();
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(context_);
  alcCloseDevice(device_);
}

const OpenAlAudio::Source* OpenAlAudio::Find(SourceId id) const {
  auto found = sources_.find(id);
  return found != sources_.end() ? &found->second : nullptr;
}

SourceId OpenAlAudio::CreateSource() {
  Source source;
  alGenSources(1, &source.name);
  if (alGetError() != AL_NO_ERROR) {
    Log::Warning("audio: OpenAL has no more sources; this one stays silent");
    return 0;
  }
  // The game's sounds are flat: no position, no distance fading.
  alSourcei(source.name, AL_SOURCE_RELATIVE, AL_TRUE);
  alSource3f(source.name, AL_POSITION, 0, 0, 0);
  const SourceId id = nextId_++;
  sources_.emplace(id, std::move(source));
  return id;
}

void OpenAlAudio::DestroySource(SourceId id) {
  auto found = sources_.find(id);
  if (found == sources_.end()) return;
  alSourceStop(found->second.name);
  alSourcei(found->second.name, AL_BUFFER, 0);
  alDeleteSources(1, &found->second.name);
  sources_.erase(found);
}

ALuint OpenAlAudio::BufferFor(const std::shared_ptr<const AudioClip>& clip) {
  auto found = buffers_.find(clip.get());
  if (found != buffers_.end() && !found->second.clip.expired()) return found->second.name;

  // OpenAL plays mono and stereo; anything wider is mixed down to mono.
  const std::vector<std::int16_t>* samples = &clip->samples;
  std::vector<std::int16_t> mixed;
  ALenum format = clip->channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
  if (clip->channels > 2) {
    const auto channels = static_cast<std::size_t>(clip->channels);
    mixed.resize(clip->samples.size() / channels);
    for (std::size_t frame = 0; frame < mixed.size(); ++frame) {
      int sum = 0;
      for (std::size_t c = 0; c < channels; ++c) sum += clip->samples[frame * channels + c];
      mixed[frame] = static_cast<std::int16_t>(sum / static_cast<int>(channels));
    }
    samples = &mixed;
  }
  if (clip->channels <= 0 || clip->sampleRate <= 0 || samples->empty()) {
    Log::Warning("audio: clip \"" + clip->name + "\" has no samples to play");
    return 0;
  }
  ALuint name = 0;
  alGenBuffers(1, &name);
  alBufferData(name, format, samples->data(), static_cast<ALsizei>(samples->size() * sizeof(std::int16_t)),
               clip->sampleRate);
  if (alGetError() != AL_NO_ERROR) {
    Log::Warning("audio: cannot upload clip \"" + clip->name + "\" to the sound device");
    alDeleteBuffers(1, &name);
    return 0;
  }
  // A stale entry for the same address belonged to a clip that is gone and held by no source.
  if (found != buffers_.end()) {
    alDeleteBuffers(1, &found->second.name);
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
  alSourceStop(source.name);
  const ALuint buffer = clip != nullptr ? BufferFor(clip) : 0;
  alSourcei(source.name, AL_BUFFER, static_cast<ALint>(buffer));
  ReportAlError("attaching a clip");
  source.clip = buffer != 0 ? std::move(clip) : nullptr;
}

void OpenAlAudio::Play(SourceId id) {
  const Source* source = Find(id);
  if (source == nullptr || source->clip == nullptr) return;
  // Rewinding first: alSourcePlay on a paused source would resume it instead.
  alSourceRewind(source->name);
  alSourcePlay(source->name);
  ReportAlError("playing a source");
}

void OpenAlAudio::Stop(SourceId id) {
  if (const Source* source = Find(id)) alSourceStop(source->name);
}

void OpenAlAudio::Pause(SourceId id) {
  const Source* source = Find(id);
  if (source != nullptr && State(*source) == AL_PLAYING) alSourcePause(source->name);
}

void OpenAlAudio::UnPause(SourceId id) {
  const Source* source = Find(id);
  if (source != nullptr && State(*source) == AL_PAUSED) alSourcePlay(source->name);
}

ALint OpenAlAudio::State(const Source& source) const {
  ALint state = AL_INITIAL;
  alGetSourcei(source.name, AL_SOURCE_STATE, &state);
  return state;
}

bool OpenAlAudio::IsPlaying(SourceId id) const {
  const Source* source = Find(id);
  return source != nullptr && State(*source) == AL_PLAYING;
}

void OpenAlAudio::SetVolume(SourceId id, float volume) {
  if (const Source* source = Find(id)) alSourcef(source->name, AL_GAIN, Clamp(volume, 0.0f, 1.0f));
}

void OpenAlAudio::SetPitch(SourceId id, float pitch) {
  if (const Source* source = Find(id)) alSourcef(source->name, AL_PITCH, std::max(pitch, kMinPitch));
}

void OpenAlAudio::SetLoop(SourceId id, bool loop) {
  if (const Source* source = Find(id)) alSourcei(source->name, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
}

void OpenAlAudio::Update(double /*realTime*/) {
  // Buffers of clips nobody holds any more: no source can have them attached, since a source
  // keeps its clip alive.
  for (auto it = buffers_.begin(); it != buffers_.end();) {
    if (it->second.clip.expired()) {
      alDeleteBuffers(1, &it->second.name);
      it = buffers_.erase(it);
    } else {
      ++it;
    }
  }
  if (!disconnectReported_ && alcIsExtensionPresent(device_, "ALC_EXT_disconnect") == ALC_TRUE) {
    ALCint connected = ALC_TRUE;
    alcGetIntegerv(device_, ALC_CONNECTED, 1, &connected);
    if (connected == ALC_FALSE) {
      disconnectReported_ = true;
      Log::Warning("audio: the sound device was disconnected; sounds are silent from now on");
    }
  }
}

std::unique_ptr<AudioBackend> CreateOpenAlAudio() { return OpenAlAudio::Open(); }

}  // namespace platform
