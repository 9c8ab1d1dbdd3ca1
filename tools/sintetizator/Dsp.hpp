#pragma once

// Building blocks of the synthesizer: noise, oscillators, envelopes, filters, a reverb and a
// delay, and tracks that can wrap around (for loops). Everything is computed in double
// precision from fixed seeds, so the same program writes the same samples every time.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Petlje.hpp"

namespace sintetizator {

inline constexpr double kPi = 3.14159265358979323846;

// Seconds to samples (rounded down, as note positions are).
inline std::size_t Uzoraka(double sekundi) { return static_cast<std::size_t>(sekundi * kStopa); }

// Uniform noise in [-1, 1) from a fixed seed (xorshift64*).
class Sum {
 public:
  explicit Sum(std::uint64_t seme) : stanje_(seme != 0 ? seme : 0x9E3779B97F4A7C15ULL) {}
  double Sledeci() {
    stanje_ ^= stanje_ >> 12;
    stanje_ ^= stanje_ << 25;
    stanje_ ^= stanje_ >> 27;
    const std::uint64_t x = stanje_ * 2685821657736338717ULL;
    return static_cast<double>(x >> 11) * (2.0 / 9007199254740992.0) - 1.0;
  }

 private:
  std::uint64_t stanje_;
};

// A phase that follows a changing frequency, so sweeps stay continuous.
class Faza {
 public:
  // Advances by one sample at `frekvencija` Hz and returns the phase in radians before the step.
  double Korak(double frekvencija) {
    const double sada = faza_;
    faza_ += 2 * kPi * frekvencija / kStopa;
    if (faza_ > 2 * kPi) faza_ -= 2 * kPi;
    return sada;
  }

 private:
  double faza_ = 0;
};

// A sine of fixed frequency that dies away exponentially (time constant `tau` seconds; 0 for
// none), as a rotating phasor: far cheaper than a sine and an exponential every sample.
class Parcijal {
 public:
  Parcijal(double frekvencija, double tau) {
    const double w = 2 * kPi * frekvencija / kStopa;
    c_ = std::cos(w);
    s_ = std::sin(w);
    pad_ = tau > 0 ? std::exp(-1.0 / (tau * kStopa)) : 1.0;
  }
  // sin(2 pi f t) * exp(-t / tau) at this sample, then one step on.
  double Korak() {
    const double v = im_;
    const double re = (re_ * c_ - im_ * s_) * pad_;
    im_ = (re_ * s_ + im_ * c_) * pad_;
    re_ = re;
    return v;
  }

 private:
  double re_ = 1, im_ = 0, c_ = 1, s_ = 0, pad_ = 1;
};

// exp(-t / tau) sample by sample, by multiplication.
class Pad {
 public:
  explicit Pad(double tau) : korak_(std::exp(-1.0 / (tau * kStopa))) {}
  double Korak() {
    const double v = nivo_;
    nivo_ *= korak_;
    return v;
  }

