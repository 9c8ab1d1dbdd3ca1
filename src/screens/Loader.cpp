#include "screens/Loader.hpp"

#include "platform/audio/AudioSource.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Time.hpp"
#include "platform/input/Input.hpp"
#include "platform/log/Log.hpp"
#include "services/Komunikacija.hpp"

using namespace platform;

namespace {
constexpr const char* kNastaviDugme = "NastaviDugme";
}  // namespace

void Loader::OnEnable() { StartCoroutine(Loaduj_Scenu_Free()); }

Routine Loader::Loaduj_Scenu_Free() {
  Time::SetTimeScale(1);
  // Many short waits rather than one long one: each lasts at least a frame, so the indicator
  // stays up for at least three seconds however fast the frames come.
  for (int cekanje = 0; cekanje < kBrojCekanja; ++cekanje) co_await Wait(kCekanje);
  if (loaderCeo != nullptr) loaderCeo->SetActive(false);
  if (continueDugme != nullptr) continueDugme->SetActive(true);
}

void Loader::Update() {
  if (Input::GetMouseButtonDown(0)) {
    rez2dKamera = RaycastFunct2DCamera(Input::MousePosition());
    Log::Info("MouseDown " + rez2dKamera);
    if (!rez2dKamera.empty()) ButtonAnim(rez2dKamera, 0);
  } else if (Input::GetMouseButtonUp(0)) {
    const std::string ime = RaycastFunct2DCamera(Input::MousePosition());
    if (ime == rez2dKamera) ClickOn(ime);
    ButtonAnim(rez2dKamera, 1);
  }
}

void Loader::ClickOn(const std::string& boxName) {
  if (boxName != kNastaviDugme) return;
  if (dugmeZvuk != nullptr) dugmeZvuk->Play();
  if (com != nullptr) com->UpaliIgru();
}
