#pragma once

#include <cstdint>
#include <functional>
#include <string>

// The desktop stand-in of the phone's game-services platform: a local platform with its own
// database in the data folder (GameServicesDatabase), standing for the platform's server.
//
// - Sign-in: the first time on this machine (and after a sign-out) the platform's own sign-in
//   window asks, with the desktop user's name filled in ("SignInButton", "NotNowButton"); a
//   later `Authenticate` signs the remembered player in silently.
// - Answers come through completion callbacks a little later, on the main thread, during a
//   frame (on real time, so also while the game is paused). A callback never runs inside the
//   call that asked for it.
// - Scores and progress need a signed-in player; otherwise the callback reports failure and
//   nothing is kept. The best score of each player is kept; an achievement unlocks once, at
//   100 percent, with the time of unlock, and the unlock toast shows at the top of the screen.
// - Its screens: the leaderboard (rank, name, score, the player's own row marked) and the
//   achievements (icon, title, description, locked or unlocked with its date), each closed by
//   its close button or the back key; each offers "SignOutButton".
// - The achievements' identifiers, icons, titles and descriptions come from the console's file
//   assets/GameServices/achievements.json, in the language given by `SetLanguage`.
// - StandInSettings::gameServicesUnavailable makes every sign-in fail (no connection to the
//   platform), for tests.
//
// Its state shows in --dump-platform as "gameServices". Main thread only.
namespace platform::sdk {

class GameServices {
 public:
  using Done = std::function<void(bool success)>;

  // Seconds of real time an answer takes.
  static constexpr double kAnswerDelay = 0.35;
  // Seconds the unlock toast stays.
  static constexpr double kToastSeconds = 3.0;

  // The platform's own diagnostic lines in the log.
  static void SetDebugLogging(bool on);
  // Makes this the platform the game's social calls go to; the other calls do nothing before.
  static void Activate();
  static bool Active();

  // Whether a player is signed in on this machine, as the platform knows it.
  static bool IsAuthenticated();
  // The signed-in player's name; empty when none.
  static std::string PlayerName();
  static void Authenticate(Done done);
  // Signs the player out; the next Authenticate asks again.
  static void SignOut();

  // The game's side of the player's state: `OnSignedIn` runs (main thread) after every sign-in
  // that succeeds, whoever asked for it; `OnSignOutAsked` runs when the player presses a view's
  // "SignOutButton", and the game then signs out through its own path (which calls SignOut).
  // Without a handler the button signs out at once.
  static void OnSignedIn(std::function<void()> handler);
  static void OnSignOutAsked(std::function<void()> handler);

  static void ReportScore(std::int64_t score, const std::string& leaderboardId, Done done);
  static void ReportProgress(const std::string& achievementId, double percent, Done done);

  static void ShowLeaderboardUI(const std::string& leaderboardId);
  static void ShowAchievementsUI();

  // The language key of the game ("Engleski", "Arapski", ...) the screens and toasts speak.
  static void SetLanguage(std::string languageKey);

  // The desktop user's name: the account's full name, else its login, else $USER, else "Player".
  static std::string DesktopUserName();

  static void ResetStatics();
};

}  // namespace platform::sdk
