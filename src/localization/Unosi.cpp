/*
 * Ties each position in a language file to a description for translators and to the part of the
 * game that reads it. The table is plain data built at compile time, and SviUnosi hands it out by
 * reference. The text loaders carry their own lists of positions, such as xmlParser::Pozicije and
 * the {45, 45} of xmlParserPrvaScena, so a change of meaning here has to be matched there and in
 * the language files.
 */
#include "localization/Unosi.hpp"

namespace lokalizacija {

namespace {
// Short name that keeps the rows below readable; the rows that spell out another reader are 39 to
// 42 (reminders) and 45 (first scene).
constexpr Citalac kIgra = Citalac::IgraScena;

// A row's index must equal its pozicija, because files and loaders address entries by number. If
// entry 30 were taken out of the files, the text of entry 46 would move to 45 and the first scene
// would show the endless-world tutorial on its loading screen. New rows go at the end together
// with a higher kBrojUnosa: too many rows do not compile, but too few do, and std::array fills the
// rest with position 0, an empty text and the enum's first value, Nijedan.
constexpr std::array<ZnacenjeUnosa, kBrojUnosa> kUnosi{{
    {0,
     "\"Bananas\": label of the counter of bananas left on the play screen, worlds 1 to 8 (text and shadow)",
     kIgra},
    {1, "\"Resume\": pause screen button", kIgra},
    {2, "\"Restart\": pause and end screen button", kIgra},
    {3, "\"Menu\": pause and end screen button, back to the world map", kIgra},
    {4,
     "\"Language\": settings row and language picker title; its scale also sizes the "
     "language name on the settings screen",
     kIgra},
    {5, "\"Music\": settings switch", kIgra},
    {6, "\"Sound\": settings switch", kIgra},
    {7, "\"World passed!\": end screen title", kIgra},
    {8, "\"Points\": end screen, points of this attempt", kIgra},
    {9, "\"Best\": end screen, best points of the world", kIgra},
    {10, "\"Game over!\": end screen title of a lost attempt (text and shadow)", kIgra},
    {11, "\"Shots\": label of the counter of shots on the play screen, endless world 9 (text and shadow)",
     kIgra},
    {12, "\"Next\": end screen button, next world", kIgra},
    {13, "\"Share\": end screen button", kIgra},
    {14, "\"Top\": end screen button, leaderboards (the language's own word for a ranking)", kIgra},
    {15, "\"Cups\": end screen button, achievements", kIgra},
    {16, "\"Settings\": settings screen title and the world map's settings button", kIgra},
    {17, "\"Tutorial\": settings button and tutorial screen title", kIgra},
    {18, "\"Credits\": settings button and credits screen title", kIgra},
    {19, "\"Privacy policy\": settings button", kIgra},
    {20, "\"Ad consent\": settings button, choice of personalised ads", kIgra},
    {21, "\"Quit\": pause screen and world map button", kIgra},
    {22, "\"Game by\": credits screen, above the developer's name", kIgra},
    {23, "\"Music, sounds and art\": credits screen, above who made them", kIgra},
    {24, "\"Do you like the game?\": rating prompt, first step", kIgra},
    {25, "\"Yes!\": rating prompt, first step", kIgra},
    {26, "\"Not really\": rating prompt, first step", kIgra},
    {27, "\"Would you rate us in the store? It helps a lot!\": rating prompt, second step", kIgra},
    {28, "\"Rate us\": rating prompt, second step, opens the store page", kIgra},
    {29, "\"Later\": rating prompt, second step", kIgra},
    {30, "\"Reduced motion\": settings switch (no camera shake, softer flashes)", kIgra},
    {31, "tutorial, world 1: tap to fire a banana and hit the monkeys", kIgra},
    {32, "tutorial, world 2: the monkeys walk, bombs must miss them", kIgra},
    {33, "tutorial, world 3: fire when the sphere points at the ring's yellow (green shrinks, red is a bomb)", kIgra},
    {34, "tutorial, world 4: a shrink banana makes the monkey it hits smaller", kIgra},
    {35, "tutorial, world 5: the monkeys stop now and then", kIgra},
    {36, "tutorial, world 6: a 90-second clock", kIgra},
    {37, "\"Best score\": world map, before the chosen world's best score", kIgra},
    {38, "\"Fonts\": credits screen, above the fonts and their licence", kIgra},
    {39, "reminder after a week, first title", Citalac::Podsetnici},
    {40, "reminder after a week, first body", Citalac::Podsetnici},
    {41, "reminder after a week, second title", Citalac::Podsetnici},
    {42, "reminder after a week, second body", Citalac::Podsetnici},
    {43, "tutorial, world 7: hit the monkeys in turn", kIgra},
    {44, "tutorial, world 8: all the rules together", kIgra},
    {45, "\"Continue\": loading screen, once the game scene is loaded", Citalac::PrvaScena},
    {46, "tutorial, world 9: the endless world", kIgra},
    {47, "end screen of a lost attempt, why: a banana left the field", kIgra},
    {48, "end screen of a lost attempt, why: a bomb hit a monkey", kIgra},
    {49, "end screen of a lost attempt, why: the monkey hit was not the one whose turn it was", kIgra},
    {50, "end screen of a lost attempt, why: the 90 seconds ran out", kIgra},
}};
}  // namespace

// The reference stays valid for the whole run, since the table has static storage; callers need no
// copy.
const std::array<ZnacenjeUnosa, kBrojUnosa>& SviUnosi() { return kUnosi; }

}  // namespace lokalizacija
