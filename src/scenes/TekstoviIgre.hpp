#pragma once

#include <array>

namespace platform {
class TextMesh;
}

namespace scenes {

// The game scene's localized texts: the 71 text meshes its text loader fills, by slot. Each
// screen's builder puts its texts into the slots below; slot i shows the language file's entry
// at xmlParser::Pozicije()[i] (the entry's meaning is in localization/Unosi.cpp). Slots that
// show the same entry are the same word on different screens, or a text and its shadow copy.
namespace slot {
enum : int {
  kScore = 0,  // play screen, label of the banana counter (bananas left)
  kScoreSenka = 1,
  kResume = 2,  // pause screen
  kRestartPauza = 3,
  kRestartKraj = 4,  // end-of-attempt screen
  kMeniPauza = 5,
  kMeniKraj = 6,
  kJezikPodesavanja = 7,  // settings screen, label of the language row
  kJezikBiracNaslov = 8,  // language picker, title
  kMuzika = 9,            // settings screen, music switch label and shadow
  kMuzikaSenka = 10,
  kZvuk = 11,  // settings screen, sound switch label and shadow
  kZvukSenka = 12,
  kProsao = 13,  // end-of-attempt screen, title of a passed world, and shadow
  kProsaoSenka = 14,
  kPoeni = 15,     // end-of-attempt screen, "Points"
  kNajbolje = 16,  // end-of-attempt screen, "Best"
  kDalje = 17,     // end-of-attempt screen, next-world button, and shadow
  kDaljeSenka = 18,
  kPodeli = 19,  // end-of-attempt screen, share button, and shadow
  kPodeliSenka = 20,
  kTop = 21,                // end-of-attempt screen, leaderboard button
  kPehariKraj = 22,         // end-of-attempt screen, achievements button
  kPehariMapa = 23,         // world map, achievements button
  kPodesavanjaNaslov = 24,  // settings screen, title, and shadow
  kPodesavanjaNaslovSenka = 25,
  kTutorijalDugme = 26,   // settings screen, tutorial button
  kTutorijalNaslov = 27,  // tutorial screen, title
  kKrediti = 28,          // settings screen, credits button
  kPrivatnost = 29,       // settings screen, privacy policy button
  kSaglasnost = 30,       // settings screen, ad consent button
  kIzlazPauza = 31,       // pause screen, quit button
  kIgruNapravio = 32,     // credits screen
  kMuzikuNapravio = 33,   // credits screen
  kOcenaPitanje = 34,     // first rating prompt: question, happy and sad answers
  kOcenaDa = 35,
  kOcenaNe = 36,
  kOcenaMolba = 37,  // second rating prompt: request, rate and later buttons
  kOcenaOceni = 38,
  kOcenaKasnije = 39,
  kJezikDugme = 40,      // settings screen, the language button's label
  kTutorijalSvet1 = 41,  // the per-world tutorial overlays' texts, worlds 1 to 6
  kTutorijalSvet2 = 42,
  kTutorijalSvet3 = 43,
  kTutorijalSvet4 = 44,
  kTutorijalSvet5 = 45,
  kTutorijalEkranStani = 46,  // tutorial screen: the monkeys stop and go
  kTutorijalSvet6 = 47,
  kPodesavanjaMapa = 48,  // world map, settings button, and its shadow
  kPodesavanjaMapaSenka = 49,
  kTutorijalSvet7 = 50,
  kTutorijalEkranNaizmenicno = 51,  // tutorial screen: the monkeys in turn
  kTutorijalSvet7Senka = 52,
  kTutorijalSvet8 = 53,
  kTutorijalEkranSve = 54,  // tutorial screen: all the rules together
  kTutorijalSvet9 = 55,
  kTutorijalEkranBeskonacno = 56,  // tutorial screen: the endless world
  kIzgubioNaslov = 57,             // end-of-attempt screen, title of a lost attempt, and shadow
  kIzgubioNaslovSenka = 58,
  kHici = 59,  // play screen, label of the counter in the endless world (shots), and shadow
  kHiciSenka = 60,
  kTutorijalEkranSvet1 = 61,  // tutorial screen: the rules of worlds 1, 2, 3, 4 and 6 (the others above)
  kTutorijalEkranSvet2 = 62,
  kTutorijalEkranSvet3 = 63,
  kTutorijalEkranSvet4 = 64,
  kTutorijalEkranSvet6 = 65,
  kFontovi = 66,       // credits screen, above the fonts and their licence
  kNajboljiMapa = 67,  // world map, label of the chosen world's best score, and shadow
  kNajboljiMapaSenka = 68,
  kManjePokreta = 69,  // settings screen, reduced-motion switch label, and shadow
  kManjePokretaSenka = 70,
  kRazlogPromasaj = 71,  // end-of-attempt screen of a lost attempt: why it was lost (one shows)
  kRazlogBomba = 72,
  kRazlogPogresanMajmun = 73,
  kRazlogVreme = 74,
  kBrojSlotova = 75,
};
}  // namespace slot

struct TekstoviIgre {
  std::array<platform::TextMesh*, slot::kBrojSlotova> slotovi{};
  // The settings screen's language name and its shadow: the loader sets only their scale.
  platform::TextMesh* imeJezika = nullptr;
  platform::TextMesh* imeJezikaSenka = nullptr;
};

}  // namespace scenes
