#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "Petlje.hpp"
#include "Process.hpp"
#include "TempDir.hpp"
#include "platform/audio/AudioClip.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/backend/null/NullBackend.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Statics.hpp"
#include "platform/log/Log.hpp"
#include "platform/resources/Resources.hpp"
#include "scenes/IgraDelovi.hpp"
#include "scenes/Zvuci.hpp"
#include "services/kontrolaZvuka.hpp"

namespace {

namespace fs = std::filesystem;
using platform::AudioClip;

const fs::path kAudio = fs::path(BANANORBIT_SOURCE_ASSETS) / "audio";

// Every sound the game loads by name: the bank's twelve and the loading scene's button.
std::vector<std::string> SvaImena() {
  std::vector<std::string> imena;
  for (const scenes::ZvukBanke& z : scenes::kZvuciBanke) imena.emplace_back(z.ime);
  imena.emplace_back(scenes::kZvukNastavi);
  return imena;
}

std::shared_ptr<const AudioClip> Ucitaj(const std::string& ime) {
  return AudioClip::Load((kAudio / (ime + ".ogg")).string(), ime);
}

std::size_t Okvira(const AudioClip& c) { return c.samples.size() / static_cast<std::size_t>(c.channels); }

// One channel of a clip in full-scale units (-1 to 1).
std::vector<double> Kanal(const AudioClip& c, int kanal) {
  std::vector<double> x(Okvira(c));
  for (std::size_t i = 0; i < x.size(); ++i) {
    x[i] = c.samples[i * static_cast<std::size_t>(c.channels) + static_cast<std::size_t>(kanal)] / 32768.0;
  }
  return x;
}

double Vrh(const AudioClip& c) {
  int vrh = 0;
  for (std::int16_t s : c.samples) vrh = std::max(vrh, std::abs(static_cast<int>(s)));
  return vrh / 32768.0;
}

// The loudest 50 ms of a clip (RMS over all channels).
double Glasnoca(const AudioClip& c) {
  const std::size_t prozor = static_cast<std::size_t>(0.05 * c.sampleRate) * static_cast<std::size_t>(c.channels);
  double najveca = 0;
  for (std::size_t pocetak = 0; pocetak < c.samples.size(); pocetak += prozor / 2) {
    const std::size_t kraj = std::min(c.samples.size(), pocetak + prozor);
    double zbir = 0;
    for (std::size_t i = pocetak; i < kraj; ++i) zbir += (c.samples[i] / 32768.0) * (c.samples[i] / 32768.0);
    najveca = std::max(najveca, std::sqrt(zbir / static_cast<double>(prozor)));
  }
  return najveca;
}

double Decibela(double x) { return 20 * std::log10(std::max(x, 1e-9)); }

double Percentil(std::vector<double> v, double p) {
  const auto k = static_cast<std::size_t>(p * static_cast<double>(v.size() - 1));
  std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(k), v.end());
  return v[k];
}

bool JePetlja(const std::string& ime) {
  return std::any_of(scenes::kZvuciBanke.begin(), scenes::kZvuciBanke.end(),
                     [&](const scenes::ZvukBanke& z) { return z.ime == ime && z.petlja; });
}

TEST(ZvuciTest, EverySoundTheGameNamesIsAFileThatDecodesToAudibleSoundOfASaneLength) {
  for (const std::string& ime : SvaImena()) {
    SCOPED_TRACE(ime);
    ASSERT_TRUE(fs::is_regular_file(kAudio / (ime + ".ogg")));
    const auto clip = Ucitaj(ime);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->sampleRate, sintetizator::kStopa);
    const double sekundi = clip->Duration();
    if (JePetlja(ime)) {
      EXPECT_GE(sekundi, 1.0);
      EXPECT_LE(sekundi, 30.0);
    } else {
      EXPECT_GE(sekundi, 0.04);
      EXPECT_LE(sekundi, 3.0) << "a one-shot effect";
    }
    // Audible, and not driven into the rails.
    EXPECT_GT(Decibela(Glasnoca(*clip)), -30.0);
    EXPECT_GT(Vrh(*clip), 0.1);
    EXPECT_LT(Vrh(*clip), 0.99);
    if (!JePetlja(ime)) {
      // A one-shot starts and ends on silence, so neither end clicks.
      for (int k = 0; k < clip->channels; ++k) {
        const std::vector<double> x = Kanal(*clip, k);
        EXPECT_LT(std::abs(x.front()), 0.01);
        EXPECT_LT(std::abs(x.back()), 0.01);
      }
    }
  }
}

