/*
 * Puts the platform's game services behind one object. Awake publishes the instance, loads the
 * identifiers and registers the messages; Start then connects the service callbacks and repeats a
 * remembered sign-in. Successful sign-ins meet in UlogovanJe, which sets the flag that scores and
 * unlocks depend on. The two platform screens take a longer path: sign-in if needed, then a
 * connectivity gate, then PrikazIzaKapije, whose OnEnable runs the stored display function.
 */
#include "services/GPlaySkripta.hpp"

#include <charconv>
#include <string>
#include <system_error>
#include <utility>

#include <nlohmann/json.hpp>

#include "consent/OnlineConnectionController.hpp"
#include "kljucevi/Kljucevi.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/ObjectRef.hpp"
#include "platform/core/Statics.hpp"
#include "platform/log/Log.hpp"
#include "platform/resources/Resources.hpp"
#include "platform/sdk/GameServices.hpp"
#include "services/Dostignuca.hpp"

// Nine worlds give indices 0 to 7 and the eight other rules 8 to 15, so kBroj is 16. A mismatch
// would let a named index miss its identifier in AchIDs.
static_assert(dostignuca::kBroj == GPlaySkripta::kBrojAchivmenata,
              "the console holds one achievement per world but the last, and the shot and monkey rules");

using namespace platform;
using platform::sdk::GameServices;

GPlaySkripta* GPlaySkripta::instance = nullptr;

void GPlaySkripta::ResetStatics() { instance = nullptr; }

namespace {

// The constant exists for its initialiser, which registers the reset during static initialisation.
const bool registered = platform::Statics::Register("GPlaySkripta", &GPlaySkripta::ResetStatics);

constexpr std::size_t kDuzinaId = 18;

// True only when the whole text is one number that fits an int. "12a" returns false although out
// already holds 12, so callers must test the result before using out.
bool CeoBroj(std::string_view s, int& out) {
  const auto [kraj, greska] = std::from_chars(s.data(), s.data() + s.size(), out);
  return greska == std::errc() && kraj == s.data() + s.size();
}

}  // namespace

bool GPlaySkripta::UcitajIdentifikatore(std::string_view konfiguracija) {
  // With exceptions turned off, malformed text gives a discarded value, which fails the is_object
  // test below like any other wrong document.
  const nlohmann::json doc = nlohmann::json::parse(konfiguracija, nullptr, false);
  const auto odbij = [](const std::string& zasto) {
    Log::Error("GPlaySkripta: " + zasto + "; no score or achievement is reported");
    return false;
  };
  if (!doc.is_object() || !doc.contains("gameServices") || !doc["gameServices"].is_object()) {
    return odbij("config.json has no \"gameServices\" object");
  }
  const nlohmann::json& g = doc["gameServices"];
  const auto ispravan = [](const nlohmann::json& j) {
    return j.is_string() && j.get<std::string>().size() == kDuzinaId;
  };
  // Each contains test must precede the indexing, since operator[] on a const json object requires
  // the key to exist.
  if (!g.contains("leaderboard") || !ispravan(g["leaderboard"])) {
    return odbij("the leaderboard identifier is missing or not 18 characters");
  }
  if (!g.contains("achievements") || !g["achievements"].is_array() ||
      g["achievements"].size() != kBrojAchivmenata) {
    return odbij("there must be " + std::to_string(kBrojAchivmenata) + " achievement identifiers");
  }
  for (const auto& a : g["achievements"]) {
    if (!ispravan(a)) return odbij("an achievement identifier is not 18 characters");
  }
  // Members are written only after every check has passed, so a rejected configuration leaves the
  // earlier identifiers unchanged.
  LeaderBoardId = g["leaderboard"].get<std::string>();
  for (std::size_t i = 0; i < kBrojAchivmenata; ++i) AchIDs[i] = g["achievements"][i].get<std::string>();
  return true;
}

