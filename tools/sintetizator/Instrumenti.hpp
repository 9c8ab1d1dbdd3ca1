#pragma once

// The instruments: each writes one note into a track, starting at a sample, and ends exactly
// at zero. Shared by the music and the effects.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "Dsp.hpp"

namespace sintetizator {

// Writes `duzina` seconds of `glas(t)` from `pocetak`, the last 10 ms faded to zero so that the
// note ends on silence even where its own fall has not quite got there.
template <typename Glas>
void Sviraj(Traka& traka, std::size_t pocetak, double duzina, Glas&& glas) {
  const std::size_t n = Uzoraka(duzina);
  const std::size_t utisavanje = std::min(n, Uzoraka(0.01));
  for (std::size_t i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / kStopa;
    double v = glas(t);
    if (i + utisavanje >= n) {
      const double u = static_cast<double>(n - 1 - i) / static_cast<double>(utisavanje);
      v *= 0.5 - 0.5 * std::cos(kPi * u);
    }
    traka.Dodaj(pocetak + i, v);
  }
}

// Marimba bar: a fundamental with the bar's two overtones (about two octaves and three octaves
// and a third above), which die away much faster, and the mallet's soft knock. Lower bars ring
// longer. After `drzi` seconds the bar is damped.
inline void Marimba(Traka& traka, std::size_t pocetak, double f, double jacina, double drzi, Sum& sum) {
  const double tau = 0.5 * std::pow(440.0 / f, 0.35);
  struct Mod {
    double odnos, amplituda, tau;
  };
  static constexpr Mod kModovi[] = {{1.0, 1.0, 1.0}, {3.93, 0.32, 1.0 / 5}, {9.2, 0.09, 1.0 / 14}};
  std::vector<Parcijal> parcijali;
  std::vector<double> amplitude;
  for (const Mod& m : kModovi) {
    if (f * m.odnos > 16000) continue;
    parcijali.emplace_back(f * m.odnos, tau * m.tau);
    amplitude.push_back(m.amplituda);
  }
  Filter palica;
  Pad udarac(0.003), prigusenje(0.08);
  const double duzina = drzi + 0.45;
  Sviraj(traka, pocetak, duzina, [&](double t) {
    double v = 0;
    for (std::size_t k = 0; k < parcijali.size(); ++k) v += amplitude[k] * parcijali[k].Korak();
    v *= Napad(t, 0.0015);
    if (t > drzi) v *= prigusenje.Korak();
    const double knock = udarac.Korak();
    const double udar = t < 0.03 ? palica.Obradi(sum.Sledeci(), 2500, 0.7).nisko * knock * 0.6 : 0.0;
    return jacina * (v + udar);
  });
}

// Plucked tine (in the manner of a kalimba): frequency modulation whose brightness falls
// quickly, with the tine's high, short overtone.
inline void Kalimba(Traka& traka, std::size_t pocetak, double f, double jacina, double drzi) {
  Faza nosilac;
  Parcijal modulator(f, 0), zvono(f * 5.9, 0.05);
  Pad svetlina(0.04), telo(0.4), prigusenje(0.07);
  Sviraj(traka, pocetak, drzi + 0.35, [&](double t) {
    const double indeks = 2.2 * svetlina.Korak() + 0.2;
    double v = std::sin(nosilac.Korak(f) + indeks * modulator.Korak()) * telo.Korak();
    v += 0.12 * zvono.Korak();
    v *= Napad(t, 0.002);
    if (t > drzi) v *= prigusenje.Korak();
    return jacina * v;
  });
}

// Round plucked bass: four harmonics, the higher ones fading first, damped at the note's end.
inline void Bas(Traka& traka, std::size_t pocetak, double f, double jacina, double drzi) {
  static constexpr double kAmplitude[] = {1.0, 0.55, 0.25, 0.12};
  std::vector<Parcijal> harmonici;
  for (int k = 0; k < 4; ++k) harmonici.emplace_back(f * (k + 1), 0.6 / (k + 1));
  Pad prigusenje(0.05);
  Sviraj(traka, pocetak, drzi + 0.25, [&](double t) {
    double v = 0;
    for (std::size_t k = 0; k < harmonici.size(); ++k) v += kAmplitude[k] * harmonici[k].Korak();
    v *= Napad(t, 0.005);
    if (t > drzi) v *= prigusenje.Korak();
    return jacina * v;
  });
}

// Soft kick drum: a falling sine and a short click.
inline void Bubanj(Traka& traka, std::size_t pocetak, double jacina, Sum& sum) {
  Faza faza;
  Sviraj(traka, pocetak, 0.45, [&](double t) {
    const double v = std::sin(faza.Korak(Klizanje(t, 140, 48, 0.03))) * std::exp(-t / 0.14) * Napad(t, 0.001);
    return jacina * (v + 0.15 * sum.Sledeci() * std::exp(-t / 0.0015));
  });
}

// Bongo or conga: a skin whose pitch settles after the hit, one inharmonic mode, the slap.
inline void Bongo(Traka& traka, std::size_t pocetak, double f, double jacina, Sum& sum) {
  Faza osnovni, mod;
  Filter sum_filter;
  const double tau = 0.07 * std::sqrt(300 / f);
  Sviraj(traka, pocetak, 0.35, [&](double t) {
    double v = std::sin(osnovni.Korak(Klizanje(t, f * 1.35, f, 0.012))) * std::exp(-t / tau);
    v += 0.25 * std::sin(mod.Korak(f * 1.58)) * std::exp(-t / (tau / 2));
    v *= Napad(t, 0.0008);
    v += 0.35 * sum_filter.Obradi(sum.Sledeci(), 1800, 1.2).opseg * std::exp(-t / 0.004);
    return jacina * v;
  });
}

// Shaker: a breath of high noise.
inline void Sejker(Traka& traka, std::size_t pocetak, double jacina, Sum& sum) {
  Filter filter;
  Sviraj(traka, pocetak, 0.12, [&](double t) {
    const double v = filter.Obradi(sum.Sledeci(), 6000, 0.7).visoko;
    return jacina * v * Napad(t, 0.006) * std::exp(-t / 0.025);
  });
}

// Wood block or claves: a bright short tone with one overtone and a knock of noise.
inline void Drvo(Traka& traka, std::size_t pocetak, double f, double jacina, double tau, Sum& sum) {
  Faza osnovni, gornji;
  Filter sum_filter;
  Sviraj(traka, pocetak, std::max(0.08, tau * 7), [&](double t) {
    double v = std::sin(osnovni.Korak(f)) * std::exp(-t / tau);
    v += 0.3 * std::sin(gornji.Korak(f * 2.76)) * std::exp(-t / (tau / 2.5));
    v *= Napad(t, 0.0004);
    v += 0.4 * sum_filter.Obradi(sum.Sledeci(), f * 1.5, 1.5).opseg * std::exp(-t / 0.002);
    return jacina * v;
  });
}

}  // namespace sintetizator
