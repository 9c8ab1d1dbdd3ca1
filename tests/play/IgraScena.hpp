#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "TempDir.hpp"
#include "platform/backend/null/NullBackend.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Random.hpp"
#include "platform/core/Statics.hpp"
#include "platform/log/Log.hpp"
#include "platform/physics/Collider2D.hpp"
#include "platform/store/Store.hpp"
#include "play/KretanjeBanana.hpp"
#include "play/kontrola.hpp"
#include "play/kretanjeMajmunaDole.hpp"
#include "play/kretanjeMajmunaGore.hpp"
#include "screens/kontrolaEkrana.hpp"

namespace igra::test {

// How an attempt stands: going on, lost or passed.
enum class Kraj { Traje, Izgubljen, Prodjen };

// A small play field built for one test on a bare engine (null backends, a store in a fresh
// folder, fresh statics, seed 1): only the objects the test asks for, made in one scene build so
// that every wired field is in place before anything wakes.
class IgraScena : public ::testing::Test {
 protected:
  static constexpr double kFrame = 1.0 / 60.0;

  IgraScena()
      : store_((platform::Statics::ResetAll(), platform::Log::Clear(), platform::Log::SetStderrEnabled(false),
                platform::Random::Seed(1), platform::Store::Open(dir_.Path()))),
        engine_(std::make_unique<platform::NullVideo>(540, 960), std::make_unique<platform::NullAudio>(),
                store_.get()) {}

  // Builds the scene from `build` and steps one frame, so that every Start has run (the screen
  // switcher's scene-start reset included) before the test sets the attempt state.
  void Izgradi(const std::function<void(platform::Engine&)>& build) {
    engine_.AddScene("igra", build);
    engine_.LoadSceneNow(0);
    Step();
  }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine_.Step(kFrame);
  }
  void StepSeconds(double seconds) { Step(static_cast<int>(seconds / kFrame + 0.5)); }
  double Vreme() const { return engine_.GameTime(); }

  // ---- pieces of the field, called inside a build ----

  // "Ekrani" with the screen switcher, whose lost and passed variants show "Izgubio" or
  // "Pobedio0".."Pobedio2" (of the first two one stays hidden), so a test sees how it ended.
  kontrolaEkrana* NapraviEkrane(platform::Engine& e) {
    platform::GameObject* ekrani = e.CreateObject("Ekrani");
    auto* ke = ekrani->AddComponent<kontrolaEkrana>();
    izgubio_ = e.CreateObject("Izgubio", ekrani);
    izgubio_->SetActive(false);
    ke->objektiIzgubio.push_back(izgubio_);
    for (int i = 0; i < 3; ++i) {
      pobedio_[i] = e.CreateObject("Pobedio" + std::to_string(i), ekrani);
      pobedio_[i]->SetActive(false);
      ke->objektiPobedio.push_back(pobedio_[i]);
    }
    ekrani_ = ke;
    return ke;
  }

  // "GamePlay" with a play controller that does not run its own frame (no set-up, no taps): the
  // test drives the attempt state and the banana reports to it as in play.
  kontrola* NapraviKontrolu(platform::Engine& e, kontrola::Nivoi nivo = {}) {
    platform::GameObject* gp = e.CreateObject("GamePlay");
    auto* k = gp->AddComponent<kontrola>();
    k->SetEnabled(false);
    k->nizNivoa.assign(kontrola::kBrojSvetova, nivo);
    for (int i = 0; i < 2; ++i) {
      k->indik[static_cast<std::size_t>(i)] = e.CreateObject(i == 0 ? "IndikGore" : "IndikDole");
      k->indik[static_cast<std::size_t>(i)]->SetActive(false);
    }
    kontrola_ = k;
    return k;
  }

