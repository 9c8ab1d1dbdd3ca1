/*
 * Answers the registered dialog class's bridge calls with an overlay the engine draws. Init and
 * SetTexts store the proxy and texts in one shared DialogLibrary under its mutex, and ShowDialog
 * copies those texts into a new overlay whose root carries the DesktopDialog component. Buttons
 * and the back key go through Press, which posts the callback to SdkThread and counts it until the
 * proxy has returned. Init has to come before a press, or the press is only logged.
 */
#include "platform/sdk/DesktopDialog.hpp"

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <utility>

#include "platform/engine/Engine.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Statics.hpp"
#include "platform/input/Input.hpp"
#include "platform/log/Log.hpp"
#include "platform/sdk/AndroidBridge.hpp"
#include "platform/sdk/AndroidProxy.hpp"
#include "platform/sdk/ConsentPlatform.hpp"
#include "platform/sdk/Overlay.hpp"
#include "platform/sdk/SdkThread.hpp"
#include "platform/sdk/StandIns.hpp"

namespace platform::sdk {

struct DialogLibrary {
  std::mutex mutex;
  AndroidJavaObject proxy;
  std::string title, confirm, decline;
  // Presses posted to the stand-ins' thread and not yet reported to the proxy.
  std::atomic<int> pressesPending{0};

  static DialogLibrary& Get() {
    static DialogLibrary library;
    return library;
  }

  // Reads the proxy under the mutex, then leaves the call to SdkThread. The posted work keeps the
  // bare pointer, so method must outlive the delay; the callers pass string literals.
  void Press(const char* method) {
    std::lock_guard lock(mutex);
    if (proxy.IsNull()) {
      Log::Warning(std::string("dialog: ") + method + " pressed before Init; nobody hears it");
      return;
    }
    // A setting of 250 gives 0.25 seconds; a negative one counts as 0.
    const double delay = std::max(0, GetStandInSettings().dialogAnswerMilliseconds) / 1000.0;
    ++pressesPending;
    // The copy in target keeps a press with the proxy it was made for, even if Init stores another
    // one during the delay.
    SdkThread::Post(delay, [this, target = proxy, method] {
      // The library's own thread, as on a phone.
      auto* callbacks = static_cast<AndroidJavaProxy*>(target.State().get());
      // Runs without the library's mutex, so the callback may itself call SetTexts or Init.
      if (callbacks != nullptr) callbacks->Invoke(method);
      // Counted down after the callback, so a count of zero means that the proxy has returned from
      // each press.
      --pressesPending;
    });
  }

  static void Show() {
    Engine* engine = Engine::CurrentOrNull();
    // A second ShowDialog leaves the dialog on screen as it is; texts set meanwhile appear the
    // next time one is shown.
    if (engine == nullptr || DesktopDialog::current_ != nullptr) return;
    DialogLibrary& library = Get();
    std::string title, confirm, decline;
    {
      // The texts are copied so that the mutex is free again before the overlay is built.
      std::lock_guard lock(library.mutex);
      title = library.title;
      confirm = library.confirm;
      decline = library.decline;
    }
    const std::string language = ConsentPlatform::Language();
    const Color ink = Color::Rgb(74, 44, 23);
    OverlayBuilder b(*engine, "CustomDialog", 20, true);
    b.Picture("DialogPanel", nullptr, {0, 0.2f}, "pauzaPanel", {5.0f, 4.2f}, 1);
    b.Text("DialogTitle", nullptr, {0, 1.1f}, title, 0.32f, Color::Rgb(255, 246, 220), 5, 4.2f, language);
    b.Button("DialogConfirmButton", nullptr, {0, -0.3f}, {3.8f, 0.8f}, "dugmeZeleno", confirm, Color::White(),
             language, [] { Get().Press("ConfirmClicked"); });
    b.Button("DialogDeclineButton", nullptr, {0, -1.3f}, {3.8f, 0.8f}, "dugmeDrvo", decline, ink, language,
             [] { Get().Press("DeclineClicked"); });
    DesktopDialog::current_ = b.Root()->AddComponent<DesktopDialog>();
    Log::Info("dialog: shown \"" + title + "\"");
  }

