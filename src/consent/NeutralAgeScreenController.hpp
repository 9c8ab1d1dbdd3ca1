#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Behaviour.hpp"
#include "platform/core/Math.hpp"

namespace platform {
class Camera;
class GameObject;
class TextMesh;
}  // namespace platform

// The button that confirms the chosen year: a scene object with a box collider whose look shows
// whether it can be pressed. Clicks on a button that is not interactable do nothing.
struct AgeConfirmButton {
  platform::GameObject* object = nullptr;
  bool interactable = true;
  std::vector<std::function<void()>> onClick;

  void SetInteractable(bool value);
  void Click();
};

// The neutral age question: the player's year of birth on a vertical drum of labels, the middle
// label being the choice and its neighbours smaller and fainter with distance. The list is
// circular: "----" (the start; the confirm button is disabled while it is in the middle), then
// every year from startYear to endYear, with the placeholder between the birth years of ages
// initilAge and initilAge + 1. The arrows "UpArrow" (later years) and "DownArrow" (earlier years)
// scroll one entry per step, faster and faster while held; the Up and Down keys do the same and
// Enter confirms. The confirmation hands the age (endYear - year - 1) to acceptBtnAction.
class NeutralAgeScreenController : public platform::BehaviourOf<NeutralAgeScreenController> {
 public:
  bool LerpYearsUp = false;
  bool LerpYearDown = false;
  float initialLerpTime = 2.0f;
  int endYear = 0;
  // The drum's labels in slot order, each an object with a text.
  std::vector<platform::GameObject*> TransformsArray;
  AgeConfirmButton confirmBtn;
  float alphaFactor = 0.5f;
  float scaleFactor = 0.8f;
  int initilAge = 18;
  int startYear = 1900;
  std::vector<platform::Vec2> initialPositions;
  std::vector<platform::Vec2> initialScales;
  std::vector<float> initialAlphas;
  int ScrollerSize = 0;
  int currentIndex = 0;
  int initialIndex = 0;
  int ScrollerMiddleIndex = 0;
  int yearRange = 0;
  float lerpTime = 2.0f;
  std::function<void(int)> acceptBtnAction;
  bool continueLerpDown = false;
  bool continueLerpUp = false;
  float currentLerpTime = 0;

  // The camera the arrows and the confirm button are seen through (scene content).
  platform::Camera* uiCamera = nullptr;

  // endYear is the local calendar year when the screen object is made.
  NeutralAgeScreenController();
  NeutralAgeScreenController(const NeutralAgeScreenController&) = default;

  void ActivateScreen();
  void DeactivateScreen();
  void UpArrowPressed();
  void UpArrowReleased();
  void DownArrowPressed();
  void DownArrowReleased();
  void ConfirmBtnClicked();

  // The text of list index k.
  std::string ReturnStringValueForIndex(int k) const;

  void Start() override;
  void Update() override;

 private:
  void SetupValues();
  void LerpTransformFromTo(platform::GameObject* element, int slot);
  void ShiftElementsUp();
  void ShiftElementsDown();
  void ResetElements();
  void ReadInput();
  std::string HitName() const;
  static platform::TextMesh* Label(platform::GameObject* element);

  std::string pressed_;
};
