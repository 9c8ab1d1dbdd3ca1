#include "consent/LocalizationObjectController.hpp"

#include "platform/core/GameObject.hpp"
#include "platform/render/TextMesh.hpp"

void LocalizationObjectController::Awake() { _textMeshProUGUI = GetGameObject().GetComponent<platform::TextMesh>(); }

void LocalizationObjectController::OnEnable() {
  token_ = LocalizationManager::SubscribeLocalizeUITexts([this] { LocalizeText(); });
  LocalizeText();
}

void LocalizationObjectController::OnDisable() {
  LocalizationManager::UnsubscribeLocalizeUITexts(token_);
  token_ = 0;
}

void LocalizationObjectController::LocalizeText() {
  const LocalizationManager::LaguageEnums language = LocalizationManager::deviceLanguageLocalization();
  if (language == lastTextLocalizationLanguage) return;
  LocalizationManager* manager = LocalizationManager::instance;
  if (manager == nullptr || _textMeshProUGUI == nullptr) return;
  _textMeshProUGUI->SetText(manager->ReturnLocalizedText(indexInXml));
  _textMeshProUGUI->SetFont(manager->ReturnAppropriateFont());
  _textMeshProUGUI->SetRightToLeft(language == LocalizationManager::LaguageEnums::ar);
  lastTextLocalizationLanguage = language;
}
