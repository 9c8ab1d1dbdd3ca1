#pragma once

#include <string>
#include <vector>

// The texts of the consent, age and connectivity screens, one XML resource per language under
// "GdprLocalizations/<code>" (the document's first node holds the entries as child elements,
// entry i being the i-th child). The stand-ins' own screens read them here; the game reads the
// same files through its LocalizationManager.
namespace platform::sdk {

enum ConsentTextEntry : int {
  kTextAgeQuestion = 0,
  kTextAgeConfirm = 1,
  kTextFormTitle = 2,
  kTextFormExplanation = 3,
  kTextConsent = 4,
  kTextDoNotConsent = 5,
  kTextManageOptions = 6,
  kTextNoNetworkTitle = 7,
  kTextNoNetworkSettings = 8,
  kTextNoNetworkQuit = 9,
  kTextPersonalisedAds = 10,
  kTextAnalytics = 11,
  kTextConfirmChoices = 12,
  kTextOn = 13,
  kTextOff = 14,
  kTextNoNetworkSettingsProgram = 15,
};

// The entries of a language's resource, the English ones when it has none; empty when neither
// can be read.
std::vector<std::string> LoadConsentTexts(const std::string& languageCode);
// Entry `index` of `texts`, or "" when it has fewer.
std::string ConsentText(const std::vector<std::string>& texts, int index);

}  // namespace platform::sdk