  static void Hide() {
    // Emptying current_ first makes a second Hide do nothing and lets Show build a new dialog
    // straight away.
    if (DesktopDialog* dialog = std::exchange(DesktopDialog::current_, nullptr)) {
      GameObject::Destroy(&dialog->GetGameObject());
      Log::Info("dialog: hidden");
    }
  }
};

namespace {

const bool registered = Statics::Register("DesktopDialog", [] { DesktopDialog::Shutdown(); });

// A missing argument or one that is not a string becomes an empty text.
std::string Text(std::span<const AndroidValue> args, std::size_t i) {
  if (i >= args.size()) return {};
  const std::string* text = std::get_if<std::string>(&args[i]);
  return text != nullptr ? *text : std::string();
}

}  // namespace

DesktopDialog* DesktopDialog::current_ = nullptr;

DesktopDialog* DesktopDialog::Current() { return current_; }

void DesktopDialog::Update() {
  // A dialog that was already hidden must not report the key.
  if (current_ != this) return;
  if (!Input::SystemKeyDown(KeyCode::Back) && !Input::SystemKeyDown(KeyCode::PadB)) return;
  Log::Info("dialog: cancelled with the back key");
  DialogLibrary::Hide();
  DialogLibrary::Get().Press("DialogCancelled");
}

void DesktopDialog::OnDestroy() {
  // Covers a dialog destroyed by something other than Hide; the test keeps an older dialog from
  // clearing a newer one's pointer.
  if (current_ == this) current_ = nullptr;
}

int DesktopDialog::PressesPending() { return DialogLibrary::Get().pressesPending.load(); }

void DesktopDialog::Shutdown() {
  // Drops the presses not yet reported and waits for the one being reported.
  SdkThread::Reset();
  {
    DialogLibrary& library = DialogLibrary::Get();
    std::lock_guard lock(library.mutex);
    // Dropped presses never reach their own count-down, so the count is set back by hand, after
    // the reset.
    library.pressesPending = 0;
    library.proxy = AndroidJavaObject();
    library.title.clear();
    library.confirm.clear();
    library.decline.clear();
  }
  current_ = nullptr;
}

bool RegisterDesktopDialogLibrary(std::string_view name) {
  const std::string className(name);
  AndroidBridge::RegisterStatic(className, "getInstance",
                                [className](std::span<const AndroidValue>) -> AndroidValue {
                                  // One shared state for all calls, so each getInstance result
                                  // stands for the same library object.
                                  static const auto state = std::make_shared<int>(0);
                                  return AndroidJavaObject(className, state);
                                });
  AndroidBridge::RegisterInstance(
      className, "Init", [](const AndroidJavaObject&, std::span<const AndroidValue> args) -> AndroidValue {
        DialogLibrary& library = DialogLibrary::Get();
        std::lock_guard lock(library.mutex);
        // The activity and objects without state are passed over; if several objects qualify, the
        // last one is kept.
        for (const AndroidValue& arg : args) {
          const auto* object = std::get_if<AndroidJavaObject>(&arg);
          if (object != nullptr && object->State() != nullptr &&
              object->ClassName() != "android.app.Activity") {
            library.proxy = *object;
          }
        }
        return {};
      });
  AndroidBridge::RegisterInstance(
      className, "SetTexts",
      [](const AndroidJavaObject&, std::span<const AndroidValue> args) -> AndroidValue {
        DialogLibrary& library = DialogLibrary::Get();
        std::lock_guard lock(library.mutex);
        library.title = Text(args, 0);
        library.confirm = Text(args, 1);
        library.decline = Text(args, 2);
        return {};
      });
  AndroidBridge::RegisterInstance(
      className, "ShowDialog", [](const AndroidJavaObject&, std::span<const AndroidValue>) -> AndroidValue {
        DialogLibrary::Show();
        return {};
      });
  AndroidBridge::RegisterInstance(
      className, "HideDialog", [](const AndroidJavaObject&, std::span<const AndroidValue>) -> AndroidValue {
        DialogLibrary::Hide();
        return {};
      });
  return true;
}

}  // namespace platform::sdk