TEST(ZvuciTest, TheMusicSitsBelowEveryEffectAndTheFolderStaysSmall) {
  const auto muzika = Ucitaj("muzika");
  ASSERT_NE(muzika, nullptr);
  const double jacinaMuzike = scenes::kZvuciBanke[0].jacina;
  const double muzikaDb = Decibela(Glasnoca(*muzika) * jacinaMuzike);
  for (const std::string& ime : SvaImena()) {
    if (ime == "muzika") continue;
    const auto clip = Ucitaj(ime);
    ASSERT_NE(clip, nullptr) << ime;
    EXPECT_GT(Decibela(Glasnoca(*clip)), muzikaDb + 3) << ime << " is not clearly louder than the music";
  }
  std::uintmax_t bajtova = 0;
  for (const fs::directory_entry& e : fs::directory_iterator(kAudio)) bajtova += e.file_size();
  EXPECT_LT(bajtova, 1u << 20) << "the sounds should stay well under the 2 MB kept for audio";
}

struct Petlja {
  const char* ime;
  sintetizator::Petlja tempo;
  int kanala;
};

TEST(ZvuciTest, TheMusicAndTheTickingLoopWithoutASeamAndLastWholeBeats) {
  for (const Petlja& p : {Petlja{"muzika", sintetizator::kMuzika, 2}, Petlja{"tiktak", sintetizator::kTiktak, 1}}) {
    SCOPED_TRACE(p.ime);
    const auto clip = Ucitaj(p.ime);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->channels, p.kanala);
    const std::size_t okvira = Okvira(*clip);
    EXPECT_EQ(okvira, static_cast<std::size_t>(p.tempo.Uzoraka()));
    EXPECT_EQ(okvira % static_cast<std::size_t>(p.tempo.UzorakaPoUdarcu()), 0u) << "not a whole number of beats";
    ASSERT_GT(okvira, 1000u);
    for (int k = 0; k < clip->channels; ++k) {
      SCOPED_TRACE("channel " + std::to_string(k));
      const std::vector<double> x = Kanal(*clip, k);
      // The step from the last sample to the first, against the steps inside the clip.
      std::vector<double> koraci(x.size() - 1);
      for (std::size_t i = 0; i + 1 < x.size(); ++i) koraci[i] = std::abs(x[i + 1] - x[i]);
      const double skok = std::abs(x.front() - x.back());
      EXPECT_LE(skok, Percentil(koraci, 0.999));
      // The same for the slow part of the sound (the mean of 16 samples on either side), where
      // noisy percussion cannot hide a note or a tail that is cut off at the seam.
      constexpr std::size_t kProzor = 16;
      std::vector<double> srednje(x.size() + 1, 0.0);  // running sums
      for (std::size_t i = 0; i < x.size(); ++i) srednje[i + 1] = srednje[i] + x[i];
      auto Srednja = [&](std::size_t od) { return (srednje[od + kProzor] - srednje[od]) / kProzor; };
      std::vector<double> spori;
      for (std::size_t i = kProzor; i + kProzor <= x.size(); ++i) spori.push_back(std::abs(Srednja(i) - Srednja(i - kProzor)));
      const double sporiSkok = std::abs(Srednja(0) - Srednja(x.size() - kProzor));
      EXPECT_LE(sporiSkok, Percentil(spori, 0.999));
    }
  }
}