void GPlaySkripta::Awake() {
  instance = this;
  if (const auto tekst = Resources::LoadText("config.json")) {
    // The result can be ignored: a rejection is already logged, and the empty identifiers stop
    // PublishScore and OtkljucajAch later.
    UcitajIdentifikatore(*tekst);
  } else {
    Log::Error("GPlaySkripta: config.json cannot be read; no score or achievement is reported");
  }
  RegisterMessage("LogujSenaLeaderBord", [this] { LogujSenaLeaderBord(); });
  RegisterMessage("PublishScore", [this](std::string_view s) {
    int skor = 0;
    if (!CeoBroj(s, skor)) {
      Log::Warning("GPlaySkripta: PublishScore needs a whole number, not \"" + std::string(s) + "\"");
      return;
    }
    PublishScore(skor);
  });
  RegisterMessage("ShowLeaderBoard", [this] { ShowLeaderBoard(); });
  RegisterMessage("PrikaziAchivmente", [this] { PrikaziAchivmente(); });
  RegisterMessage("OtkljucajAch", [this](std::string_view s) {
    int ach = 0;
    if (CeoBroj(s, ach)) OtkljucajAch(ach);
  });
  RegisterMessage("IzlogujSe", [this] { IzlogujSe(); });
  RegisterMessage("ProveriSignIn", [this] { ProveriSignIn(); });
  RegisterMessage("NijeLogovan", [this] { NijeLogovan(); });
}

void GPlaySkripta::OnDestroy() {
  // Only the current instance may clear the shared callbacks; another copy being destroyed must
  // leave them connected.
  if (instance != this) return;
  instance = nullptr;
  GameServices::OnSignedIn(nullptr);
  GameServices::OnSignOutAsked(nullptr);
}

void GPlaySkripta::Start() {
  GameObject::DontDestroyOnLoad(&GetGameObject());
  GameServices::SetDebugLogging(true);
  GameServices::Activate();
  // One sign-in state: a sign-in that succeeds wherever it started signs the game in and is
  // remembered for the next start, and the platform views' "Sign out" signs the game out.
  GameServices::OnSignedIn([ja = platform::ObjectRef<GPlaySkripta>(this)] {
    if (ja) ja->UlogovanJe();
  });
  GameServices::OnSignOutAsked([ja = platform::ObjectRef<GPlaySkripta>(this)] {
    if (ja) {
      ja->IzlogujSe();
    } else {
      // With the wrapper gone there is no flag to clear, so the service alone is signed out.
      GameServices::SignOut();
    }
  });
  Store* store = kljucevi::Skladiste();
  // The marker is present only after an earlier sign-in that was not followed by IzlogujSe, so
  // other players see no request from here.
  if (store != nullptr && kljucevi::Postoji(*store, kljucevi::LogovanSaGoogle)) {
    Log::Info("*********** PALIM SIGN IN IZ GPLAY SKRIPTE AKO JE VEC BIO LOGOVAN ************* ");
    LogujSenaLeaderBord();
  }
}

void GPlaySkripta::Jezik() {
  Store* store = kljucevi::Skladiste();
  GameServices::SetLanguage(store ? kljucevi::Procitaj(*store, kljucevi::jezik) : std::string());
}

void GPlaySkripta::LogovanJe() {
  if (Store* store = kljucevi::Skladiste()) kljucevi::Obelezi(*store, kljucevi::LogovanSaGoogle);
}

// One sign-in may arrive both from OnSignedIn and from an Authenticate answer; a second call just
// sets the same state again.
void GPlaySkripta::UlogovanJe() {
  Logovan = true;
  LogovanJe();
}

void GPlaySkripta::LogujSenaLeaderBord() {
  if (Logovan) return;
  Jezik();
  // The wrapper may be gone (a test tears the object down) when a late answer comes.
  GameServices::Authenticate([ja = platform::ObjectRef<GPlaySkripta>(this)](bool uspeh) {
    if (!ja || !uspeh) return;
    ja->UlogovanJe();
  });
}

