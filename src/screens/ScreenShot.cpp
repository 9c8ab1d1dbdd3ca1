#include "screens/ScreenShot.hpp"

#include <chrono>
#include <ctime>
#include <system_error>

#include "kljucevi/Kljucevi.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Statics.hpp"
#include "platform/input/Input.hpp"
#include "platform/log/Log.hpp"
#include "platform/store/Store.hpp"

using namespace platform;

ScreenShot* ScreenShot::scrsh = nullptr;

namespace {

const bool registered = Statics::Register("ScreenShot", &ScreenShot::ResetStatics);

// The local date and time, "2026-12-25_14-05-09": no colons, which some file systems and file
// managers refuse, and with the date, so that another day's captures are not replaced.
std::string LokalnoVreme() {
  const std::time_t sada = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm lokalno{};
  localtime_r(&sada, &lokalno);
  char tekst[32];
  const std::size_t duzina = std::strftime(tekst, sizeof tekst, "%Y-%m-%d_%H-%M-%S", &lokalno);
  return std::string(tekst, duzina);
}

// The time stamp of the last capture and how many were taken under it: two in one second get
// "-2", "-3" and so on, and a name already on disk is never reused.
std::string poslednjeVreme;
int brojUSekundi = 0;

}  // namespace

void ScreenShot::ResetStatics() {
  scrsh = nullptr;
  poslednjeVreme.clear();
  brojUSekundi = 0;
}

void ScreenShot::Awake() {
  if (scrsh == nullptr) {
    scrsh = this;
    GameObject::DontDestroyOnLoad(&GetGameObject());
  } else if (scrsh != this) {
    GameObject::Destroy(&GetGameObject());
  }
}

std::optional<std::string> ScreenShot::Fascikla() {
  Store* store = kljucevi::Skladiste();
  if (store == nullptr) return std::nullopt;
  return store->FilePath().parent_path().string() + "/../Screen";
}

std::optional<std::string> ScreenShot::PutanjaSlike() {
  const auto fascikla = Fascikla();
  if (!fascikla) return std::nullopt;
  const std::string vreme = LokalnoVreme();
  brojUSekundi = vreme == poslednjeVreme ? brojUSekundi + 1 : 1;
  poslednjeVreme = vreme;
  for (;; ++brojUSekundi) {
    std::string putanja = *fascikla + "/Screen" + vreme +
                          (brojUSekundi > 1 ? "-" + std::to_string(brojUSekundi) : std::string()) + ".png";
    std::error_code greska;
    if (!std::filesystem::exists(putanja, greska)) return putanja;
  }
}

// The folder is made when the first capture is asked for, not at start: a run in which nobody
// presses S leaves nothing beside the data folder.
void ScreenShot::Start() {}

void ScreenShot::Update() {
  // A developer's key: it answers over a dialog or a phone service's screen too, which take the
  // game's own input while they are up.
  if (scrsh != this || !Input::SystemKeyUp(KeyCode::S)) return;
  const auto putanja = PutanjaSlike();
  if (!putanja) {
    Log::Warning("ScreenShot: no data folder, no screenshot");
    return;
  }
  std::error_code greska;
  std::filesystem::create_directories(*Fascikla(), greska);
  if (greska) {
    Log::Warning("ScreenShot: cannot create " + *Fascikla() + ": " + greska.message() + "; no screenshot");
    return;
  }
  Engine::Current().RequestScreenshot(*putanja);
  Log::Info(*putanja);
  Log::Info("ScreenShot: saved at the screen's own resolution; the engine cannot capture at " +
            std::to_string(kUvecanje) + " times");
}

void ScreenShot::OnDestroy() {
  if (scrsh == this) scrsh = nullptr;
}
