/*
 * Runs a circular year picker on a fixed set of reused labels. Start records the place, size and
 * alpha of each slot. Update then reads input, slides the labels toward the neighbouring slots
 * and, once the step's time is up, rotates TransformsArray, snaps the labels to their slots and
 * moves currentIndex by one. The texts and the confirm button's state are derived from
 * currentIndex in SetupValues, which therefore has to follow each change of it. Start must come
 * before Update, as the slot tables and yearRange are unset until then.
 */
#include "consent/NeutralAgeScreenController.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/core/GameObject.hpp"
#include "platform/core/Time.hpp"
#include "platform/input/Input.hpp"
#include "platform/log/Log.hpp"
#include "platform/physics/Picking.hpp"
#include "platform/render/Animator.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/render/TextMesh.hpp"
#include "platform/sdk/Calendar.hpp"

using namespace platform;

void AgeConfirmButton::SetInteractable(bool value) {
  interactable = value;
  // Without a scene object the flag is still kept, and Click obeys it.
  if (object == nullptr) return;
  // A disabled button is greyed and faded, its label too.
  const Color face = value ? Color::White() : Color{0.55f, 0.55f, 0.55f, 0.6f};
  if (auto* sprite = object->GetComponent<SpriteRenderer>()) sprite->SetColor(face);
  for (GameObject* child : object->Children()) {
    if (auto* text = child->GetComponent<TextMesh>()) {
      Color c = text->GetColor();
      c.a = value ? 1.0f : 0.5f;
      text->SetColor(c);
    }
  }
}

void AgeConfirmButton::Click() {
  // The pointer and the Enter key both arrive here, so this check is what stops the placeholder
  // from being confirmed.
  if (!interactable) return;
  for (const auto& call : onClick) {
    if (call) call();
  }
}

NeutralAgeScreenController::NeutralAgeScreenController() : endYear(LocalCalendarYear()) {}

void NeutralAgeScreenController::ActivateScreen() { GetGameObject().SetActive(true); }

void NeutralAgeScreenController::DeactivateScreen() { GetGameObject().SetActive(false); }

std::string NeutralAgeScreenController::ReturnStringValueForIndex(int k) const {
  // Adding yearRange first keeps the remainder non-negative for slots that reach below index 0.
  // For 1900 to 2024 yearRange is 126: k = -1 gives 125, shown as 2024, and k = 126 gives 0, shown
  // as 1900.
  const int r = (yearRange + k) % yearRange;
  if (r == initialIndex) return "----";
  int year = startYear + r;
  // The placeholder takes up an index, so later entries lag by one: with initialIndex 106, index
  // 105 is 2005 and index 107 is 2006.
  if (r > initialIndex) year -= 1;
  return std::to_string(year);
}

TextMesh* NeutralAgeScreenController::Label(GameObject* element) {
  if (element == nullptr) return nullptr;
  if (auto* text = element->GetComponent<TextMesh>()) return text;
  return element->GetComponentInChildren<TextMesh>(true);
}

void NeutralAgeScreenController::Start() {
  // One entry per year, both ends included, plus the placeholder. For 1900 to 2024 and initilAge
  // 18 that is 126 entries with the placeholder at 106. Both are computed once, so changing the
  // years or initilAge after Start does not move the list.
  yearRange = endYear - startYear + 2;
  initialIndex = yearRange - initilAge - 2;
  currentIndex = initialIndex;
  ScrollerSize = static_cast<int>(TransformsArray.size());
  ScrollerMiddleIndex = ScrollerSize / 2;
  lerpTime = initialLerpTime;
  initialPositions.assign(TransformsArray.size(), {});
  initialScales.assign(TransformsArray.size(), {});
  initialAlphas.assign(TransformsArray.size(), 0);
  for (int i = 0; i < ScrollerSize; ++i) {
    GameObject* element = TransformsArray[static_cast<std::size_t>(i)];
    // The distance from the middle slot sets the look: with the default factors five labels get
    // scales 0.64, 0.8, 1, 0.8, 0.64 and alphas 0.25, 0.5, 1, 0.5, 0.25.
    const int d = std::abs(i - ScrollerMiddleIndex);
    const Vec3 p = element->GetTransform().LocalPosition();
    initialPositions[static_cast<std::size_t>(i)] = {p.x, p.y};
    const float s = std::pow(scaleFactor, static_cast<float>(d));
    initialScales[static_cast<std::size_t>(i)] = {s, s};
    element->GetTransform().SetLocalScale({s, s, 0});
    const float a = std::pow(alphaFactor, static_cast<float>(d));
    initialAlphas[static_cast<std::size_t>(i)] = a;
    if (TextMesh* label = Label(element)) {
      Color c = label->GetColor();
      c.a = a;
      label->SetColor(c);
    }
  }
  SetupValues();
  confirmBtn.onClick.push_back([this] { ConfirmBtnClicked(); });
  if (ScrollerSize % 2 == 0) Log::Error("Scroller has to have odd number of elements!!!");
}

