#include "screens/ScreenShot.hpp"

#include <chrono>
#include <ctime>
#include <system_error>

#include "kljucevi/Kljucevi.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Statics.hpp"
#include "platform/input/Input.hpp"
#include "platform/log/Log.hpp"
#include "platform/store/Store.hpp"

using namespace platform;

ScreenShot* ScreenShot::scrsh = nullptr;

namespace {

const bool registered = Statics::Register("ScreenShot", &ScreenShot::ResetStatics);

// The local time as a clock shows it, "14:05:09".
std::string LokalnoVreme() {
  const std::time_t sada = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm lokalno{};
  localtime_r(&sada, &lokalno);
  char tekst[32];
  const std::size_t duzina = std::strftime(tekst, sizeof tekst, "%H:%M:%S", &lokalno);
  return std::string(tekst, duzina);
}

}  // namespace

void ScreenShot::ResetStatics() { scrsh = nullptr; }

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
  return *fascikla + "/Screen" + LokalnoVreme() + ".png";
}

void ScreenShot::Start() {
  if (scrsh != this) return;  // the one being removed
  const auto fascikla = Fascikla();
  if (!fascikla) return;
  std::error_code greska;
  std::filesystem::create_directories(*fascikla, greska);
  if (greska) Log::Warning("ScreenShot: cannot create " + *fascikla + ": " + greska.message());
}

void ScreenShot::Update() {
  if (scrsh != this || !Input::GetKeyUp(KeyCode::S)) return;
  const auto putanja = PutanjaSlike();
  if (!putanja) {
    Log::Warning("ScreenShot: no data folder, no screenshot");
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
