#pragma once

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/store/Store.hpp"

// Every key the game keeps in the progress and preferences store, defined once here with its
// value type and the default its readers assume. Game code reads and writes through these keys
// (`kljucevi::Procitaj(store, kljucevi::BrojSesija)`), so a key cannot be read with the wrong type
// or misspelled. The key strings are exactly the ones the game has always stored.
namespace kljucevi {

// The running engine's store, the one every key is read from and written to; null when no engine
// runs or it has none (readers then take the defaults and nothing is written).
platform::Store* Skladiste();

// Fillers written under markers, keys whose presence is all that counts.
inline constexpr std::string_view kPunilac = "sss";
inline constexpr std::string_view kPunilacPrijave = "aaa";  // "LogovanSaGoogle" only

// Values of the on/off switches.
inline constexpr std::string_view kDa = "da";
inline constexpr std::string_view kNe = "ne";

// How many worlds the game has: the one number that the level file, the map's islands, every
// per-world table, the house cards, the command line and the achievements are checked against
// (most of them by static_assert, so that a world added in one place and not another does not
// build).
inline constexpr int kBrojSvetova = 9;

// A key holding a value of type T (std::string, std::int32_t or float) and the value its readers
// assume when it is absent (or holds another type).
template <typename T>
requires std::same_as<T, std::string> || std::same_as<T, std::int32_t> || std::same_as<T, float>
struct Kljuc {
  std::string ime;
  T podrazumevano{};
};

// A key whose presence is all that counts; the filler is what gets written.
struct Marker {
  std::string ime;
  std::string_view punilac = kPunilac;
};

// ---- Keys of the game itself ----

inline const Marker PrvoPaljenje{"PrvoPaljenje"};  // absent: this is the first launch
// "da" / "ne". Readers disagree on absence: the settings screen assumes "da" (read it with
// `Procitaj(store, Music, kDa)`), the sound bank treats it as off
// (`Procitaj(store, Music) == kDa`).
inline const Kljuc<std::string> Music{"Music", ""};
inline const Kljuc<std::string> Sound{"Sound", ""};  // as Music, for sound effects
// "da": less motion on screen (no camera shake, softer flashes), "ne": all of it; absent: as the
// desktop asks (see ManjePokreta).
inline const Kljuc<std::string> ManjePokreta{"ManjePokreta", ""};
inline const Kljuc<std::string> jezik{"jezik", "Engleski"};
inline const Kljuc<std::int32_t> BrojSesija{"BrojSesija", 0};  // launch counter, stops at 6
inline const Marker GoogleSignIn{"GoogleSignIn"};              // the automatic sign-in has been asked once
inline const Marker LogovanSaGoogle{"LogovanSaGoogle", kPunilacPrijave};  // signed in
inline const Kljuc<std::int32_t> BrojIspaljeniBanana{"BrojIspaljeniBanana", 0};
inline const Kljuc<std::int32_t> brojSmanjivanja{"brojSmanjivanja", 0};  // stops at 55

// ---- Keys of the consent, analytics and revenue layer ----

inline const Kljuc<std::int32_t> userAgePrefsKey{"userAgePrefsKey", 19};  // present: age given
inline const Kljuc<float> TotalEarningsPrefsKey{"TotalEarningsPrefsKey", 0};
inline const Kljuc<float> USER_TOTAL_EARNINGS_PREFS_KEY{"USER_TOTAL_EARNINGS_PREFS_KEY", 0};
// The part of it that came from advertisements.
inline const Kljuc<float> USER_ADS_EARNINGS_PREFS_KEY{"USER_ADS_EARNINGS_PREFS_KEY", 0};
// Absent: use the rate document shipped with the game.
inline const Kljuc<std::string> json_currency_prefs_key{"json_currency_prefs_key", ""};
// Absent: a download is due.
inline const Kljuc<std::string> currency_fetch_success_time_prefs_key{"currency_fetch_success_time_prefs_key",
                                                                      ""};
// Absent means "now"; the reader supplies the current time as the default.
inline const Kljuc<std::string> StartSessionTimestamp{"StartSessionTimestamp", ""};
inline const Kljuc<std::string> EndSessionTimestamp{"EndSessionTimestamp", ""};
inline const Kljuc<std::string> TimeSpentInApplication{"TimeSpentInApplication", "0"};
inline const Kljuc<std::int32_t> SessionsCount{"SessionsCount", 1};

// ---- Numbered families ----

// "Svet2" ... "Svet10" (up to one past kBrojSvetova): present once the previous world has been
// passed. Throws std::out_of_range outside 2..kBrojSvetova + 1.
Marker Svet(int svet);
// "ScoreSvet1" ... "ScoreSvet9": best score of the world. Throws std::out_of_range outside
// 1..kBrojSvetova.
Kljuc<std::int32_t> ScoreSvet(int svet);
// "tutSvet1" ... "tutSvet9": present once the world's tutorial has been shown. Throws
// std::out_of_range outside 1..kBrojSvetova.
Marker tutSvet(int svet);
// "USER_TOTAL_EARNINGS_PREFS_KEY" followed by the level number: revenue when the level was done.
Kljuc<float> UserTotalEarningsNivoa(int nivo);
// "logFloorPrefsKeyPrefix_" followed by the floor's event name: 1 once the floor was handled.
Kljuc<std::int32_t> LogFloor(std::string_view imeDogadjaja);

// ---- Reading and writing ----

template <typename T>
bool Postoji(const platform::Store& store, const Kljuc<T>& kljuc) {
  return store.HasKey(kljuc.ime);
}
inline bool Postoji(const platform::Store& store, const Marker& marker) { return store.HasKey(marker.ime); }

// The stored value, or the key's default when it is absent or holds another type.
inline std::string Procitaj(const platform::Store& store, const Kljuc<std::string>& kljuc,
                            std::string_view podrazumevano) {
  return store.GetString(kljuc.ime, podrazumevano);
}
inline std::int32_t Procitaj(const platform::Store& store, const Kljuc<std::int32_t>& kljuc,
                             std::int32_t podrazumevano) {
  return store.GetInt(kljuc.ime, podrazumevano);
}
inline float Procitaj(const platform::Store& store, const Kljuc<float>& kljuc, float podrazumevano) {
  return store.GetFloat(kljuc.ime, podrazumevano);
}
template <typename T>
T Procitaj(const platform::Store& store, const Kljuc<T>& kljuc) {
  return Procitaj(store, kljuc, kljuc.podrazumevano);
}

// Writes a value of exactly the key's type (a string key takes anything that is a string view),
// so that 1.5f cannot land under an integer key or 3.0 (a double) under a float key unnoticed.
template <typename T, typename U>
requires std::same_as<std::remove_cvref_t<U>, T> ||
    (std::same_as<T, std::string>&& std::convertible_to<const U&, std::string_view>)void Upisi(
        platform::Store& store, const Kljuc<T>& kljuc, const U& vrednost) {
  if constexpr (std::same_as<T, std::string>) {
    store.SetString(kljuc.ime, std::string_view(vrednost));
  } else if constexpr (std::same_as<T, std::int32_t>) {
    store.SetInt(kljuc.ime, vrednost);
  } else {
    store.SetFloat(kljuc.ime, vrednost);
  }
}

// Sets a marker (writes its filler).
inline void Obelezi(platform::Store& store, const Marker& marker) {
  store.SetString(marker.ime, marker.punilac);
}

template <typename T>
void Obrisi(platform::Store& store, const Kljuc<T>& kljuc) {
  store.DeleteKey(kljuc.ime);
}
inline void Obrisi(platform::Store& store, const Marker& marker) { store.DeleteKey(marker.ime); }

// ---- Rules over the keys ----

// World 1 is always open; world N (2..kBrojSvetova + 1) is open when its own "SvetN" key is present, whatever
// the keys of the worlds before it. Any other number is no world and is closed.
bool SvetOtvoren(const platform::Store& store, int svet);

// Stores `rezultat` as world `svet`'s best score when it is strictly greater than the stored one
// (0 when none); true when it was written. The file keeps the greater of this score and the one
// it holds when the write is committed, so a lower score from an older read never replaces a
// higher one. Throws std::out_of_range outside 1..kBrojSvetova.
bool UpisiNajboljiRezultat(platform::Store& store, int svet, std::int32_t rezultat);

// ---- The whole table ----

// A fixed key as a table row; the default is given in the key's own type.
struct OpisKljuca {
  std::string ime;
  platform::StoreType tip;
  bool marker;
  platform::Store::Value podrazumevano;  // a marker's filler for markers
};

// Every fixed (non-family) key, in the order of the tables above.
const std::vector<OpisKljuca>& SviFiksniKljucevi();

}  // namespace kljucevi
