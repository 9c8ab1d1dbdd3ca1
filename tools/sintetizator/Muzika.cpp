// The background music: a cheerful jungle tune for marimba over plucked off-beat chords, a
// round bass, congas, bongos, shaker, claves and a soft kick, twelve bars of 4/4 at 126 beats a
// minute. Written as notes on a sixteenth-note grid; rendered as a loop (see Traka and
// KruznoKrozEfekat) so that the end runs into the beginning without a seam.

#include <array>
#include <cmath>
#include <vector>

#include "Instrumenti.hpp"
#include "Sinteza.hpp"

namespace sintetizator {
namespace {

// Note numbers (MIDI: 60 is middle C).
enum : int {
  D2 = 38,
  E2 = 40,
  F2 = 41,
  G2 = 43,
  A2 = 45,
  C3 = 48,
  D3 = 50,
  D4 = 62,
  E4 = 64,
  F4 = 65,
  G4 = 67,
  A4 = 69,
  B4 = 71,
  C5 = 72,
  D5 = 74,
  E5 = 76,
  F5 = 77,
  G5 = 79,
  A5 = 81,
  B5 = 83,
  C6 = 84,
  D6 = 86,
  E6 = 88,
};

struct Ton {
  int pozicija;  // sixteenth of the bar, 0 to 15
  int duzina;    // in sixteenths
  int nota;
};

struct Akord {
  int koren;                   // bass root
  int kvinta;                  // bass fifth (below or above, where it sits best)
  std::array<int, 3> glasovi;  // the off-beat chord
};

constexpr Akord kC{C3, G2, {E4, G4, C5}};
constexpr Akord kF{F2, C3, {F4, A4, C5}};
constexpr Akord kG{G2, D3, {D4, G4, B4}};
constexpr Akord kAm{A2, E2, {E4, A4, C5}};
constexpr Akord kDm{D3, A2, {D4, F4, A4}};

struct Takt {
  Akord akord;
  std::vector<Ton> melodija;
};

// Twelve bars: a tune, its answer in A minor, and a turn through F, C and D minor whose last
// bar (G, with a run down) leads back into the first.
const std::vector<Takt>& Pesma() {
  static const std::vector<Takt> pesma = {
      {kC, {{0, 2, E5}, {2, 2, G5}, {4, 3, C6}, {7, 1, B5}, {8, 2, A5}, {10, 2, G5}, {12, 4, E5}}},
      {kF, {{0, 2, F5}, {2, 2, A5}, {4, 2, C6}, {6, 2, A5}, {8, 3, F5}, {11, 1, G5}, {12, 4, A5}}},
      {kG,
       {{0, 2, G5}, {2, 2, B5}, {4, 2, D6}, {6, 2, B5}, {8, 2, A5}, {10, 2, G5}, {12, 2, F5}, {14, 2, D5}}},
      {kC, {{0, 3, E5}, {3, 1, D5}, {4, 4, C5}, {8, 2, G4}, {10, 2, C5}, {12, 2, E5}, {14, 2, G5}}},
      {kAm, {{0, 2, A5}, {2, 2, C6}, {4, 2, E6}, {6, 2, C6}, {8, 3, A5}, {11, 1, B5}, {12, 4, C6}}},
      {kF, {{0, 2, A5}, {2, 2, F5}, {4, 2, C5}, {6, 2, F5}, {8, 2, A5}, {10, 2, C6}, {12, 4, A5}}},
      {kG,
       {{0, 2, B5}, {2, 2, D6}, {4, 2, G5}, {6, 2, B5}, {8, 2, D6}, {10, 1, E6}, {11, 1, D6}, {12, 4, B5}}},
      {kC, {{0, 4, C6}, {6, 2, G5}, {8, 2, E5}, {10, 2, G5}, {12, 4, C6}}},
      {kF, {{0, 3, A5}, {3, 1, G5}, {4, 2, F5}, {6, 2, A5}, {8, 3, C6}, {11, 1, A5}, {12, 4, F5}}},
      {kC, {{0, 3, G5}, {3, 1, F5}, {4, 2, E5}, {6, 2, G5}, {8, 3, C6}, {11, 1, G5}, {12, 4, E5}}},
      {kDm, {{0, 2, F5}, {2, 2, A5}, {4, 2, D6}, {6, 2, C6}, {8, 2, A5}, {10, 2, F5}, {12, 4, D5}}},
      {kG,
       {{0, 2, G5},
        {2, 2, A5},
        {4, 2, B5},
        {6, 2, D6},
        {8, 2, G5},
        {10, 2, B5},
        {12, 1, B5},
        {13, 1, A5},
        {14, 1, G5},
        {15, 1, F5}}},
  };
  return pesma;
}

// Bass figure of every bar: root, root again before beat 2, the fifth, and back.
struct BasTon {
  int pozicija, duzina;
  bool kvinta;
  int oktava;  // 0 or +12
};
constexpr BasTon kBas[] = {{0, 3, false, 0},   {3, 1, false, 0}, {6, 2, true, 0},  {8, 3, false, 0},
                           {11, 1, false, 12}, {12, 2, true, 0}, {14, 2, false, 0}};

// The son clave over two bars (three strokes, then two), played from the fifth bar on; -1 is
// no stroke.
constexpr int kKlava[2][3] = {{0, 6, 12}, {4, 8, -1}};

constexpr int kSesnaesta = kMuzika.UzorakaPoUdarcu() / 4;

std::size_t Polozaj(int takt, int sesnaesta) {
  return static_cast<std::size_t>(takt * 16 + sesnaesta) * static_cast<std::size_t>(kSesnaesta);
}
double Trajanje(int sesnaestih) { return static_cast<double>(sesnaestih * kSesnaesta) / kStopa; }

}  // namespace

Zvuk NapraviMuziku() {
  const auto n = static_cast<std::size_t>(kMuzika.Uzoraka());
  Traka melodija(n, true), akordi(n, true), bas(n, true), bubanj(n, true), sejker(n, true), bongo(n, true),
      klave(n, true);
  Sum sum(0xBA7A7A);
  Sum ljudsko(0x51A1);  // small differences in strength, as a player's hands make them

  const std::vector<Takt>& pesma = Pesma();
  for (int t = 0; t < static_cast<int>(pesma.size()); ++t) {
    const Takt& takt = pesma[static_cast<std::size_t>(t)];
    for (const Ton& ton : takt.melodija) {
      const double jacina = (ton.pozicija % 4 == 0 ? 0.55 : 0.45) + 0.04 * ljudsko.Sledeci();
      Marimba(melodija, Polozaj(t, ton.pozicija), Frekvencija(ton.nota), jacina, Trajanje(ton.duzina), sum);
    }
    // Off-beat chords, lightly strummed.
    for (int pos : {2, 6, 10, 14}) {
      for (std::size_t g = 0; g < 3; ++g) {
        Kalimba(akordi, Polozaj(t, pos) + g * Uzoraka(0.006), Frekvencija(takt.akord.glasovi[g]),
                0.27 + 0.03 * ljudsko.Sledeci(), Trajanje(1));
      }
    }
    for (const BasTon& b : kBas) {
      const int nota = (b.kvinta ? takt.akord.kvinta : takt.akord.koren) + b.oktava;
      Bas(bas, Polozaj(t, b.pozicija), Frekvencija(nota), b.pozicija == 0 ? 0.43 : 0.36,
          Trajanje(b.duzina) * 0.9);
    }
    // Kick on 1 and 3, with a push before 3 in every second bar.
    for (int pos : {0, 8}) Bubanj(bubanj, Polozaj(t, pos), 0.6, sum);
    if (t % 2 == 1) Bubanj(bubanj, Polozaj(t, 7), 0.35, sum);
    // Shaker on every sixteenth, the off-beats leaning.
    for (int pos = 0; pos < 16; ++pos) {
      const double jacina = (pos % 4 == 2 ? 0.4 : 0.22) + 0.04 * ljudsko.Sledeci();
      Sejker(sejker, Polozaj(t, pos), jacina, sum);
    }
    // Congas (low) and bongos (high).
    const bool poslednji = t + 1 == static_cast<int>(pesma.size());
    for (int pos : {6, 7}) Bongo(bongo, Polozaj(t, pos), 210, 0.5 + 0.05 * ljudsko.Sledeci(), sum);
    Bongo(bongo, Polozaj(t, 12), 190, 0.45, sum);
    if (poslednji) {
      // A bongo run into the first bar.
      for (int pos : {11, 13, 14, 15}) Bongo(bongo, Polozaj(t, pos), 430, 0.3 + 0.04 * (pos - 11), sum);
    } else {
      for (int pos : {3, 11, 15}) Bongo(bongo, Polozaj(t, pos), 430, 0.32 + 0.04 * ljudsko.Sledeci(), sum);
    }
    if (t >= 4) {
      const int strana = (t - 4) % 2;
      for (int pos : kKlava[strana]) {
        if (pos >= 0) Drvo(klave, Polozaj(t, pos), 2400, 0.33, 0.018, sum);
      }
    }
  }

  struct Kanal {
    const Traka* traka;
    double panorama;  // -1 left, +1 right
    double soba;      // share sent to the room
  };
  const Kanal kanali[] = {{&melodija, 0.2, 0.3}, {&akordi, -0.35, 0.35}, {&bas, 0.0, 0.0},
                          {&bubanj, 0.0, 0.05},  {&sejker, 0.45, 0.1},   {&bongo, -0.25, 0.2},
                          {&klave, 0.3, 0.25}};

  std::vector<double> levo(n, 0.0), desno(n, 0.0), zaSobu(n, 0.0);
  for (const Kanal& k : kanali) {
    // Constant-power panning.
    const double ugao = (k.panorama + 1) * kPi / 4;
    const double gl = std::cos(ugao), gd = std::sin(ugao);
    for (std::size_t i = 0; i < n; ++i) {
      const double v = (*k.traka)[i];
      levo[i] += gl * v;
      desno[i] += gd * v;
      zaSobu[i] += k.soba * v;
    }
  }

  // The marimba's echo, bouncing left and right three sixteenths apart.
  {
    const std::size_t kasnjenje = static_cast<std::size_t>(3 * kSesnaesta);
    std::vector<double> linijaL(kasnjenje, 0.0), linijaD(kasnjenje, 0.0);
    Glatko glatkoL(0.35), glatkoD(0.35);
    std::size_t pos = 0;
    for (int prolaz = 0; prolaz < 2; ++prolaz) {
      for (std::size_t i = 0; i < n; ++i) {
        const double izL = linijaL[pos], izD = linijaD[pos];
        linijaL[pos] = melodija[i] * 0.5 + 0.4 * glatkoD.Obradi(izD);
        linijaD[pos] = 0.4 * glatkoL.Obradi(izL);
        if (++pos == kasnjenje) pos = 0;
        if (prolaz == 1) {
          levo[i] += 0.3 * izL;
          desno[i] += 0.3 * izD;
        }
      }
    }
  }

  // The room, fed around the loop twice so that its tail from the last bar is in the first.
  {
    Soba soba(0.82, 0.3);
    for (int prolaz = 0; prolaz < 2; ++prolaz) {
      for (std::size_t i = 0; i < n; ++i) {
        double l = 0, d = 0;
        soba.Obradi(zaSobu[i], l, d);
        if (prolaz == 1) {
          levo[i] += 0.35 * l;
          desno[i] += 0.35 * d;
        }
      }
    }
  }

  Zvuk zvuk;
  zvuk.kanala = 2;
  zvuk.uzorci.resize(2 * n);
  for (std::size_t i = 0; i < n; ++i) {
    zvuk.uzorci[2 * i] = levo[i];
    zvuk.uzorci[2 * i + 1] = desno[i];
  }
  Normalizuj(zvuk.uzorci, 2, -18);
  return zvuk;
}

}  // namespace sintetizator
