#include <gtest/gtest.h>

#include <AL/alext.h>
#include <sndfile.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "TestFiles.hpp"
#include "platform/audio/AudioClip.hpp"
#include "platform/backend/sdl/OpenAlAudio.hpp"
#include "platform/backend/sdl/SdlBackend.hpp"
#include "platform/log/Log.hpp"

namespace platform {
namespace {

// Counts the sign changes between neighbouring samples, with zero taken as positive: 0, 5, -3, 0
// gives 2. Fewer than two samples give 0.
int ZeroCrossings(const std::vector<std::int16_t>& samples) {
  int crossings = 0;
  for (std::size_t i = 1; i < samples.size(); ++i) {
    if ((samples[i - 1] < 0) != (samples[i] < 0)) ++crossings;
  }
  return crossings;
}

TEST(AudioClipTone, IsASineOfTheAskedLengthPitchAndLoudness) {
  const auto tone = AudioClip::Tone("beep", 440, 0.5f, 0.5f);
  ASSERT_NE(tone, nullptr);
  EXPECT_EQ(tone->name, "beep");
  EXPECT_EQ(tone->sampleRate, 44100);
  EXPECT_EQ(tone->channels, 1);
  // 44100 samples a second for half a second make 22050.
  EXPECT_EQ(tone->samples.size(), 22050u);
  EXPECT_DOUBLE_EQ(tone->Duration(), 0.5);
  // 440 cycles a second cross zero twice each: 440 times in half a second.
  EXPECT_NEAR(ZeroCrossings(tone->samples), 440, 2);
  int peak = 0;
  for (std::int16_t s : tone->samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
  // Half of full loudness is 16383.5. The samples need not fall exactly on the crest of the wave
  // and are whole numbers, hence the tolerance.
  EXPECT_NEAR(peak, 0.5 * 32767, 40);
}

TEST(AudioClipTone, FadesInAndOutOverFiveMilliseconds) {
  const auto tone = AudioClip::Tone("beep", 1000, 0.2f, 1.0f);
  ASSERT_NE(tone, nullptr);
  const auto& s = tone->samples;
  // The largest magnitude among the samples from `from` up to, but not including, `to`.
  const auto peakIn = [&](std::size_t from, std::size_t to) {
    int peak = 0;
    for (std::size_t i = from; i < to; ++i) peak = std::max(peak, std::abs(static_cast<int>(s[i])));
    return peak;
  };
  constexpr std::size_t kFade = 220;  // 5 ms at 44100 Hz
  EXPECT_EQ(s.front(), 0);
  EXPECT_LT(std::abs(static_cast<int>(s.back())), 200);
  // 22 samples are a tenth of the fade, so a steady rise would reach about a tenth of full
  // loudness here, below the limit of an eighth.
  EXPECT_LT(peakIn(0, 22), 32767 / 8);                     // first half millisecond: quiet
  EXPECT_LT(peakIn(s.size() - 22, s.size()), 32767 / 8);   // last half millisecond: quiet
  // At 1000 Hz one cycle takes 44.1 samples, so 88 samples hold about two cycles and with them a
  // full crest.
  EXPECT_GT(peakIn(kFade, kFade + 88), 32767 * 95 / 100);  // full after the fade
  // This window ends at sample 132, which is 60% of the way through the 220 samples of the fade,
  // hence the limit.
  EXPECT_LT(peakIn(kFade / 2 - 22, kFade / 2 + 22), 32767 * 60 / 100);
}

TEST(AudioClipTone, OddLengthsAndLoudnessStayInRange) {
  // A length of zero or less still gives a clip, only one without samples; a null pointer would
  // crash here.
  EXPECT_TRUE(AudioClip::Tone("none", 440, 0.0f)->samples.empty());
  EXPECT_TRUE(AudioClip::Tone("negative", 440, -1.0f)->samples.empty());
  const auto tiny = AudioClip::Tone("tiny", 440, 0.001f, 1.0f);
  // 0.001 s at 44100 Hz is 44.1, which comes to 44 whole samples. That is shorter than a single
  // fade of 220 samples.
  EXPECT_EQ(tiny->samples.size(), 44u);
  const auto loud = AudioClip::Tone("loud", 440, 0.1f, 4.0f);
  int peak = 0;
  for (std::int16_t s : loud->samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
  // No 16-bit sample is above 32767, but -32768 has a magnitude of 32768, so this bound guards the
  // negative side. The lower bound shows that a loudness of 4 still reaches nearly full scale.
  EXPECT_LE(peak, 32767);
  EXPECT_GT(peak, 32000);
}

// The samples are interleaved, while libsndfile counts frames, so the size is divided by the
// channels. The function returns void because ASSERT_NE can only be used in such functions; a
// failed open ends this helper, not the test that called it.
void WriteSoundFile(const std::string& path, int format, int channels, int rate,
                    const std::vector<float>& samples) {
  SF_INFO info{};
  info.channels = channels;
  info.samplerate = rate;
  info.format = format;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  ASSERT_NE(file, nullptr) << sf_strerror(nullptr);
  sf_writef_float(file, samples.data(), static_cast<sf_count_t>(samples.size() / channels));
  sf_close(file);
}

TEST(AudioClipLoad, ReadsBackAStereoWavWithItsRate) {
  TempDir dir;
  std::vector<short> written;
  // The first channel rises by 30 a frame to 29970 and the second falls by 17 to -16983. Both stay
  // within 16 bits, and swapped channels would show up in the comparison.
  for (int i = 0; i < 1000; ++i) {
    written.push_back(static_cast<short>(i * 30));
    written.push_back(static_cast<short>(-i * 17));
  }
  const std::string path = dir.File("two.wav");
  SF_INFO info{};
  info.channels = 2;
  info.samplerate = 22050;
  info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  ASSERT_NE(file, nullptr) << sf_strerror(nullptr);
  sf_writef_short(file, written.data(), 1000);
  sf_close(file);

  const auto clip = AudioClip::Load(path, "two");
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->name, "two");
  EXPECT_EQ(clip->channels, 2);
  EXPECT_EQ(clip->sampleRate, 22050);
  ASSERT_EQ(clip->samples.size(), written.size());
  EXPECT_TRUE(std::equal(written.begin(), written.end(), clip->samples.begin()));
  // The duration counts frames, not samples: the 2000 samples are 1000 frames of two channels.
  EXPECT_NEAR(clip->Duration(), 1000.0 / 22050, 1e-9);
}

TEST(AudioClipLoad, LongFilesAreReadWhole) {
  TempDir dir;
  std::vector<float> samples(100000);
  for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = (i % 100) / 200.0f;
  WriteSoundFile(dir.File("long.wav"), SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 44100, samples);
  const auto clip = AudioClip::Load(dir.File("long.wav"), "long");
  ASSERT_NE(clip, nullptr);
  ASSERT_EQ(clip->samples.size(), samples.size());
  // 99999 % 100 is 99, so the last sample was written as 0.495 and comes back near 16220. Checking
  // the last one shows that the data is right up to the end of the file.
  EXPECT_NEAR(clip->samples[99999], 99 / 200.0 * 32767, 2);
}

TEST(AudioClipLoad, FilesLongerThanTheLimitAreStreamedNotDecoded) {
  TempDir dir;
  std::vector<float> samples(88200, 0.25f);  // 2 s at 44.1 kHz
  WriteSoundFile(dir.File("music.wav"), SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 44100, samples);
  const auto streamed = AudioClip::Load(dir.File("music.wav"), "music", 1.0);
  ASSERT_NE(streamed, nullptr);
  EXPECT_TRUE(streamed->Streamed());
  EXPECT_TRUE(streamed->samples.empty());
  EXPECT_EQ(streamed->streamPath, dir.File("music.wav"));
  EXPECT_EQ(streamed->frames, 88200);
  EXPECT_DOUBLE_EQ(streamed->Duration(), 2.0);
  // Under the limit (by default 8 s) the same file is decoded whole.
  const auto decoded = AudioClip::Load(dir.File("music.wav"), "music");
  ASSERT_NE(decoded, nullptr);
  EXPECT_FALSE(decoded->Streamed());
  EXPECT_EQ(decoded->samples.size(), 88200u);
  EXPECT_DOUBLE_EQ(decoded->Duration(), 2.0);
}

TEST(AudioClipLoad, FloatSamplesScaleAndClipToSixteenBits) {
  TempDir dir;
  // The last two values lie outside -1 to 1 and have to end up at the limits of 16 bits, not wrap
  // round to the other sign.
  WriteSoundFile(dir.File("float.wav"), SF_FORMAT_WAV | SF_FORMAT_FLOAT, 1, 48000,
                 {0.5f, -0.25f, 1.5f, -2.0f});
  const auto clip = AudioClip::Load(dir.File("float.wav"), "float");
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->sampleRate, 48000);
  ASSERT_EQ(clip->samples.size(), 4u);
  EXPECT_NEAR(clip->samples[0], 16384, 2);
  EXPECT_NEAR(clip->samples[1], -8192, 2);
  EXPECT_GE(clip->samples[2], 32766);
  EXPECT_LE(clip->samples[3], -32767);
}

TEST(AudioClipLoad, RefusesWhatItCannotReadWithALogLine) {
  TempDir dir;
  std::ofstream(dir.File("notes.wav")) << "this is not a sound\n";
  std::ofstream(dir.File("empty.wav"));
  // A well-formed WAV without a single frame, which is refused just like the unreadable files.
  WriteSoundFile(dir.File("silent.wav"), SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 44100, {});
  for (const char* name : {"missing.wav", "notes.wav", "empty.wav", "silent.wav"}) {
    Log::Clear();
    const std::string path = dir.File(name);
    EXPECT_EQ(AudioClip::Load(path, name), nullptr) << name;
    EXPECT_TRUE(Log::Contains(path)) << name;
  }
}

// Without a sound card OpenAL opens nothing and the game runs silent; with one (or OpenAL
// Soft's null output, which CTest selects in a second run) the sources must behave.
TEST(OpenAlAudio, OpensADeviceOrSaysWhyNot) {
  Log::Clear();
  auto audio = CreateOpenAlAudio();
  const char* required = std::getenv("BANANORBIT_REQUIRE_AUDIO");
  if (required != nullptr && std::string(required) == "1") {
    ASSERT_NE(audio, nullptr) << "a sound device was expected in this run";
  }
  if (audio == nullptr) {
    EXPECT_TRUE(Log::Contains("no sound device"));
    return;
  }
  const SourceId id = audio->CreateSource();
  EXPECT_NE(id, 0);
  EXPECT_FALSE(audio->IsPlaying(id));
  audio->Play(id);  // no clip yet: nothing
  EXPECT_FALSE(audio->IsPlaying(id));
  // Long enough not to end by itself during the steps below: even at a pitch of 1.5 it lasts over
  // 3 seconds.
  audio->SetClip(id, AudioClip::Tone("long", 440, 5.0f));
  audio->SetVolume(id, 0.5f);
  audio->SetPitch(id, 1.5f);
  audio->Play(id);
  EXPECT_TRUE(audio->IsPlaying(id));
  audio->Pause(id);
  EXPECT_FALSE(audio->IsPlaying(id));
  audio->UnPause(id);
  EXPECT_TRUE(audio->IsPlaying(id));
  audio->Stop(id);
  EXPECT_FALSE(audio->IsPlaying(id));
  audio->UnPause(id);  // a stopped source stays stopped
  EXPECT_FALSE(audio->IsPlaying(id));
  audio->Play(id);
  audio->Pause(id);
  audio->Play(id);  // from the start again, not resumed
  EXPECT_TRUE(audio->IsPlaying(id));
  // Taking the clip away also stops a source that is playing.
  audio->SetClip(id, nullptr);
  EXPECT_FALSE(audio->IsPlaying(id));

  // Unknown sources are ignored.
  audio->Play(9999);
  audio->SetVolume(9999, 1);
  EXPECT_FALSE(audio->IsPlaying(9999));
  audio->DestroySource(9999);

  // A short clip ends by itself, a looping one does not.
  const SourceId once = audio->CreateSource();
  const SourceId looped = audio->CreateSource();
  const auto blip = AudioClip::Tone("blip", 880, 0.05f);
  audio->SetClip(once, blip);
  audio->SetClip(looped, blip);
  audio->SetLoop(looped, true);
  audio->Play(once);
  audio->Play(looped);
  const auto start = std::chrono::steady_clock::now();
  // Playback runs in real time, so the test polls. The 5 seconds leave a slow machine ample room
  // for a 50 ms clip and keep a source that never ends from hanging the run.
  while (audio->IsPlaying(once) && std::chrono::steady_clock::now() - start < std::chrono::seconds(5)) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_FALSE(audio->IsPlaying(once));
  EXPECT_TRUE(audio->IsPlaying(looped));
  audio->DestroySource(once);
  audio->Update(1.0);
  // Torn down with a source still playing and its clip still held.
}

// A streamed clip on OpenAL Soft's loopback device, which mixes only when asked to: what the
// device would have played is rendered here, a few milliseconds at a time, with the backend's
// Update (which refills the stream) called between, as the frame loop would.
class OpenAlStream : public ::testing::Test {
 protected:
  static constexpr int kRate = 44100;
  static constexpr int kBlock = 441;  // 10 ms

