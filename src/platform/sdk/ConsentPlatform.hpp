#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

// The desktop stand-in of the phone's user-messaging (consent) platform. It answers the way the
// real one does: an information update with request parameters tells whether consent is
// required where the player is; a form can then be loaded and shown; the status is one of
// Unknown, NotRequired, Required and Obtained. Answers come later than the request, from the
// platform's own thread, and are handed to the main thread through platform::MainThreadQueue, so
// every completion runs on the main thread during a frame. An answer is due a set time after the
// request on the engine's real-time clock (consentAnswerMilliseconds of the stand-in settings).
//
// Where the player is comes from the desktop locale's territory (the country part of LC_ALL /
// LC_MESSAGES / LANG: the EEA countries, the UK and Switzerland require consent), unless
// --consent-region says "eea" or "other". Debug settings with the EEA geography and at least one
// test device force the EEA, NotEEA forces the rest of the world. A request tagged under the age
// of consent is never asked for consent: the status is NotRequired and no form is offered.
//
// The platform keeps its own state (the status and the player's choices) in its own file in the
// data folder, "consent-platform.json", apart from the game's store. Failures (update error, form
// error, no answer at all) come only from the stand-in settings, for tests.
namespace platform::sdk {

enum class ConsentStatus { Unknown = 0, NotRequired = 1, Required = 2, Obtained = 3 };
std::string_view ConsentStatusName(ConsentStatus status);

enum class DebugGeography { Disabled = 0, EEA = 1, NotEEA = 2 };

struct ConsentDebugSettings {
  platform::sdk::DebugGeography DebugGeography = platform::sdk::DebugGeography::Disabled;
  std::vector<std::string> TestDeviceHashedIds;
};

struct ConsentRequestParameters {
  bool TagForUnderAgeOfConsent = false;
  std::optional<platform::sdk::ConsentDebugSettings> ConsentDebugSettings;
};

struct FormError {
  int ErrorCode = 0;
  std::string Message;
};
std::string ToString(const FormError& error);

// What the player chose on the form.
struct ConsentChoices {
  bool personalisedAds = false;
  bool analytics = false;
};

class ConsentForm;
using ConsentUpdateCompletion = std::function<void(std::optional<FormError>)>;
using ConsentFormLoadCompletion = std::function<void(std::shared_ptr<ConsentForm>, std::optional<FormError>)>;
using ConsentFormShowCompletion = std::function<void(std::optional<FormError>)>;

// The consent information (main thread).
class ConsentInformation {
 public:
  static void Update(const ConsentRequestParameters& parameters, ConsentUpdateCompletion completion);
  static bool IsConsentFormAvailable();
  static platform::sdk::ConsentStatus ConsentStatus();
};

// A loaded form (main thread). Show draws the form over the game; the completion runs when the
// player has made a choice and the form has closed, or at once with an error when the form
// cannot be shown (another form is on screen, or the platform has gone).
class ConsentForm {
 public:
  static void Load(ConsentFormLoadCompletion completion);
  void Show(ConsentFormShowCompletion completion);
};

// The stand-in's own side: its state for --dump-platform, its language, and what tests use.
// Reads the text of the state file: the choices it holds, or nothing when it holds none (an
// older file, a status only). A file that cannot be used (over 256 KiB, nested deeper than 16
// levels, not JSON, choices of the wrong type) gives nothing and says why in `error`.
std::optional<ConsentChoices> ParseConsentStateFile(std::string_view text, std::string& error);

class ConsentPlatform {
 public:
  static constexpr const char* kStateFileName = "consent-platform.json";

  // Where the player is, "eea" or "other", for a region setting and a locale name.
  static std::string RegionFor(std::string_view regionSetting, std::string_view locale);
  // Whether a territory (ISO 3166 alpha-2, any case) is one where consent is required.
  static bool RequiresConsent(std::string_view territory);

  // Starts the platform for this run if it has not started (reads its state file, registers
  // "consent" in --dump-platform). Main thread.
  static void Start();
  // The language code of the form's texts ("de"); the game tells it which language it shows.
  static void SetLanguage(std::string code);
  static const std::string& Language();

  static std::string Region();
  static std::optional<ConsentChoices> Choices();
  static nlohmann::json Dump();
  // Whether the newest information update (of this start, else of the last one) was tagged
  // under the age of consent.
  static bool UnderAge();
  // The last update's parameters, as the platform received them.
  static std::optional<ConsentRequestParameters> LastRequest();
  static bool FormOnScreen();

  // Ends the platform: its thread stops and its answers not yet given are dropped.
  static void Shutdown();
};

}  // namespace platform::sdk
