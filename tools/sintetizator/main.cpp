// bananorbit_synth: writes the game's sounds as Ogg Vorbis files.
//
//   bananorbit_synth DIR          every sound into DIR/<name>.ogg (DIR is created if missing)
//   bananorbit_synth DIR NAME...  only the named sounds
//
// The samples are the same on every run. The encoder stamps each file with a random stream
// number, so a file whose decoded samples are already what this run makes is left as it is:
// regenerating unchanged sounds changes no file.

#include <sndfile.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "Petlje.hpp"
#include "Sinteza.hpp"

namespace {

namespace fs = std::filesystem;
using sintetizator::kStopa;

// Vorbis quality (0 to 1): the music a little higher than the short effects.
double Kvalitet(int kanala) { return kanala == 2 ? 0.4 : 0.5; }

bool Upisi(const fs::path& putanja, const sintetizator::Zvuk& zvuk, std::string& greska) {
  SF_INFO info{};
  info.samplerate = kStopa;
  info.channels = zvuk.kanala;
  info.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
  SNDFILE* fajl = sf_open(putanja.c_str(), SFM_WRITE, &info);
  if (fajl == nullptr) {
    greska = sf_strerror(nullptr);
    return false;
  }
  double kvalitet = Kvalitet(zvuk.kanala);
  sf_command(fajl, SFC_SET_VBR_ENCODING_QUALITY, &kvalitet, sizeof(kvalitet));
  std::vector<float> uzorci(zvuk.uzorci.size());
  std::transform(zvuk.uzorci.begin(), zvuk.uzorci.end(), uzorci.begin(),
                 [](double v) { return static_cast<float>(std::clamp(v, -1.0, 1.0)); });
  const auto okvira = static_cast<sf_count_t>(uzorci.size() / static_cast<std::size_t>(zvuk.kanala));
  const sf_count_t upisano = sf_writef_float(fajl, uzorci.data(), okvira);
  const bool dobro = upisano == okvira && sf_error(fajl) == SF_ERR_NO_ERROR;
  if (!dobro) greska = sf_strerror(fajl);
  if (sf_close(fajl) != 0 && dobro) {
    greska = "cannot finish the file";
    return false;
  }
  return dobro;
}

// The decoded samples of a sound file; empty when it cannot be read.
std::vector<short> Procitaj(const fs::path& putanja, int& kanala) {
  SF_INFO info{};
  SNDFILE* fajl = sf_open(putanja.c_str(), SFM_READ, &info);
  if (fajl == nullptr) return {};
  kanala = info.channels;
  std::vector<short> sve, deo(static_cast<std::size_t>(4096 * std::max(1, info.channels)));
  for (;;) {
    const sf_count_t procitano = sf_readf_short(fajl, deo.data(), 4096);
    if (procitano <= 0) break;
    sve.insert(sve.end(), deo.begin(), deo.begin() + procitano * info.channels);
  }
  sf_close(fajl);
  return sve;
}

bool IstiZvuk(const fs::path& a, const fs::path& b) {
  int kanalaA = 0, kanalaB = 0;
  const std::vector<short> zvukA = Procitaj(a, kanalaA);
  const std::vector<short> zvukB = Procitaj(b, kanalaB);
  return !zvukA.empty() && kanalaA == kanalaB && zvukA == zvukB;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || std::string(argv[1]) == "--help") {
    std::fprintf(stderr, "usage: %s DIR [NAME...]\nwrites the game's sounds into DIR as NAME.ogg\n", argv[0]);
    return argc < 2 ? 2 : 0;
  }
  const fs::path folder = argv[1];
  std::vector<std::string_view> imena;
  for (int i = 2; i < argc; ++i) {
    const std::string_view ime = argv[i];
    const bool poznato = std::any_of(sintetizator::kSvi.begin(), sintetizator::kSvi.end(),
                                     [&](const sintetizator::Opis& o) { return o.ime == ime; });
    if (!poznato) {
      std::fprintf(stderr, "bananorbit_synth: no sound named \"%s\"\n", argv[i]);
      return 2;
    }
    imena.push_back(ime);
  }
  if (imena.empty()) {
    for (const sintetizator::Opis& o : sintetizator::kSvi) imena.push_back(o.ime);
  }
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) {
    std::fprintf(stderr, "bananorbit_synth: cannot make the folder %s: %s\n", folder.c_str(),
                 ec.message().c_str());
    return 1;
  }

  for (const std::string_view ime : imena) {
    const sintetizator::Zvuk zvuk = sintetizator::Napravi(ime);
    const fs::path cilj = folder / (std::string(ime) + ".ogg");
    const fs::path novi = folder / (std::string(ime) + ".ogg.novi");
    std::string greska;
    if (!Upisi(novi, zvuk, greska)) {
      std::fprintf(stderr, "bananorbit_synth: cannot write %s: %s\n", novi.c_str(), greska.c_str());
      fs::remove(novi, ec);
      return 1;
    }
    const double sekundi = static_cast<double>(zvuk.uzorci.size()) / zvuk.kanala / kStopa;
    if (fs::exists(cilj) && IstiZvuk(cilj, novi)) {
      fs::remove(novi, ec);
      std::printf("%-12s %6.3f s  unchanged\n", std::string(ime).c_str(), sekundi);
      continue;
    }
    fs::rename(novi, cilj, ec);
    if (ec) {
      std::fprintf(stderr, "bananorbit_synth: cannot replace %s: %s\n", cilj.c_str(), ec.message().c_str());
      return 1;
    }
    std::printf("%-12s %6.3f s  %ju bytes\n", std::string(ime).c_str(), sekundi,
                static_cast<std::uintmax_t>(fs::file_size(cilj, ec)));
  }
  return 0;
}
