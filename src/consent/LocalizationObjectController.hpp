#pragma once

#include "consent/LocalizationManager.hpp"
#include "platform/core/Behaviour.hpp"

namespace platform {
class TextMesh;
}

// One localized text of the consent, age and connectivity screens: entry indexInXml of the
// current language, in that language's font, right to left for Arabic. It refreshes whenever the
// language in force changes while it is active.
class LocalizationObjectController : public platform::BehaviourOf<LocalizationObjectController> {
 public:
  LocalizationManager::LaguageEnums lastTextLocalizationLanguage =
      LocalizationManager::LaguageEnums::NotDefined;
  int indexInXml = 0;
  platform::TextMesh* _textMeshProUGUI = nullptr;

  LocalizationObjectController() = default;
  explicit LocalizationObjectController(int index) : indexInXml(index) {}
  LocalizationObjectController(const LocalizationObjectController& other)
      : BehaviourOf(other), indexInXml(other.indexInXml) {}

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void LocalizeText();

 private:
  int token_ = 0;
};
