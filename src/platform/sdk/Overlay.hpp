#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "platform/core/Behaviour.hpp"
#include "platform/core/Math.hpp"
#include "platform/render/RenderFrame.hpp"
#include "platform/render/SpriteRenderer.hpp"

namespace platform {
class Engine;
class GameObject;
class TextMesh;
class Camera;
}  // namespace platform

// What the desktop stand-ins draw where a phone shows a system screen (the consent form, the
// two-button dialog, a toast, the house card, the game-services windows and the share sheet): a
// root object kept across scene loads with a camera of its own on
// a layer of its own, far to the side of the game's scenes, so that neither the game's cameras
// nor the game's rays ever meet it. It is drawn over the game with the game's interface art.
namespace platform::sdk {

inline constexpr int kOverlayLayer = 20;
// Overlays sort above the game's own sorting layers.
inline constexpr int kOverlaySorting = 50;
// Far from every scene of the game: none of its cameras looks this way.
inline constexpr Vec2 kOverlayPlace{1000.0f, 0.0f};

// How an overlay sits over the game.
struct OverlayOptions {
  // Its camera draws after the cameras of lower depth.
  float depth = 0;
  // A modal overlay takes the game's input while it is up
  bool modal = false;
  // and darkens the game behind it, unless it covers the game with a shade of its own.
  bool dimmed = true;
  // The sorting layer of everything on it.
  int sorting = kOverlaySorting;
  // Where its root sits; an overlay that may be up at the same time as the others and must
  // neither show theirs nor meet their taps takes a place of its own.
  Vec2 place = kOverlayPlace;
};

// Where the game-services windows and the share sheet sit (see ServiceWindows), away from the
// other overlays: they may be up at the same time. It lies between 512 and 1024 like
// kOverlayPlace, a whole number away from it, so that positions on it round to the same float
// steps as on kOverlayPlace.
inline constexpr Vec2 kServiceWindowsPlace{600.0f, 0.0f};

// Fonts of the overlays' texts by language code: the Arabic and CJK families, or the default.
std::string OverlayFontFor(const std::string& languageCode);

// Right-to-left texts are drawn in display order (see TextMesh); the overlays' Arabic texts are
// turned into it by the shaper the game installs (joined letters, reordered). Without one they
// are drawn as they are.
using RightToLeftShaper = std::function<std::string(std::string_view logical)>;
void SetRightToLeftShaper(RightToLeftShaper shaper);
// The shaper installed; empty when none is.
RightToLeftShaper& Shaper();

// Reads the taps on an overlay's buttons (objects with a box collider under its root): a press
// and a release on the same button call its action. Taps elsewhere are swallowed.
//
// A modal one holds the game's input (Input::SystemScreenShown) from the moment it is switched on
// until it is switched off or destroyed; an overlay closed by a tap is destroyed at the end of
// that frame, so the release that closed it never reaches the game.
class OverlayButtons : public platform::BehaviourOf<OverlayButtons> {
 public:
  OverlayButtons() = default;
  explicit OverlayButtons(bool isModal, bool isYielding = false) : modal(isModal), yields(isYielding) {}
  OverlayButtons(const OverlayButtons& other)
      : BehaviourOf(other), camera(other.camera), modal(other.modal), yields(other.yields) {}

  platform::Camera* camera = nullptr;
  std::map<std::string, std::function<void()>> actions;
  // A modal overlay takes the game's input while it is up.
  bool modal = false;
  // One that yields (the service windows) reads no taps while a modal overlay that does not
  // yield is up (a consent form, a dialog, the house card): those are the phone's own screens,
  // over any app's window.
  bool yields = false;
  void Update() override;
  void OnEnable() override;
  void OnDisable() override;

  // Whether a modal overlay that does not yield holds the input now.
  static bool FirmHoldUp();
  static void ResetStatics();

 private:
  std::string pressed_;
  bool holding_ = false;
  std::string Hit() const;
};

// Builds overlays.
class OverlayBuilder {
 public:
  // A new root named `name` (kept across scene loads) whose camera draws over everything at
  // `depth`; a modal one darkens the game behind it and takes the game's input while it is up.
  OverlayBuilder(platform::Engine& engine, std::string name, float depth, bool modal);
  OverlayBuilder(platform::Engine& engine, std::string name, const OverlayOptions& options);

  platform::GameObject* Root() const { return root_; }
  OverlayButtons* Buttons() const { return buttons_; }

  // A picture of assets/art/ui ("ocenaPanel") at a place relative to the screen's centre.
  platform::GameObject* Picture(const std::string& name, platform::GameObject* parent, platform::Vec2 at,
                                const std::string& image, platform::Vec2 size, int order);
  // A picture by its path under assets/ ("art/pozadina0") at a place relative to the screen's
  // centre (z: nearer the camera is lower), drawn as a rectangle of `fallback` where the image is
  // missing.
  platform::GameObject* PictureOr(const std::string& name, platform::GameObject* parent, platform::Vec3 at,
                                  const std::string& image, platform::Vec2 size, int order,
                                  platform::Color fallback);
  platform::GameObject* Shape(const std::string& name, platform::GameObject* parent, platform::Vec3 at,
                              platform::SpriteShape shape, platform::Vec2 size, platform::Color color,
                              int order);
  platform::TextMesh* Text(const std::string& name, platform::GameObject* parent, platform::Vec2 at,
                           const std::string& text, float size, platform::Color color, int order,
                           float wrapWidth, const std::string& languageCode);
  // A tap button with a face picture and a label; `action` runs on the main thread when tapped.
  platform::GameObject* Button(const std::string& name, platform::GameObject* parent, platform::Vec2 at,
                               platform::Vec2 size, const std::string& image, const std::string& label,
                               platform::Color labelColor, const std::string& languageCode,
                               std::function<void()> action);
  // Makes `object` a tap button of the overlay: a pick box of `boxSize` and the `action` run on
  // the main thread when it is tapped.
  void Tappable(platform::GameObject* object, platform::Vec3 boxSize, std::function<void()> action);
  // An empty object on the overlay's layer (under the root when `parent` is null).
  platform::GameObject* Part(const std::string& name, platform::GameObject* parent, platform::Vec3 at);

 private:
  platform::Engine& engine_;
  int sorting_ = kOverlaySorting;
  platform::GameObject* root_ = nullptr;
  OverlayButtons* buttons_ = nullptr;
};

}  // namespace platform::sdk
