#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>

// The words of the stand-ins' own screens (the game-services windows and toast, the house card,
// the share sheet and its toasts) in every language the game speaks. A phone draws its system
// screens in the app's language; the game tells the stand-ins which one that is through a
// language source. Languages are named by the game's language keys ("Engleski", "Arapski", ...);
// a key without a translation gets the English words.
namespace platform::sdk {

enum class StandInText {
  GameServices,         // the sign-in window's title
  SignInInvitation,     // what signing in keeps
  SignIn,
  NotNow,
  Leaderboard,
  Player,
  Score,
  NoScoresYet,
  Achievements,
  Locked,
  SignOut,
  AchievementUnlocked,  // the unlock toast's heading
  Ad,                   // the house card's mark
  CloseIn,              // "{n}": seconds until the card can be closed
  World,                // "{n}": the world's number
  CanYouPassIt,         // a world not passed yet
  BeatYourBest,         // a world passed before, or the endless one
  PlayNow,
  Share,
  CopyText,
  SavePicture,
  TextCopied,
  PictureSaved,
  CopyFailed,
  SaveFailed,
  kCount,
};

class StandInTexts {
 public:
  static constexpr std::string_view kDefaultLanguage = "Engleski";

  // Every language key the table has words for, English first.
  static const std::array<std::string_view, 21>& Languages();

  // Where the game's language is read from when a screen is built; without one, English. The
  // game installs it once, at program start.
  static void SetLanguageSource(std::function<std::string()> source);
  static std::string Language();

  // The words of `id` in `language` (English for a key the table lacks), with "{n}" replaced by
  // `number` where the words have it.
  static std::string Get(StandInText id, std::string_view language);
  static std::string Get(StandInText id, std::string_view language, int number);

  // How a text of `language` is drawn: right to left (Arabic), and the font family ("" is the
  // default one), as the game draws its own texts of that language.
  static bool RightToLeft(std::string_view language);
  static std::string Font(std::string_view language);
  // The text as it is handed to the backend: right-to-left text is put into display order by
  // the installed shaper (see Overlay.hpp), so that Latin words and digits inside it keep their
  // own order and font.
  static std::string ForDisplay(const std::string& text, std::string_view language);
  // A right-to-left text in display order: Arabic joined and ordered by the shaper, Latin words,
  // hashtags ("#Bananorbit") and handles ("@Bananorbit") inside it left to right as written.
  // Without a shaper, the text as it is.
  static std::string RightToLeftForDisplay(const std::string& logical);
};

}  // namespace platform::sdk
