#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "Dsp.hpp"
#include "Instrumenti.hpp"
#include "Petlje.hpp"
#include "Process.hpp"
#include "TempDir.hpp"
#include "platform/audio/AudioClip.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/backend/null/NullBackend.hpp"
#include "platform/engine/Engine.hpp"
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

// Decoded whole, even the music that the game streams: these tests look at every sample.
constexpr double kCeloDekodirano = 1e9;

std::shared_ptr<const AudioClip> Ucitaj(const std::string& ime) {
  return AudioClip::Load((kAudio / (ime + ".ogg")).string(), ime, kCeloDekodirano);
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
  const std::size_t prozor =
      static_cast<std::size_t>(0.05 * c.sampleRate) * static_cast<std::size_t>(c.channels);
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
      // A one-shot starts and ends on silence, so neither end clicks. (The encoder smears a
      // sharp attack a few milliseconds ahead of itself, so the first sample is near silence
      // rather than at it; a sound cut off mid-tone sits far above both limits.)
      for (int k = 0; k < clip->channels; ++k) {
        const std::vector<double> x = Kanal(*clip, k);
        EXPECT_LT(std::abs(x.front()), 0.03);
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
  for (const Petlja& p :
       {Petlja{"muzika", sintetizator::kMuzika, 2}, Petlja{"tiktak", sintetizator::kTiktak, 1}}) {
    SCOPED_TRACE(p.ime);
    const auto clip = Ucitaj(p.ime);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->channels, p.kanala);
    const std::size_t okvira = Okvira(*clip);
    EXPECT_EQ(okvira, static_cast<std::size_t>(p.tempo.Uzoraka()));
    EXPECT_EQ(okvira % static_cast<std::size_t>(p.tempo.UzorakaPoUdarcu()), 0u)
        << "not a whole number of beats";
    ASSERT_GT(okvira, 1000u);
    for (int k = 0; k < clip->channels; ++k) {
      SCOPED_TRACE("channel " + std::to_string(k));
      const std::vector<double> x = Kanal(*clip, k);
      // The step from the last sample to the first, against the steps inside the clip.
      std::vector<double> koraci(x.size() - 1);
      for (std::size_t i = 0; i + 1 < x.size(); ++i) koraci[i] = std::abs(x[i + 1] - x[i]);
      const double skok = std::abs(x.front() - x.back());
      EXPECT_LE(skok, Percentil(koraci, 0.999));
      // A click is a lone spike of the second difference (x[i+1] - 2 x[i] + x[i-1]): small for
      // smooth sound, and in noise rarely five times its level around it. Across the seam
      // (taking the clip as the loop it is) it must not stand out from the sound around it.
      // A mild cut hidden under the downbeat's drums can pass both checks; the exact loop
      // property is tested on the synthesizer itself below.
      const std::size_t n = x.size();
      auto Druga = [&](std::size_t i) {  // cyclic
        return x[(i + 1) % n] - 2 * x[i % n] + x[(i + n - 1) % n];
      };
      constexpr std::size_t kOkolina = 1024;
      double zbir = 0;
      for (std::size_t d = 2; d <= kOkolina; ++d)
        zbir += Druga(n - 1 + d) * Druga(n - 1 + d) + Druga(n - d) * Druga(n - d);
      const double okolina = std::sqrt(zbir / (2 * (kOkolina - 1)));
      const double naSavu = std::max(std::abs(Druga(n - 1)), std::abs(Druga(n)));
      EXPECT_LE(naSavu, 5 * okolina);
    }
  }
}

TEST(ZvuciTest, TheSynthesizerMakesTheCommittedSoundsAgain) {
  harness::TempDir dir("bananorbit-synth");
  const harness::ProcessResult r = harness::RunProcess({BANANORBIT_SYNTH, dir.Path().string()});
  ASSERT_EQ(r.exitStatus, 0) << r.err;
  std::set<std::string> napravljeni;
  for (const fs::directory_entry& e : fs::directory_iterator(dir.Path()))
    napravljeni.insert(e.path().filename().string());
  std::set<std::string> predati;
  for (const fs::directory_entry& e : fs::directory_iterator(kAudio))
    predati.insert(e.path().filename().string());
  EXPECT_EQ(napravljeni, predati) << "assets/audio holds exactly what the synthesizer writes";
  for (const std::string& ime : SvaImena()) {
    EXPECT_EQ(napravljeni.count(ime + ".ogg"), 1u)
        << ime << " is loaded by the game but not made by the tool";
  }
  for (const sintetizator::Opis& o : sintetizator::kSvi) {
    const std::string ime(o.ime);
    SCOPED_TRACE(ime);
    const auto nov = AudioClip::Load((dir.Path() / (ime + ".ogg")).string(), ime, kCeloDekodirano);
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

// The loop machinery of the synthesizer, exactly (before any encoding): a note that rings past
// the end of a looping track comes in at its start, and an effect fed round the loop gives what
// it gives in the middle of an endless repetition of the loop.
TEST(ZvuciTest, ALoopIsRenderedAsOnePeriodOfItsEndlessRepetition) {
  using namespace sintetizator;
  // Longer than the room needs to die away, shorter than the marimba note rings.
  const std::size_t n = 100000;
  Traka petlja(n, true);
  Traka ravna(5 * n, false);
  for (std::size_t kopija = 0; kopija < 4; ++kopija) {
    Sum sum(7);
    Marimba(ravna, kopija * n + n - 3000, 440, 0.8, 2.5, sum);
    Bongo(ravna, kopija * n + 100, 300, 0.5, sum);
  }
  Sum sum(7);
  Marimba(petlja, n - 3000, 440, 0.8, 2.5, sum);
  Bongo(petlja, 100, 300, 0.5, sum);
  double razlika = 0, najvise = 0;
  for (std::size_t i = 0; i < n; ++i) {
    razlika = std::max(razlika, std::abs(petlja[i] - ravna[2 * n + i]));
    najvise = std::max(najvise, std::abs(petlja[i]));
  }
  EXPECT_GT(std::abs(petlja[200]), 0.01) << "the marimba's tail is heard at the start";
  EXPECT_LT(razlika, 1e-9 * std::max(1.0, najvise));

  Soba sobaPetlje(0.82, 0.3), sobaRavna(0.82, 0.3);
  const std::vector<double> izPetlje = KruznoKrozEfekat(petlja.Uzorci(), true, [&](double v) {
    double l = 0, d = 0;
    sobaPetlje.Obradi(v, l, d);
    return l;
  });
  std::vector<double> izRavne;
  for (int kopija = 0; kopija < 3; ++kopija) {
    for (std::size_t i = 0; i < n; ++i) {
      double l = 0, d = 0;
      sobaRavna.Obradi(petlja[i], l, d);
      izRavne.push_back(l);
    }
  }
  double razlikaSobe = 0, vrhSobe = 0;
  for (std::size_t i = 0; i < n; ++i) {
    razlikaSobe = std::max(razlikaSobe, std::abs(izPetlje[i] - izRavne[2 * n + i]));
    vrhSobe = std::max(vrhSobe, std::abs(izPetlje[i]));
  }
  EXPECT_GT(vrhSobe, 0.01);
  EXPECT_LT(razlikaSobe, 1e-3 * vrhSobe) << "the room's tail from the end is in the beginning";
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
    platform::Engine engine(std::make_unique<platform::NullVideo>(540, 960),
                            std::make_unique<platform::NullAudio>(), nullptr);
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
