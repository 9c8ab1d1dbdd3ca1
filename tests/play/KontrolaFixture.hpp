/*
 * Sets up one play attempt on null video and audio, with a store in a temporary folder, and gives
 * tests the handles to drive it and look at the result. The constructor resets the shared state
 * and makes the store and the engine; a test then calls Napravi once, which builds and wires the
 * objects, and steps frames so that they run. Input goes in through Posalji, or the test calls the
 * controller directly. What came of it is read back from the controller's fields, the clip and
 * skin helpers and the plays recorded by the audio backend.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "TempDir.hpp"
#include "platform/audio/AudioClip.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/backend/null/NullBackend.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Random.hpp"
#include "platform/core/Statics.hpp"
#include "platform/log/Log.hpp"
#include "platform/physics/Collider2D.hpp"
#include "platform/render/Animation.hpp"
#include "platform/render/AnimationClip.hpp"
#include "platform/render/TextMesh.hpp"
#include "platform/store/Store.hpp"
#include "play/KretanjeBanana.hpp"
#include "play/kontrola.hpp"
#include "play/kretanjeMajmunaDole.hpp"
#include "play/kretanjeMajmunaGore.hpp"
#include "screens/kontrolaEkrana.hpp"
#include "services/kontrolaZvuka.hpp"

namespace kontrola_test {

// A level with every mode off and easy numbers; tests change what they need.
inline kontrola::Nivoi ObicanNivo(int brojMetkova = 30) {
  // The two lanes get different speeds, 1.0 above and 1.5 below, so a test that reads the wrong
  // lane's speed fails.
  kontrola::Nivoi n;
  n.imeNivoa = "probni";
  n.brojMetkova = brojMetkova;
  n.brzinaOkretanjaSfere = 90;
  n.brzinaOkretanjaSarene = 40;
  n.smerKretanja = 1;
  n.brzinaMajmunaGore = 1.0f;
  n.brzinaMajmunaDole = 1.5f;
  return n;
}

// A small play scene on the null backends: the screen switcher on "Ekrani" with the play screen
// in slot 3, the controller on "GamePlay" under it with every object it switches, both monkeys
// with their lanes, skins, colliders and clips, and the sound bank "Zvuci" with twelve sources
// whose clips are named "zvuk0" ... "zvuk11". The scene starts as a restart does: straight into
// the attempt of world `svet`.
class KontrolaScena : public ::testing::Test {
 protected:
  static constexpr double kFrame = 1.0 / 60.0;

  KontrolaScena() {
    // Statics outlive a single test, so they are reset first; the fixed seed then makes random
    // choices repeat from run to run.
    platform::Statics::ResetAll();
    platform::Random::Seed(7);
    platform::Log::Clear();
    store_ = platform::Store::Open(dir_.Path());
    store_->SetString("Sound", "da");
    store_->SetString("Music", "da");
    auto audio = std::make_unique<platform::NullAudio>();
    // The plain pointer is taken before the move, because the engine owns the backend from then
    // on; it stays good for as long as engine_ lives.
    audio_ = audio.get();
    engine_ = std::make_unique<platform::Engine>(std::make_unique<platform::NullVideo>(540, 960),
                                                 std::move(audio), store_.get());
  }

  // Builds the scene for world `svet` whose level is `nivo` (the other worlds get defaults).
  void Napravi(const kontrola::Nivoi& nivo, int svet = 1) {
    using namespace platform;
    // Set before any object exists, so that whatever reads these statics while waking finds this
    // test's world and the restart.
    kontrola::KojiSvet = svet;
    kontrola::restart = true;

    GameObject* zvuciObj = GameObject::Create("Zvuci");
    zvuci = zvuciObj->AddComponent<kontrolaZvuka>();
    for (int i = 0; i < kontrolaZvuka::kBrojZvukova; ++i) {
      GameObject* izvor = GameObject::Create("Zvuk" + std::to_string(i), zvuciObj);
      zvuci->Zvuci.push_back(izvor->AddComponent<AudioSource>(
          AudioClip::Tone("zvuk" + std::to_string(i), 440.0f, 0.1f), i == 0 || i == 4));
    }

    GameObject* ekraniObj = GameObject::Create("Ekrani");
    ekrani = ekraniObj->AddComponent<kontrolaEkrana>();
    igra = GameObject::Create("IgraEkran", ekraniObj);
    igra->SetActive(false);
    ekrani->ekraniSvi = {nullptr, nullptr, nullptr, igra};

    GameObject* gp = GameObject::Create("GamePlay", igra);
    k = gp->AddComponent<kontrola>();
    ekrani->glavnaKontrola = k;
    k->nizNivoa.assign(kontrola::kBrojSvetova, kontrola::Nivoi{});
    // Worlds count from 1 and the array from 0: world 4 goes to index 3. The world must lie
    // between 1 and kBrojSvetova, since 0 would wrap to a huge index.
    k->nizNivoa[static_cast<std::size_t>(svet - 1)] = nivo;

    auto deo = [gp](const std::string& ime) { return GameObject::Create(ime, gp); };
    k->sfera = deo("Sfera");
    k->sfera->AddComponent<Animation>()->AddClip(AnimationClip("pucanjeAnim", 0.2f));
    k->sarenaSfera = deo("SarenaSfera");
    k->grafikaKuglaObicna = deo("KuglaObicna");
    k->grafikaKuglaBomba = deo("KuglaBomba");
    k->tajmer = deo("Tajmer");
    k->tajmerTXT = k->tajmer->AddComponent<TextMesh>("90");
    k->indikatori = deo("Indikatori");
    k->indik = {GameObject::Create("IndikGore", k->indikatori),
                GameObject::Create("IndikDole", k->indikatori)};
    k->MajmuniAnimacija = deo("MajmuniAnimacija");
    majmuniHod = k->MajmuniAnimacija->AddComponent<Animation>();
    k->efekatGore = deo("EfekatGore");
    k->efekatDole = deo("EfekatDole");
    k->dimGoreEfekat = deo("DimGore");
    k->dimDoleEfekat = deo("DimDole");
    // These start switched off, so an active one later shows that it was turned on during play.
    for (GameObject* e : {k->efekatGore, k->efekatDole, k->dimGoreEfekat, k->dimDoleEfekat}) {
      e->SetActive(false);
    }
    k->shakeCamera = deo("ShakeCamera");
    k->shakeCamera->SetActive(false);
    for (int i = 0; i < 4; ++i) k->pozadine.push_back(deo("Pozadina" + std::to_string(i)));
    GameObject* nisan = deo("Nisan");
    nisan->GetTransform().SetPosition({0, 0.5f, 0});
    k->pozNisana = &nisan->GetTransform();
    k->brojMetkovatxt = deo("BrojMetkova")->AddComponent<TextMesh>("");

    k->metakPrefab = Sablon("Metak");
    k->metakSmanjivanjePrefab = Sablon("MetakSmanjivanje");
    k->bombaPrefab = Sablon("Bomba");

    // Majmun appends ten skins to the list it is given, so a second Napravi in the same test would
    // leave twenty in it.
    k->MajmunGore = Majmun("MajmunGore", 3.0f, skinoviGore);
    k->MajmunDole = Majmun("MajmunDole", -3.0f, skinoviDole);
    gore = k->MajmunGore->GetComponent<kretanjeMajmunaGore>();
    dole = k->MajmunDole->GetComponent<kretanjeMajmunaDole>();
    gore->kolMajmun = k->MajmunGore->GetComponent<BoxCollider2D>();
    dole->kolMajmun = k->MajmunDole->GetComponent<BoxCollider2D>();
    gore->skinovi = skinoviGore;
    dole->skinovi = skinoviDole;
    // One call feeds all three lists, so left arms, right arms and accessories are the same ten
    // objects here, and switching one changes it in all three.
    gore->RukaLeva = gore->RukaDesna = gore->Dodaci = Delovi(k->MajmunGore, "Gore");
    dole->RukaLeva = dole->RukaDesna = dole->Dodaci = Delovi(k->MajmunDole, "Dole");
    gore->majmun = k->MajmunGore;
    dole->majmun = k->MajmunDole;
    k->upaliEkran = ekrani;
  }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine_->Step(kFrame);
  }
  // Rounds to the nearest whole frame: 0.5 s gives 30 frames, 0.02 s gives 1, and less than half a
  // frame steps nothing.
  void StepSeconds(double seconds) { Step(static_cast<int>(seconds / kFrame + 0.5)); }

  // A finger down (one frame), up (one frame), a tap (both), the back key, all at the screen's
  // middle unless told otherwise.
  void Pritisni(float x = 270, float y = 480) { Posalji(platform::InputEvent::Type::PointerDown, x, y); }
  void Pusti(float x = 270, float y = 480) { Posalji(platform::InputEvent::Type::PointerUp, x, y); }
  void Dodir() {
    Pritisni();
    Pusti();
  }
  void Nazad() {
    Posalji(platform::InputEvent::Type::KeyDown, 0, 0, platform::KeyCode::Back);
    Posalji(platform::InputEvent::Type::KeyUp, 0, 0, platform::KeyCode::Back);
  }
  // The event is queued first and the frame stepped after, so the frame that takes it has run when
  // the call returns, and two calls do not share a frame.
  void Posalji(platform::InputEvent::Type tip, float x, float y,
               platform::KeyCode taster = platform::KeyCode::None) {
    platform::InputEvent e;
    e.type = tip;
    e.position = {x, y};
    e.key = taster;
    engine_->QueueInput(e);
    Step();
  }
  // Bananas in the scene (copies of the three templates).
  int BrojBanana() const {
    // Adds one for each template name found, whatever the number of copies, so the result lies
    // between 0 and 3.
    int n = 0;
    for (const char* ime : {"Metak", "MetakSmanjivanje", "Bomba"}) {
      if (engine_->Find(ime)) ++n;
    }
    return n;
  }

  // Names of the clips the sound bank started, in order.
  std::vector<std::string> Zvuci() const {
    std::vector<std::string> out;
    for (const auto& p : audio_->Plays()) out.push_back(p.clip);
    return out;
  }
  // Remembers how many plays there are, and NoviZvuci lists those after that mark without moving
  // it. With 5 plays at the mark and 7 now, entries 5 and 6 come back.
  void ZaboraviZvuke() { zvuciPre_ = audio_->Plays().size(); }
  std::vector<std::string> NoviZvuci() const {
    std::vector<std::string> out;
    for (std::size_t i = zvuciPre_; i < audio_->Plays().size(); ++i) out.push_back(audio_->Plays()[i].clip);
    return out;
  }
  static std::string Klip(platform::GameObject* o) {
    auto* a = o->GetComponent<platform::Animation>();
    return a ? std::string(a->CurrentClip()) : std::string();
  }
  // Which skin of `skinovi` is switched on; -1 when none or several.
  static int UpaljenSkin(const std::vector<platform::GameObject*>& skinovi) {
    int upaljen = -1;
    for (std::size_t i = 0; i < skinovi.size(); ++i) {
      if (!skinovi[i]->ActiveSelf()) continue;
      // A second active skin ends the search, so a skin left on fails a test just as a missing one
      // does: skins 0 and 1 together give -1.
      if (upaljen >= 0) return -1;
      upaljen = static_cast<int>(i);
    }
    return upaljen;
  }

  // The order of these members matters: they are destroyed from the bottom up, so the engine goes
  // before the store it points to, and the store before its folder.
  harness::TempDir dir_;
  std::unique_ptr<platform::Store> store_;
  platform::NullAudio* audio_ = nullptr;
  std::unique_ptr<platform::Engine> engine_;
  std::size_t zvuciPre_ = 0;

  kontrola* k = nullptr;
  kontrolaEkrana* ekrani = nullptr;
  kontrolaZvuka* zvuci = nullptr;
  platform::GameObject* igra = nullptr;
  platform::Animation* majmuniHod = nullptr;
  kretanjeMajmunaGore* gore = nullptr;
  kretanjeMajmunaDole* dole = nullptr;
  std::vector<platform::GameObject*> skinoviGore, skinoviDole;

 private:
  platform::GameObject* Sablon(const std::string& ime) {
    using namespace platform;
    GameObject* s = engine_->CreateTemplate(ime);
    s->AddComponent<KretanjeBanana>();
    auto* kol = s->AddComponent<BoxCollider2D>();
    kol->SetIsTrigger(true);
    return s;
  }

  platform::GameObject* Majmun(const std::string& ime, float y, std::vector<platform::GameObject*>& skinovi) {
    using namespace platform;
    GameObject* m = GameObject::Create(ime);
    m->GetTransform().SetPosition({0, y, 0});
    auto* kol = m->AddComponent<BoxCollider2D>();
    kol->SetIsTrigger(true);
    auto* anim = m->AddComponent<Animation>();
    for (const char* klip :
         {"MajmunEfekat", "MajmunEfekatMali", "MajmunSmanjivanje", "MajmunPovecanje", "MajmunPromasen"}) {
      anim->AddClip(AnimationClip(klip, 0.3f));
    }
    for (int i = 0; i < 10; ++i) {
      GameObject* skin = GameObject::Create(ime + "Skin" + std::to_string(i), m);
      // Only skin 0 starts on, which matches a hit count of 0.
      skin->SetActive(i == 0);
      skinovi.push_back(skin);
    }
    // Any name other than MajmunGore gets the lower lane.
    if (ime == "MajmunGore") {
      m->AddComponent<kretanjeMajmunaGore>();
    } else {
      m->AddComponent<kretanjeMajmunaDole>();
    }
    return m;
  }

  // Ten parts, as many as there are skins, so an index that is valid for a skin is valid here too.
  static std::vector<platform::GameObject*> Delovi(platform::GameObject* m, const std::string& ime) {
    std::vector<platform::GameObject*> out;
    for (int i = 0; i < 10; ++i)
      out.push_back(platform::GameObject::Create("Deo" + ime + std::to_string(i), m));
    return out;
  }
};

}  // namespace kontrola_test
