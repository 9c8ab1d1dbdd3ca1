#pragma once

#include <map>
#include <memory>
#include <unordered_map>

#include "platform/audio/AudioBackend.hpp"
#include "platform/backend/sdl/OpenAlLibrary.hpp"

namespace platform {

// The real sound device through OpenAL Soft: one AL source per engine source, one AL buffer per
// clip (uploaded when a clip is first given to a source, dropped once no one holds the clip).
// A streamed clip (the music) is read from its file while it plays instead: each source playing
// one has its own decoder and a few buffers queued on it, refilled in `Update`, so that no more
// than a second of it is ever decoded. Made by CreateOpenAlAudio.
class OpenAlAudio final : public AudioBackend {
 public:
  // Null (with a log line) when OpenAL cannot be loaded or no device or context can be opened.
  static std::unique_ptr<OpenAlAudio> Open();
  // The same through the OpenAL functions given (which stay valid for the backend's life).
  static std::unique_ptr<OpenAlAudio> Open(const OpenAlLibrary& al);
  // On a device opened by the caller (a loopback device, in the tests), its context made with
  // `attributes` (null: the device's defaults); the backend closes the device.
  static std::unique_ptr<OpenAlAudio> OpenOn(const OpenAlLibrary& al, ALCdevice* device,
                                             const ALCint* attributes = nullptr);
  ~OpenAlAudio() override;
  OpenAlAudio(const OpenAlAudio&) = delete;
  OpenAlAudio& operator=(const OpenAlAudio&) = delete;

  SourceId CreateSource() override;
  void DestroySource(SourceId id) override;
  void SetClip(SourceId id, std::shared_ptr<const AudioClip> clip) override;
  void Play(SourceId id) override;
  void Stop(SourceId id) override;
  void Pause(SourceId id) override;
  void UnPause(SourceId id) override;
  bool IsPlaying(SourceId id) const override;
  void SetVolume(SourceId id, float volume) override;
  void SetPitch(SourceId id, float pitch) override;
  void SetLoop(SourceId id, bool loop) override;
  void Update(double realTime) override;

  std::size_t CachedBuffers() const { return buffers_.size(); }

  // Frames decoded into each of a streamed source's buffers, and how many buffers it queues.
  static constexpr int kStreamChunkFrames = 8192;
  static constexpr int kStreamBuffers = 4;

 private:
  struct Stream;  // a streamed clip's decoder and buffers (in the .cpp: it holds a SoundFileReader)
  struct Source {
    ALuint name = 0;
    std::shared_ptr<const AudioClip> clip;
    std::shared_ptr<Stream> stream;
  };
  struct Buffer {
    std::weak_ptr<const AudioClip> clip;
    ALuint name = 0;
  };

  OpenAlAudio(const OpenAlLibrary& al, ALCdevice* device, ALCcontext* context);
  const Source* Find(SourceId id) const;
  ALuint BufferFor(const std::shared_ptr<const AudioClip>& clip);
  ALint State(const Source& source) const;
  void DropStream(Source& source);
  void StartStream(Source& source);
  // Decodes the next chunk into `buffer` and queues it; false when the file has ended.
  bool FillAndQueue(Source& source, ALuint buffer);
  void FeedStream(Source& source);

  const OpenAlLibrary& al_;
  ALCdevice* device_;
  ALCcontext* context_;
  SourceId nextId_ = 1;
  std::map<SourceId, Source> sources_;
  std::unordered_map<const AudioClip*, Buffer> buffers_;
  bool disconnectReported_ = false;
};

}  // namespace platform
