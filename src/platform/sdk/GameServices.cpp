/*
 * Plays the part of a phone's game platform: sign-in, leaderboards and achievements, kept in a
 * local database and shown in windows drawn by the engine. Activate comes first, then Authenticate
 * signs a player in silently or through a window, and reports and views need that player. Requests
 * are answered through SdkThread after a short delay, so callbacks run after the asking call has
 * returned. One State holds the player, the callers waiting for sign-in, the open windows and the
 * queue of unlock toasts. The console file decides which leaderboards and achievements exist,
 * while the database holds what players reached.
 */
#include "platform/sdk/GameServices.hpp"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/Engine.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/ObjectRef.hpp"
#include "platform/core/Statics.hpp"
#include "platform/log/Log.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/render/TextMesh.hpp"
#include "platform/resources/Resources.hpp"
#include "platform/sdk/GameServicesDatabase.hpp"
#include "platform/sdk/SdkThread.hpp"
#include "platform/sdk/ServiceWindows.hpp"
#include "platform/sdk/StandIns.hpp"
#include "platform/sdk/StandInTexts.hpp"
#include "platform/store/Store.hpp"

namespace platform::sdk {
namespace {

constexpr const char* kConsole = "GameServices/achievements";
constexpr const char* kDefaultLanguage = "Engleski";

const Color kInk = Color::Rgb(74, 44, 23);
const Color kLight = Color::Rgb(255, 243, 160);
const Color kShade = Color::Rgb(0, 0, 0, 150);

// The texts are keyed by the same language names that SetLanguage takes; Pick chooses among them.
struct ConsoleAchievement {
  std::string id;
  std::string icon;
  std::map<std::string, std::string> title, description;
};

// The order of the achievements in the file is the order of their rows in the view.
struct Console {
  std::vector<std::string> leaderboards;
  std::vector<ConsoleAchievement> achievements;
};

struct State {
  bool active = false;
  bool debug = false;
  std::string language = kDefaultLanguage;
  std::unique_ptr<GameServicesDatabase> db;
  // Set at the first attempt to open the database, so a failure is not tried again until
  // ResetStatics.
  bool dbTried = false;
  // Empty until TheConsole first reads the file; an unreadable file leaves a Console without
  // entries here.
  std::optional<Console> console;
  std::int64_t player = 0;  // signed in during this run
  // True from the first Authenticate until FinishSignIn, including the whole time the sign-in
  // window is up.
  bool signingIn = false;
  // Everyone who called Authenticate during the sign-in in progress; FinishSignIn gives them all
  // the same outcome.
  std::vector<GameServices::Done> waiting;
  std::function<void()> onSignedIn;
  // When set, the view's sign-out button calls this instead of GameServices::SignOut.
  std::function<void()> onSignOutAsked;
  // The windows while they are up (the service windows' root may take them down with it).
  ObjectRef<GameObject> signInWindow;
  ObjectRef<GameObject> view;
  std::deque<std::string> toasts;  // achievement ids waiting for their toast
  ObjectRef<GameObject> toast;
};

// Built on first use. ResetStatics assigns a fresh value to the same object, so references to the
// State stay valid, but pointers into its old contents do not.
State& S() {
  static State state;
  return state;
}

const bool registered = Statics::Register("platform::sdk::GameServices", &GameServices::ResetStatics);

// Callers build the line before the switch is tested, so any work in the argument is done even
// with debug logging off.
void Debug(const std::string& line) {
  if (S().debug) Log::Debug("GameServices: " + line);
}

// Opens the database next to the store's file on the first call and returns the same one
// afterwards. The result is null when there is no store or the opening failed, so callers have to
// test it.
GameServicesDatabase* Db() {
  State& s = S();
  if (!s.dbTried) {
    s.dbTried = true;
    if (Store* store = Store::Current()) {
      s.db = GameServicesDatabase::Open(store->FilePath().parent_path());
    } else {
      Log::Error("GameServices: there is no data folder, the platform keeps nothing");
    }
  }
  return s.db.get();
}

// Falls back from the player's language to the default one, and then to an empty string.
std::string Pick(const std::map<std::string, std::string>& texts) {
  const auto it = texts.find(S().language);
  if (it != texts.end()) return it->second;
  const auto en = texts.find(kDefaultLanguage);
  return en != texts.end() ? en->second : std::string();
}

// Reads the console's file once and keeps the result. Entries of the wrong shape are skipped one
// by one, so a bad entry without an id does not cost the others.
const Console& TheConsole() {
  State& s = S();
  if (s.console) return *s.console;
  // Created before anything can fail, so that each early return below hands out an empty console
  // and later calls do not read the file again.
  s.console.emplace();
  const std::optional<std::string> text = Resources::LoadText(kConsole);
  if (!text) {
    Log::Error(std::string("GameServices: the console's file ") + kConsole +
               " cannot be read; no achievement exists");
    return *s.console;
  }
  // Parsing without exceptions: broken JSON gives a discarded value, which the object test below
  // turns away.
  const nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
  auto texts = [](const nlohmann::json& j) {
    std::map<std::string, std::string> out;
    if (j.is_object()) {
      for (const auto& [k, v] : j.items()) {
        if (v.is_string()) out[k] = v.get<std::string>();
      }
    }
    return out;
  };
  if (!doc.is_object()) {
    Log::Error(std::string("GameServices: the console's file ") + kConsole + " is not a JSON object");
    return *s.console;
  }
  for (const auto& l : doc.value("leaderboards", nlohmann::json::array())) {
    if (l.is_object() && l.contains("id") && l["id"].is_string()) s.console->leaderboards.push_back(l["id"]);
  }
  for (const auto& a : doc.value("achievements", nlohmann::json::array())) {
    if (!a.is_object() || !a.contains("id") || !a["id"].is_string()) continue;
    ConsoleAchievement c;
    c.id = a["id"].get<std::string>();
    // An achievement without an icon entry still gets a picture, and one without texts is listed
    // with empty words.
    c.icon = a.value("icon", std::string("ui/zvezda"));
    c.title = texts(a.value("title", nlohmann::json::object()));
    c.description = texts(a.value("description", nlohmann::json::object()));
    s.console->achievements.push_back(std::move(c));
  }
  return *s.console;
}

// The pointer leads into the cached console and holds until ResetStatics replaces it. Null means
// the console does not list the id.
const ConsoleAchievement* FindAchievement(const std::string& id) {
  for (const ConsoleAchievement& a : TheConsole().achievements) {
    if (a.id == id) return &a;
  }
  return nullptr;
}

bool KnownLeaderboard(const std::string& id) {
  for (const std::string& l : TheConsole().leaderboards) {
    if (l == id) return true;
  }
  return false;
}

std::string Say(StandInText id) { return StandInTexts::Get(id, S().language); }

// Words of the platform in the player's language, fitting `width` in `lines` lines.
TextMesh& Words(const std::string& name, GameObject& parent, Vec3 position, StandInText id, float size,
                Color color, int order, TextAnchor anchor, float width, int lines = 1) {
  return ServiceWindows::Words(name, parent, position, Say(id), S().language, size, color, order, anchor, width,
                               lines);
}

// An answer `Done` gets later, never inside the call that asked.
void Answer(const GameServices::Done& done, bool ok) {
  if (!done) return;
  SdkThread::Answer(GameServices::kAnswerDelay, [done, ok] { done(ok); });
}

// Ends the sign-in in progress, successful or not. On success S().player has to be set beforehand,
// because PlayerName and the callbacks read it.
void FinishSignIn(bool ok) {
  State& s = S();
  s.signingIn = false;
  // The list is taken out of the State first: a callback may call Authenticate again, which would
  // otherwise add to the list being walked. After a failure such a call starts a new sign-in,
  // since signingIn is already false.
  std::vector<GameServices::Done> waiting = std::move(s.waiting);
  s.waiting.clear();
  Log::Info(ok ? "GameServices: signed in as " + GameServices::PlayerName()
               : std::string("GameServices: sign-in failed"));
  // The game hears of every sign-in, whoever asked for it, so that its state follows the
  // platform's.
  if (ok && s.onSignedIn) {
    // Called through a copy, so the handler may replace itself with OnSignedIn while it runs.
    const auto onSignedIn = s.onSignedIn;
    onSignedIn();
  }
  for (auto& done : waiting) {
    if (done) done(ok);
  }
}

// ---- The unlock toast -------------------------------------------------------------------

void ShowNextToast();

void HideToast() {
  State& s = S();
  if (GameObject* toast = s.toast.Get()) GameObject::Destroy(toast);
  // Emptied before the next toast is asked for, because ShowNextToast does nothing while one is
  // held.
  s.toast = nullptr;
  ShowNextToast();
}

// Shows the oldest waiting toast if none is up. It is called after each new unlock and after each
// toast ends, which works the queue off one at a time.
void ShowNextToast() {
  State& s = S();
  if (s.toast || s.toasts.empty()) return;
  const std::string id = s.toasts.front();
  s.toasts.pop_front();
  const ConsoleAchievement* a = FindAchievement(id);
  if (a == nullptr) return;
  GameObject& root = ServiceWindows::Root();
  GameObject& toast =
      ServiceWindows::Part("AchievementToast", root, {0, ServiceWindows::kHalfHeight - 0.75f, -1});
  // The panel is at most 5.2 wide and otherwise leaves 0.15 free on each side: a half width of 2.5
  // gives 4.7. At 5.2 the words start at -1.45 and may be 3.9 wide, so they end at 2.45, just
  // inside the edge at 2.6.
  const float w = std::min(2 * ServiceWindows::HalfWidth() - 0.3f, 5.2f);
  ServiceWindows::Shape("AchievementToastPanel", toast, {0, 0, 0.02f}, {w, 1.1f}, Color::Rgb(40, 28, 18), 50);
  ServiceWindows::Picture("AchievementToastIcon", toast, {-w / 2 + 0.6f, 0, 0}, a->icon, {0.8f, 0.8f}, 51);
  Words("AchievementToastHeading", toast, {-w / 2 + 1.15f, 0.2f, 0}, StandInText::AchievementUnlocked, 0.22f,
        kLight, 52, TextAnchor::MiddleLeft, w - 1.3f);
  ServiceWindows::Words("AchievementToastTitle", toast, {-w / 2 + 1.15f, -0.17f, 0}, Pick(a->title),
                        s.language, 0.3f, Color::White(), 52, TextAnchor::MiddleLeft, w - 1.3f, 1);
  s.toast = &toast;
  Log::Info("GameServices: achievement unlocked " + id);
  // The captured pointer is only compared, as its toast may be gone by then. If a different toast
  // is up, this timer leaves it alone.
  SdkThread::Answer(GameServices::kToastSeconds, [t = &toast] {
    // Its toast, or one already taken down with the service windows: the next one may come.
    if (!S().toast || S().toast == t) HideToast();
  });
}

// ---- The sign-in window -----------------------------------------------------------------

void CloseSignIn() {
  State& s = S();
  if (GameObject* w = s.signInWindow.Get()) ServiceWindows::Close(*w);
  s.signInWindow = nullptr;
}

// Asks the player to sign in under the desktop user's name. Each way out of the window has to
// reach FinishSignIn, or signingIn stays set and later Authenticate calls wait without an answer.
void ShowSignIn() {
  State& s = S();
  const std::string name = GameServices::DesktopUserName();
  GameObject& root = ServiceWindows::Root();
  GameObject& w = ServiceWindows::Part("SignInWindow", root, {0, 0, -2});
  ServiceWindows::Backdrop(w, kShade, 0);
  ServiceWindows::Picture("SignInPanel", w, {0, 0, 0.1f}, "ui/ocenaPanel", {5.0f, 4.6f}, 1);
  Words("SignInTitle", w, {0, 1.55f, 0}, StandInText::GameServices, 0.36f, kInk, 3, TextAnchor::MiddleCenter,
        4.2f);
  Words("SignInText", w, {0, 0.9f, 0}, StandInText::SignInInvitation, 0.2f, kInk, 3, TextAnchor::MiddleCenter,
        4.2f, 3);
  ServiceWindows::Shape("SignInNameField", w, {0, 0.2f, 0.05f}, {3.8f, 0.62f}, Color::Rgb(255, 250, 235), 2);
  ServiceWindows::Label("SignInName", w, {0, 0.2f, 0}, name, 0.3f, kInk, 3);
  ServiceWindows::Button("SignInButton", w, {0, -0.75f, 0}, {3.2f, 0.8f}, "ui/dugmeZeleno", Say(StandInText::SignIn),
                         Color::White(), 3, s.language);
  ServiceWindows::Button("NotNowButton", w, {0, -1.65f, 0}, {2.6f, 0.65f}, "ui/dugmeDrvo", Say(StandInText::NotNow),
                         kInk, 3, s.language);
  s.signInWindow = &w;
  // Shared by the NotNowButton branch and the second handler given to Open, so both end the
  // sign-in as refused.
  auto declined = [] {
    CloseSignIn();
    Log::Info("GameServices: the player did not sign in");
    SdkThread::Answer(GameServices::kAnswerDelay, [] { FinishSignIn(false); });
  };
  ServiceWindows::Open(w, {[name, declined](const std::string& button) {
                             if (button == "SignInButton") {
                               CloseSignIn();
                               // The name captured here is the one the window showed, so the
                               // account that is looked up matches what the player agreed to.
                               SdkThread::Answer(GameServices::kAnswerDelay, [name] {
                                 GameServicesDatabase* db = Db();
                                 const std::int64_t id = db ? db->PlayerNamed(name) : 0;
                                 // An id of 0 means no player. The sign-in also fails when it
                                 // cannot be stored, so the running game and the database do not
                                 // disagree.
                                 if (id == 0 || !db->SetSignedIn(id, true)) {
                                   FinishSignIn(false);
                                   return;
                                 }
                                 // Set before FinishSignIn, which logs the player's name and tells
                                 // the game.
                                 S().player = id;
                                 FinishSignIn(true);
                               });
                             } else if (button == "NotNowButton") {
                               declined();
                             }
                           },
                           declined});
}

// ---- The leaderboard and achievements views ---------------------------------------------

void CloseView() {
  State& s = S();
  if (GameObject* w = s.view.Get()) ServiceWindows::Close(*w);
  s.view = nullptr;
}

// The frame every view shares: backdrop, board, title, the close button and sign-out.
GameObject& ViewFrame(const std::string& name, StandInText title) {
  // One view at a time: opening the achievements takes the leaderboard down, and the other way
  // round.
  CloseView();
  GameObject& root = ServiceWindows::Root();
  GameObject& w = ServiceWindows::Part(name, root, {0, 0, -1.5f});
  ServiceWindows::Backdrop(w, kShade, 0);
  ServiceWindows::Picture(name + "Board", w, {0, 0, 0.1f}, "ui/podesavanjaPozadina", {6.2f, 10.4f}, 1);
  Words(name + "Title", w, {0, 4.1f, 0}, title, 0.42f, kLight, 3, TextAnchor::MiddleCenter, 4.4f);
  // The button follows a narrow screen's edge but stops at the board: a half width of 2.5 puts it
  // at x 2.0, and from 2.8 upwards it stays at 2.3.
  ServiceWindows::Button(name + "CloseButton", w,
                         {std::min(ServiceWindows::HalfWidth(), 2.8f) - 0.5f, 4.55f, 0}, {0.6f, 0.6f},
                         "ui/dugmeX", "", Color::White(), 3);
  ServiceWindows::Button("SignOutButton", w, {0, -4.3f, 0}, {2.6f, 0.6f}, "ui/dugmeDrvo", Say(StandInText::SignOut),
                         kInk, 3, S().language);
  S().view = &w;
  // The view's name is captured by value because the handler outlives this call, and the close
  // button is recognised by the name built from it.
  ServiceWindows::Open(w, {[name](const std::string& button) {
                             if (button == name + "CloseButton") {
                               CloseView();
                             } else if (button == "SignOutButton") {
                               // The view goes first, so it no longer shows the player's data when
                               // the sign-out runs.
                               CloseView();
                               // The game signs out through its own path, which ends here too.
                               if (const auto asked = S().onSignOutAsked) {
                                 asked();
                               } else {
                                 GameServices::SignOut();
                               }
                             }
                           },
                           [] { CloseView(); }});
  return w;
}

// Draws the scores in the order the database returns them; the rank is simply the position in that
// list. Without a database the list is empty and the view says so.
void ShowLeaderboard(const std::string& leaderboardId) {
  GameObject& w = ViewFrame("LeaderboardWindow", StandInText::Leaderboard);
  GameServicesDatabase* db = Db();
  const std::vector<GameServicesDatabase::Score> scores =
      db ? db->Scores(leaderboardId) : std::vector<GameServicesDatabase::Score>{};
  ServiceWindows::Label("LeaderboardHeadRank", w, {-2.2f, 3.3f, 0}, "#", 0.24f, kLight, 3,
                        TextAnchor::MiddleLeft);
  Words("LeaderboardHeadName", w, {-1.6f, 3.3f, 0}, StandInText::Player, 0.24f, kLight, 3, TextAnchor::MiddleLeft,
        2.3f);
  Words("LeaderboardHeadScore", w, {2.3f, 3.3f, 0}, StandInText::Score, 0.24f, kLight, 3, TextAnchor::MiddleRight,
        1.5f);
  if (scores.empty()) {
    Words("LeaderboardEmpty", w, {0, 1.5f, 0}, StandInText::NoScoresYet, 0.3f, Color::White(), 3,
          TextAnchor::MiddleCenter, 4.8f);
  }
  constexpr std::size_t kRows = 12;
  // Twelve rows fit: the last one is at 2.7 - 11 * 0.55 = -3.35, above the sign-out button, whose
  // top edge is at -4.0. Further scores are counted in the log line but not drawn.
  for (std::size_t i = 0; i < scores.size() && i < kRows; ++i) {
    const float y = 2.7f - 0.55f * static_cast<float>(i);
    const std::string n = std::to_string(i);
    // Compared by id, so another player with the same name is not marked.
    const bool own = scores[i].playerId == S().player;
    if (own)
      ServiceWindows::Shape("LeaderboardOwnRow", w, {0, y, 0.05f}, {4.9f, 0.5f},
                            Color::Rgb(255, 214, 64, 120), 2);
    const Color c = own ? kLight : Color::White();
    ServiceWindows::Label("LeaderboardRank" + n, w, {-2.2f, y, 0}, std::to_string(i + 1), 0.26f, c, 3,
                          TextAnchor::MiddleLeft);
    ServiceWindows::Label("LeaderboardName" + n, w, {-1.6f, y, 0}, scores[i].player, 0.26f, c, 3,
                          TextAnchor::MiddleLeft);
    ServiceWindows::Label("LeaderboardScore" + n, w, {2.3f, y, 0}, std::to_string(scores[i].score), 0.26f, c,
                          3, TextAnchor::MiddleRight);
  }
  Log::Info("GameServices: leaderboard " + leaderboardId + " shown, " + std::to_string(scores.size()) +
            " scores");
}

// The achievements' rows: the first one's centre and the distance between rows.
constexpr float kAchievementsFirstRow = 3.1f;
// With this pitch the sixteenth row is at 3.1 - 15 * 0.45 = -3.65, still above the sign-out
// button's top edge at -4.0. A pitch of 0.5 would put it at -4.4, on the button.
constexpr float kAchievementsRowPitch = 0.45f;

// Walks the console's list and looks up the player's progress for each entry, so achievements that
// were never reported appear too, as locked.
void ShowAchievements() {
  State& s = S();
  GameObject& w = ViewFrame("AchievementsWindow", StandInText::Achievements);
  GameServicesDatabase* db = Db();
  std::map<std::string, GameServicesDatabase::Achievement> progress;
  if (db != nullptr) {
    for (auto& a : db->Achievements(s.player)) progress[a.id] = a;
  }
  const auto& all = TheConsole().achievements;
  int unlocked = 0;
  for (std::size_t i = 0; i < all.size(); ++i) {
    const ConsoleAchievement& a = all[i];
    const auto p = progress.find(a.id);
    // Progress alone does not unlock: a record without an unlock time still counts as locked.
    const bool open = p != progress.end() && p->second.unlockedAt.has_value();
    unlocked += open ? 1 : 0;
    // Sixteen rows between the header board and the sign-out button, inside the board's frame:
    // the trophy, then the title over its description, and the state at the title's end.
    const float y = kAchievementsFirstRow - kAchievementsRowPitch * static_cast<float>(i);
    const std::string n = std::to_string(i);
    GameObject& row = ServiceWindows::Part("AchievementRow" + n, w, {0, y, 0});
    GameObject& icon = ServiceWindows::Picture("AchievementIcon" + n, row, {-2.05f, 0, 0}, a.icon,
                                               {0.36f, 0.36f}, 3);
    if (!open) icon.GetComponent<SpriteRenderer>()->SetColor(Color{0.3f, 0.3f, 0.3f, 0.6f});
    // Light on the board's green, locked or not: the dimmed trophy and the state say which.
    const Color ink = open ? Color::White() : Color::Rgb(236, 236, 236);
    // The title stops short of the state; the description has the row's whole width.
    ServiceWindows::Words("AchievementTitle" + n, row, {-1.75f, 0.1f, 0}, Pick(a.title), s.language, 0.2f, ink, 3,
                          TextAnchor::MiddleLeft, 3.15f, 1);
    ServiceWindows::Words("AchievementDescription" + n, row, {-1.75f, -0.1f, 0}, Pick(a.description), s.language,
                          0.17f, Color::Rgb(240, 248, 232), 3, TextAnchor::MiddleLeft, 4.05f, 1);
    if (open) {
      // Only the first ten characters of the stored unlock time are shown; a shorter text would be
      // shown whole.
      ServiceWindows::Label("AchievementState" + n, row, {2.3f, 0.1f, 0}, p->second.unlockedAt->substr(0, 10), 0.15f,
                            kLight, 3, TextAnchor::MiddleRight);
    } else {
      // Right-aligned at 2.3 and at most 0.8 wide, the word reaches back to 1.5, while the title
      // ends at -1.75 + 3.15 = 1.4. A wider title would run into it.
      Words("AchievementState" + n, row, {2.3f, 0.1f, 0}, StandInText::Locked, 0.15f, ink, 3, TextAnchor::MiddleRight,
            0.8f);
    }
  }
  ServiceWindows::Label("AchievementsCount", w, {0, 3.85f, 0},
                        std::to_string(unlocked) + " / " + std::to_string(all.size()), 0.2f, kLight, 3);
  Log::Info("GameServices: achievements shown, " + std::to_string(unlocked) + " unlocked");
}

// Gives the platform's state as JSON for PlatformDump. It lists everything the console knows, so
// entries without progress or scores are present as locked or as empty arrays.
nlohmann::json DumpState() {
  State& s = S();
  nlohmann::json out;
  GameServicesDatabase* db = Db();
  // Null when nobody is signed in or there is no database; an empty string when the player's name
  // cannot be found.
  out["signedIn"] =
      s.player != 0 && db ? nlohmann::json(db->PlayerName(s.player).value_or("")) : nlohmann::json();
  out["silentSignIn"] = db ? db->Remembered() : false;
  std::map<std::string, GameServicesDatabase::Achievement> progress;
  if (db != nullptr && s.player != 0) {
    for (auto& a : db->Achievements(s.player)) progress[a.id] = a;
  }
  nlohmann::json achievements = nlohmann::json::array();
  for (const ConsoleAchievement& a : TheConsole().achievements) {
    const auto p = progress.find(a.id);
    const bool open = p != progress.end() && p->second.unlockedAt.has_value();
    achievements.push_back({{"id", a.id},
                            {"unlocked", open},
                            {"time", open ? nlohmann::json(*p->second.unlockedAt) : nlohmann::json()}});
  }
  out["achievements"] = achievements;
  nlohmann::json boards = nlohmann::json::object();
  for (const std::string& l : TheConsole().leaderboards) {
    nlohmann::json rows = nlohmann::json::array();
    if (db != nullptr) {
      for (const auto& r : db->Scores(l)) rows.push_back({{"player", r.player}, {"score", r.score}});
    }
    boards[l] = rows;
  }
  out["leaderboards"] = boards;
  return out;
}

}  // namespace

// Throws away the handlers, the waiting callers and the cached database and console together.
// Activate has to be called again afterwards, and both are then opened anew.
void GameServices::ResetStatics() { S() = State{}; }

void GameServices::SetDebugLogging(bool on) { S().debug = on; }

// Has an effect only on the first call after a start or reset.
void GameServices::Activate() {
  State& s = S();
  if (s.active) return;
  s.active = true;
  // Opened here so that a missing data folder is logged at activation instead of at the first
  // sign-in.
  Db();
  // Counting the achievements also loads the console file, even when the line itself is not
  // logged.
  Debug("active; " + std::to_string(TheConsole().achievements.size()) + " achievements in the console");
  PlatformDump::Register("gameServices", &DumpState);
}

bool GameServices::Active() { return S().active; }

bool GameServices::IsAuthenticated() { return S().active && S().player != 0; }

// Empty when nobody is signed in, without opening the database for it.
std::string GameServices::PlayerName() {
  GameServicesDatabase* db = S().player != 0 ? Db() : nullptr;
  return db ? db->PlayerName(S().player).value_or("") : std::string();
}

// Answers true at once, apart from the usual delay, when a player is signed in already; otherwise
// it joins or starts a sign-in. That sign-in first tries the remembered player and shows the
// window only if there is none.
void GameServices::Authenticate(Done done) {
  State& s = S();
  if (!s.active) {
    Log::Warning("GameServices: Authenticate before the platform was made active");
    Answer(done, false);
    return;
  }
  if (s.player != 0) {
    Answer(done, true);
    return;
  }
  // Queued before the test below, so a caller who arrives during a sign-in is answered as well.
  s.waiting.push_back(std::move(done));
  if (s.signingIn) return;  // one sign-in at a time; everyone waiting gets its outcome
  s.signingIn = true;
  Debug("authenticating");
  SdkThread::Answer(kAnswerDelay, [] {
    if (GetStandInSettings().gameServicesUnavailable) {
      Log::Warning("GameServices: the platform cannot be reached");
      FinishSignIn(false);
      return;
    }
    GameServicesDatabase* db = Db();
    if (db == nullptr) {
      FinishSignIn(false);
      return;
    }
    const std::int64_t last = db->SignedInPlayer();
    // Silent sign-in needs a stored player, the remembered mark and a name still found for that
    // id; if one of them is missing, the window asks.
    if (last != 0 && db->Remembered() && db->PlayerName(last)) {
      S().player = last;
      Debug("signed in silently");
      FinishSignIn(true);
      return;
    }
    // Returns without an answer: the waiting callers hear once the player has used the window.
    ShowSignIn();
  });
}

void GameServices::SignOut() {
  State& s = S();
  if (!s.active) return;
  // Clears the stored player and the remembered mark too, so the next Authenticate shows the
  // window instead of signing in silently.
  if (GameServicesDatabase* db = Db()) db->SetSignedIn(0, false);
  if (s.player != 0) Log::Info("GameServices: signed out");
  s.player = 0;
}

void GameServices::ReportScore(std::int64_t score, const std::string& leaderboardId, Done done) {
  State& s = S();
  if (!s.active || s.player == 0) {
    Log::Info("GameServices: score " + std::to_string(score) + " not reported, nobody is signed in");
    Answer(done, false);
    return;
  }
  if (!KnownLeaderboard(leaderboardId)) {
    Log::Warning("GameServices: there is no leaderboard " + leaderboardId);
    Answer(done, false);
    return;
  }
  // Fixed at the time of the call, so the score goes to the player who made it even if someone
  // signs out during the delay.
  const std::int64_t player = s.player;
  SdkThread::Answer(kAnswerDelay, [=, done = std::move(done)] {
    GameServicesDatabase* db = Db();
    const bool ok = db != nullptr &&
                    db->ReportScore(player, leaderboardId, score, StandInClock::Utc(StandInClock::Now()));
    if (done) done(ok);
  });
}

// Works like ReportScore, with the achievement checked against the console first; this is also
// what keeps unknown ids out of the toast queue.
void GameServices::ReportProgress(const std::string& achievementId, double percent, Done done) {
  State& s = S();
  if (!s.active || s.player == 0) {
    Log::Info("GameServices: progress of " + achievementId + " not reported, nobody is signed in");
    Answer(done, false);
    return;
  }
  if (FindAchievement(achievementId) == nullptr) {
    Log::Warning("GameServices: there is no achievement " + achievementId);
    Answer(done, false);
    return;
  }
  const std::int64_t player = s.player;
  SdkThread::Answer(kAnswerDelay, [=, done = std::move(done)] {
    GameServicesDatabase* db = Db();
    // Set by the database when this report is the one that unlocks the achievement, so repeated
    // reports do not queue another toast.
    bool newly = false;
    const bool ok = db != nullptr && db->ReportProgress(player, achievementId, percent,
                                                        StandInClock::Utc(StandInClock::Now()), newly);
    if (newly) {
      S().toasts.push_back(achievementId);
      ShowNextToast();
    }
    if (done) done(ok);
  });
}

void GameServices::ShowLeaderboardUI(const std::string& leaderboardId) {
  if (!IsAuthenticated()) {
    Log::Info("GameServices: the leaderboard is not shown, nobody is signed in");
    return;
  }
  SdkThread::Answer(kAnswerDelay, [leaderboardId] {
    // Tested again because the player may have signed out during the delay.
    if (IsAuthenticated()) ShowLeaderboard(leaderboardId);
  });
}

void GameServices::ShowAchievementsUI() {
  if (!IsAuthenticated()) {
    Log::Info("GameServices: the achievements are not shown, nobody is signed in");
    return;
  }
  SdkThread::Answer(kAnswerDelay, [] {
    if (IsAuthenticated()) ShowAchievements();
  });
}

void GameServices::OnSignedIn(std::function<void()> handler) { S().onSignedIn = std::move(handler); }

void GameServices::OnSignOutAsked(std::function<void()> handler) { S().onSignOutAsked = std::move(handler); }

void GameServices::SetLanguage(std::string languageKey) {
  // An empty key brings back the default language. Words are looked up when a window or toast is
  // built, so those already on screen keep their old language.
  S().language = languageKey.empty() ? std::string(kDefaultLanguage) : std::move(languageKey);
}

// Tries the full name from the user database, then the login name, then USER, and ends with a
// fixed word, so the result is not empty.
std::string GameServices::DesktopUserName() {
  if (const passwd* pw = getpwuid(getuid())) {
    std::string full = pw->pw_gecos != nullptr ? pw->pw_gecos : "";
    // The field may hold more than the name, separated by commas: "Full Name,Room 5" gives "Full
    // Name", and a text without a comma is kept whole.
    full = full.substr(0, full.find(','));
    if (!full.empty()) return full;
    if (pw->pw_name != nullptr && *pw->pw_name != '\0') return pw->pw_name;
  }
  if (const char* user = std::getenv("USER"); user != nullptr && *user != '\0') return user;
  return "Player";
}

}  // namespace platform::sdk
