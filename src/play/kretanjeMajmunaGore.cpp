#include "play/kretanjeMajmunaGore.hpp"

#include <algorithm>
#include <string>

#include "platform/core/GameObject.hpp"
#include "platform/core/Random.hpp"
#include "platform/core/Statics.hpp"
#include "platform/core/Time.hpp"
#include "platform/core/Transform.hpp"
#include "platform/physics/Collider2D.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "play/TrakaMajmuna.hpp"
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

void kretanjeMajmunaGore::Awake() { pozY = GetTransform().Position().y; }

void kretanjeMajmunaGore::Start() {
  bombaPogodak = false;
  alpha = 0;
  traka::PostaviProvidnost(bomba, 0);
  if (levo && !desno) smer = -1;
  if (desno && !levo) smer = 1;
}

void kretanjeMajmunaGore::FixedUpdate() {
  const float dt = Time::FixedDeltaTime();
  Transform& ja = GetTransform();
  ja.SetPosition({ja.Position().x, pozY, 0});
  if (majmun != nullptr) {
    if (traka::SmeDaHoda(stani)) {
      majmun->GetTransform().Translate(
          {static_cast<float>(smer) * brzinaMajmunaGore * korigovanjeBrzine * dt, 0, 0}, Space::Self);
    }
    if (traka::Bezi()) {
      majmun->GetTransform().Translate({static_cast<float>(smer) * traka::kBrzinaBezanja * dt, 0, 0},
                                       Space::Self);
    }
  }
  const float x = ja.Position().x;
  if (x > -kSredinaTrake && x < kSredinaTrake) kontrola::prviUdario = false;
  if (bombaPogodak) {
    alpha = std::min(alpha + dt, 1.0f);
    traka::PostaviProvidnost(bomba, alpha);
  }
}

void kretanjeMajmunaGore::OnTriggerEnter2D(Collider2D& other) {
  const std::string& ime = other.GetGameObject().Name();
  if (ime.find("KolGranicaLevo") != std::string::npos) {
    smer = 1;
    if (smanjen) korigovanjeBrzine = traka::kFaktorPosleOkreta;
    if (kontrola::StartStopNivo) StartCoroutine(Zaustavi());
  } else if (ime.find("KolGranicaDesno") != std::string::npos) {
    smer = -1;
    if (smanjen) korigovanjeBrzine = traka::kFaktorPosleOkreta;
  }
}

void kretanjeMajmunaGore::PodesiBrzinuGore(std::string_view arg) {
  if (DrugaVarijanta) return;
  if (arg == "smanji") {
    if (kolMajmun) kolMajmun->SetSize({traka::kSirinaSmanjena, traka::kVisinaKolajdera});
    korigovanjeBrzine =
        traka::FaktorSmanjenja(traka::Traka::Gore, kontrola::KojiSvet, GetTransform().Position().x, smer);
    smanjen = true;
  } else {
    if (kolMajmun) kolMajmun->SetSize({traka::kSirinaPuna, traka::kVisinaKolajdera});
    korigovanjeBrzine = 1;
    smanjen = false;
  }
}

void kretanjeMajmunaGore::PodesiSkin(int i) { traka::PodesiSkin(skinovi, RukaLeva, RukaDesna, Dodaci, i); }

void kretanjeMajmunaGore::PodesiSkinBombu() { bombaPogodak = true; }

void kretanjeMajmunaGore::Stopiraj() {
  if (!DrugaVarijanta) stani = true;
}

void kretanjeMajmunaGore::NastaviKretnju() {
  if (!DrugaVarijanta) stani = false;
}

Routine kretanjeMajmunaGore::Zaustavi() {
  co_await Wait(Random::Range(kNajkraceCekanje, kNajduzeCekanje));
  StartStopSistem();
}

void kretanjeMajmunaGore::StartStopSistem() {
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