 private:
  double nivo_ = 1, korak_;
};

// Exponential glide from `od` to `do_` with time constant `tau` seconds.
inline double Klizanje(double t, double od, double doK, double tau) {
  return doK + (od - doK) * std::exp(-t / tau);
}

// Attack-decay-sustain-release envelope: a rounded attack of `a` seconds, then an exponential
// fall (time constant `d`) towards `s`, held until `drzi` seconds, then an exponential release
// (time constant `r`). Zero before the start.
inline double Adsr(double t, double a, double d, double s, double drzi, double r) {
  if (t < 0) return 0;
  auto nivo = [&](double u) {
    if (u < a) return std::sin(0.5 * kPi * u / a);
    return s + (1 - s) * std::exp(-(u - a) / d);
  };
  if (t < drzi) return nivo(t);
  return nivo(drzi) * std::exp(-(t - drzi) / r);
}

// Rounded rise over the first `a` seconds (0 at t = 0), for sounds whose fall is their own.
inline double Napad(double t, double a) {
  if (t <= 0) return 0;
  return t < a ? std::sin(0.5 * kPi * t / a) : 1.0;
}

// State-variable filter (trapezoidal), good for sweeping its cut-off sample by sample.
class Filter {
 public:
  struct Izlaz {
    double nisko, opseg, visoko;
  };
  Izlaz Obradi(double x, double frekvencija, double q) {
    if (frekvencija != frekvencija_ || q != q_) {
      // The coefficients follow a moving cut-off; a fixed one computes them once.
      frekvencija_ = frekvencija;
      q_ = q;
      const double fc = std::clamp(frekvencija, 20.0, 0.45 * kStopa);
      const double g = std::tan(kPi * fc / kStopa);
      k_ = 1 / q;
      a1_ = 1 / (1 + g * (g + k_));
      a2_ = g * a1_;
      a3_ = g * a2_;
    }
    const double k = k_, a1 = a1_, a2 = a2_, a3 = a3_;
    const double v3 = x - ic2_;
    const double v1 = a1 * ic1_ + a2 * v3;
    const double v2 = ic2_ + a2 * ic1_ + a3 * v3;
    ic1_ = 2 * v1 - ic1_;
    ic2_ = 2 * v2 - ic2_;
    return {v2, v1, x - k * v1 - v2};
  }

 private:
  double ic1_ = 0, ic2_ = 0;
  double frekvencija_ = -1, q_ = -1;
  double k_ = 0, a1_ = 0, a2_ = 0, a3_ = 0;
};

// One-pole low-pass, for damping inside the reverb and delay.
class Glatko {
 public:
  explicit Glatko(double koef) : koef_(koef) {}
  double Obradi(double x) {
    y_ += koef_ * (x - y_);
    return y_;
  }

 private:
  double koef_;
  double y_ = 0;
};

// A mono track. A looping track wraps: what is written past its end comes in at its start, so
// notes that ring over the seam go on at the beginning, as they do when the loop repeats.
class Traka {
 public:
  Traka(std::size_t duzina, bool kruzna) : uzorci_(duzina, 0.0), kruzna_(kruzna) {}

  void Dodaj(std::size_t i, double v) {
    if (kruzna_) {
      while (i >= uzorci_.size()) i -= uzorci_.size();
      uzorci_[i] += v;
    } else if (i < uzorci_.size()) {
      uzorci_[i] += v;
    }
  }
  std::size_t Duzina() const { return uzorci_.size(); }
  bool Kruzna() const { return kruzna_; }
  double operator[](std::size_t i) const { return uzorci_[i]; }
  std::vector<double>& Uzorci() { return uzorci_; }
  const std::vector<double>& Uzorci() const { return uzorci_; }

 private:
  std::vector<double> uzorci_;
  bool kruzna_;
};

// Feeds a stateful effect with a looping input: the loop is run through it twice and the
// second pass kept, so the effect's tail from the end of the loop is already in the loop's
// beginning (its state after one pass is the state it has whenever the loop comes round).
template <typename Efekat>
std::vector<double> KruznoKrozEfekat(const std::vector<double>& ulaz, bool kruzno, Efekat&& efekat) {
  std::vector<double> izlaz(ulaz.size());
  if (kruzno) {
    for (double x : ulaz) efekat(x);
  }
  for (std::size_t i = 0; i < ulaz.size(); ++i) izlaz[i] = efekat(ulaz[i]);
  return izlaz;
}

// A small stereo room in the manner of Freeverb: parallel damped combs and serial all-passes
// per side, the right side's delays a little longer so that the two sides differ.
class Soba {
 public:
  Soba(double velicina, double prigusenje) {
    static constexpr int kCesljevi[] = {1116, 1188, 1277, 1356, 1422, 1491};
    static constexpr int kSvePropusni[] = {556, 441, 341, 225};
    for (int strana = 0; strana < 2; ++strana) {
      const int pomak = strana == 0 ? 0 : 23;
      for (int d : kCesljevi) cesljevi_[strana].push_back(Cesalj(static_cast<std::size_t>(d + pomak), velicina, prigusenje));
      for (int d : kSvePropusni) svePropusni_[strana].push_back(SvePropusni(static_cast<std::size_t>(d + pomak)));
    }
  }

