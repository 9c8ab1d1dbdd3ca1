/*
 * Builds the store keys whose names end in a number or an event name, and applies the world and
 * score rules that rest on them. The per-world builders share one range check, which throws before
 * a name is made. The rules go through the typed helpers of the header, so names, types and
 * defaults come from the key objects. A table built on first use describes fixed keys in uniform
 * rows.
 */
#include "kljucevi/Kljucevi.hpp"

#include <stdexcept>
#include <utility>

#include "platform/engine/Engine.hpp"

namespace kljucevi {
namespace {

// A wrong world number is a bug in the caller; a key like "Svet0" would silently never match.
void ProveriOpseg(std::string_view porodica, int broj, int najmanji, int najveci) {
  // Both bounds are allowed values. Svet(1) fails with "Svet: world 1 is outside 2..10".
  if (broj < najmanji || broj > najveci) {
    throw std::out_of_range(std::string(porodica) + ": world " + std::to_string(broj) + " is outside " +
                            std::to_string(najmanji) + ".." + std::to_string(najveci));
  }
}

template <typename T>
OpisKljuca Opis(const Kljuc<T>& kljuc) {
  // The alternative is named outright, so no conversion can pick another one. The next line casts
  // its index to the type tag, which ties the order of the alternatives in Store::Value to the
  // order of StoreType.
  platform::Store::Value podrazumevano(std::in_place_type<T>, kljuc.podrazumevano);
  const auto tip = static_cast<platform::StoreType>(podrazumevano.index());
  return OpisKljuca{kljuc.ime, tip, false, std::move(podrazumevano)};
}

OpisKljuca Opis(const Marker& marker) {
  return OpisKljuca{marker.ime, platform::StoreType::String, true,
                    platform::Store::Value(std::in_place_type<std::string>, marker.punilac)};
}

}  // namespace

platform::Store* Skladiste() {
  platform::Engine* engine = platform::Engine::CurrentOrNull();
  return engine != nullptr ? engine->GetStore() : nullptr;
}

// Starts at 2 because world 1 needs no key, and runs one past the last world so that passing world
// 9 can be recorded as "Svet10".
Marker Svet(int svet) {
  ProveriOpseg("Svet", svet, 2, kBrojSvetova + 1);
  return Marker{"Svet" + std::to_string(svet)};
}

Kljuc<std::int32_t> ScoreSvet(int svet) {
  ProveriOpseg("ScoreSvet", svet, 1, kBrojSvetova);
  return Kljuc<std::int32_t>{"ScoreSvet" + std::to_string(svet), 0};
}

Marker tutSvet(int svet) {
  ProveriOpseg("tutSvet", svet, 1, kBrojSvetova);
  return Marker{"tutSvet" + std::to_string(svet)};
}

// Takes the prefix from the fixed key itself, so the two names cannot drift apart; level 12 gives
// "USER_TOTAL_EARNINGS_PREFS_KEY12".
Kljuc<float> UserTotalEarningsNivoa(int nivo) {
  return Kljuc<float>{USER_TOTAL_EARNINGS_PREFS_KEY.ime + std::to_string(nivo), 0};
}

Kljuc<std::int32_t> LogFloor(std::string_view imeDogadjaja) {
  return Kljuc<std::int32_t>{"logFloorPrefsKeyPrefix_" + std::string(imeDogadjaja), 0};
}

bool SvetOtvoren(const platform::Store& store, int svet) {
  if (svet == 1) return true;
  // Tested before Svet is called, which would throw for these numbers; here they simply count as
  // closed.
  if (svet < 2 || svet > kBrojSvetova + 1) return false;
  return Postoji(store, Svet(svet));
}

bool UpisiNajboljiRezultat(platform::Store& store, int svet, std::int32_t rezultat) {
  const Kljuc<std::int32_t> kljuc = ScoreSvet(svet);
  // An absent score reads as 0, so a first result of 0 is not written, nor is one that equals the
  // stored best.
  if (rezultat <= Procitaj(store, kljuc)) return false;
  // Compared once more with the file when it is committed: another copy of the game on the same
  // folder may have stored a higher score since this one read it.
  return store.SetIntAtLeast(kljuc.ime, rezultat);
}

const std::vector<OpisKljuca>& SviFiksniKljucevi() {
  static const std::vector<OpisKljuca> svi = {
      Opis(PrvoPaljenje),
      Opis(Music),
      Opis(Sound),
      Opis(jezik),
      Opis(BrojSesija),
      Opis(GoogleSignIn),
      Opis(LogovanSaGoogle),
      Opis(BrojIspaljeniBanana),
      Opis(brojSmanjivanja),
      Opis(userAgePrefsKey),
      Opis(TotalEarningsPrefsKey),
      Opis(USER_TOTAL_EARNINGS_PREFS_KEY),
      Opis(USER_ADS_EARNINGS_PREFS_KEY),
      Opis(json_currency_prefs_key),
      Opis(currency_fetch_success_time_prefs_key),
      Opis(StartSessionTimestamp),
      Opis(EndSessionTimestamp),
      Opis(TimeSpentInApplication),
      Opis(SessionsCount),
  };
  return svi;
}

}  // namespace kljucevi
