#pragma once

#include <string>

#include "platform/core/Behaviour.hpp"

namespace platform {
class TextMesh;
}

// A short message drawn over the game near the bottom of the screen for two seconds of real time,
// where a phone shows a toast. A new toast replaces the one on screen. Main thread.
namespace platform::sdk {

class DesktopToast : public platform::BehaviourOf<DesktopToast> {
 public:
  static constexpr float kSeconds = 2.0f;

  static void Show(const std::string& message, const std::string& languageCode = {});
  // The toast on screen, or null.
  static DesktopToast* Current();
  const std::string& Message() const { return message_; }
  // A run is ending: forgets the toast (its engine takes the objects).
  static void Forget();

  void Update() override;
  void OnDestroy() override;

 private:
  static DesktopToast* current_;
  std::string message_;
  float shownFor_ = 0;
};

}  // namespace platform::sdk
