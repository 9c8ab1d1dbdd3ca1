/*
 * Checks AudioSource against a null audio device that records what it is told, so no sound
 * hardware is needed. The fixture builds an engine on null backends, makes sources on its objects
 * and steps it in frames of 1/60 s to let clips run out. The tests compare what a source reports
 * with what the device holds, found by the source's device id. The device's list of plays is not
 * cleared between checks, so the expected counts are totals since the start of the test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/audio/AudioSource.hpp"
#include "platform/backend/null/NullBackend.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/log/Log.hpp"

namespace platform::test {
namespace {

// Durations below are counted in these frames: 0.1 s is six of them, 0.5 s is thirty.
constexpr double kFrame = 1.0 / 60.0;

// A bare engine on the null backends; `audio_` is the device the sources reach.
class AudioSourceTest : public ::testing::Test {
 protected:
  AudioSourceTest()
      : audio_(new NullAudio()),
        engine_(std::make_unique<NullVideo>(540, 960), std::unique_ptr<AudioBackend>(audio_), nullptr),
        klik_(AudioClip::Tone("klik", 880, 0.1f)),
        muzika_(AudioClip::Tone("muzika", 220, 0.5f)) {}

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine_.Step(kFrame);
  }
  // ASSERT cannot be used in a function that returns a value. A missing device source is recorded
  // as a failure, and the static empty one gives the reference something valid to name.
  const NullAudio::Source& Device(const AudioSource& source) const {
    const NullAudio::Source* s = audio_->Find(source.DeviceSource());
    EXPECT_NE(s, nullptr);
    static const NullAudio::Source kMissing{};
    return s ? *s : kMissing;
  }
  AudioSource* MakeSource(const std::string& name, std::shared_ptr<const AudioClip> clip) {
    return engine_.CreateObject(name)->AddComponent<AudioSource>(std::move(clip));
  }

  // Not owned here: the engine receives the device in a unique_ptr, so this pointer is good only
  // while engine_ lives. It must stay declared before engine_, because members are initialised in
  // that order and the engine's initialiser reads it.
  NullAudio* audio_;
  Engine engine_;
  std::shared_ptr<const AudioClip> klik_;
  std::shared_ptr<const AudioClip> muzika_;
};

TEST_F(AudioSourceTest, PlayStopPauseAndSettingsReachTheDevice) {
  AudioSource* source = MakeSource("Zvuci", klik_);
  source->SetVolume(0.4f);
  source->SetPitch(1.25f);
  source->Play();
  ASSERT_EQ(audio_->Plays().size(), 1u);
  EXPECT_EQ(audio_->Plays()[0].clip, "klik");
  EXPECT_EQ(audio_->Plays()[0].source, source->DeviceSource());
  EXPECT_FLOAT_EQ(audio_->Plays()[0].volume, 0.4f);
  EXPECT_FLOAT_EQ(audio_->Plays()[0].pitch, 1.25f);
  EXPECT_TRUE(source->IsPlaying());

  source->Pause();
  // A paused source counts as not playing, but the device keeps it, marked as paused, for UnPause
  // to resume.
  EXPECT_FALSE(source->IsPlaying());
  EXPECT_TRUE(Device(*source).paused);
  source->UnPause();
  EXPECT_TRUE(source->IsPlaying());
  EXPECT_EQ(audio_->Plays().size(), 1u);  // resumed, not restarted

  // Settings forward at once, also while playing.
  source->SetVolume(2);
  // Volume is held to at most 1: the 2 set above reads back as 1 and reaches the device as 1.
  EXPECT_FLOAT_EQ(source->Volume(), 1);
  EXPECT_FLOAT_EQ(Device(*source).volume, 1);
  source->SetPitch(0.5f);
  EXPECT_FLOAT_EQ(Device(*source).pitch, 0.5f);
  source->SetLoop(true);
  EXPECT_TRUE(Device(*source).loop);

  source->Stop();
  EXPECT_FALSE(source->IsPlaying());
  EXPECT_FALSE(Device(*source).paused);
}

TEST_F(AudioSourceTest, AClipPlayedOnceStopsAfterItsDurationAndALoopGoesOn) {
  AudioSource* once = MakeSource("jednom", klik_);
  AudioSource* loop = MakeSource("petlja", klik_);
  loop->SetLoop(true);
  once->Play();
  loop->Play();
  Step(5);  // 0.083 s of a 0.1 s clip
  EXPECT_TRUE(once->IsPlaying());
  // Seven frames are 0.117 s, past the clip's end. Six would land on 0.1 s itself, where rounding
  // could decide the result.
  Step(2);
  EXPECT_FALSE(once->IsPlaying());
  // The loop has now run 67 frames, about 1.12 s, or eleven times the length of its clip.
  Step(60);
  EXPECT_TRUE(loop->IsPlaying());
}

TEST_F(AudioSourceTest, SwitchingTheObjectOrTheSourceOffStopsItAndPlayIsRefusedThere) {
  AudioSource* source = MakeSource("Zvuci", muzika_);
  source->SetLoop(true);
  source->Play();
  source->GetGameObject().SetActive(false);
  EXPECT_FALSE(source->IsPlaying());

  // Emptied first, so that the message looked for below can only come from the refused Play.
  Log::Clear();
  source->Play();
  EXPECT_FALSE(source->IsPlaying());
  EXPECT_EQ(audio_->Plays().size(), 1u);
  EXPECT_TRUE(Log::Contains("switched off"));

  source->GetGameObject().SetActive(true);
  EXPECT_FALSE(source->IsPlaying());  // nothing resumes by itself
  source->Play();
  EXPECT_TRUE(source->IsPlaying());
  source->SetEnabled(false);
  EXPECT_FALSE(source->IsPlaying());
  source->Play();
  // The two plays are the first one and the one after switching back on; the refused calls never
  // reached the device.
  EXPECT_EQ(audio_->Plays().size(), 2u);
}

TEST_F(AudioSourceTest, PlayOnAwakePlaysAtEverySwitchOn) {
  engine_.AddScene("igra", [this](Engine& engine) {
    auto* source = engine.CreateObject("muzika")->AddComponent<AudioSource>(muzika_, true, 0.5f);
    source->SetPlayOnAwake(true);
  });
  engine_.LoadSceneNow(0);
  GameObject* object = engine_.Find("muzika");
  ASSERT_NE(object, nullptr);
  auto* source = object->GetComponent<AudioSource>();
  EXPECT_TRUE(source->IsPlaying());
  ASSERT_EQ(audio_->Plays().size(), 1u);
  EXPECT_FLOAT_EQ(audio_->Plays()[0].volume, 0.5f);

  object->SetActive(false);
  // Switching on starts a new play, where a source without the flag stays silent, as the test
  // above shows.
  object->SetActive(true);
  EXPECT_TRUE(source->IsPlaying());
  EXPECT_EQ(audio_->Plays().size(), 2u);
}

TEST_F(AudioSourceTest, MuteSilencesWithoutStopping) {
  AudioSource* source = MakeSource("Zvuci", muzika_);
  source->SetVolume(0.8f);
  source->Play();
  source->SetMute(true);
  EXPECT_TRUE(source->IsPlaying());
  // Muting changes the volume at the device only. The source keeps its 0.8, which returns below
  // without another SetVolume.
  EXPECT_FLOAT_EQ(Device(*source).volume, 0);
  source->SetMute(false);
  EXPECT_FLOAT_EQ(Device(*source).volume, 0.8f);
}

TEST_F(AudioSourceTest, OneShotsPlayOverTheClipAndGiveTheirSourceBack) {
  AudioSource* source = MakeSource("Zvuci", muzika_);
  source->SetVolume(0.5f);
  source->Play();
  source->PlayOneShot(klik_, 0.6f);
  source->PlayOneShot(klik_);
  ASSERT_EQ(audio_->Plays().size(), 3u);
  // Entry 0 is the clip itself, so the two shots are entries 1 and 2.
  const SourceId shot = audio_->Plays()[1].source;
  EXPECT_NE(shot, source->DeviceSource());
  EXPECT_EQ(audio_->Plays()[1].clip, "klik");
  // A shot's volume is the source's times its own: 0.5 * 0.6 = 0.3. The second shot names none and
  // plays at 0.5 * 1 = 0.5.
  EXPECT_FLOAT_EQ(audio_->Plays()[1].volume, 0.3f);
  EXPECT_FLOAT_EQ(audio_->Plays()[2].volume, 0.5f);
  EXPECT_EQ(source->OneShotsPlaying(), 2u);
  EXPECT_TRUE(source->IsPlaying());

  Step(9);  // past the 0.1 s of the shots, within the 0.5 s of the clip
  EXPECT_EQ(source->OneShotsPlaying(), 0u);
  // The shot's device source is released, not just stopped, so its id finds nothing.
  EXPECT_EQ(audio_->Find(shot), nullptr);
  EXPECT_TRUE(source->IsPlaying());

  source->PlayOneShot(klik_);
  const SourceId second = audio_->Plays().back().source;
  // Stop ends the shots along with the clip and releases their device sources at once, without
  // waiting for a frame.
  source->Stop();
  EXPECT_EQ(audio_->Find(second), nullptr);
  EXPECT_EQ(source->OneShotsPlaying(), 0u);

  source->PlayOneShot(klik_);
  const SourceId third = audio_->Plays().back().source;
  source->GetGameObject().SetActive(false);
  EXPECT_EQ(audio_->Find(third), nullptr);
  EXPECT_EQ(source->OneShotsPlaying(), 0u);
  // Refused while the object is off, so no shot is counted.
  source->PlayOneShot(klik_);
  EXPECT_EQ(source->OneShotsPlaying(), 0u);
  source->GetGameObject().SetActive(true);

  Log::Clear();
  source->PlayOneShot(nullptr);
  EXPECT_TRUE(Log::Contains("without a clip"));
}

TEST_F(AudioSourceTest, ChangingTheClipStopsWhatPlays) {
  AudioSource* source = MakeSource("Zvuci", muzika_);
  source->Play();
  source->SetClip(klik_);
  EXPECT_FALSE(source->IsPlaying());
  source->Play();
  EXPECT_EQ(audio_->Plays().back().clip, "klik");
}

TEST_F(AudioSourceTest, ADestroyedSourceGivesItsDeviceSourceBackAndCopiesGetTheirOwn) {
  GameObject* blueprint = engine_.CreateTemplate("pucanj");
  auto* original = blueprint->AddComponent<AudioSource>(klik_);
  original->SetPitch(1.5f);
  GameObject* copy = GameObject::Instantiate(*blueprint);
  auto* copied = copy->GetComponent<AudioSource>();
  ASSERT_NE(copied, nullptr);
  EXPECT_NE(copied->DeviceSource(), original->DeviceSource());
  EXPECT_FLOAT_EQ(Device(*copied).pitch, 1.5f);
  // The pointers are equal: the copy shares the clip and has only its device source to itself.
  EXPECT_EQ(Device(*copied).clip, klik_);

  copied->Play();
  // The id is taken before Destroy, because copied must not be used once its object is gone.
  const SourceId id = copied->DeviceSource();
  engine_.Destroy(copy, 0);
  Step();
  EXPECT_EQ(audio_->Find(id), nullptr);
}

}  // namespace
}  // namespace platform::test
