/*
 * Runs the start-up consent flow as a chain of callbacks: age check, status update, form load,
 * form shown, and finally ContinueToApp, where the start-up branches meet. Three flags tie the
 * chain to the timer: alreadyReturned disarms it, timedOut keeps a late form off the screen, and
 * didContinueToApp lets just the first arrival load the scene. Awake has to run before Start,
 * because it sets the action of the picker that Start may show. The settings entry has its own
 * load step but shares OnShowForm with the start-up flow.
 */
#include "consent/GDPRController.hpp"

#include <cstdint>
#include <utility>

#include "consent/NeutralAgeScreenController.hpp"
#include "kljucevi/Kljucevi.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/ObjectRef.hpp"
#include "platform/core/Statics.hpp"
#include "platform/log/Log.hpp"
#include "platform/store/Store.hpp"

using platform::Log;
using namespace platform::sdk;

GDPRController* GDPRController::instance = nullptr;
bool GDPRController::isFormAvailable = false;

namespace {
const bool registered = platform::Statics::Register("GDPRController", &GDPRController::ResetStatics);

std::string Bool(bool b) { return b ? "True" : "False"; }
}  // namespace

void GDPRController::ResetStatics() {
  instance = nullptr;
  isFormAvailable = false;
}

GDPRController::GDPRController() = default;

// Copies the scene settings and leaves the flow state at its defaults, so a copy begins its own
// flow with no form held and no flag set.
GDPRController::GDPRController(const GDPRController& other)
    : BehaviourOf(other),
      _neutralAgeScreenController(other._neutralAgeScreenController),
      _loader(other._loader),
      testDevices(other.testDevices),
      testGDPR(other.testGDPR),
      useNeutralAgeScreen(other.useNeutralAgeScreen),
      sceneToLoadIndex(other.sceneToLoadIndex) {}

// Wraps a completion so that f, which captures this as a raw pointer, runs only while the
// ObjectRef still finds the controller. The return type is deduced, so this definition has to stay
// above the functions that use it.
template <class F>
auto GDPRController::Guarded(F f) {
  return [self = platform::ObjectRef<GDPRController>(this), f = std::move(f)](auto&&... args) {
    if (!self) return;
    f(std::forward<decltype(args)>(args)...);
  };
}

int GDPRController::UserAge() {
  platform::Store* store = platform::Store::Current();
  return store != nullptr ? kljucevi::Procitaj(*store, kljucevi::userAgePrefsKey)
                          : kljucevi::userAgePrefsKey.podrazumevano;
}

void GDPRController::SetUserAge(int age) {
  platform::Store* store = platform::Store::Current();
  if (store == nullptr) return;
  kljucevi::Upisi(*store, kljucevi::userAgePrefsKey, std::int32_t{age});
  store->Save();
}

// With age_gate at 13, a stored 12 gives true and a stored 13 gives false. The check for a stored
// key keeps the default age from deciding the answer.
bool GDPRController::IsUserUnderAge() {
  platform::Store* store = platform::Store::Current();
  return store != nullptr && kljucevi::Postoji(*store, kljucevi::userAgePrefsKey) && UserAge() < age_gate;
}

void GDPRController::Awake() {
  platform::GameObject& object = GetGameObject();
  if (object.Parent() == nullptr) platform::GameObject::DontDestroyOnLoad(&object);
  instance = this;
  if (_neutralAgeScreenController != nullptr) {
    _neutralAgeScreenController->acceptBtnAction = [this](int age) { UserAgeChoosen(age); };
  }
}

void GDPRController::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void GDPRController::Start() {
  if (_neutralAgeScreenController != nullptr) _neutralAgeScreenController->DeactivateScreen();
  PresentNeutralAgeScreenIfNeeded();
}

void GDPRController::PresentNeutralAgeScreenIfNeeded() {
  platform::Store* store = platform::Store::Current();
  const bool ageKnown = store != nullptr && kljucevi::Postoji(*store, kljucevi::userAgePrefsKey);
  if (!ageKnown && useNeutralAgeScreen) {
    Log::Error("GDPR_TAG PresentNeutralAgeScreenIfNeeded age still not defined");
    if (_neutralAgeScreenController != nullptr) _neutralAgeScreenController->ActivateScreen();
  } else {
    Log::Error("GDPR_TAG PresentNeutralAgeScreenIfNeeded age already defined, request gdor status");
    RequestGdprStatus();
  }
}

void GDPRController::UserAgeChoosen(int age) {
  Log::Error("GDPR_TAG UserAgeChoosen---> " + std::to_string(age));
  SetUserAge(age);
  if (_neutralAgeScreenController != nullptr) _neutralAgeScreenController->DeactivateScreen();
  RequestGdprStatus();
}

platform::Routine GDPRController::TimeOutRoutine() {
  co_await platform::WaitRealtime(kTimeOutSeconds);
  TimedOut();
}

void GDPRController::RequestGdprStatus() {
  Log::Info("gdpr RequestGdprStatus");
  // The clock starts with the request, so time spent in the age picker does not count towards the
  // limit.
  StartCoroutine(TimeOutRoutine());
  if (_loader != nullptr) _loader->SetActive(true);
  ConsentRequestParameters request;
  // The debug settings need both the flag and at least one device id; this branch sends the
  // under-age tag as false whatever age is stored.
  if (testGDPR && !testDevices.empty()) {
    Log::Info("gdpr testGDPR");
    ConsentDebugSettings debug;
    debug.DebugGeography = DebugGeography::EEA;
    debug.TestDeviceHashedIds = testDevices;
    request.TagForUnderAgeOfConsent = false;
    request.ConsentDebugSettings = debug;
  } else {
    request.TagForUnderAgeOfConsent = IsUserUnderAge();
  }
  Log::Info("gdpr TagForUnderAgeOfConsent " + Bool(request.TagForUnderAgeOfConsent));
  ConsentInformation::Update(
      request, Guarded([this](std::optional<FormError> error) { OnConsentInfoUpdated(std::move(error)); }));
}

