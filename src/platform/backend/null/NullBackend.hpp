#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioBackend.hpp"
#include "platform/render/VideoBackend.hpp"

namespace platform {

// The headless screen: no window. It keeps what the last frame drew and the events that tests
// or scripts push, so that tests can read "what is on the screen".
class NullVideo : public VideoBackend {
 public:
  NullVideo(int width = 540, int height = 960) : width_(width), height_(height) {}

  int Width() const override { return width_; }
  int Height() const override { return height_; }
  void Resize(int width, int height) { width_ = width, height_ = height; }
  void PollEvents(std::vector<InputEvent>& out) override;
  void Present(const RenderFrame& frame) override;
  // There are no pixels to save without a window: refused with a log line.
  bool SaveScreenshot(const std::string& path) override;
  // No window: the clipboard is kept in memory, for the tests to read.
  bool SetClipboardText(const std::string& text) override {
    clipboard_ = text;
    return true;
  }
  std::string ClipboardText() const override { return clipboard_; }
  // No window: counted, for the tests to read.
  void RaiseWindow() override { ++raised_; }
  int TimesRaised() const { return raised_; }

  // Recording is on by default, so that tests can read what was drawn; a headless run with no
  // reader switches it off and the engine skips drawing.
  void SetRecording(bool recording) { recording_ = recording; }
  bool WantsFrames() const override { return recording_; }

 private:
  std::string clipboard_;
  int raised_ = 0;

 public:
  void PushEvent(const InputEvent& event) { pending_.push_back(event); }
  const RenderFrame& LastFrame() const { return last_; }
  std::int64_t FramesPresented() const { return presented_; }
  // The items of the last frame drawn for the object of that name.
  std::vector<const DrawItem*> ItemsOf(const std::string& objectName) const;

 private:
  int width_, height_;
  std::vector<InputEvent> pending_;
  RenderFrame last_;
  std::int64_t presented_ = 0;
  bool recording_ = true;
};

// The headless sound device: no sound, but every source's state as a real device would have it,
// and a record of every start, so that tests can read which sounds played at what volume and
// pitch. A source stops by itself when its clip has played through (at its pitch) unless it
// loops; a source without a clip never plays.
class NullAudio : public AudioBackend {
 public:
  struct Source {
    std::shared_ptr<const AudioClip> clip;
    bool playing = false;
    bool paused = false;
    bool loop = false;
    float volume = 1;
    float pitch = 1;
    double startedAt = 0;  // real time of the last start, shifted by pauses
    double pausedAt = 0;
    int plays = 0;
  };
  struct PlayRecord {
    SourceId source;
    std::string clip;
    float volume;
    float pitch;
    double time;
  };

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

  const Source* Find(SourceId id) const;
  const std::map<SourceId, Source>& Sources() const { return sources_; }
  const std::vector<PlayRecord>& Plays() const { return plays_; }
  // Names of the clips of the sources that are playing now.
  std::vector<std::string> PlayingClips() const;

 private:
  std::map<SourceId, Source> sources_;
  std::vector<PlayRecord> plays_;
  SourceId next_ = 1;
  double now_ = 0;
};

}  // namespace platform
