#include "services/Komunikacija.hpp"

#include "platform/core/Engine.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Statics.hpp"
#include "platform/log/Log.hpp"

using namespace platform;

Komunikacija* Komunikacija::instance = nullptr;
bool Komunikacija::Chartboost = false;
bool Komunikacija::imaInternet = false;
bool Komunikacija::iphoneX = true;
bool Komunikacija::revoke_consent_settings_required = false;

void Komunikacija::ResetStatics() {
  instance = nullptr;
  Chartboost = false;
  imaInternet = false;
  iphoneX = true;
  revoke_consent_settings_required = false;
}

namespace {
const bool registered = platform::Statics::Register("Komunikacija", &Komunikacija::ResetStatics);
}  // namespace

void Komunikacija::Awake() {
  instance = this;
  GameObject::DontDestroyOnLoad(&GetGameObject());
  RegisterMessage("UpaliIgru", [this] { UpaliIgru(); });
  RegisterMessage("LogujDogadjaj", [this](std::string_view ime) { LogujDogadjaj(std::string(ime)); });
  RegisterMessage("ZakaziNotifikacije", [this] { ZakaziNotifikacije(); });
  RegisterMessage("ObrisiNotifikacije", [this] { ObrisiNotifikacije(); });
  RegisterMessage("SkloniChartboost", [] {});
}

void Komunikacija::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void Komunikacija::UpaliIgru() {
  Log::Info("Komunikacija : UpaliIgru 1");
  Engine::Current().LoadSceneAsync(2);
}

void Komunikacija::LogujDogadjaj(const std::string& imeDogadjaja) {
  // The analytics logger comes with the advertising and analytics layer; until it exists the
  // event is dropped after this line.
  Log::Info("Komunikacija : LogujDogadjaj " + imeDogadjaja);
}

void Komunikacija::ZakaziNotifikacije() { Log::Info("Komunikacija : ZakaziNotifikacije"); }

void Komunikacija::ObrisiNotifikacije() { Log::Info("Komunikacija : ObrisiNotifikacije"); }
