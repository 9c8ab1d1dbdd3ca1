/*
 * Turns game events and stored progress into achievement unlocks. The named rules, the text
 * message with an index and the start-up pass over the store all end in Otkljucaj, which forwards
 * the index to gPlay. Awake registers the messages; Start finds the wrapper and then runs the
 * pass.
 */
#include "services/AchCounter.hpp"

#include <charconv>
#include <system_error>
#include <utility>

#include "kljucevi/Kljucevi.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/core/GameObject.hpp"
#include "services/Dostignuca.hpp"
#include "services/GPlaySkripta.hpp"

using namespace platform;

namespace {

constexpr int kPrag = 50;

}  // namespace

void AchCounter::Awake() {
  GameObject::DontDestroyOnLoad(&GetGameObject());
  RegisterMessage("Ispali50Banana", [this] { Ispali50Banana(); });
  RegisterMessage("Ispali100Banana", [this] { Ispali100Banana(); });
  RegisterMessage("Ispali150Banana", [this] { Ispali150Banana(); });
  RegisterMessage("Ispali200Banana", [this] { Ispali200Banana(); });
  RegisterMessage("Ispali300Banana", [this] { Ispali300Banana(); });
  RegisterMessage("Ispali500Banana", [this] { Ispali500Banana(); });
  RegisterMessage("PogodiMajmunaBombom", [this] { PogodiMajmunaBombom(); });
  RegisterMessage("SmanjiMajmuna50Puta", [this] { SmanjiMajmuna50Puta(); });
  RegisterMessage("OtkljucajAchivemnte", [this] { OtkljucajAchivemnte(); });
  // The screen switcher unlocks a passed world's achievement through the wrapper held here.
  RegisterMessage("OtkljucajAch", [this](std::string_view s) {
    int ach = 0;
    const auto [kraj, greska] = std::from_chars(s.data(), s.data() + s.size(), ach);
    // A failed parse leaves ach at 0, which is a real achievement, so the error and the end
    // position are both checked: "abc" must not unlock 0, nor "12a" unlock 12.
    if (greska == std::errc() && kraj == s.data() + s.size()) Otkljucaj(ach);
  });
}

void AchCounter::Start() {
  // The lookup comes before the pass, because Otkljucaj silently drops the index while gPlay is
  // empty.
  if (!gPlay) gPlay = GPlaySkripta::instance;
  OtkljucajAchivemnte();
}

void AchCounter::Otkljucaj(int ach) {
  if (gPlay) gPlay->OtkljucajAch(ach);
}

void AchCounter::Ispali50Banana() { Otkljucaj(dostignuca::kIspali50Banana); }
void AchCounter::Ispali100Banana() { Otkljucaj(dostignuca::kIspali100Banana); }
void AchCounter::Ispali150Banana() { Otkljucaj(dostignuca::kIspali150Banana); }
void AchCounter::Ispali200Banana() { Otkljucaj(dostignuca::kIspali200Banana); }
void AchCounter::Ispali300Banana() { Otkljucaj(dostignuca::kIspali300Banana); }
void AchCounter::Ispali500Banana() { Otkljucaj(dostignuca::kIspali500Banana); }
void AchCounter::PogodiMajmunaBombom() { Otkljucaj(dostignuca::kPogodiMajmunaBombom); }
void AchCounter::SmanjiMajmuna50Puta() { Otkljucaj(dostignuca::kSmanjiMajmuna50Puta); }

void AchCounter::OtkljucajAchivemnte() {
  Store* store = kljucevi::Skladiste();
  if (store == nullptr) return;
  // World 2 gives index 0 and world 9 gives index 7, the last place before kIspali50Banana at 8.
  for (int svet = 2; svet <= kljucevi::kBrojSvetova; ++svet) {
    if (kljucevi::Postoji(*store, kljucevi::Svet(svet))) Otkljucaj(dostignuca::OtkljucanSvet(svet));
  }
  // The threshold is inclusive: a stored count of 49 unlocks nothing, 50 does.
  if (kljucevi::Procitaj(*store, kljucevi::BrojIspaljeniBanana) >= kPrag) Otkljucaj(dostignuca::kIspali50Banana);
  if (kljucevi::Procitaj(*store, kljucevi::brojSmanjivanja) >= kPrag) {
    Otkljucaj(dostignuca::kSmanjiMajmuna50Puta);
  }
}
