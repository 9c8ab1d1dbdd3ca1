// The sound device opened on a thread of its own: sources made and played before it is there
// move onto it with their state the frame it arrives; without one the game stays silent.
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <memory>
#include <thread>

#include "platform/audio/AudioClip.hpp"
#include "platform/backend/null/DeferredAudio.hpp"

namespace platform {
namespace {

// An opener the test lets finish: it hands over a NullAudio as "the device" (which records
// every start) once the test releases it, or nothing.
struct HeldOpener {
  std::promise<bool> release;  // true: a device opens; false: none can be opened
  NullAudio* device = nullptr;
  DeferredAudio::Opener Opener() {
    return [this, released = release.get_future().share()]() -> std::unique_ptr<AudioBackend> {
      if (!released.get()) return nullptr;
      auto made = std::make_unique<NullAudio>();
      device = made.get();
      return made;
    };
  }
};

TEST(DeferredAudioTest, SourcesFromBeforeTheDeviceMoveOntoItWithTheirState) {
  HeldOpener opener;
  DeferredAudio audio(opener.Opener());
  const auto music = AudioClip::Tone("music", 220, 30.0f);
  const auto hit = AudioClip::Tone("hit", 880, 0.1f);
  const auto tick = AudioClip::Tone("tick", 660, 10.0f);

  const SourceId looping = audio.CreateSource();
  audio.SetClip(looping, music);
  audio.SetLoop(looping, true);
  audio.SetVolume(looping, 0.4f);
  audio.SetPitch(looping, 1.025f);
  audio.Play(looping);
  const SourceId done = audio.CreateSource();  // played through before the device came
  audio.SetClip(done, hit);
  audio.Play(done);
  const SourceId paused = audio.CreateSource();
  audio.SetClip(paused, tick);
  audio.Play(paused);
  audio.Pause(paused);
  const SourceId gone = audio.CreateSource();
  audio.DestroySource(gone);

  audio.Update(0.5);  // still opening: the sources keep their state without a device
  EXPECT_FALSE(audio.Settled());
  EXPECT_TRUE(audio.IsPlaying(looping));
  EXPECT_FALSE(audio.IsPlaying(done));

  opener.release.set_value(true);
  while (!audio.Settled()) audio.Update(0.6);
  ASSERT_NE(audio.Device(), nullptr);
  ASSERT_EQ(audio.Device(), opener.device);
  NullAudio& device = *opener.device;
  ASSERT_EQ(device.Sources().size(), 3u) << "the three living sources, not the destroyed one";

  // The music starts on the device with its loop, volume and pitch; the sound that had ended
  // is not played again; the paused one waits paused.
  ASSERT_EQ(device.Plays().size(), 2u);
  EXPECT_EQ(device.Plays()[0].clip, "music");
  EXPECT_FLOAT_EQ(device.Plays()[0].volume, 0.4f);
  EXPECT_FLOAT_EQ(device.Plays()[0].pitch, 1.025f);
  EXPECT_EQ(device.Plays()[1].clip, "tick");
  EXPECT_TRUE(audio.IsPlaying(looping));
  EXPECT_FALSE(audio.IsPlaying(done));
  EXPECT_FALSE(audio.IsPlaying(paused));

  // From now on every call reaches the device, sources made later included.
  audio.UnPause(paused);
  EXPECT_TRUE(audio.IsPlaying(paused));
  const SourceId later = audio.CreateSource();
  audio.SetClip(later, hit);
  audio.Play(later);
  EXPECT_TRUE(audio.IsPlaying(later));
  EXPECT_EQ(device.Plays().back().clip, "hit");
  audio.Stop(looping);
  EXPECT_FALSE(audio.IsPlaying(looping));
  audio.DestroySource(later);
  EXPECT_EQ(device.Sources().size(), 3u);
}

TEST(DeferredAudioTest, WithoutADeviceTheSourcesStaySilentButKeepTheirState) {
  HeldOpener opener;
  DeferredAudio audio(opener.Opener());
  opener.release.set_value(false);
  const SourceId s = audio.CreateSource();
  audio.SetClip(s, AudioClip::Tone("beep", 440, 0.2f));
  audio.Play(s);
  while (!audio.Settled()) audio.Update(0.0);
  EXPECT_EQ(audio.Device(), nullptr);
  EXPECT_TRUE(audio.IsPlaying(s));
  audio.Update(0.5);
  EXPECT_FALSE(audio.IsPlaying(s)) << "a clip that played through stops, as on a device";
}

// A device asked to open in a later frame is not looked for before that frame's Update, and the
// sources made until then move onto it as they would onto one opened at once; a game that ends
// before that frame never opens one.
TEST(DeferredAudioTest, ADeviceOpenedInALaterFrameIsNotLookedForBefore) {
  std::atomic<int> openings{0};
  const auto opener = [&openings]() -> std::unique_ptr<AudioBackend> {
    ++openings;
    return std::make_unique<NullAudio>();
  };
  {
    DeferredAudio early(opener, 3);
    early.Update(0.0);
    early.Update(0.016);
  }
  EXPECT_EQ(openings, 0) << "closed before its third frame";

  DeferredAudio audio(opener, 2);
  const SourceId music = audio.CreateSource();
  audio.SetClip(music, AudioClip::Tone("music", 220, 30.0f));
  audio.SetLoop(music, true);
  audio.Play(music);
  audio.Update(0.0);
  EXPECT_FALSE(audio.Started());
  EXPECT_FALSE(audio.Settled());
  EXPECT_EQ(openings, 0);
  audio.Update(0.016);
  EXPECT_TRUE(audio.Started());
  while (!audio.Settled()) audio.Update(0.032);
  EXPECT_EQ(openings, 1);
  auto* device = dynamic_cast<NullAudio*>(audio.Device());
  ASSERT_NE(device, nullptr);
  ASSERT_EQ(device->Sources().size(), 1u);
  EXPECT_TRUE(device->Sources().begin()->second.playing) << "the music plays on the device";
  EXPECT_TRUE(audio.IsPlaying(music));
}

// The device made by an opening still under way when the game closes is closed with it, not
// left to the thread.
TEST(DeferredAudioTest, GoingAwayWhileTheDeviceStillOpensClosesThatDevice) {
  struct Device : NullAudio {
    explicit Device(std::atomic<bool>& closed) : closed_(closed) {}
    ~Device() override { closed_ = true; }
    std::atomic<bool>& closed_;
  };
  std::atomic<bool> opened{false};
  std::atomic<bool> closed{false};
  std::promise<void> release;
  auto audio = std::make_unique<DeferredAudio>(
      [&, released = release.get_future().share()]() -> std::unique_ptr<AudioBackend> {
        released.wait();
        opened = true;
        return std::make_unique<Device>(closed);
      });
  std::thread releaser([&release] { release.set_value(); });
  audio.reset();
  releaser.join();
  EXPECT_TRUE(opened);
  EXPECT_TRUE(closed);
}

}  // namespace
}  // namespace platform
