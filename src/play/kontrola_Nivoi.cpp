/*
 * Turns the text of a level file into nine level records, or throws GreskaNivoa at the first fault
 * found. UcitajNivoe fetches the text and hands it to ProcitajNivoe, which checks size and nesting
 * before parsing, then the outer shape, then each record. Single fields go through Citac, which
 * keeps the file name and puts it in front of its messages. Records are collected in a local list,
 * so a caller gets the complete set or none.
 */
#include <cmath>
#include <limits>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/resources/Documents.hpp"
#include "play/kontrola.hpp"

// The level file is a JSON object {"nivoi": [nine records]}; a record holds every field of
// kontrola::Nivoi under its own name, the modes as "da" or "ne". Every field is required, so a
// level cannot silently fall back to a default, and unknown fields are refused, so a misspelt
// field is reported instead of ignored.

namespace {

using Json = nlohmann::json;

// A wrong value is quoted in the message, but only its start: a field may hold a whole document.
std::string Prikaz(const Json& v) {
  constexpr std::size_t kNajviseZnakova = 60;
  // Indent -1 prints the value on one line, and the replace handler substitutes invalid UTF-8
  // instead of throwing while a message is being built.
  std::string tekst = v.dump(-1, ' ', false, Json::error_handler_t::replace);
  // The limit counts bytes, so with the dots the quoted text is at most 63 long.
  if (tekst.size() > kNajviseZnakova) tekst = tekst.substr(0, kNajviseZnakova) + "...";
  return tekst;
}

// Each getter takes the record, a description of its place for messages, and the field name; it
// returns a checked value or leaves by Greska.
class Citac {
 public:
  explicit Citac(std::string_view imeFajla) : imeFajla_(imeFajla) {}

  // Being noreturn lets callers go on as if the check had passed, and lets Rezim end without a
  // return value.
  [[noreturn]] void Greska(const std::string& gde, const std::string& sta) const {
    throw kontrola::GreskaNivoa(imeFajla_ + ": " + gde + ": " + sta);
  }

  // Returns a reference into the record, not a copy, so it is valid only while the parsed document
  // lives. A field present with the value null is found here and refused by the type check of the
  // caller.
  const Json& Polje(const Json& zapis, const std::string& gde, const char* ime) const {
    auto it = zapis.find(ime);
    if (it == zapis.end()) Greska(gde, std::string("field \"") + ime + "\" is missing");
    return *it;
  }

  // Both limits are inclusive. A number written with a fraction or exponent is accepted when its
  // value is whole: 90.0 and 9e1 give 90, while 90.5 is refused.
  std::int32_t Ceo(const Json& zapis, const std::string& gde, const char* ime, std::int64_t od,
                   std::int64_t doo) const {
    const Json& v = Polje(zapis, gde, ime);
    std::int64_t broj = 0;
    if (v.is_number_integer()) {
      broj = v.get<std::int64_t>();
    } else if (v.is_number_float() && std::isfinite(v.get<double>()) &&
               v.get<double>() == std::floor(v.get<double>()) && std::fabs(v.get<double>()) < 1e12) {
      // The 1e12 bound tested above keeps this conversion well inside the 64-bit range; converting
      // a double beyond that range is undefined.
      broj = static_cast<std::int64_t>(v.get<double>());
    } else {
      Greska(gde, std::string("field \"") + ime + "\" must be a whole number, not " + Prikaz(v));
    }
    if (broj < od || broj > doo) {
      Greska(gde, std::string("field \"") + ime + "\" is " + std::to_string(broj) + ", outside " +
                      std::to_string(od) + " to " + std::to_string(doo));
    }
    // Narrowing loses nothing as long as callers pass limits that fit 32 bits; the widest used
    // below is 100000.
    return static_cast<std::int32_t>(broj);
  }

  float Brzina(const Json& zapis, const std::string& gde, const char* ime) const {
    const Json& v = Polje(zapis, gde, ime);
    // The type test must come first, because get<double> throws on a string or list. The upper
    // bound refuses values such as 1e39, which a double holds but a float does not.
    if (!v.is_number() || !std::isfinite(v.get<double>()) || v.get<double>() < 0 ||
        v.get<double>() > std::numeric_limits<float>::max()) {
      Greska(gde, std::string("field \"") + ime + "\" must be a number of 0 or more, not " + Prikaz(v));
    }
    return static_cast<float>(v.get<double>());
  }

  // Works for each mode enum because they all have `da` and `ne`. The match is exact: "Da", true
  // and 0 are refused.
  template <class Mod>
  Mod Rezim(const Json& zapis, const std::string& gde, const char* ime) const {
    const Json& v = Polje(zapis, gde, ime);
    if (v == "da") return Mod::da;
    if (v == "ne") return Mod::ne;
    Greska(gde, std::string("field \"") + ime + "\" must be \"da\" or \"ne\", not " + Prikaz(v));
  }

 private:
  std::string imeFajla_;
};

// Must list the same names that ProcitajNivoe reads. A field read there but absent here is refused
// as unknown; one listed only here is accepted and never used.
const std::set<std::string>& PoznataPolja() {
  static const std::set<std::string> polja{"imeNivoa",
                                           "brojMetkova",
                                           "brzinaOkretanjaSfere",
                                           "brzinaOkretanjaSarene",
                                           "verovatnocaMetkaSmanjivanje",
                                           "verovatnocaBombe",
                                           "smerKretanja",
                                           "brzinaMajmunaGore",
                                           "brzinaMajmunaDole",
                                           "kretanjeMajmuna",
                                           "sarenaSfera",
                                           "StopirajSe",
                                           "timerMod",
                                           "NaizmenicnoGadjanje",
                                           "beskonacniMod"};
  return polja;
}

}  // namespace

