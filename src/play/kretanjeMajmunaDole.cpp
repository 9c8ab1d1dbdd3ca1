#include "play/kretanjeMajmunaDole.hpp"

#include <algorithm>
#include <string>

#include "platform/core/GameObject.hpp"
#include "platform/core/Statics.hpp"
#include "platform/core/Time.hpp"
#include "platform/core/Transform.hpp"
#include "platform/physics/Collider2D.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "play/TrakaMajmuna.hpp"
#include "play/kontrola.hpp"

using namespace platform;

float kretanjeMajmunaDole::brzinaMajmunaDole = 1.0f;

namespace {
const bool registered = Statics::Register("kretanjeMajmunaDole", &kretanjeMajmunaDole::ResetStatics);
}  // namespace

void kretanjeMajmunaDole::ResetStatics() { brzinaMajmunaDole = 1.0f; }

void kretanjeMajmunaDole::Awake() { pozY = GetTransform().Position().y; }

void kretanjeMajmunaDole::Start() {
  bombaPogodak = false;
  alpha = 0;
  traka::PostaviProvidnost(bomba, 0);
  if (levo && !desno) smer = -1;
  if (desno && !levo) smer = 1;
}

void kretanjeMajmunaDole::FixedUpdate() {
  const float dt = Time::FixedDeltaTime();
  Transform& ja = GetTransform();
  ja.SetPosition({ja.Position().x, pozY, 0});
  if (majmun != nullptr) {
    if (traka::SmeDaHoda(stani)) {
      majmun->GetTransform().Translate(
          {static_cast<float>(smer) * brzinaMajmunaDole * korigovanjeBrzine * dt, 0, 0}, Space::Self);
    }
    if (traka::Bezi()) {
      majmun->GetTransform().Translate({static_cast<float>(smer) * traka::kBrzinaBezanja * dt, 0, 0},
                                       Space::Self);
    }
  }
  if (bombaPogodak) {
    alpha = std::min(alpha + dt, 1.0f);
    traka::PostaviProvidnost(bomba, alpha);
  }
}

void kretanjeMajmunaDole::OnTriggerEnter2D(Collider2D& other) {
  const std::string& ime = other.GetGameObject().Name();
  if (ime.find("KolGranicaLevo") != std::string::npos) {
    smer = 1;
    if (smanjen) korigovanjeBrzine = traka::kFaktorPosleOkreta;
  } else if (ime.find("KolGranicaDesno") != std::string::npos) {
    smer = -1;
    if (smanjen) korigovanjeBrzine = traka::kFaktorPosleOkreta;
  }
}

void kretanjeMajmunaDole::PodesiBrzinuDole(std::string_view arg) {
  if (DrugaVarijanta) return;
  if (arg == "smanji") {
    if (kolMajmun) kolMajmun->SetSize({traka::kSirinaSmanjena, traka::kVisinaKolajdera});
    korigovanjeBrzine =
        traka::FaktorSmanjenja(traka::Traka::Dole, kontrola::KojiSvet, GetTransform().Position().x, smer);
    smanjen = true;
  } else {
    if (kolMajmun) kolMajmun->SetSize({traka::kSirinaPuna, traka::kVisinaKolajdera});
    korigovanjeBrzine = 1;
    smanjen = false;
  }
}

void kretanjeMajmunaDole::PodesiSkin(int i) { traka::PodesiSkin(skinovi, RukaLeva, RukaDesna, Dodaci, i); }

void kretanjeMajmunaDole::PodesiSkinBombu() { bombaPogodak = true; }

void kretanjeMajmunaDole::Stopiraj() {
  if (!DrugaVarijanta) stani = true;
}

void kretanjeMajmunaDole::NastaviKretnju() {
  if (!DrugaVarijanta) stani = false;
}
