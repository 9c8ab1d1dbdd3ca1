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
#include <string>
#include <vector>

#include "platform/backend/sdl/SdlBackend.hpp"
#include "platform/core/Math.hpp"
#include "platform/log/Log.hpp"

namespace platform {
namespace {

// OpenAL refuses a pitch of zero or less.
constexpr float kMinPitch = 0.01f;

void ReportAlError(const OpenAlLibrary& al, const char* what) {
  const ALenum error = al.getError();
  if (error != AL_NO_ERROR) {
    Log::Warning(std::string("audio: ") + what + " failed (OpenAL error " + std::to_string(error) + ")");
  }
}

}  // namespace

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
  ALCcontext* context = al.createContext(device, nullptr);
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
  al_.deleteSources(1, &found->second.name);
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
  al_.genBuffers(1, &name);
  al_.bufferData(name, format, samples->data(), static_cast<ALsizei>(samples->size() * sizeof(std::int16_t)),
                 clip->sampleRate);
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
  const ALuint buffer = clip != nullptr ? BufferFor(clip) : 0;
  al_.sourcei(source.name, AL_BUFFER, static_cast<ALint>(buffer));
  ReportAlError(al_, "attaching a clip");
  source.clip = buffer != 0 ? std::move(clip) : nullptr;
}

void OpenAlAudio::Play(SourceId id) {
  const Source* source = Find(id);
  if (source == nullptr || source->clip == nullptr) return;
  // Rewinding first: alSourcePlay on a paused source would resume it instead.
  al_.sourceRewind(source->name);
  al_.sourcePlay(source->name);
  ReportAlError(al_, "playing a source");
}

void OpenAlAudio::Stop(SourceId id) {
  if (const Source* source = Find(id)) al_.sourceStop(source->name);
}

void OpenAlAudio::Pause(SourceId id) {
  const Source* source = Find(id);
  if (source != nullptr && State(*source) == AL_PLAYING) al_.sourcePause(source->name);
}

void OpenAlAudio::UnPause(SourceId id) {
  const Source* source = Find(id);
  if (source != nullptr && State(*source) == AL_PAUSED) al_.sourcePlay(source->name);
}

ALint OpenAlAudio::State(const Source& source) const {
  ALint state = AL_INITIAL;
  al_.getSourcei(source.name, AL_SOURCE_STATE, &state);
  return state;
}

bool OpenAlAudio::IsPlaying(SourceId id) const {
  const Source* source = Find(id);
  return source != nullptr && State(*source) == AL_PLAYING;
}

void OpenAlAudio::SetVolume(SourceId id, float volume) {
  if (const Source* source = Find(id)) al_.sourcef(source->name, AL_GAIN, Clamp(volume, 0.0f, 1.0f));
}

void OpenAlAudio::SetPitch(SourceId id, float pitch) {
  if (const Source* source = Find(id)) al_.sourcef(source->name, AL_PITCH, std::max(pitch, kMinPitch));
}

void OpenAlAudio::SetLoop(SourceId id, bool loop) {
  if (const Source* source = Find(id)) al_.sourcei(source->name, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
}

void OpenAlAudio::Update(double /*realTime*/) {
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
