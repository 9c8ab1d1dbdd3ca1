/*
 * Builds a small overlay with a dark panel and a text, and lets its component count the time until
 * it removes itself. current_ names the one toast that counts as shown; Show, Update and OnDestroy
 * all keep it from pointing at a destroyed one.
 */
#include "platform/sdk/DesktopToast.hpp"

#include "platform/engine/Engine.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Statics.hpp"
#include "platform/core/Time.hpp"
#include "platform/log/Log.hpp"
#include "platform/render/TextMesh.hpp"
#include "platform/sdk/Overlay.hpp"

namespace platform::sdk {

DesktopToast* DesktopToast::current_ = nullptr;

namespace {
const bool registered = Statics::Register("DesktopToast", [] { DesktopToast::Forget(); });
}  // namespace

void DesktopToast::Forget() { current_ = nullptr; }

DesktopToast* DesktopToast::Current() { return current_; }

void DesktopToast::Show(const std::string& message, const std::string& languageCode) {
  Engine* engine = Engine::CurrentOrNull();
  if (engine == nullptr) return;
  if (current_ != nullptr) {
    DesktopToast* old = current_;
    // Cleared before the old object is destroyed, so its OnDestroy finds nothing to clear.
    current_ = nullptr;
    GameObject::Destroy(&old->GetGameObject());
  }
  OverlayBuilder b(*engine, "Toast", 30, false);
  b.Shape("ToastBackground", nullptr, {0, -3.6f}, SpriteShape::Rectangle, {4.8f, 0.8f},
          Color{0.1f, 0.1f, 0.1f, 0.85f}, 1);
  TextMesh* text =
      b.Text("ToastText", nullptr, {0, -3.6f}, message, 0.26f, Color::White(), 2, 0, languageCode);
  text->SetPlace(4.5f, 2);
  auto* toast = b.Root()->AddComponent<DesktopToast>();
  toast->message_ = message;
  current_ = toast;
  Log::Info("toast: " + message);
}

void DesktopToast::Update() {
  // Unscaled time, so a game paused through its time scale still loses the toast.
  shownFor_ += Time::UnscaledDeltaTime();
  // A toast that has been replaced leaves its destruction to Show.
  if (shownFor_ >= kSeconds && current_ == this) {
    current_ = nullptr;
    GameObject::Destroy(&GetGameObject());
  }
}

void DesktopToast::OnDestroy() {
  if (current_ == this) current_ = nullptr;
}

}  // namespace platform::sdk