  // One mono sample in, the room's left and right out.
  void Obradi(double x, double& levo, double& desno) {
    double* izlazi[2] = {&levo, &desno};
    for (int strana = 0; strana < 2; ++strana) {
      double y = 0;
      for (Cesalj& c : cesljevi_[strana]) y += c.Obradi(x);
      for (SvePropusni& a : svePropusni_[strana]) y = a.Obradi(y);
      *izlazi[strana] = y / static_cast<double>(cesljevi_[strana].size());
    }
  }

 private:
  struct Cesalj {
    Cesalj(std::size_t d, double povratna, double prigusenje)
        : linija(d, 0.0), povratna(povratna), glatko(1 - prigusenje) {}
    double Obradi(double x) {
      const double y = linija[pos];
      linija[pos] = x + povratna * glatko.Obradi(y);
      if (++pos == linija.size()) pos = 0;
      return y;
    }
    std::vector<double> linija;
    std::size_t pos = 0;
    double povratna;
    Glatko glatko;
  };
  struct SvePropusni {
    explicit SvePropusni(std::size_t d) : linija(d, 0.0) {}
    double Obradi(double x) {
      const double b = linija[pos];
      const double y = b - 0.5 * x;
      linija[pos] = x + 0.5 * b;
      if (++pos == linija.size()) pos = 0;
      return y;
    }
    std::vector<double> linija;
    std::size_t pos = 0;
  };
  std::vector<Cesalj> cesljevi_[2];
  std::vector<SvePropusni> svePropusni_[2];
};

// The largest short-time loudness (RMS over 50 ms windows) of a signal.
inline double NajvecaGlasnoca(const std::vector<double>& x, int kanala) {
  const std::size_t prozor = Uzoraka(0.05) * static_cast<std::size_t>(kanala);
  double najveca = 0;
  for (std::size_t pocetak = 0; pocetak < x.size(); pocetak += prozor / 2) {
    const std::size_t kraj = std::min(x.size(), pocetak + prozor);
    double zbir = 0;
    for (std::size_t i = pocetak; i < kraj; ++i) zbir += x[i] * x[i];
    najveca = std::max(najveca, std::sqrt(zbir / static_cast<double>(prozor)));
  }
  return najveca;
}

// Scales a signal so that its loudest 50 ms reach `decibela` dBFS (RMS), but never lets a peak
// above -1 dBFS: the sounds then sit together at the levels they are given.
inline void Normalizuj(std::vector<double>& x, int kanala, double decibela) {
  const double glasnoca = NajvecaGlasnoca(x, kanala);
  double vrh = 0;
  for (double v : x) vrh = std::max(vrh, std::abs(v));
  if (glasnoca <= 0 || vrh <= 0) return;
  const double pojacanje = std::min(std::pow(10.0, decibela / 20) / glasnoca, 0.891 / vrh);
  for (double& v : x) v *= pojacanje;
}

// Fades the first `sekundi` in from zero: a sound that starts on a non-zero sample clicks, however
// sharp its attack is meant to be.
inline void UtisajPocetak(std::vector<double>& x, double sekundi) {
  const std::size_t n = std::min(x.size(), Uzoraka(sekundi));
  for (std::size_t i = 0; i < n; ++i) {
    x[i] *= 0.5 - 0.5 * std::cos(kPi * static_cast<double>(i) / static_cast<double>(n));
  }
}

// Fades the last `sekundi` of a one-shot sound to exactly zero, so that it never stops on a
// non-zero sample.
inline void UtisajKraj(std::vector<double>& x, double sekundi) {
  const std::size_t n = std::min(x.size(), Uzoraka(sekundi));
  for (std::size_t i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / static_cast<double>(n);
    x[x.size() - 1 - i] *= 0.5 - 0.5 * std::cos(kPi * t);
  }
}

// Frequency of a MIDI note number (69 = A4 = 440 Hz).
inline double Frekvencija(double nota) { return 440.0 * std::pow(2.0, (nota - 69) / 12); }

}  // namespace sintetizator
