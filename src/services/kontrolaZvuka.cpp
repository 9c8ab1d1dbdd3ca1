#include "services/kontrolaZvuka.hpp"

#include <string>

#include "kljucevi/Kljucevi.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/log/Log.hpp"

using namespace platform;

namespace {
// The switch is read at every call and compared exactly: a missing store, key or unexpected
// value silences the group.
bool Ukljuceno(const kljucevi::Kljuc<std::string>& kljuc) {
  Store* store = kljucevi::Skladiste();
  return store != nullptr && kljucevi::Procitaj(*store, kljuc) == kljucevi::kDa;
}
}  // namespace

void kontrolaZvuka::Awake() {
  GameObject& objekat = GetGameObject();
  // A reload of a scene that builds its own bank finds the kept one already there; the newcomer
  // gives way so that one bank goes on serving (and the music is not started twice).
  for (GameObject* koren : Engine::Current().RootObjects()) {
    if (koren != &objekat && koren->Kind() == ObjectKind::KeptAlive && koren->Name() == objekat.Name() &&
        !koren->IsDestroyed() && koren->GetComponent<kontrolaZvuka>() != nullptr) {
      objekat.SetActive(false);  // no longer found by name from now on
      GameObject::Destroy(&objekat);
      return;
    }
  }
  if (objekat.Parent() == nullptr) GameObject::DontDestroyOnLoad(&objekat);
}

AudioSource* kontrolaZvuka::Izvor(int zvuk) {
  if (zvuk < 0 || zvuk >= static_cast<int>(Zvuci.size()) || Zvuci[zvuk] == nullptr) {
    Log::Error("Zvuci: no sound source " + std::to_string(zvuk) + " (the bank holds " +
               std::to_string(Zvuci.size()) + ")");
    return nullptr;
  }
  return Zvuci[zvuk];
}

void kontrolaZvuka::PustiLoop(int zvuk) {
  AudioSource* izvor = Izvor(zvuk);
  if (izvor == nullptr || !Ukljuceno(kljucevi::Music)) return;
  if (!izvor->IsPlaying()) izvor->Play();
}

void kontrolaZvuka::ZaustaviLoop(int zvuk) {
  if (AudioSource* izvor = Izvor(zvuk)) izvor->Stop();
}

void kontrolaZvuka::PuzirajLoop(int zvuk) {
  if (AudioSource* izvor = Izvor(zvuk)) izvor->Pause();
}

void kontrolaZvuka::PustiZvuk(int zvuk) {
  AudioSource* izvor = Izvor(zvuk);
  if (izvor == nullptr || !Ukljuceno(kljucevi::Sound)) return;
  izvor->Stop();
  if (!izvor->IsPlaying()) izvor->Play();
}

void kontrolaZvuka::ZaustaviZvuk(int zvuk) {
  if (AudioSource* izvor = Izvor(zvuk)) izvor->Stop();
}

kontrolaZvuka* kontrolaZvuka::Nadji() {
  platform::GameObject* banka = platform::GameObject::Find("Zvuci");
  return banka != nullptr ? banka->GetComponent<kontrolaZvuka>() : nullptr;
}
