/*
 * Keeps a stack of windows under one root that is built on demand, and feeds them taps, the back
 * key and a call per frame. A caller builds a window's parts first; Open then walks them, ties
 * their pick boxes to the window's onClick and takes the input, and Close drops the window and
 * destroys its root. The functions share one State. ServiceWindowsDriver, which lives on the root,
 * runs the per-frame actions, sends back to the top window and clears the links to the root when
 * it is destroyed.
 */
#include "platform/sdk/ServiceWindows.hpp"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "platform/engine/Engine.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/ObjectRef.hpp"
#include "platform/core/Statics.hpp"
#include "platform/core/Time.hpp"
#include "platform/input/Input.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/render/TextMesh.hpp"
#include "platform/sdk/Overlay.hpp"
#include "platform/sdk/StandInTexts.hpp"

namespace platform::sdk {
namespace {

// Their camera draws after every other.
constexpr float kDepth = 1000;

struct OpenWindow {
  // Not owned here: Close removes the entry before destroying the object, and a new root starts
  // with an empty list.
  GameObject* root;
  ServiceWindows::Window window;
};

struct State {
  ObjectRef<GameObject> root;  // made on the first use, again after a teardown
  ObjectRef<Camera> camera;
  std::unique_ptr<OverlayBuilder> builder;  // builds on `root` while it lives
  std::vector<OpenWindow> windows;  // bottom to top
  // Kept when the root is torn down, so the next root's driver goes on calling them; only
  // ResetStatics empties the list.
  std::vector<std::function<void()>> everyFrame;
};

State& S() {
  static State state;
  return state;
}

const bool registered = Statics::Register("platform::sdk::ServiceWindows", &ServiceWindows::ResetStatics);

}  // namespace

void ServiceWindows::ResetStatics() { S() = State{}; }

GameObject& ServiceWindows::Root() {
  State& s = S();
  if (GameObject* root = s.root.Get()) return *root;
  // The old root is gone, so these entries point to windows that went with it.
  s.windows.clear();
  // Not modal itself: each open window holds the input on its own.
  s.builder = std::make_unique<OverlayBuilder>(
      Engine::Current(), "ServiceWindows",
      OverlayOptions{.depth = kDepth, .modal = false, .sorting = kSorting, .place = kServiceWindowsPlace});
  GameObject* root = s.builder->Root();
  s.camera = s.builder->Buttons()->camera;
  root->AddComponent<ServiceWindowsDriver>();
  s.root = root;
  return *root;
}

float ServiceWindows::HalfWidth() {
  const int w = Screen::Width();
  const int h = Screen::Height();
  // A 1600 by 800 screen gives twice kHalfHeight; a height of 0 gives kHalfHeight itself instead
  // of a division by zero.
  return h > 0 ? kHalfHeight * static_cast<float>(w) / static_cast<float>(h) : kHalfHeight;
}

namespace {

// Every object with a pick box under `o` taps the window's `onClick` with its name.
void AddButtons(const GameObject& o, const std::function<void(const std::string&)>& onClick,
                OverlayButtons& buttons) {
  if (o.GetComponent<BoxCollider>() != nullptr) {
    // Name and callback are captured by value, so the action needs neither the object nor the
    // caller's function later.
    buttons.actions[o.Name()] = [onClick, name = o.Name()] { onClick(name); };
  }
  for (const GameObject* child : o.Children()) AddButtons(*child, onClick, buttons);
}

}  // namespace

void ServiceWindows::Open(GameObject& root, Window window) {
  State& s = S();
  // The window's own modal buttons hold the input from now until it is gone.
  auto* buttons = root.AddComponent<OverlayButtons>(true, true);
  buttons->camera = s.camera.Get();
  // Only pick boxes present now are wired, so a window's buttons must be in place before Open.
  // This must also precede the move of window below, which takes onClick away.
  if (window.onClick) AddButtons(root, window.onClick, *buttons);
  s.windows.push_back({&root, std::move(window)});
}

void ServiceWindows::Close(GameObject& root) {
  auto& w = S().windows;
  const auto it = std::find_if(w.begin(), w.end(), [&](const OpenWindow& o) { return o.root == &root; });
  if (it == w.end()) return;
  w.erase(it);
  // No more taps for it; it holds the input until it is destroyed at the end of the frame.
  if (auto* buttons = root.GetComponent<OverlayButtons>()) buttons->actions.clear();
  GameObject::Destroy(&root);
}

bool ServiceWindows::IsOpen(const GameObject& root) {
  const auto& w = S().windows;
  return std::any_of(w.begin(), w.end(), [&](const OpenWindow& o) { return o.root == &root; });
}

void ServiceWindows::EveryFrame(std::function<void()> action) {
  // Without a root there is no driver to call the action.
  Root();
  S().everyFrame.push_back(std::move(action));
}

GameObject& ServiceWindows::Part(const std::string& name, GameObject& parent, Vec3 position) {
  // Makes sure the builder exists and builds on a live root before it is used.
  Root();
  return *S().builder->Part(name, &parent, position);
}

GameObject& ServiceWindows::Picture(const std::string& name, GameObject& parent, Vec3 position,
                                    const std::string& image, Vec2 size, int order) {
  GameObject& o = Part(name, parent, position);
  auto* s = o.AddComponent<SpriteRenderer>(SpriteShape::Rectangle, size, Color::White());
  s->SetImage("art/" + image);
  s->SetSortingLayer(kSorting);
  s->SetOrderInLayer(order);
  return o;
}

GameObject& ServiceWindows::Shape(const std::string& name, GameObject& parent, Vec3 position, Vec2 size,
                                  Color color, int order) {
  Root();
  return *S().builder->Shape(name, &parent, position, SpriteShape::Rectangle, size, color, order);
}

TextMesh& ServiceWindows::Label(const std::string& name, GameObject& parent, Vec3 position,
                                const std::string& text, float size, Color color, int order,
                                TextAnchor anchor) {
  GameObject& o = Part(name, parent, position);
  auto* t = o.AddComponent<TextMesh>(text, size, anchor);
  t->SetColor(color);
  t->SetSortingLayer(kSorting);
  t->SetOrderInLayer(order);
  return *t;
}

TextMesh& ServiceWindows::Words(const std::string& name, GameObject& parent, Vec3 position,
                                const std::string& text, const std::string& language, float size, Color color,
                                int order, TextAnchor anchor, float placeWidth, int placeLines) {
  TextMesh& t = Label(name, parent, position, StandInTexts::ForDisplay(text, language), size, color, order, anchor);
  t.SetFont(StandInTexts::Font(language));
  t.SetRightToLeft(StandInTexts::RightToLeft(language));
  if (placeLines > 1) t.SetWrapWidth(placeWidth);
  t.SetPlace(placeWidth, placeLines);
  return t;
}

GameObject& ServiceWindows::Button(const std::string& name, GameObject& parent, Vec3 position, Vec2 size,
                                   const std::string& image, const std::string& label, Color labelColor,
                                   int order, const std::string& language) {
  GameObject& b = Picture(name, parent, position, image, size, order);
  // The box is what makes it tappable: Open finds it and reports the tap under this object's name.
  b.AddComponent<BoxCollider>()->SetSize({size.x, size.y, 0.2f});
  if (!label.empty()) {
    Words(name + "Label", b, {0, 0, -0.01f}, label, language, size.y * 0.42f, labelColor, order + 1,
          TextAnchor::MiddleCenter, size.x * 0.9f, 1);
  }
  return b;
}

void ServiceWindows::Backdrop(GameObject& parent, Color color, int order) {
  // Reaches 0.1 past the screen on each side.
  const Vec2 size{2 * HalfWidth() + 0.2f, 2 * kHalfHeight + 0.2f};
  GameObject& b = Shape(parent.Name() + "Backdrop", parent, {0, 0, 0.5f}, size, color, order);
  // The box catches taps that miss the buttons in front of it. Open wires it like a button, so
  // onClick receives such a tap as the parent's name followed by "Backdrop".
  b.AddComponent<BoxCollider>()->SetSize({size.x, size.y, 0.2f});
}

bool ServiceWindows::IsRightToLeft(const std::string& language) { return StandInTexts::RightToLeft(language); }

std::string ServiceWindows::ForDisplay(const std::string& text, const std::string& language) {
  return StandInTexts::ForDisplay(text, language);
}

void ServiceWindowsDriver::Update() {
  State& s = S();
  for (std::size_t i = 0; i < s.everyFrame.size(); ++i) {
    // A copy, and an index instead of iterators, because an action may call EveryFrame and make
    // the vector move its elements. One added that way runs in this same pass.
    const auto action = s.everyFrame[i];
    action();
  }

  if (s.windows.empty() || OverlayButtons::FirmHoldUp()) return;
  const bool back = Input::SystemKeyDown(KeyCode::Back) || Input::SystemKeyDown(KeyCode::PadB);
  // Only the top window is asked; if it has no onBack, the press does nothing to those below.
  if (back && s.windows.back().window.onBack) {
    // onBack may Close its window, which erases the entry holding it, so a copy is called.
    const auto onBack = s.windows.back().window.onBack;
    onBack();
  }
}

void ServiceWindowsDriver::OnDestroy() {
  State& s = S();
  // A root that has already been replaced must not clear the state of its successor.
  if (s.root.Get() != &GetGameObject()) return;
  // The windows go with it, and their holds with them.
  s.windows.clear();
  s.root = nullptr;
  s.camera = nullptr;
  s.builder.reset();
}

}  // namespace platform::sdk