void GPlaySkripta::PublishScore(int Score) {
  if (!Logovan || LeaderBoardId.empty()) return;
  // Score is captured by value because the answer may come after this call has returned.
  GameServices::ReportScore(Score, LeaderBoardId, [Score](bool uspeh) {
    if (uspeh) Log::Info("GPlaySkripta: score " + std::to_string(Score) + " reported to the leaderboard");
  });
}

void GPlaySkripta::IzaKapije(const std::string& ime, std::function<void()> prikazi) {
  Engine& engine = Engine::Current();
  GameObject* cilj = engine.CreateObject(ime);
  // Switched off before the component is added, so OnEnable cannot run until prikazi has been set.
  cilj->SetActive(false);
  auto* prikaz = cilj->AddComponent<PrikazIzaKapije>();
  prikaz->prikazi = std::move(prikazi);
  OnlineConnectionController* kapija = OnlineConnectionController::Wrap(engine, cilj);
  prikaz->kapija = &kapija->GetGameObject();
}

void PrikazIzaKapije::OnEnable() {
  if (prikazano_) return;
  // Set before prikazi is called, so being enabled again meanwhile cannot open the screen twice.
  prikazano_ = true;
  if (prikazi) prikazi();
  if (GameObject* gate = kapija.Get()) GameObject::Destroy(gate);
  GameObject::Destroy(&GetGameObject());
}

void GPlaySkripta::UlogujPaIzaKapije(const std::string& ime, std::function<void()> prikazi) {
  if (Logovan) {
    IzaKapije(ime, std::move(prikazi));
    return;
  }
  GameServices::Authenticate(
      [ja = platform::ObjectRef<GPlaySkripta>(this), ime, prikazi = std::move(prikazi)](bool uspeh) {
        if (!ja || !uspeh) return;
        ja->UlogovanJe();
        // The captured function is const inside this lambda, so it is copied here, while the
        // signed-in branch above can move it.
        ja->IzaKapije(ime, prikazi);
      });
}

void GPlaySkripta::ShowLeaderBoard() {
  Jezik();
  // The identifier is copied now, since the display may wait for sign-in and for the network.
  UlogujPaIzaKapije("LeaderboardView", [id = LeaderBoardId] { GameServices::ShowLeaderboardUI(id); });
  Log::Info(" Prikazuje se LeaderBoard sa id: " + LeaderBoardId);
}

void GPlaySkripta::PrikaziAchivmente() {
  Jezik();
  UlogujPaIzaKapije("AchievementsView", [] { GameServices::ShowAchievementsUI(); });
  Log::Info(" Prikazuje se Achivmente ");
}

void GPlaySkripta::OtkljucajAch(int ach) {
  if (!Logovan) return;
  // Valid indices are 0 to 15; the check must come before AchIDs is indexed.
  if (ach < 0 || ach >= static_cast<int>(kBrojAchivmenata)) {
    Log::Warning("GPlaySkripta: there is no achievement " + std::to_string(ach));
    return;
  }
  Log::Info("Ako je logovan Otkljucavam ACH " + std::to_string(ach));
  const std::string& id = AchIDs[static_cast<std::size_t>(ach)];
  if (id.empty()) return;
  Jezik();
  // Progress is a percentage, so 100.0 completes the achievement in one report.
  GameServices::ReportProgress(id, 100.0, [](bool) {});
}

void GPlaySkripta::IzlogujSe() {
  Logovan = false;
  // Without removing the marker, the next start would sign the player in again.
  if (Store* store = kljucevi::Skladiste()) kljucevi::Obrisi(*store, kljucevi::LogovanSaGoogle);
  GameServices::SignOut();
  Logovan = false;
}

bool GPlaySkripta::JelLogovan() const { return GameServices::IsAuthenticated(); }

void GPlaySkripta::ProveriSignIn() {
  if (JelLogovan()) {
    LogovanJe();
  } else {
    Logovan = false;
  }
}

// Clears the flag for this run only; the stored marker stays, so the next start tries to sign in
// again.
void GPlaySkripta::NijeLogovan() { Logovan = false; }
