#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Behaviour.hpp"

// The small localization of the consent, age and connectivity screens. It follows the device's
// language (the default locale's language code, cut to two letters; English when the game has no
// texts for it), independently of the game's own language setting, and loads the texts from
// "GdprLocalizations/<code>". Development keys: releasing Z or X steps through the languages
// forwards or backwards.
class LocalizationManager : public platform::BehaviourOf<LocalizationManager> {
 public:
  enum class LaguageEnums : std::int32_t {
    NotDefined = 0,
    en = 1,
    ar = 2,
    ja = 3,
    ko = 4,
    sr = 5,
    zh = 6,
    da = 7,
    de = 8,
    es = 9,
    fr = 10,
    pt = 11,
    it = 12,
    ru = 13,
    tr = 14,
    vi = 15,
    nb = 16,
    sv = 17,
    nl = 18,
  };
  static constexpr int kLanguageCount = 18;

  static LocalizationManager* instance;

  // Font families by script (scene content); empty is the default family.
  std::string universalFont;
  std::string arabicFont = "Noto Sans Arabic";
  std::string koreanFont = "Droid Sans Fallback";
  std::string japanFont = "Droid Sans Fallback";
  std::string thaiFont = "Noto Sans Thai";
  std::string chineseFont = "Droid Sans Fallback";

  static bool systemLangDetected;
  static LaguageEnums _SystemDeviceLang;  // NOLINT(bugprone-reserved-identifier): the game's own name

  // The held document's entries; empty when none is held.
  std::optional<std::vector<std::string>> xmlHolder;
  int tempValueForTestingLocalisation = 1;

  static void ResetStatics();

  LocalizationManager();
  LocalizationManager(const LocalizationManager& other);

  // The language in force: read from the device once per process, unless set.
  static LaguageEnums deviceLanguageLocalization();
  static void SetDeviceLanguageLocalization(LaguageEnums language);

  static std::string_view Name(LaguageEnums language);
  // The member whose name is `code`, after cutting it to two letters; en otherwise.
  static LaguageEnums FromCode(std::string_view code);

  std::string ReturnLocalizedText(int indexInXml);
  std::string ReturnAppropriateFont() const;

  // Raised when the texts must be refreshed. Subscribe returns a token for Unsubscribe.
  static int SubscribeLocalizeUITexts(std::function<void()> handler);
  static void UnsubscribeLocalizeUITexts(int token);
  static void RaiseLocalizeUITexts();

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void StepTestLanguage(int direction);
};