  void SetUp() override {
    const OpenAlLibrary& al = OpenAl();
    ASSERT_TRUE(al.error.empty()) << al.error;
    ASSERT_EQ(al.deviceHasExtension(nullptr, "ALC_SOFT_loopback"), ALC_TRUE);
    auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    render_ = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    ASSERT_NE(open, nullptr);
    ASSERT_NE(render_, nullptr);
    device_ = open(nullptr);
    ASSERT_NE(device_, nullptr);
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_SHORT_SOFT,
                                 ALC_FREQUENCY, kRate, 0};
    audio_ = OpenAlAudio::OpenOn(al, device_, attributes);
    ASSERT_NE(audio_, nullptr);
    // 1.5 s of a 441 Hz tone: more than the buffers queued at once hold (4 x 8192 frames).
    std::vector<float> tone(static_cast<std::size_t>(kRate * 3 / 2));
    for (std::size_t i = 0; i < tone.size(); ++i) tone[i] = 0.5f * std::sin(2 * 3.14159265 * 441 * i / kRate);
    WriteSoundFile(dir_.File("tone.wav"), SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, kRate, tone);
    clip_ = AudioClip::Load(dir_.File("tone.wav"), "tone", 0.5);
    ASSERT_NE(clip_, nullptr);
    ASSERT_TRUE(clip_->Streamed());
    source_ = audio_->CreateSource();
    audio_->SetClip(source_, clip_);
  }

