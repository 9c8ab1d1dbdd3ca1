/*
 * Keeps the game's languages as a compile-time table and answers lookups on it. SviJezici and
 * NadjiJezik both hand out the same static rows, so the references and pointers they return stay
 * valid for the whole run. FontZaPismo works apart from the table, turning a script into one of
 * the font constants.
 */
#include "localization/Jezici.hpp"

namespace lokalizacija {

namespace {
// Russian's first letter is the Latin capital P (U+0050): the name has always been shown so.
constexpr auto kJezici = std::to_array<Jezik>({
    {0, "Engleski", "English", "English", PosebnoPismo::Nema},
    {1, "Francuski", "French", "FRAN\u00C7AIS", PosebnoPismo::Nema},
    {2, "Spanski", "Spanish", "ESPA\u00D1OL", PosebnoPismo::Nema},
    {3, "Ruski", "Russian", "P\u0423\u0421\u0421\u041A\u0418\u0419", PosebnoPismo::Nema},
    {4, "Portugalski", "Portuguese", "PORTUGU\u00CAS", PosebnoPismo::Nema},
    {5, "Nemacki", "German", "DEUTSCH", PosebnoPismo::Nema},
    {6, "Arapski", "Arabic", "\u0627\u0644\u0639\u0631\u0628\u064A\u0629", PosebnoPismo::Arapsko},
    {7, "Holandski", "Dutch", "NEDERLANDS", PosebnoPismo::Nema},
    {8, "Turski", "Turkish", "T\u00DCRK", PosebnoPismo::Nema},
    {9, "Danski", "Danish", "DANSKE", PosebnoPismo::Nema},
    {10, "Italijanski", "Italian", "ITALIANO", PosebnoPismo::Nema},
    {11, "Vijetnamski", "Vietnamese", "VI\u1EC6T", PosebnoPismo::Nema},
    {12, "Malezijski", "Malay", "MELAYU", PosebnoPismo::Nema},
    {13, "Indonezanski", "Indonesian", "INDONESIA", PosebnoPismo::Nema},
    {14, "Tajlandski", "Thai", "\u0E20\u0E32\u0E29\u0E32\u0E44\u0E17\u0E22", PosebnoPismo::Tajlandsko},
    {15, "Srpski", "Serbian", "SRPSKI", PosebnoPismo::Nema},
    {16, "Hrvatski", "Croatian", "HRVATSKI", PosebnoPismo::Nema},
    {17, "Poljski", "Polish", "POLSKI", PosebnoPismo::Nema},
    {18, "Japanski", "Japanese", "\u65E5\u672C\u8A9E", PosebnoPismo::IstocnoAzijsko},
    {19, "Kineski", "Chinese (Simplified)", "\u7B80\u4F53\u4E2D\u6587", PosebnoPismo::IstocnoAzijsko},
    {20, "Korejski", "Korean", "\uD55C\uAD6D\uC5B4", PosebnoPismo::IstocnoAzijsko},
});
// std::to_array takes its size from the rows, so adding or dropping one without changing
// kBrojJezika stops the build here. Only the count is checked, not the numbers or their order.
static_assert(kJezici.size() == kBrojJezika, "a row for every language");
}  // namespace

const std::array<Jezik, kBrojJezika>& SviJezici() { return kJezici; }

std::string_view FontZaPismo(PosebnoPismo pismo) {
  switch (pismo) {
    case PosebnoPismo::Tajlandsko: return kTaiFont;
    case PosebnoPismo::Arapsko: return kArapskiFont;
    case PosebnoPismo::IstocnoAzijsko: return kCjkFont;
    // Leaves the switch for the ordinary font below, which a value outside the listed ones reaches
    // too.
    case PosebnoPismo::Nema: break;
  }
  return kObicanFont;
}

// Compares keys exactly, case included: "Srpski" finds row 15, "srpski" finds nothing. Callers
// must allow for null, as LanguageKeyForLocale does by falling back to the default language.
const Jezik* NadjiJezik(std::string_view kljuc) {
  for (const Jezik& j : kJezici) {
    if (j.kljuc == kljuc) return &j;
  }
  return nullptr;
}

}  // namespace lokalizacija