// alreadyReturned is set here only on the paths that end the flow. When a form is available it
// stays false, so the timer also covers the loading: with an update at 2 s and a form at 6 s, the
// app continues at 5 s.
void GDPRController::OnConsentInfoUpdated(std::optional<FormError> error) {
  Log::Info("gdpr OnConsentInfoUpdated");
  if (error) {
    Log::Error(ToString(*error));
    Log::Info("gdpr OnConsentInfoUpdated error");
    alreadyReturned = true;
    ContinueToApp();
    return;
  }
  if (ConsentInformation::IsConsentFormAvailable()) {
    Log::Info("gdpr OnConsentInfoUpdated IsConsentFormAvailable");
    LoadConsentForm();
  } else {
    Log::Info("gdpr OnConsentInfoUpdated ContinueToApp");
    alreadyReturned = true;
    ContinueToApp();
  }
}

void GDPRController::LoadConsentForm() {
  Log::Info("gdpr LoadConsentForm ");
  ConsentForm::Load(Guarded([this](std::shared_ptr<ConsentForm> form, std::optional<FormError> error) {
    OnLoadConsentForm(std::move(form), std::move(error));
  }));
}

void GDPRController::OnLoadConsentForm(std::shared_ptr<ConsentForm> form, std::optional<FormError> error) {
  if (error) {
    Log::Info("gdpr OnLoadConsentForm error");
    Log::Error(ToString(*error));
    alreadyReturned = true;
    ContinueToApp();
    return;
  }
  _consentForm = std::move(form);
  // From here on TimedOut does nothing, so a form on screen can stay open longer than the limit.
  alreadyReturned = true;
  switch (ConsentInformation::ConsentStatus()) {
    case ConsentStatus::Required:
      isFormAvailable = true;
      Log::Info("gdpr OnLoadConsentForm Show");
      // TimedOut has already moved the app on; the form is kept but not shown over the next scene.
      if (timedOut) return;
      _consentForm->Show(Guarded([this](std::optional<FormError> e) { OnShowForm(std::move(e)); }));
      break;
    case ConsentStatus::Obtained:
      Log::Info("gdpr OnLoadConsentForm ContinueToApp2");
      isFormAvailable = true;
      ContinueToApp();
      break;
    default:
      Log::Info("gdpr OnLoadConsentForm ContinueToApp");
      isFormAvailable = false;
      ContinueToApp();
      break;
  }
}

void GDPRController::OnShowForm(std::optional<FormError> error) {
  if (error) {
    Log::Info("gdpr OnShowForm error");
    Log::Error(ToString(*error));
  } else {
    // Requests a new form, whose result comes back through OnLoadConsentForm; ContinueToApp below
    // does not depend on it. After a form opened from the settings once start-up is over,
    // ContinueToApp returns at its flag and no scene is loaded.
    LoadConsentForm();
  }
  ContinueToApp();
}

void GDPRController::TimedOut() {
  if (alreadyReturned) return;
  Log::Info("gdpr TimedOut");
  timedOut = true;
  ContinueToApp();
}

void GDPRController::ContinueToApp() {
  if (didContinueToApp) return;
  // Set before the index check, so a bad index is logged once and not tried again. With 5 scenes,
  // 0 to 4 pass; the default of -1 is refused.
  didContinueToApp = true;
  if (sceneToLoadIndex < 0 || sceneToLoadIndex >= GetGameObject().GetEngine().SceneCount()) {
    Log::Error("gdpr ContinueToApp: there is no scene " + std::to_string(sceneToLoadIndex) + " to load");
    return;
  }
  GetGameObject().GetEngine().LoadScene(sceneToLoadIndex);
}

void GDPRController::ShowFormFromSettings() {
  Log::Info("gdpr ShowFormFromSettings");
  LoadConsentFormFromSettings();
}

void GDPRController::LoadConsentFormFromSettings() {
  ConsentForm::Load(Guarded([this](std::shared_ptr<ConsentForm> form, std::optional<FormError> error) {
    OnLoadConsentFormFromSettings(std::move(form), std::move(error));
  }));
}

// Unlike OnLoadConsentForm, this ignores timedOut, so a start-up that ran out of time does not
// block the form here, and consent already obtained still shows it. On an error the earlier form
// and isFormAvailable stay as they were.
void GDPRController::OnLoadConsentFormFromSettings(std::shared_ptr<ConsentForm> form,
                                                   std::optional<FormError> error) {
  if (error) {
    Log::Info("gdpr OnLoadConsentForm error");
    Log::Error(ToString(*error));
    return;
  }
  _consentForm = std::move(form);
  switch (ConsentInformation::ConsentStatus()) {
    case ConsentStatus::Required:
      isFormAvailable = true;
      _consentForm->Show(Guarded([this](std::optional<FormError> e) { OnShowForm(std::move(e)); }));
      break;
    case ConsentStatus::Obtained:
      Log::Info("gdpr OnLoadConsentForm ContinueToApp2");
      _consentForm->Show(Guarded([this](std::optional<FormError> e) { OnShowForm(std::move(e)); }));
      isFormAvailable = true;
      break;
    default:
      Log::Info("gdpr OnLoadConsentForm ContinueToApp");
      isFormAvailable = false;
      break;
  }
}
