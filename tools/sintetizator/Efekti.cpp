// The sound effects and the countdown ticking. Each effect is a few layers (a tone with its
// envelope, noise through a moving filter, a pluck), mixed, given its level and faded to zero.

#include <cmath>
#include <functional>
#include <map>
#include <string>

#include "Instrumenti.hpp"
#include "Sinteza.hpp"

namespace sintetizator {
namespace {

// Writes `glas(t)` for `duzina` seconds into a fresh one-shot track.
template <typename Glas>
Traka Sloj(double duzina, Glas&& glas) {
  Traka traka(Uzoraka(duzina), false);
  Sviraj(traka, 0, duzina, std::forward<Glas>(glas));
  return traka;
}

void Dodaj(Traka& u, const Traka& sta, double jacina = 1, double kasnjenje = 0) {
  const std::size_t pomak = Uzoraka(kasnjenje);
  for (std::size_t i = 0; i < sta.Duzina(); ++i) u.Dodaj(pomak + i, jacina * sta[i]);
}

// Button click: a short wooden tock whose pitch drops in its first milliseconds.
Traka Klik() {
  Traka t(Uzoraka(0.07), false);
  Sum sum(11);
  Faza telo, gornji;
  Filter sum_filter;
  Dodaj(t, Sloj(0.07, [&](double s) {
          double v = std::sin(telo.Korak(Klizanje(s, 2200, 1500, 0.004))) * std::exp(-s / 0.012);
          v += 0.3 * std::sin(gornji.Korak(3700)) * std::exp(-s / 0.006);
          v *= Napad(s, 0.0003);
          v += 0.5 * sum_filter.Obradi(sum.Sledeci(), 4000, 1.0).opseg * std::exp(-s / 0.002);
          return v;
        }));
  return t;
}

// The continue button of the loading screen: two quick rising marimba notes over a click.
Traka Nastavi() {
  Traka t(Uzoraka(0.45), false);
  Sum sum(12);
  Marimba(t, 0, Frekvencija(76), 0.7, 0.06, sum);               // E5
  Marimba(t, Uzoraka(0.075), Frekvencija(83), 0.8, 0.12, sum);  // B5
  Dodaj(t, Klik(), 0.25);
  return t;
}

// Banana fired: a whoosh (noise through a band-pass rising from 500 Hz to 3 kHz) and a bright
// pluck that bends up a little as the banana leaves.
Traka Ispaljena() {
  Traka t(Uzoraka(0.34), false);
  Sum sum(21);
  Filter filter;
  Dodaj(t, Sloj(0.3, [&](double s) {
          const double fc = 500 * std::pow(6.0, std::min(s / 0.18, 1.0));
          const double telo = s < 0.05 ? s / 0.05 : std::exp(-(s - 0.05) / 0.07);
          return 1.4 * filter.Obradi(sum.Sledeci(), fc, 1.5).opseg * telo;
        }));
  Faza nosilac, modulator, oktava;
  Dodaj(t,
        Sloj(0.3,
             [&](double s) {
               const double f = Klizanje(s, 587, 605, 0.03);
               const double indeks = 2.0 * std::exp(-s / 0.03);
               double v = std::sin(nosilac.Korak(f) + indeks * std::sin(modulator.Korak(2 * f)));
               v += 0.3 * std::sin(oktava.Korak(2 * f)) * std::exp(-s / 0.05);
               return v * Napad(s, 0.001) * std::exp(-s / 0.1);
             }),
        0.6, 0.03);
  return t;
}

// Monkey hit: a cartoon bonk (a woody tone falling from 520 to 180 Hz), a thump and a squeak.
Traka Pogodak() {
  Traka t(Uzoraka(0.38), false);
  Sum sum(31);
  Faza telo, mod;
  Dodaj(t, Sloj(0.36, [&](double s) {
          const double f = Klizanje(s, 520, 180, 0.05);
          const double indeks = 3.0 * std::exp(-s / 0.02);
          return std::sin(telo.Korak(f) + indeks * std::sin(mod.Korak(f * 1.41))) * Napad(s, 0.001) *
                 std::exp(-s / 0.1);
        }));
  Filter nisko;
  Dodaj(t,
        Sloj(0.06,
             [&](double s) { return nisko.Obradi(sum.Sledeci(), 1200, 0.8).nisko * std::exp(-s / 0.01); }),
        0.9);
  Faza skvik;
  Dodaj(t,
        Sloj(0.2,
             [&](double s) {
               return std::sin(skvik.Korak(Klizanje(s, 1100, 1500, 0.03))) * Napad(s, 0.004) *
                      std::exp(-s / 0.05);
             }),
        0.25, 0.02);
  return t;
}

// A sweep for the shrinking and growing monkey: a warbling tone gliding exponentially from
// `od` to `doF` Hz over `duzina` seconds, with a sparkle a twelfth above.
Traka Klizni(double od, double doF, double duzina) {
  Faza nosilac, modulator, iskra;
  Faza vibrato;
  return Sloj(duzina + 0.08, [&](double s) {
    const double u = std::min(s / duzina, 1.0);
    const double f = od * std::pow(doF / od, u) * (1 + 0.04 * std::sin(vibrato.Korak(14)));
    double v = std::sin(nosilac.Korak(f) + 1.2 * std::sin(modulator.Korak(2 * f)));
    v += 0.2 * std::sin(iskra.Korak(3 * f));
    const double telo = Napad(s, 0.005) * (s > duzina ? std::exp(-(s - duzina) / 0.02) : 1.0);
    return v * telo;
  });
}

// Monkey shrunk: the sweep goes down.
Traka Smanjen() { return Klizni(1100, 200, 0.45); }

// Shrunken monkey grows back: the sweep goes up, and a bell rings at the top.
Traka Povecan() {
  Traka t = Klizni(200, 1100, 0.42);
  Traka zvono(Uzoraka(0.9), false);
  Sum sum(101);
  Marimba(zvono, 0, Frekvencija(84), 0.8, 0.3, sum);  // C6
  Traka ukupno(Uzoraka(0.9), false);
  Dodaj(ukupno, t, 0.8);
  Dodaj(ukupno, zvono, 0.6, 0.4);
  return ukupno;
}

// Bomb fired: a deep thump, a burst of noise whose low-pass closes from 3 kHz to 400 Hz, and
// crackles of the fuse's smoke, lightly saturated.
Traka Bomba() {
  const double duzina = 0.85;
  Traka t(Uzoraka(duzina), false);
  Sum sum(81);
  Faza telo;
  Dodaj(t, Sloj(0.6, [&](double s) {
          return std::sin(telo.Korak(Klizanje(s, 110, 40, 0.06))) * Napad(s, 0.002) * std::exp(-s / 0.18);
        }));
  Filter nisko;
  Dodaj(t,
        Sloj(0.8,
             [&](double s) {
               const double fc = Klizanje(s, 3000, 400, 0.12);
               return nisko.Obradi(sum.Sledeci(), fc, 0.9).nisko * Napad(s, 0.005) * std::exp(-s / 0.2);
             }),
        1.2);
  Filter visoko;
  Sum iskre(82);
  Dodaj(t,
        Sloj(0.8,
             [&](double s) {
               // Sparse clicks, fewer and fewer as the smoke thins.
               const double verovatnoca = 0.02 * std::exp(-s / 0.25);
               const double impuls = (iskre.Sledeci() + 1) / 2 < verovatnoca ? iskre.Sledeci() : 0.0;
               return visoko.Obradi(impuls, 2500, 0.7).visoko;
             }),
        2.5);
  for (double& v : t.Uzorci()) v = std::tanh(1.5 * v) / std::tanh(1.5);
  return t;
}

// Bomb warning: two alarm beeps (a square-like tone of odd harmonics, C6 then G5) over the
// hiss of a burning fuse.
Traka Upozorenje() {
  const double duzina = 0.7;
  Traka t(Uzoraka(duzina), false);
  for (int b = 0; b < 2; ++b) {
    const double f = b == 0 ? 1046.5 : 784.0;
    Faza faze[4];
    Faza vibrato;
    Dodaj(t,
          Sloj(0.2,
               [&](double s) {
                 const double fv = f * (1 + 0.01 * std::sin(vibrato.Korak(9)));
                 double v = 0;
                 for (int k = 0; k < 4; ++k) {
                   const int h = 2 * k + 1;
                   v += std::sin(faze[k].Korak(fv * h)) / h;
                 }
                 return v * Adsr(s, 0.004, 0.05, 0.7, 0.14, 0.015);
               }),
          0.8, b * 0.24);
  }
  Sum sum(91);
  Filter opseg;
  Dodaj(t,
        Sloj(duzina,
             [&](double s) {
               const double pucketanje = 1 + 0.8 * std::sin(2 * kPi * 23 * s) * std::sin(2 * kPi * 7 * s);
               return opseg.Obradi(sum.Sledeci(), 6000, 2.0).opseg * Napad(s, 0.03) * std::exp(-s / 0.35) *
                      pucketanje;
             }),
        0.35);
  return t;
}

// Locked world: a lock's click and two dull buzzes.
Traka Zakljucano() {
  const double duzina = 0.36;
  Traka t(Uzoraka(duzina), false);
  for (int b = 0; b < 2; ++b) {
    Faza faze[20];
    Filter nisko;
    Dodaj(t,
          Sloj(0.12,
               [&](double s) {
                 double v = 0;
                 for (int k = 0; k < 20; ++k) v += std::sin(faze[k].Korak(150.0 * (k + 1))) / (k + 1);
                 return nisko.Obradi(v, 1500, 0.7).nisko * Adsr(s, 0.004, 0.04, 0.6, 0.09, 0.01);
               }),
          0.6, 0.02 + b * 0.14);
  }
  Sum sum(111);
  Filter opseg;
  Dodaj(t,
        Sloj(0.03,
             [&](double s) { return opseg.Obradi(sum.Sledeci(), 3000, 2.0).opseg * std::exp(-s / 0.003); }),
        1.0);
  return t;
}

// Attempt lost: a sad trombone, four notes falling by semitones, the last one wobbling. The
// brass colour is frequency modulation whose depth follows the note's envelope.
Traka Izgubio() {
  const double noteDuzine[] = {0.36, 0.36, 0.36, 0.95};
  const double note[] = {62, 61, 60, 59};  // D4, C#4, C4, B3
  Traka t(Uzoraka(2.2), false);
  double pocetak = 0;
  for (int i = 0; i < 4; ++i) {
    const double f = Frekvencija(note[i]);
    const double drzi = noteDuzine[i] - 0.06;
    const bool poslednja = i == 3;
    Faza nosilac, modulator, vibrato;
    Filter nisko;
    Dodaj(t,
          Sloj(noteDuzine[i] + 0.25,
               [&](double s) {
                 const double obv = Adsr(s, 0.04, 0.15, 0.8, drzi, 0.06);
                 const double dubina = poslednja ? 0.025 * std::min(s / 0.3, 1.0) : 0.004;
                 const double fv = f * (1 + dubina * std::sin(vibrato.Korak(5.5)));
                 const double indeks = 0.5 + 2.5 * obv;
                 const double v = std::sin(nosilac.Korak(fv) + indeks * std::sin(modulator.Korak(fv)));
                 return nisko.Obradi(v, 2500, 0.7).nisko * obv;
               }),
          1.0, pocetak);
    pocetak += noteDuzine[i];
  }
  return t;
}

// World passed: a marimba arpeggio up to C6 and a ringing bell chord with a glittering run.
Traka Prosao() {
  Traka t(Uzoraka(1.9), false);
  Sum sum(61);
  const int arpeggio[] = {72, 76, 79, 84};  // C5 E5 G5 C6
  for (int i = 0; i < 4; ++i) Marimba(t, Uzoraka(0.1 * i), Frekvencija(arpeggio[i]), 0.7, 0.08, sum);
  const int akord[] = {84, 88, 91};  // C6 E6 G6
  for (int nota : akord) {
    const double f = Frekvencija(nota);
    Faza nosilac, modulator, tremolo;
    Dodaj(t,
          Sloj(1.4,
               [&](double s) {
                 const double indeks = 1.5 * std::exp(-s / 0.3);
                 const double v = std::sin(nosilac.Korak(f) + indeks * std::sin(modulator.Korak(f * 3.5)));
                 return v * Napad(s, 0.003) * std::exp(-s / 0.45) * (1 + 0.15 * std::sin(tremolo.Korak(6)));
               }),
          0.3, 0.42);
  }
  for (int i = 0; i < 6; ++i) {
    Marimba(t, Uzoraka(0.45 + 0.05 * i), Frekvencija(96 + 2 * i - (i > 2 ? 1 : 0)), 0.18, 0.03, sum);
  }
  return t;
}

struct Recept {
  std::function<Traka()> napravi;
  double decibela;  // loudest 50 ms, RMS
};

const std::map<std::string, Recept, std::less<>>& Recepti() {
  // Levels: the buttons lightest, the game's events louder, the bomb the loudest.
  static const std::map<std::string, Recept, std::less<>> recepti = {
      {"klik", {Klik, -14}},       {"nastavi", {Nastavi, -13}},       {"ispaljena", {Ispaljena, -12}},
      {"pogodak", {Pogodak, -10}}, {"smanjen", {Smanjen, -13}},       {"povecan", {Povecan, -13}},
      {"bomba", {Bomba, -8}},      {"upozorenje", {Upozorenje, -13}}, {"zakljucano", {Zakljucano, -12}},
      {"izgubio", {Izgubio, -12}}, {"prosao", {Prosao, -12}},
  };
  return recepti;
}

}  // namespace

Zvuk NapraviEfekat(std::string_view ime) {
  const auto recept = Recepti().find(ime);
  if (recept == Recepti().end()) return {};
  Traka traka = recept->second.napravi();
  Zvuk zvuk;
  zvuk.uzorci = std::move(traka.Uzorci());
  Normalizuj(zvuk.uzorci, 1, recept->second.decibela);
  UtisajPocetak(zvuk.uzorci, 0.0007);
  UtisajKraj(zvuk.uzorci, 0.005);
  return zvuk;
}

// Countdown ticking: tick, tock, tick, tock on the beats, in a small room wrapped round the
// loop. The first tick of every pair is the higher one.
Zvuk NapraviTiktak() {
  const auto n = static_cast<std::size_t>(kTiktak.Uzoraka());
  Traka traka(n, true);
  Sum sum(41);
  for (int udarac = 0; udarac < kTiktak.udaraca; ++udarac) {
    const bool tik = udarac % 2 == 0;
    Drvo(traka, static_cast<std::size_t>(udarac * kTiktak.UzorakaPoUdarcu()), tik ? 1900 : 1300,
         tik ? 1.0 : 0.85, 0.02, sum);
  }
  Soba soba(0.6, 0.5);
  const std::vector<double> soba_izlaz = KruznoKrozEfekat(traka.Uzorci(), true, [&](double x) {
    double l = 0, d = 0;
    soba.Obradi(x, l, d);
    return 0.5 * (l + d);
  });
  Zvuk zvuk;
  zvuk.uzorci.resize(n);
  for (std::size_t i = 0; i < n; ++i) zvuk.uzorci[i] = traka[i] + 0.25 * soba_izlaz[i];
  Normalizuj(zvuk.uzorci, 1, -17);
  return zvuk;
}

Zvuk Napravi(std::string_view ime) {
  if (ime == "muzika") return NapraviMuziku();
  if (ime == "tiktak") return NapraviTiktak();
  return NapraviEfekat(ime);
}

}  // namespace sintetizator
