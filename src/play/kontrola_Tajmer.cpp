/*
 * Counts an attempt's seconds down through a named repeating call, which Odbrojavanje itself
 * cancels when time runs out or the game has ended.
 */
#include <string>

#include "platform/render/TextMesh.hpp"
#include "play/PrekidacEkrana.hpp"
#include "play/kontrola.hpp"
#include "services/kontrolaZvuka.hpp"

namespace {
constexpr int kPocetakOdbrojavanja = 10;
constexpr const char* kImeOdbrojavanja = "Odbrojavanje";
}  // namespace

void kontrola::PokreniTajmer() {
  // A second start while the countdown runs would make it tick twice a second.
  if (IsInvoking(kImeOdbrojavanja)) return;
  InvokeRepeating([this] { Odbrojavanje(); }, 1.0f, 1.0f, kImeOdbrojavanja);
}

void kontrola::Odbrojavanje() {
  vrednostTimer -= 1;
  if (tajmerTXT) tajmerTXT->SetText(std::to_string(vrednostTimer));
  // Equality starts the loop once, on the tick from 11 to 10; a countdown that begins at 10 goes
  // straight to 9 and never plays it.
  if (vrednostTimer == kPocetakOdbrojavanja && pustiZvuk) pustiZvuk->PustiLoop(kontrolaZvuka::kOdbrojavanje);
  if (vrednostTimer == 0 || krajIgre) {
    CancelInvoke(kImeOdbrojavanja);
    if (vrednostTimer == 0) ZapamtiRazlogKraja(RazlogKraja::Vreme);
    if (upaliEkran) upaliEkran->UpaliNoviEkran(PrekidacEkrana::kIzgubio);
  }
}
