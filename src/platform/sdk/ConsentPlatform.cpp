/*
 * Imitates a consent service on the desktop: it works out whether the player must be asked, shows
 * the form and keeps the choice in a small JSON file. An information update or a form load goes
 * through Answer, which computes the outcome on the SDK thread and leaves a Deliverer on the
 * main-thread queue to run the completion once it is due. Showing a form skips that path and works
 * directly on the main thread. Both threads share one State behind a mutex, which is released
 * before a completion runs, so a completion may query the platform again. Start has to fill in the
 * region and the saved choices before an update can be judged, so the request entry points call it
 * themselves.
 */
#include "platform/sdk/ConsentPlatform.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <utility>

#include "platform/engine/Engine.hpp"
#include "platform/core/MainThreadQueue.hpp"
#include "platform/core/Statics.hpp"
#include "platform/log/Log.hpp"
#include "platform/resources/Documents.hpp"
#include "platform/resources/SideFile.hpp"
#include "platform/sdk/Analytics.hpp"
#include "platform/sdk/ConsentFormView.hpp"
#include "platform/sdk/DesktopSystem.hpp"
#include "platform/sdk/SdkThread.hpp"
#include "platform/sdk/StandIns.hpp"

namespace platform::sdk {
namespace {

// The EEA (the 27 EU members, Iceland, Liechtenstein, Norway), the United Kingdom and
// Switzerland. "UK" is accepted beside "GB" because some locales are written that way.
constexpr std::array<std::string_view, 33> kConsentTerritories = {
    "AT", "BE", "BG", "HR", "CY", "CZ", "DK", "EE", "FI", "FR", "DE", "GR", "HU", "IE", "IT", "LV", "LT",
    "LU", "MT", "NL", "PL", "PT", "RO", "SK", "SI", "ES", "SE", "IS", "LI", "NO", "GB", "UK", "CH"};

struct State {
  std::mutex mutex;
  bool started = false;
  // Stays empty when there is no data folder; WriteStateFile then does nothing and the choices
  // last for this run.
  std::filesystem::path file;
  std::string region;
  // Not restored from the state file: it stays Unknown after a start until an update is answered
  // or a form is completed.
  ConsentStatus status = ConsentStatus::Unknown;
  bool formAvailable = false;
  // Empty means the player has not answered yet, which differs from an answer that declines both.
  std::optional<ConsentChoices> choices;
  std::optional<ConsentRequestParameters> lastRequest;
  // The newest information update was tagged under the age of consent (kept in the state file,
  // so that it holds from the first frame of the next start on).
  bool underAge = false;
  std::string language;
};

// A function-local static is built on first use, so code running during static initialisation can
// reach it in any order.
State& S() {
  static State state;
  return state;
}

const bool registered = Statics::Register("ConsentPlatform", [] { ConsentPlatform::Shutdown(); });

double AnswerDelaySeconds() { return std::max(0, GetStandInSettings().consentAnswerMilliseconds) / 1000.0; }

// Without an engine the clock stands at 0, so an answer with a positive delay stays queued until
// an engine exists and its clock reaches the due time.
double Now() {
  Engine* engine = Engine::CurrentOrNull();
  return engine != nullptr ? engine->RealTime() : 0.0;
}

// One answer on its way: computed on the platform's thread, given to the main thread when the
// answer's time has come (on the engine's real-time clock, so that a headless run that steps
// faster than the wall clock sees the same answers at the same moments).
struct AnswerSlot {
  // Guards the result and the done flag; the slot itself is owned jointly by the posted task and
  // the Deliverer copies, so it outlives whichever finishes first.
  std::mutex mutex;
  std::condition_variable ready;
  std::function<void()> result;
  bool done = false;
};

// Polls by putting a copy of itself back on the queue; the copies share the slot and keep the
// original due time, so waiting again does not push the answer back.
struct Deliverer {
  std::shared_ptr<AnswerSlot> slot;
  double due = 0;

