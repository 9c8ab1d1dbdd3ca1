/*
 * Staggers the two monkeys through the shared flag kontrola::prviUdario: the arrival that finds it
 * clear sets it and is halted, and a later one finds it set and only releases the other lane.
 */
#include "play/CekanjeNaKrajuTrake.hpp"

#include "platform/core/GameObject.hpp"
#include "platform/physics/Collider2D.hpp"
#include "play/kontrola.hpp"
#include "play/kretanjeMajmunaDole.hpp"
#include "play/kretanjeMajmunaGore.hpp"

namespace traka {

void UsaoUKrajTrake(std::string_view ime, kretanjeMajmunaGore* gore, kretanjeMajmunaDole* dole) {
  if (!kontrola::prviUdario) {
    kontrola::prviUdario = true;
    if (ime.find("MajmunGore") != std::string_view::npos) {
      if (gore) gore->Stopiraj();
    } else if (ime.find("MajmunDole") != std::string_view::npos) {
      if (dole) dole->Stopiraj();
    }
  }
  // Runs on the first arrival too, so a lane can be told to go on while it is not waiting.
  if (ime == "MajmunGore") {
    if (dole) dole->NastaviKretnju();
  } else {
    if (gore) gore->NastaviKretnju();
  }
}

}  // namespace traka

void KrajTrake::OnTriggerEnter2D(platform::Collider2D& other) {
  traka::UsaoUKrajTrake(other.GetGameObject().Name(), majmunGore, majmunDole);
}