  // Renders `blocks` 10 ms blocks; each is true when something was heard in it. Update runs
  // after each block unless `fed` is false (a frame loop that stalls).
  std::vector<bool> Render(int blocks, bool fed = true) {
    std::vector<bool> heard;
    std::vector<std::int16_t> out(kBlock * 2);
    for (int b = 0; b < blocks; ++b) {
      render_(device_, out.data(), kBlock);
      const int peak = std::abs(*std::max_element(out.begin(), out.end(), [](std::int16_t x, std::int16_t y) {
        return std::abs(static_cast<int>(x)) < std::abs(static_cast<int>(y));
      }));
      heard.push_back(peak > 1000);
      if (fed) audio_->Update(0);
    }
    return heard;
  }

  static int Heard(const std::vector<bool>& blocks) {
    return static_cast<int>(std::count(blocks.begin(), blocks.end(), true));
  }

  TempDir dir_;
  ALCdevice* device_ = nullptr;
  LPALCRENDERSAMPLESSOFT render_ = nullptr;
  std::unique_ptr<OpenAlAudio> audio_;
  std::shared_ptr<const AudioClip> clip_;
  SourceId source_ = 0;
};

TEST_F(OpenAlStream, PlaysTheWholeFileOnceThenStops) {
  audio_->Play(source_);
  EXPECT_TRUE(audio_->IsPlaying(source_));
  const std::vector<bool> heard = Render(200);
  // 150 blocks of tone, heard one after the other from the first, then silence.
  EXPECT_NEAR(Heard(heard), 150, 1);
  EXPECT_EQ(std::find(heard.begin(), heard.end(), false) - heard.begin(), Heard(heard));
  EXPECT_FALSE(audio_->IsPlaying(source_));
  // Played again, it starts from its beginning.
  audio_->Play(source_);
  EXPECT_NEAR(Heard(Render(200)), 150, 1);
}

TEST_F(OpenAlStream, LoopsWithoutAGapUntilStopped) {
  audio_->SetLoop(source_, true);
  audio_->Play(source_);
  EXPECT_EQ(Heard(Render(400)), 400);  // 4 s: the file over twice and a half
  EXPECT_TRUE(audio_->IsPlaying(source_));
  audio_->Stop(source_);
  EXPECT_FALSE(audio_->IsPlaying(source_));
  Render(1);  // OpenAL fades a stopped source out over the next few milliseconds
  EXPECT_EQ(Heard(Render(20)), 0);
  // The clip taken away and given again keeps its looping.
  audio_->SetClip(source_, nullptr);
  audio_->SetClip(source_, clip_);
  audio_->Play(source_);
  EXPECT_EQ(Heard(Render(300)), 300);
}

TEST_F(OpenAlStream, PausesWhereItStandsAndRecoversFromAStall) {
  audio_->Play(source_);
  EXPECT_EQ(Heard(Render(30)), 30);
  audio_->Pause(source_);
  EXPECT_FALSE(audio_->IsPlaying(source_));
  Render(1);  // faded out
  EXPECT_EQ(Heard(Render(50)), 0);
  audio_->UnPause(source_);
  EXPECT_TRUE(audio_->IsPlaying(source_));
  // No Update for a second: the queued buffers run out (a long stall of the frame loop); the
  // stream still counts as playing and goes on with its next chunk at the next Update.
  const int stalled = Heard(Render(100, false));
  EXPECT_LT(stalled, 100);
  EXPECT_TRUE(audio_->IsPlaying(source_));
  const int after = Heard(Render(150));
  // Nothing of the file was lost: 30 blocks before the pause, the rest after it.
  EXPECT_NEAR(30 + stalled + after, 150, 2);
  EXPECT_FALSE(audio_->IsPlaying(source_));
}

}  // namespace
}  // namespace platform
