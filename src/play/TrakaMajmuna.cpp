/*
 * Moves one monkey back and forth along its lane and applies what the hits do to it. Trigger
 * contacts set `smer`, PodesiBrzinu sets the collider width and the speed correction, and
 * FixedUpdate multiplies direction and correction into its next step. Awake has to store `pozY`
 * before the first FixedUpdate, which puts the object back at that height. Walking and the run-off
 * depend on the statics of kontrola, so a change there reaches both lanes.
 */
#include "play/TrakaMajmuna.hpp"

#include <algorithm>
#include <cstddef>
#include <string>

#include "platform/core/GameObject.hpp"
#include "platform/core/Time.hpp"
#include "platform/core/Transform.hpp"
#include "platform/physics/Collider2D.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "play/kontrola.hpp"

namespace traka {

// Worlds 1 to 3 take one fixed factor; elsewhere the first matching test wins. At x = -0.7 walking
// right the upper lane gets 1.46 but the lower one 1.3, because Dole returns before the finer
// bands of the left half.
float FaktorSmanjenja(Traka traka, int svet, float x, int smer) {
  if (svet >= 1 && svet <= 3) return 1.46f;
  const bool desno = smer == 1;
  // Beyond one unit from the centre the factor depends on the direction of walking; the lower
  // lane applies its own direction pair on the whole left half.
  const float dalekoDesno = desno ? 1.75f : 1.3f;
  const float levoDole = desno ? 1.3f : 1.75f;
  if (x == 0) return 1.46f;
  if (x > 0 && x < 0.5f) return 1.4f;
  if (x >= 0.5f && x <= 1.0f) return 1.46f;
  if (x > 1.0f) return dalekoDesno;
  if (traka == Traka::Dole) return levoDole;
  if (x > -0.5f) return 1.4f;
  if (x >= -1.0f) return 1.46f;
  return dalekoDesno;
}

void PodesiSkin(const std::vector<platform::GameObject*>& skinovi,
                const std::vector<platform::GameObject*>& rukaLeva,
                const std::vector<platform::GameObject*>& rukaDesna,
                const std::vector<platform::GameObject*>& dodaci, int i) {
  auto postavi = [](const std::vector<platform::GameObject*>& niz, std::size_t k, bool on) {
    if (k < niz.size() && niz[k] != nullptr) niz[k]->SetActive(on);
  };
  // The length of `skinovi` drives the loop; `postavi` skips null entries and the ends of shorter
  // lists. An `i` outside the list, such as -1, matches no k and switches everything visited off.
  for (std::size_t k = 0; k < skinovi.size(); ++k) {
    const bool on = static_cast<int>(k) == i;
    postavi(skinovi, k, on);
    postavi(rukaLeva, k, on);
    postavi(rukaDesna, k, on);
    postavi(dodaci, k, on);
  }
}

void PostaviProvidnost(platform::SpriteRenderer* bomba, float alpha) {
  if (bomba == nullptr) return;
  platform::Color boja = bomba->GetColor();
  boja.a = alpha;
  bomba->SetColor(boja);
}

bool SmeDaHoda(bool stani) {
  return kontrola::KretanjeMajmuna && !kontrola::krajIgre && !kontrola::pauza && !stani &&
         !kontrola::zastaniStartStop && kontrola::gamePlay;
}

// Needs krajIgre true where SmeDaHoda needs it false, so a step either walks or runs off. `stani`
// has no say here: a waiting lane still runs off.
bool Bezi() { return kontrola::krajIgre && kontrola::animacijaZaKrajIgre; }

}  // namespace traka

using namespace platform;

void TrakaMajmuna::Awake() { pozY = GetTransform().Position().y; }

void TrakaMajmuna::Start() {
  bombaPogodak = false;
  alpha = 0;
  traka::PostaviProvidnost(bomba, 0);
  // With both flags set, or neither, `smer` keeps the value it had.
  if (levo && !desno) smer = -1;
  if (desno && !levo) smer = 1;
}

void TrakaMajmuna::FixedUpdate() {
  const float dt = Time::FixedDeltaTime();
  Transform& ja = GetTransform();
  ja.SetPosition({ja.Position().x, pozY, 0});
  if (majmun != nullptr) {
    if (traka::SmeDaHoda(stani)) {
      majmun->GetTransform().Translate(
          {static_cast<float>(smer) * BrzinaTrake() * korigovanjeBrzine * dt, 0, 0}, Space::Self);
    }
    if (traka::Bezi()) {
      majmun->GetTransform().Translate({static_cast<float>(smer) * traka::kBrzinaBezanja * dt, 0, 0},
                                       Space::Self);
    }
  }
  PosleKoraka(ja.Position().x);
  if (bombaPogodak) {
    // Adds the step time, so the mark turns opaque over one second of fixed steps and the clamp
    // then holds it at 1.
    alpha = std::min(alpha + dt, 1.0f);
    traka::PostaviProvidnost(bomba, alpha);
  }
}

void TrakaMajmuna::OnTriggerEnter2D(Collider2D& other) {
  const std::string& ime = other.GetGameObject().Name();
  if (ime.find("KolGranicaLevo") != std::string::npos) {
    smer = 1;
    // The factor picked while shrinking depends on place and direction, so it lasts only until the
    // next turn.
    if (smanjen) korigovanjeBrzine = traka::kFaktorPosleOkreta;
    OkrenutLevo();
  } else if (ime.find("KolGranicaDesno") != std::string::npos) {
    smer = -1;
    if (smanjen) korigovanjeBrzine = traka::kFaktorPosleOkreta;
  }
}

void TrakaMajmuna::PodesiBrzinu(std::string_view arg) {
  if (DrugaVarijanta) return;
  if (arg == "smanji") {
    if (kolMajmun) kolMajmun->SetSize({traka::kSirinaSmanjena, traka::kVisinaKolajdera});
    korigovanjeBrzine = traka::FaktorSmanjenja(koja_, kontrola::KojiSvet, GetTransform().Position().x, smer);
    smanjen = true;
  } else {
    if (kolMajmun) kolMajmun->SetSize({traka::kSirinaPuna, traka::kVisinaKolajdera});
    korigovanjeBrzine = 1;
    smanjen = false;
  }
}

void TrakaMajmuna::PodesiSkin(int i) { traka::PodesiSkin(skinovi, RukaLeva, RukaDesna, Dodaci, i); }

void TrakaMajmuna::PodesiSkinBombu() { bombaPogodak = true; }

void TrakaMajmuna::Stopiraj() {
  if (!DrugaVarijanta) stani = true;
}

void TrakaMajmuna::NastaviKretnju() {
  if (!DrugaVarijanta) stani = false;
}
