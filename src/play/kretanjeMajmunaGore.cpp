/*
 * Keeps the upper lane's shared speed and runs the halts of both monkeys. A left-end turn starts
 * Zaustavi, which waits briefly and lets StartStopSistem draw; a halt sets `zastaniStartStop`, and
 * NastaviKretanje clears it.
 */
#include "play/kretanjeMajmunaGore.hpp"

#include "platform/core/Random.hpp"
#include "platform/core/Statics.hpp"
#include "play/kontrola.hpp"

using namespace platform;

float kretanjeMajmunaGore::brzinaMajmunaGore = 1.0f;

namespace {
const bool registered = Statics::Register("kretanjeMajmunaGore", &kretanjeMajmunaGore::ResetStatics);

constexpr int kSansaZastoja = 9;  // a draw of 0..99 at or below this halts both monkeys
constexpr float kTrajanjeZastoja = 1.5f;
constexpr float kNajkraceCekanje = 0.4f;
constexpr float kNajduzeCekanje = 1.0f;
constexpr float kSredinaTrake = 0.1f;
}  // namespace

void kretanjeMajmunaGore::ResetStatics() { brzinaMajmunaGore = 1.0f; }

void kretanjeMajmunaGore::PosleKoraka(float x) {
  // A band rather than exact zero, since a step can jump over the centre point.
  if (x > -kSredinaTrake && x < kSredinaTrake) kontrola::prviUdario = false;
}

void kretanjeMajmunaGore::OkrenutLevo() {
  if (kontrola::StartStopNivo) StartCoroutine(Zaustavi());
}

Routine kretanjeMajmunaGore::Zaustavi() {
  co_await Wait(Random::Range(kNajkraceCekanje, kNajduzeCekanje));
  StartStopSistem();
}

void kretanjeMajmunaGore::StartStopSistem() {
  // Draws 0 to 9 out of 100 halt, one in ten.
  if (Random::Range(0, 100) <= kSansaZastoja) {
    kontrola::zastaniStartStop = true;
    StartCoroutine(NastaviKretanje());
  } else {
    kontrola::zastaniStartStop = false;
  }
}

Routine kretanjeMajmunaGore::NastaviKretanje() {
  co_await Wait(kTrajanjeZastoja);
  kontrola::zastaniStartStop = false;
}