void NeutralAgeScreenController::SetupValues() {
  for (int i = 0; i < ScrollerSize; ++i) {
    if (TextMesh* label = Label(TransformsArray[static_cast<std::size_t>(i)])) {
      // The index falls as the slot number rises: with five labels and currentIndex 106, slots 0
      // to 4 show indices 108 down to 104.
      label->SetText(ReturnStringValueForIndex(currentIndex + ScrollerMiddleIndex - i));
    }
  }
  confirmBtn.SetInteractable(currentIndex != initialIndex);
}

// Moves the labels toward higher slots, which brings later years to the middle. Clearing both
// continue flags drops the tail of an earlier release, and resetting lerpTime discards the speed
// gained by an earlier hold.
void NeutralAgeScreenController::UpArrowPressed() {
  continueLerpDown = false;
  continueLerpUp = false;
  currentLerpTime = 0;
  lerpTime = initialLerpTime;
  // This label goes from the last slot to slot 0, across the whole drum, so it is hidden for the
  // trip.
  if (ScrollerSize > 0) TransformsArray.back()->SetActive(false);
  LerpYearDown = true;
}

void NeutralAgeScreenController::UpArrowReleased() {
  // Lets Update finish the step under way and clear the flag at its end, so even a short tap moves
  // one whole entry.
  continueLerpUp = true;
  LerpYearDown = false;
}

// Mirrors UpArrowPressed: here the first label is the one that wraps, to the last slot.
void NeutralAgeScreenController::DownArrowPressed() {
  continueLerpDown = false;
  continueLerpUp = false;
  currentLerpTime = 0;
  lerpTime = initialLerpTime;
  if (ScrollerSize > 0) TransformsArray.front()->SetActive(false);
  LerpYearsUp = true;
}

void NeutralAgeScreenController::DownArrowReleased() {
  continueLerpDown = true;
  LerpYearsUp = false;
}

std::string NeutralAgeScreenController::HitName() const {
  if (uiCamera == nullptr) return {};
  RaycastHit hit;
  if (Physics::Raycast(uiCamera->ScreenPointToRay(Input::MousePosition()), 30.0f, hit) &&
      hit.object != nullptr) {
    return hit.object->Name();
  }
  return {};
}

void NeutralAgeScreenController::ReadInput() {
  auto look = [](const std::string& name, bool down) {
    if (GameObject* o = GameObject::Find(name)) {
      if (auto* animator = o->GetComponent<Animator>()) animator->SetBool("dugmePritisnuto", down);
    }
  };
  if (Input::GetMouseButtonDown(0)) {
    // Remembered so that the release reaches the same control even when the pointer has left it;
    // otherwise an arrow would go on scrolling.
    pressed_ = HitName();
    if (pressed_ == "UpArrow") UpArrowPressed();
    if (pressed_ == "DownArrow") DownArrowPressed();
    if (!pressed_.empty()) look(pressed_, true);
  } else if (Input::GetMouseButtonUp(0)) {
    const std::string pressed = std::exchange(pressed_, {});
    if (pressed == "UpArrow") UpArrowReleased();
    if (pressed == "DownArrow") DownArrowReleased();
    if (!pressed.empty()) look(pressed, false);
    // The release must be over the button too, so sliding off it cancels the click.
    if (pressed == "ConfirmBtn" && HitName() == pressed) confirmBtn.Click();
  }
  if (Input::GetKeyDown(KeyCode::Up)) UpArrowPressed();
  if (Input::GetKeyUp(KeyCode::Up)) UpArrowReleased();
  if (Input::GetKeyDown(KeyCode::Down)) DownArrowPressed();
  if (Input::GetKeyUp(KeyCode::Down)) DownArrowReleased();
  if (Input::GetKeyDown(KeyCode::Return)) confirmBtn.Click();
}

