#pragma once

#include <functional>
#include <string>

#include "platform/core/Behaviour.hpp"
#include "platform/core/Math.hpp"
#include "platform/render/RenderFrame.hpp"

namespace platform {
class GameObject;
class TextMesh;
}  // namespace platform

// The windows the desktop stand-ins of phone services show over the game (sign-in, leaderboard,
// achievements, share sheet) and their toasts, drawn in the game's art on the shared overlay
// layer (see Overlay.hpp) by the camera of the overlay "ServiceWindows", which draws after every
// camera of the game. That overlay is kept alive and sits at a place of its own
// (kServiceWindowsPlace), so that no other camera sees the windows and no other ray hits their
// buttons.
//
// While a window is open it has the input: it is a modal overlay of its own (its OverlayButtons),
// so the game underneath sees no tap and no back key, and gets its input back from the frame after
// the window closed, so that the release that closed it never reaches a button underneath. A tap
// is a press and a release over the same button, as in the game; the back key goes to the window
// on top. The windows yield to the phone's own screens (a consent form, a dialog, the house card):
// while one of those is up, they read nothing.
//
// The stand-ins' answers come through SdkThread::Answer, as every stand-in's do.
namespace platform::sdk {

class ServiceWindows {
 public:
  // Sorting layer of everything drawn in a window.
  static constexpr int kSorting = 20;
  // Half the height of the windows' view, in world units (a 540 x 960 screen shows 10 x 5.625).
  static constexpr float kHalfHeight = 5.0f;

  struct Window {
    // Called with the name of the button tapped.
    std::function<void(const std::string&)> onClick;
    // Called when the back key goes down while this window is on top.
    std::function<void()> onBack;
  };

  // The root under which windows are built, created on first use (with its camera).
  static GameObject& Root();
  // The view's half width in world units on the current screen.
  static float HalfWidth();

  // Shows `root` as a window with the input; the last one opened is on top.
  static void Open(GameObject& root, Window window);
  // Takes the window away and destroys its objects (at the end of the frame).
  static void Close(GameObject& root);
  static bool IsOpen(const GameObject& root);

  // Runs `action` on the main thread every frame from now on (a stand-in's own polling).
  static void EveryFrame(std::function<void()> action);

  // Builders, all on the overlay layer and the windows' sorting layer.
  static GameObject& Part(const std::string& name, GameObject& parent, Vec3 position);
  // A picture of assets/art ("ui/dugmeZeleno").
  static GameObject& Picture(const std::string& name, GameObject& parent, Vec3 position,
                             const std::string& image, Vec2 size, int order);
  static GameObject& Shape(const std::string& name, GameObject& parent, Vec3 position, Vec2 size, Color color,
                           int order);
  static TextMesh& Label(const std::string& name, GameObject& parent, Vec3 position, const std::string& text,
                         float size, Color color, int order, TextAnchor anchor = TextAnchor::MiddleCenter);
  // Words in a language (see StandInTexts): drawn in that language's font and direction, with
  // the place they must fit (`placeWidth` world units in at most `placeLines` lines; a text
  // longer than the place wraps when `placeLines` is more than one).
  static TextMesh& Words(const std::string& name, GameObject& parent, Vec3 position, const std::string& text,
                         const std::string& language, float size, Color color, int order, TextAnchor anchor,
                         float placeWidth, int placeLines);
  // A button: a picture with an optional label and the box the window's taps hit. The label is
  // in `language` (see Words) and must fit in one line of the button.
  static GameObject& Button(const std::string& name, GameObject& parent, Vec3 position, Vec2 size,
                            const std::string& image, const std::string& label, Color labelColor, int order,
                            const std::string& language = {});
  // A box over the whole view that takes the taps missing every button.
  static void Backdrop(GameObject& parent, Color color, int order);

  // Whether the language is written right to left, and its text as the window hands it to the
  // backend (in display order, see StandInTexts::ForDisplay).
  static bool IsRightToLeft(const std::string& language);
  static std::string ForDisplay(const std::string& text, const std::string& language);

  static void ResetStatics();
};

// The behaviour on "ServiceWindows": answers due and the back key of the window on top (the
// windows' own OverlayButtons read their taps).
class ServiceWindowsDriver : public BehaviourOf<ServiceWindowsDriver> {
 public:
  void Update() override;
  void OnDestroy() override;
};

}  // namespace platform::sdk