std::vector<kontrola::Nivoi> kontrola::ProcitajNivoe(std::string_view tekst, std::string_view imeFajla) {
  Citac c(imeFajla);
  const platform::DocumentLimits granice = platform::kLevelFileLimits;
  // Checked here as well as in the file reader, since this function can be called directly with
  // text from elsewhere.
  if (tekst.size() > granice.maxBytes) {
    c.Greska("the file", "larger than the limit of " + platform::DescribeBytes(granice.maxBytes));
  }
  // The parser keeps its own stack, but printing or comparing a value recurses: a deeply nested
  // file would overflow the stack before any field could be reported.
  if (auto dubina = platform::CheckJsonDepth(tekst, granice.maxDepth)) c.Greska("the file", *dubina);
  Json dokument;
  try {
    dokument = Json::parse(tekst.begin(), tekst.end());
  } catch (const Json::exception& e) {
    // Not only syntax: a number too large for a double ("1e999") is an out-of-range error.
    c.Greska("not valid JSON", e.what());
  }
  // Without this test a top-level list would be reported as lacking "nivoi", as find on a
  // non-object finds nothing.
  if (!dokument.is_object()) c.Greska("top level", "must be an object with the field \"nivoi\"");
  auto it = dokument.find("nivoi");
  if (it == dokument.end()) c.Greska("top level", "field \"nivoi\" is missing");
  if (!it->is_array()) c.Greska("top level", "field \"nivoi\" must be a list of level records");
  if (it->size() != static_cast<std::size_t>(kBrojSvetova)) {
    c.Greska("field \"nivoi\"", "holds " + std::to_string(it->size()) + " level records, the game needs " +
                                    std::to_string(kBrojSvetova) + " (one per world)");
  }

  std::vector<Nivoi> nivoi;
  for (std::size_t i = 0; i < it->size(); ++i) {
    const Json& z = (*it)[i];
    // Worlds count from 1 and list entries from 0, so i = 2 reads "world 3 (nivoi[2])".
    const std::string gde = "world " + std::to_string(i + 1) + " (nivoi[" + std::to_string(i) + "])";
    // Has to precede the key loop: items() also walks a list, giving its indices as keys, and
    // would report an unknown field "0".
    if (!z.is_object()) c.Greska(gde, "must be an object");
    for (const auto& [kljuc, vrednost] : z.items()) {
      // Runs before the fields are read, so a misspelt name is reported as written, not as the
      // correct name missing.
      if (!PoznataPolja().contains(kljuc)) c.Greska(gde, "unknown field \"" + kljuc + "\"");
    }
    Nivoi n;
    const Json& ime = c.Polje(z, gde, "imeNivoa");
    if (!ime.is_string()) c.Greska(gde, "field \"imeNivoa\" must be a string, not " + Prikaz(ime));
    n.imeNivoa = ime.get<std::string>();
    // Read ahead of `brojMetkova` because the lowest count allowed depends on it: 0 passes in an
    // endless level and is refused in a counting-down one.
    n.beskonacniMod = c.Rezim<BeskonacniMod>(z, gde, "beskonacniMod");
    // A counting-down level needs a banana to fire; an endless one may count up from 0.
    const std::int64_t najmanje = n.beskonacniMod == BeskonacniMod::da ? 0 : 1;
    n.brojMetkova = c.Ceo(z, gde, "brojMetkova", najmanje, 100000);
    n.brzinaOkretanjaSfere = c.Ceo(z, gde, "brzinaOkretanjaSfere", 0, 3600);
    n.brzinaOkretanjaSarene = c.Ceo(z, gde, "brzinaOkretanjaSarene", 0, 3600);
    n.verovatnocaMetkaSmanjivanje = c.Ceo(z, gde, "verovatnocaMetkaSmanjivanje", 0, 100);
    n.verovatnocaBombe = c.Ceo(z, gde, "verovatnocaBombe", 0, 100);
    n.smerKretanja = c.Ceo(z, gde, "smerKretanja", -1, 1);
    // The range -1 to 1 lets 0 through, so it needs its own test.
    if (n.smerKretanja == 0) c.Greska(gde, "field \"smerKretanja\" must be 1 or -1, not 0");
    n.brzinaMajmunaGore = c.Brzina(z, gde, "brzinaMajmunaGore");
    n.brzinaMajmunaDole = c.Brzina(z, gde, "brzinaMajmunaDole");
    n.kretanjeMajmuna = c.Rezim<Kretanje>(z, gde, "kretanjeMajmuna");
    n.sarenaSfera = c.Rezim<SarenaSfera>(z, gde, "sarenaSfera");
    n.StopirajSe = c.Rezim<UkociSe>(z, gde, "StopirajSe");
    n.timerMod = c.Rezim<TimerMod>(z, gde, "timerMod");
    n.NaizmenicnoGadjanje = c.Rezim<NaizmenicniPogodak>(z, gde, "NaizmenicnoGadjanje");
    nivoi.push_back(std::move(n));
  }
  return nivoi;
}

std::vector<kontrola::Nivoi> kontrola::UcitajNivoe(const std::filesystem::path& putanja) {
  platform::DocumentText procitano = platform::ReadDocumentFile(putanja, platform::kLevelFileLimits.maxBytes);
  // The reader's message is passed on as it is, without the file name prefix that Citac adds.
  if (!procitano.text) throw GreskaNivoa(procitano.error);
  // The temporary string lives until the call returns, and Citac copies the name, so the view
  // stays valid throughout.
  return ProcitajNivoe(*procitano.text, putanja.string());
}
