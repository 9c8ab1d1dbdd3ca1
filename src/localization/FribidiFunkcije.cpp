/*
 * Opens FriBidi at run time and gathers its functions into one table. UcitajFribidi makes a fresh
 * attempt per call and carries any failure in greska; Fribidi caches the result of one attempt for
 * the whole process.
 */
#include "localization/FribidiFunkcije.hpp"

#include "platform/core/LateLibrary.hpp"
#include "platform/log/Log.hpp"

namespace lokalizacija {

FribidiFunkcije UcitajFribidi(const char* soname) {
  FribidiFunkcije f;
  platform::LateLibrary biblioteka(soname);
  biblioteka.Find("fribidi_get_bidi_types", f.bidiTipovi);
  biblioteka.Find("fribidi_get_bracket_types", f.tipoviZagrada);
  biblioteka.Find("fribidi_get_par_embedding_levels_ex", f.nivoiPasusa);
  biblioteka.Find("fribidi_get_joining_types", f.tipoviSpajanja);
  biblioteka.Find("fribidi_join_arabic", f.spojiArapski);
  biblioteka.Find("fribidi_shape", f.oblikuj);
  biblioteka.Find("fribidi_reorder_line", f.preurediRed);
  f.greska = biblioteka.Error();
  return f;
}

const FribidiFunkcije& Fribidi() {
  // Initialised once even when threads race, so a failed load is not retried or logged again.
  static const FribidiFunkcije f = [] {
    FribidiFunkcije ucitane = UcitajFribidi(kFribidiSoname);
    if (!ucitane.greska.empty())
      platform::Log::Error("text: " + ucitane.greska + "; Arabic texts are shown unjoined, left to right");
    return ucitane;
  }();
  return f;
}

}  // namespace lokalizacija