TEST(ZvuciTest, TheSynthesizerMakesTheCommittedSoundsAgain) {
  harness::TempDir dir("bananorbit-synth");
  const harness::ProcessResult r = harness::RunProcess({BANANORBIT_SYNTH, dir.Path().string()});
  ASSERT_EQ(r.exitStatus, 0) << r.err;
  std::set<std::string> napravljeni;
  for (const fs::directory_entry& e : fs::directory_iterator(dir.Path())) napravljeni.insert(e.path().filename().string());
  std::set<std::string> predati;
  for (const fs::directory_entry& e : fs::directory_iterator(kAudio)) predati.insert(e.path().filename().string());
  EXPECT_EQ(napravljeni, predati) << "assets/audio holds exactly what the synthesizer writes";
  for (const std::string& ime : SvaImena()) {
    EXPECT_EQ(napravljeni.count(ime + ".ogg"), 1u) << ime << " is loaded by the game but not made by the tool";
  }
  for (const sintetizator::Opis& o : sintetizator::kSvi) {
    const std::string ime(o.ime);
    SCOPED_TRACE(ime);
    const auto nov = AudioClip::Load((dir.Path() / (ime + ".ogg")).string(), ime);
    const auto star = Ucitaj(ime);
    ASSERT_NE(nov, nullptr);
    ASSERT_NE(star, nullptr);
    EXPECT_EQ(nov->channels, o.kanala);
    EXPECT_EQ(nov->channels, star->channels);
    ASSERT_EQ(nov->samples.size(), star->samples.size());
    if (nov->samples != star->samples) {
      // Tell a stale file (the tool was changed, the file not remade: a large difference) from
      // an encoder that rounds differently on this machine (a tiny one).
      double razlika = 0, signal = 0;
      int najvise = 0;
      for (std::size_t i = 0; i < nov->samples.size(); ++i) {
        const int d = nov->samples[i] - star->samples[i];
        razlika += static_cast<double>(d) * d;
        signal += static_cast<double>(star->samples[i]) * star->samples[i];
        najvise = std::max(najvise, std::abs(d));
      }
      ADD_FAILURE() << "decoded samples differ: largest difference " << najvise << ", signal to difference "
                    << 10 * std::log10(signal / std::max(razlika, 1.0))
                    << " dB; regenerate with bananorbit_synth assets/audio";
    }
  }
}

// A sound file that is missing leaves its source without a clip, the others play, and the log
// names what is missing.
TEST(ZvuciTest, AMissingSoundLeavesItsSourceSilentAndTheBankWhole) {
  platform::Statics::ResetAll();
  harness::TempDir dir("bananorbit-zvuci");
  fs::create_directories(dir.Path() / "audio");
  fs::copy_file(kAudio / "klik.ogg", dir.Path() / "audio" / "klik.ogg");
  const std::string staro = platform::Resources::AssetsDir();
  platform::Resources::SetAssetsDir(dir.Path().string());
  platform::Log::Clear();
  {
    platform::Engine engine(std::make_unique<platform::NullVideo>(540, 960), std::make_unique<platform::NullAudio>(),
                            nullptr);
    engine.AddScene("zvuci", [](platform::Engine& e) { scenes::NapraviZvuke(e); });
    engine.LoadSceneNow(0);
    engine.Step(1.0 / 60);
    platform::GameObject* objekat = engine.Find("Zvuci");
    ASSERT_NE(objekat, nullptr);
    auto* banka = objekat->GetComponent<kontrolaZvuka>();
    ASSERT_NE(banka, nullptr);
    ASSERT_EQ(banka->Zvuci.size(), scenes::kZvuciBanke.size());
    for (std::size_t i = 0; i < banka->Zvuci.size(); ++i) {
      ASSERT_NE(banka->Zvuci[i], nullptr);
      EXPECT_EQ(banka->Zvuci[i]->Clip() != nullptr, i == 1) << i;
      EXPECT_EQ(banka->Zvuci[i]->Loop(), scenes::kZvuciBanke[i].petlja) << i;
      EXPECT_FLOAT_EQ(banka->Zvuci[i]->Volume(), scenes::kZvuciBanke[i].jacina) << i;
    }
    EXPECT_EQ(banka->Zvuci[1]->Clip()->name, "klik");
    EXPECT_TRUE(platform::Log::Contains("Zvuci: sound 0 \"muzika\" has no clip; that source stays silent"));
    EXPECT_TRUE(platform::Log::Contains("Zvuci: sound 11 \"zakljucano\" has no clip"));
    // Playing a silent source is harmless.
    banka->Zvuci[2]->Play();
    banka->Zvuci[1]->Play();
    engine.Step(1.0 / 60);
    auto& audio = static_cast<platform::NullAudio&>(engine.Audio());
    ASSERT_EQ(audio.Plays().size(), 1u);
    EXPECT_EQ(audio.Plays()[0].clip, "klik");
  }
  platform::Resources::SetAssetsDir(staro);
}

}  // namespace