void NeutralAgeScreenController::Update() {
  ReadInput();
  // Without labels the modulo below would divide by zero and the shifts would touch an empty
  // vector.
  if (ScrollerSize == 0) return;
  if (LerpYearsUp || continueLerpDown) {
    // Takes 1.5% of the gap to 0.6 off the step length per frame, so 2.0 becomes 1.979 after one.
    // The value carries over between steps until the next press, which is what speeds up a held
    // arrow.
    lerpTime += (0.6f - lerpTime) * 0.015f;
    if (currentLerpTime >= lerpTime) {
      continueLerpDown = false;
      ShiftElementsUp();
    } else {
      for (int i = 0; i < ScrollerSize; ++i) {
        // Label i + 1 heads for slot i and label 0 for the last slot, matching the rotation in
        // ShiftElementsUp.
        LerpTransformFromTo(TransformsArray[static_cast<std::size_t>((i + 1) % ScrollerSize)], i);
      }
    }
  } else if (LerpYearDown || continueLerpUp) {
    lerpTime += (0.6f - lerpTime) * 0.015f;
    if (currentLerpTime >= lerpTime) {
      continueLerpUp = false;
      ShiftElementsDown();
    } else {
      for (int i = 0; i < ScrollerSize; ++i) {
        LerpTransformFromTo(TransformsArray[static_cast<std::size_t>(i)], (i + 1) % ScrollerSize);
      }
    }
  }
}

void NeutralAgeScreenController::LerpTransformFromTo(GameObject* element, int slot) {
  // Runs once per label, so each frame adds its duration ScrollerSize times: with five labels a
  // step length of 2.0 lasts about 0.4 seconds. The number of labels thus affects the speed.
  currentLerpTime += Time::DeltaTime();
  const float t = std::clamp(currentLerpTime / lerpTime, 0.0f, 1.0f);
  const auto s = static_cast<std::size_t>(slot);
  Transform& transform = element->GetTransform();
  const Vec3 p = transform.LocalPosition();
  const Vec2 target = initialPositions[s];
  // Starts from the present position, not from the old slot, so a press in mid-step causes no
  // jump. The exact arrival is left to ResetElements.
  transform.SetLocalPosition({p.x + (target.x - p.x) * t, p.y + (target.y - p.y) * t, p.z});
  const Vec3 sc = transform.LocalScale();
  const Vec2 targetScale = initialScales[s];
  transform.SetLocalScale({sc.x + (targetScale.x - sc.x) * t, sc.y + (targetScale.y - sc.y) * t, 0});
  if (TextMesh* label = Label(element)) {
    Color c = label->GetColor();
    c.a += (initialAlphas[s] - c.a) * t;
    label->SetColor(c);
  }
}

// Places each label by its current order in TransformsArray, so the rotation must come first. It
// also switches all of them on, so the wrapping label has to be hidden afterwards.
void NeutralAgeScreenController::ResetElements() {
  for (int i = 0; i < ScrollerSize; ++i) {
    const auto s = static_cast<std::size_t>(i);
    GameObject* element = TransformsArray[s];
    Transform& transform = element->GetTransform();
    const float z = transform.LocalPosition().z;
    transform.SetLocalPosition({initialPositions[s].x, initialPositions[s].y, z});
    transform.SetLocalScale({initialScales[s].x, initialScales[s].y, 0});
    if (TextMesh* label = Label(element)) {
      Color c = label->GetColor();
      c.a = initialAlphas[s];
      label->SetColor(c);
    }
    element->SetActive(true);
  }
}

// Turns [A, B, C, D, E] into [B, C, D, E, A]. Order and index move together, so the labels that
// slid keep their texts and only A gets a new one.
void NeutralAgeScreenController::ShiftElementsUp() {
  std::rotate(TransformsArray.begin(), TransformsArray.begin() + 1, TransformsArray.end());
  ResetElements();
  TransformsArray.front()->SetActive(false);
  currentLerpTime = 0;
  currentIndex -= 1;
  if (currentIndex == -1) currentIndex = yearRange - 1;
  SetupValues();
}

void NeutralAgeScreenController::ShiftElementsDown() {
  // Reverse iterators rotate the other way: [A, B, C, D, E] becomes [E, A, B, C, D].
  std::rotate(TransformsArray.rbegin(), TransformsArray.rbegin() + 1, TransformsArray.rend());
  ResetElements();
  TransformsArray.back()->SetActive(false);
  currentLerpTime = 0;
  currentIndex = (currentIndex + 1) % yearRange;
  SetupValues();
}

void NeutralAgeScreenController::ConfirmBtnClicked() {
  // With endYear 2024, index 107 (2006) gives 2024 - 107 - 1900 = 17. Before the placeholder the
  // index is not shifted, so one more is taken off: index 105 (2005) gives 19 - 1 = 18.
  int age = endYear - currentIndex - startYear;
  if (currentIndex < initialIndex) age -= 1;
  Log::Error("User age is " + std::to_string(age));
  if (acceptBtnAction) acceptBtnAction(age);
}
