/*
 * Fills a text mesh with its localized entry when enabled and on each localization event,
 * remembering the language last drawn to skip needless work.
 */
#include "consent/LocalizationObjectController.hpp"

#include "localization/ArapskiOblikovac.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/render/TextMesh.hpp"

void LocalizationObjectController::Awake() {
  _textMeshProUGUI = GetGameObject().GetComponent<platform::TextMesh>();
}

void LocalizationObjectController::OnEnable() {
  token_ = LocalizationManager::SubscribeLocalizeUITexts([this] { LocalizeText(); });
  LocalizeText();
}

void LocalizationObjectController::OnDisable() {
  // Needed because the handler captures this; without it the event could call a destroyed object.
  LocalizationManager::UnsubscribeLocalizeUITexts(token_);
  token_ = 0;
}

void LocalizationObjectController::LocalizeText() {
  const LocalizationManager::LaguageEnums language = LocalizationManager::deviceLanguageLocalization();
  if (language == lastTextLocalizationLanguage) return;
  LocalizationManager* manager = LocalizationManager::instance;
  // Leaves the remembered language untouched, so the next event or enable tries again.
  if (manager == nullptr || _textMeshProUGUI == nullptr) return;
  const bool arabic = language == LocalizationManager::LaguageEnums::ar;
  const std::string text = manager->ReturnLocalizedText(indexInXml);
  // Right-to-left texts are drawn in display order: joined and reordered by the shaper.
  _textMeshProUGUI->SetText(arabic ? lokalizacija::OblikujArapski(text) : text);
  _textMeshProUGUI->SetFont(manager->ReturnAppropriateFont());
  _textMeshProUGUI->SetRightToLeft(arabic);
  // Recorded last, once text, font and direction are all set.
  lastTextLocalizationLanguage = language;
}