  // A monkey at `pos` with its lane behaviour, a full-size trigger collider and ten skins, each
  // with an arm on either side and an accessory.
  template <class Traka>
  Traka* NapraviMajmuna(platform::Engine& e, const std::string& ime, platform::Vec3 pos) {
    platform::GameObject* m = e.CreateObject(ime);
    m->GetTransform().SetPosition(pos);
    auto* box = m->AddComponent<platform::BoxCollider2D>();
    box->SetIsTrigger(true);
    box->SetSize({3.15f, 0.35f});
    auto* t = m->AddComponent<Traka>();
    t->majmun = m;
    t->kolMajmun = box;
    for (int i = 0; i < 10; ++i) {
      const std::string n = std::to_string(i);
      t->skinovi.push_back(e.CreateObject("Skin" + n, m));
      t->RukaLeva.push_back(e.CreateObject("RukaLeva" + n, m));
      t->RukaDesna.push_back(e.CreateObject("RukaDesna" + n, m));
      t->Dodaci.push_back(e.CreateObject("Dodatak" + n, m));
    }
    if (kontrola_ != nullptr) {
      if (ime == "MajmunGore") kontrola_->MajmunGore = m;
      if (ime == "MajmunDole") kontrola_->MajmunDole = m;
    }
    return t;
  }

  static platform::GameObject* NapraviOkidac(platform::Engine& e, const std::string& ime, platform::Vec3 pos,
                                             platform::Vec2 size) {
    platform::GameObject* o = e.CreateObject(ime);
    o->GetTransform().SetPosition(pos);
    auto* box = o->AddComponent<platform::BoxCollider2D>();
    box->SetIsTrigger(true);
    box->SetSize(size);
    return o;
  }

  // The field's edges, 7 units around the centre, all named with "Granica".
  static void NapraviGranicePolja(platform::Engine& e) {
    NapraviOkidac(e, "GranicaPoljaGore", {0, 7}, {16, 0.5f});
    NapraviOkidac(e, "GranicaPoljaDole", {0, -7}, {16, 0.5f});
    NapraviOkidac(e, "GranicaPoljaLevo", {-7, 0}, {0.5f, 16});
    NapraviOkidac(e, "GranicaPoljaDesno", {7, 0}, {0.5f, 16});
  }

  // The banana template: the projectile with a small trigger box.
  platform::GameObject* NapraviSablonBanane(platform::Engine& e) {
    platform::GameObject* t = e.CreateTemplate("Metak");
    t->AddComponent<KretanjeBanana>();
    auto* box = t->AddComponent<platform::BoxCollider2D>();
    box->SetIsTrigger(true);
    box->SetSize({0.3f, 0.3f});
    sablon_ = t;
    return t;
  }

  // Fires a copy of the banana template from `od` in direction `ugao`, as the controller does.
  platform::GameObject* Ispali(float ugao, platform::Vec3 od = {0, 0, 0}) {
    platform::GameObject* b = platform::GameObject::Instantiate(*sablon_, od, {0, 0, 0});
    b->GetComponent<KretanjeBanana>()->KreciSe(ugao);
    return b;
  }

  // Steps until the banana is gone, at most `seconds`; false when it is still there.
  bool SacekajBananu(platform::GameObject* banana, double seconds = 3) {
    for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
      if (!engine_.IsAlive(banana)) return true;
      Step();
    }
    return !engine_.IsAlive(banana);
  }

  // How the attempt ended as the screen switcher shows it.
  Kraj KakoSeZavrsilo() const {
    if (izgubio_->ActiveSelf()) return Kraj::Izgubljen;
    if (pobedio_[2]->ActiveSelf()) return Kraj::Prodjen;
    return Kraj::Traje;
  }

  harness::TempDir dir_;
  std::unique_ptr<platform::Store> store_;
  platform::Engine engine_;
  kontrolaEkrana* ekrani_ = nullptr;
  kontrola* kontrola_ = nullptr;
  platform::GameObject* sablon_ = nullptr;
  platform::GameObject* izgubio_ = nullptr;
  platform::GameObject* pobedio_[3] = {};
};

inline const char* ImeKraja(int k) {
  static const char* imena[] = {"traje", "izgubljen", "prodjen"};
  return imena[k];
}

}  // namespace igra::test