  void operator()() const {
    if (Now() < due) {
      MainThreadQueue::Enqueue(*this);
      return;
    }
    std::function<void()> result;
    {
      // The done flag is tested under the lock before waiting, so an answer that was ready earlier
      // is picked up at once and no wake-up is missed.
      std::unique_lock lock(slot->mutex);
      // The platform's thread computes in far less than this; if it is stalled, try next frame.
      if (!slot->ready.wait_for(lock, std::chrono::seconds(2), [this] { return slot->done; })) {
        MainThreadQueue::Enqueue(*this);
        return;
      }
      result = std::move(slot->result);
    }
    // Called after the slot's lock is released, since the completion inside may take long or start
    // another request.
    if (result) result();
  }
};

// Posts an answer computed on the platform's thread; the answer itself runs on the main thread.
void Answer(std::function<std::function<void()>()> compute) {
  // The computation is dropped without running, so an update leaves the status as it was, although
  // its parameters are already recorded as the last request.
  if (GetStandInSettings().consentNeverAnswers) {
    Log::Info("ConsentPlatform: the request gets no answer");
    return;
  }
  auto slot = std::make_shared<AnswerSlot>();
  SdkThread::Post(0, [slot, compute = std::move(compute)] {
    // Runs before the slot's lock is taken: an update's computation locks the State mutex, and
    // this way the two locks are not held together.
    std::function<void()> result = compute();
    {
      std::lock_guard slotLock(slot->mutex);
      slot->result = std::move(result);
      slot->done = true;
    }
    slot->ready.notify_all();
  });
  // The due time is fixed at the moment of the request, so time spent computing counts towards the
  // delay instead of adding to it.
  MainThreadQueue::Enqueue(Deliverer{slot, Now() + AnswerDelaySeconds()});
}

// The caller holds the State mutex. Nothing is copied into the state until the whole file has
// proved usable, so a bad "underAge" also discards the choices beside it.
void ReadStateFile(State& s) {
  const SideFileRead read = ReadSideFile(s.file, kConsentStateMaxBytes, "ConsentPlatform");
  if (!read.Ok()) return;  // the player is asked again
  std::string error;
  std::optional<ConsentChoices> choices = ParseConsentStateFile(read.bytes, error);
  bool underAge = false;
  if (error.empty()) {
    // With exceptions switched off a parse failure gives a discarded value, which is not an object
    // and so falls through the test below.
    const nlohmann::json j = nlohmann::json::parse(read.bytes, nullptr, false);
    if (j.is_object() && j.contains("underAge")) {
      // Not value("underAge", false): that throws on a value that is not true or false.
      if (j["underAge"].is_boolean()) {
        underAge = j["underAge"].get<bool>();
      } else {
        error = "\"underAge\" is not true or false";
      }
    }
  }
  if (!error.empty()) {
    SetSideFileAside(s.file, error + ", the player will be asked again", "ConsentPlatform");
    return;
  }
  if (choices) s.choices = choices;
  s.underAge = underAge;
}

// The caller holds the State mutex. The status is written too, but ReadStateFile takes back just
// the choices and the age tag.
void WriteStateFile(const State& s) {
  if (s.file.empty()) return;
  nlohmann::json j = {{"status", ConsentStatusName(s.status)}};
  // Left out when false, which reads back the same, since a missing key counts as false.
  if (s.underAge) j["underAge"] = true;
  if (s.choices) {
    j["choices"] = {{"personalisedAds", s.choices->personalisedAds}, {"analytics", s.choices->analytics}};
  }
  WriteSideFile(s.file, j.dump(2) + "\n", "ConsentPlatform");
}

// Cuts at the first separator and lowers the case: "de_AT.UTF-8" gives "de", "pt-BR" gives "pt",
// and an empty locale gives "en". The cast to unsigned char is needed because tolower is undefined
// for negative values.
std::string LocaleLanguage(const std::string& locale) {
  std::string code = locale.substr(0, locale.find_first_of("_-.@"));
  for (char& c : code) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return code.empty() ? "en" : code;
}

}  // namespace

// An empty result has two meanings, told apart by the error text: empty text means a readable file
// without choices, otherwise the file is unusable. Size and depth are checked first, so an
// oversized or deeply nested text is refused before the parser builds anything from it.
std::optional<ConsentChoices> ParseConsentStateFile(std::string_view text, std::string& error) {
  error.clear();
  if (text.size() > kConfigFileLimits.maxBytes) {
    error = "larger than the limit of " + DescribeBytes(kConfigFileLimits.maxBytes);
    return std::nullopt;
  }
  if (auto depth = CheckJsonDepth(text, kConfigFileLimits.maxDepth)) {
    error = *depth;
    return std::nullopt;
  }
  try {
    const nlohmann::json j = nlohmann::json::parse(text);
    if (j.is_object() && j.contains("choices") && j["choices"].is_object()) {
      ConsentChoices c;
      // A missing key counts as refusal, while a value of the wrong type, such as "yes", makes
      // value() throw and ends in the handler below.
      c.personalisedAds = j["choices"].value("personalisedAds", false);
      c.analytics = j["choices"].value("analytics", false);
      return c;
    }
  } catch (const nlohmann::json::exception& e) {
    error = std::string("cannot be read (") + e.what() + ")";
  }
  return std::nullopt;
}

std::string_view ConsentStatusName(ConsentStatus status) {
  switch (status) {
    case ConsentStatus::Unknown: return "Unknown";
    case ConsentStatus::NotRequired: return "NotRequired";
    case ConsentStatus::Required: return "Required";
    case ConsentStatus::Obtained: return "Obtained";
  }
  // Reached for a number cast to the enum that names no enumerator; having no default case lets
  // compilers warn when a new one is not handled.
  return "Unknown";
}

std::string ToString(const FormError& error) {
  return "FormError " + std::to_string(error.ErrorCode) + ": " + error.Message;
}

// Compares the whole upper-cased string, so "gb" matches while "GBR" and an empty territory do
// not.
bool ConsentPlatform::RequiresConsent(std::string_view territory) {
  std::string upper(territory);
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return std::find(kConsentTerritories.begin(), kConsentTerritories.end(), upper) !=
         kConsentTerritories.end();
}

// The setting wins when it is exactly "eea" or "other"; anything else falls back to the locale.
// For "de_AT.UTF-8@euro" the part after the separator is "AT.UTF-8@euro", cut to "AT", which gives
// "eea". A bare "en" has no territory and gives "other".
std::string ConsentPlatform::RegionFor(std::string_view regionSetting, std::string_view locale) {
  if (regionSetting == "eea" || regionSetting == "other") return std::string(regionSetting);
  // language_TERRITORY.codeset@modifier
  const std::size_t separator = locale.find_first_of("_-");
  if (separator == std::string_view::npos) return "other";
  std::string_view rest = locale.substr(separator + 1);
  rest = rest.substr(0, rest.find_first_of(".@"));
  return RequiresConsent(rest) ? "eea" : "other";
}

// Repeated calls return early until Shutdown clears the flag. The lock is held while the state
// file is read, so another thread cannot see a half-loaded state.
void ConsentPlatform::Start() {
  State& s = S();
  std::lock_guard lock(s.mutex);
  if (s.started) return;
  s.started = true;
  const StandInSettings& settings = GetStandInSettings();
  const std::string locale = UserMessagesLocale();
  s.region = RegionFor(settings.consentRegion, locale);
  // A language set through SetLanguage before the start is kept; the locale is just the fallback.
  if (s.language.empty()) s.language = LocaleLanguage(locale);
  if (!settings.dataDir.empty()) {
    s.file = settings.dataDir / kStateFileName;
    ReadStateFile(s);
  }
  Log::Info("ConsentPlatform: region " + s.region);
  // The State mutex is still held here and Dump locks it too, so the callback must not be run
  // during registration.
  PlatformDump::Register("consent", [] { return ConsentPlatform::Dump(); });
}

void ConsentPlatform::Shutdown() {
  // Drops the answers not yet computed and waits for the one being computed, outside the lock,
  // which the computing takes.
  SdkThread::Reset();
  {
    State& s = S();
    std::lock_guard lock(s.mutex);
    // Clearing the flag with the rest lets a later Start read the settings and the state file
    // afresh; the file on disk is left alone.
    s.started = false;
    s.file.clear();
    s.region.clear();
    s.status = ConsentStatus::Unknown;
    s.formAvailable = false;
    s.choices.reset();
    s.lastRequest.reset();
    s.underAge = false;
    s.language.clear();
  }
  // Kept outside the lock because the completion that Show hands to the form takes the same mutex.
  ConsentFormView::CloseAll();
}

void ConsentPlatform::SetLanguage(std::string code) {
  State& s = S();
  std::lock_guard lock(s.mutex);
  s.language = std::move(code);
}

const std::string& ConsentPlatform::Language() {
  // Static, so that the returned reference stays valid after the call.
  static const std::string english = "en";
  State& s = S();
  return s.language.empty() ? english : s.language;
}

std::string ConsentPlatform::Region() {
  // Comes before the lock: Start takes the same mutex, which is not recursive.
  Start();
  std::lock_guard lock(S().mutex);
  return S().region;
}

std::optional<ConsentChoices> ConsentPlatform::Choices() {
  std::lock_guard lock(S().mutex);
  return S().choices;
}

bool ConsentPlatform::UnderAge() {
  std::lock_guard lock(S().mutex);
  return S().underAge;
}

std::optional<ConsentRequestParameters> ConsentPlatform::LastRequest() {
  std::lock_guard lock(S().mutex);
  return S().lastRequest;
}

bool ConsentPlatform::FormOnScreen() { return ConsentFormView::Open() != nullptr; }

nlohmann::json ConsentPlatform::Dump() {
  State& s = S();
  std::lock_guard lock(s.mutex);
  // Choices start as null and are replaced once there are some, so the key is present either way.
  nlohmann::json j = {{"region", s.region},
                      {"status", ConsentStatusName(s.status)},
                      {"formAvailable", s.formAvailable},
                      {"underAge", s.underAge},
                      {"choices", nullptr}};
  if (s.choices) {
    j["choices"] = {{"personalisedAds", s.choices->personalisedAds}, {"analytics", s.choices->analytics}};
  }
  return j;
}

void ConsentInformation::Update(const ConsentRequestParameters& parameters,
                                ConsentUpdateCompletion completion) {
  ConsentPlatform::Start();
  {
    // Recorded before the answer is computed, so LastRequest shows the parameters even if the
    // update fails or gets no answer.
    std::lock_guard lock(S().mutex);
    S().lastRequest = parameters;
  }
  Answer([parameters, completion = std::move(completion)]() -> std::function<void()> {
    // A failed update leaves the status, the form's availability and the age tag as they were.
    if (GetStandInSettings().consentUpdateFails) {
      return [completion] {
        completion(FormError{1, "Consent information could not be updated: the network request failed"});
      };
    }
    State& s = S();
    {
      std::lock_guard lock(s.mutex);
      // A copy, so a debug geography affects this one update and not the region found at the
      // start; it is ignored unless a test device is listed.
      std::string region = s.region;
      if (parameters.ConsentDebugSettings && !parameters.ConsentDebugSettings->TestDeviceHashedIds.empty()) {
        if (parameters.ConsentDebugSettings->DebugGeography == DebugGeography::EEA) region = "eea";
        if (parameters.ConsentDebugSettings->DebugGeography == DebugGeography::NotEEA) region = "other";
      }
      // Children and players outside the EEA get the same answer, for different reasons.
      // NOLINTNEXTLINE(bugprone-branch-clone)
      if (parameters.TagForUnderAgeOfConsent != s.underAge) {
        // The file is written just when the tag changes, so repeating the same request causes no
        // disk write.
        s.underAge = parameters.TagForUnderAgeOfConsent;
        WriteStateFile(s);
      }
      if (parameters.TagForUnderAgeOfConsent) {
        // Children are not asked; nothing personalised is ever chosen for them.
        s.status = ConsentStatus::NotRequired;
        s.formAvailable = false;
      } else if (region == "eea") {
        // Choices loaded from the file count as an answer, so a returning player gets Obtained.
        // The form stays available in both cases, which lets the choices be changed later.
        s.status = s.choices ? ConsentStatus::Obtained : ConsentStatus::Required;
        s.formAvailable = true;
      } else {
        s.status = ConsentStatus::NotRequired;
        s.formAvailable = false;
      }
    }
    // Returned rather than called: here the code is on the SDK thread, and the Deliverer runs it
    // on the main thread.
    return [completion] { completion(std::nullopt); };
  });
}

bool ConsentInformation::IsConsentFormAvailable() {
  std::lock_guard lock(S().mutex);
  return S().formAvailable;
}

ConsentStatus ConsentInformation::ConsentStatus() {
  std::lock_guard lock(S().mutex);
  return S().status;
}

void ConsentForm::Load(ConsentFormLoadCompletion completion) {
  ConsentPlatform::Start();
  Answer([completion = std::move(completion)]() -> std::function<void()> {
    // The app's form always exists on the platform; whether it is shown is the status's business.
    if (GetStandInSettings().consentFormLoadFails) {
      return [completion] { completion(nullptr, FormError{2, "The consent form could not be loaded"}); };
    }
    return [completion] { completion(std::make_shared<ConsentForm>(), std::nullopt); };
  });
}

// The failures below call the completion before Show returns, so a caller must be ready for that.
void ConsentForm::Show(ConsentFormShowCompletion completion) {
  if (GetStandInSettings().consentFormShowFails) {
    completion(FormError{4, "The consent form could not be shown"});
    return;
  }
  if (ConsentFormView::Open() != nullptr) {
    completion(FormError{5, "A consent form is already on screen"});
    return;
  }
  Engine* engine = Engine::CurrentOrNull();
  if (engine == nullptr) {
    completion(FormError{6, "There is no screen to show the consent form on"});
    return;
  }
  // Both choices are off for a player who has not answered; otherwise the form receives the
  // earlier ones. They are copied under the lock, which is released before the form opens.
  ConsentChoices current;
  {
    std::lock_guard lock(S().mutex);
    if (S().choices) current = *S().choices;
  }
  ConsentFormView::Show(*engine, ConsentPlatform::Language(), current,
                        [completion = std::move(completion)](ConsentChoices chosen) {
                          State& s = S();
                          {
                            std::lock_guard lock(s.mutex);
                            s.choices = chosen;
                            // Obtained means the player has answered, even when both choices are
                            // off. It is set before the write so that the file holds the new
                            // status with the new choices.
                            s.status = ConsentStatus::Obtained;
                            WriteStateFile(s);
                          }
                          Log::Info(std::string("ConsentPlatform: consent obtained (personalised ads ") +
                                    (chosen.personalisedAds ? "on" : "off") + ", analytics " +
                                    (chosen.analytics ? "on" : "off") + ")");
                          // No analytics: what was recorded under an earlier yes is deleted
                          // before the game hears of the choice.
                          if (!chosen.analytics) analytics::DeleteWaitingData();
                          completion(std::nullopt);
                        });
}

}  // namespace platform::sdk
