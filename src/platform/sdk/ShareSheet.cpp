/*
 * Builds the share sheet and carries out what its buttons ask. Share keeps the request and the
 * language in one static State, replaces a sheet that is still up, and opens the new one with a
 * handler that reads the request back from that State at the moment of the tap. Copying and saving
 * both end in a Toast, which hangs beside the sheet under the windows' root and is taken away by a
 * delayed answer, so it can outlast the sheet. SavePicture writes into the folder that
 * PicturesFolder finds, and DumpState reports from the same State.
 */
#include "platform/sdk/ShareSheet.hpp"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <system_error>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/engine/Engine.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/ObjectRef.hpp"
#include "platform/core/Statics.hpp"
#include "platform/log/Log.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/render/TextMesh.hpp"
#include "platform/render/VideoBackend.hpp"
#include "platform/sdk/SdkThread.hpp"
#include "platform/sdk/ServiceWindows.hpp"
#include "platform/render/FontRuns.hpp"
#include "platform/sdk/StandIns.hpp"
#include "platform/sdk/StandInTexts.hpp"

namespace platform::sdk {
namespace {

const Color kInk = Color::Rgb(74, 44, 23);
const Color kShade = Color::Rgb(0, 0, 0, 150);

struct State {
  ObjectRef<GameObject> sheet;  // the sheet while it is up
  ObjectRef<GameObject> toast;  // its confirmation while it is up
  std::string language;         // of the sheet that is up
  ShareSheet::Request last;
  bool shared = false;
  std::string saved;
  std::string copied;
  int showing = 0;
  bool registered = false;
};

// Built on first use, so the order in which static objects are initialised does not matter to it.
State& S() {
  static State state;
  return state;
}

const bool registered = Statics::Register("platform::sdk::ShareSheet", &ShareSheet::ResetStatics);

// An empty path stands for "no home": HOME counts only when it is absolute, and callers must test
// for empty before appending to it.
std::filesystem::path Home() {
  const char* home = std::getenv("HOME");
  return home != nullptr && *home == '/' ? std::filesystem::path(home) : std::filesystem::path();
}

// XDG_PICTURES_DIR from user-dirs.dirs: "$HOME/..." or an absolute path, in double quotes.
std::optional<std::filesystem::path> FromUserDirs() {
  std::filesystem::path config;
  if (const char* c = std::getenv("XDG_CONFIG_HOME"); c != nullptr && *c == '/') {
    config = c;
  } else if (!Home().empty()) {
    config = Home() / ".config";
  } else {
    return std::nullopt;
  }
  // A file that cannot be opened makes the first getline fail, which ends in the same "not set"
  // answer as a file without the key.
  std::ifstream in(config / "user-dirs.dirs");
  std::string line;
  const std::string key = "XDG_PICTURES_DIR=";
  while (std::getline(in, line)) {
    if (line.rfind(key, 0) != 0) continue;
    std::string v = line.substr(key.size());
    // The size test keeps a lone quote, which is both front and back, from passing as a quoted
    // value. The first line with the key decides; later ones are not read.
    if (v.size() < 2 || v.front() != '"' || v.back() != '"') return std::nullopt;
    v = v.substr(1, v.size() - 2);
    if (v.rfind("$HOME", 0) == 0 && !Home().empty()) {
      const std::string rest = v.substr(5);
      if (rest.empty() || rest == "/") return std::nullopt;  // the home itself means "not set"
      // For "$HOME/Slike" the rest is "/Slike". Appending an absolute path would replace the home,
      // so relative_path drops the leading slash first and the result is Home() / "Slike".
      return Home() / std::filesystem::path(rest).relative_path();
    }
    if (!v.empty() && v.front() == '/') return std::filesystem::path(v);
    return std::nullopt;
  }
  return std::nullopt;
}

// What a button did, in the player's language, just above the sheet (where a phone's toast, at
// the bottom of the screen, would be hidden by it).
void Toast(StandInText what) {
  State& s = S();
  // One toast at a time: a second tap replaces the first message instead of drawing over it.
  if (GameObject* old = s.toast.Get()) GameObject::Destroy(old);
  GameObject& root = ServiceWindows::Root();
  // The centre is at y = -5 + 8 = 3 and the panel is 0.8 high, so its lower edge at 2.6 clears the
  // sheet's upper edge at 2.3.
  GameObject& toast = ServiceWindows::Part("ShareToast", root, {0, -ServiceWindows::kHalfHeight + 8.0f, -4});
  const float w = std::min(2 * ServiceWindows::HalfWidth() - 0.3f, 5.2f);
  ServiceWindows::Shape("ShareToastPanel", toast, {0, 0, 0.02f}, {w, 0.8f}, Color::Rgb(40, 28, 18), 60);
  const std::string text = StandInTexts::Get(what, s.language);
  ServiceWindows::Words("ShareToastText", toast, {0, 0, 0}, text, s.language, 0.26f, Color::White(), 61,
                        TextAnchor::MiddleCenter, w - 0.3f, 1);
  s.toast = &toast;
  Log::Info("Share: toast \"" + text + "\"");
  // The answer of a toast that was replaced still comes due. Comparing its pointer with the
  // current toast first keeps it from cutting the newer message short; the pointer is not followed
  // before that.
  SdkThread::Answer(ShareSheet::kToastSeconds, [t = &toast] {
    State& st = S();
    if (st.toast.Get() == t) {
      GameObject::Destroy(t);
      st.toast = nullptr;
    }
  });
}

// Does nothing when no sheet is up, so Share can call it unconditionally. The reference is cleared
// here because the objects live on until the end of the frame, while IsOpen must turn false at
// once.
void CloseSheet() {
  State& s = S();
  if (GameObject* sheet = s.sheet.Get()) ServiceWindows::Close(*sheet);
  s.sheet = nullptr;
}

// File and text are null until something was shared; after that an empty string means the request
// had none. The saved path and copied text keep the last success, even after a later attempt
// fails.
nlohmann::json DumpState() {
  const State& s = S();
  return {{"file", s.shared ? nlohmann::json(s.last.file) : nlohmann::json()},
          {"text", s.shared ? nlohmann::json(s.last.text) : nlohmann::json()},
          {"savedPicture", s.saved.empty() ? nlohmann::json() : nlohmann::json(s.saved)},
          {"copiedText", s.copied.empty() ? nlohmann::json() : nlohmann::json(s.copied)}};
}

}  // namespace

// Clears the registered flag too, so the next Activate registers DumpState again.
void ShareSheet::ResetStatics() { S() = State{}; }

bool ShareSheet::IsOpen() { return static_cast<bool>(S().sheet); }

std::filesystem::path ShareSheet::PicturesFolder() {
  if (auto d = FromUserDirs()) return *d;
  return Home().empty() ? std::filesystem::path() : Home() / "Pictures";
}

std::optional<std::filesystem::path> ShareSheet::SavePicture(const std::filesystem::path& picture) {
  // The error_code overloads report failures through ec instead of throwing, so each failure ends
  // in a log line and an empty result.
  std::error_code ec;
  if (picture.empty() || !std::filesystem::is_regular_file(picture, ec)) {
    Log::Warning("Share: there is no picture to save (" + picture.string() + ")");
    return std::nullopt;
  }
  const std::filesystem::path folder = PicturesFolder();
  if (folder.empty()) {
    Log::Warning("Share: the desktop has no Pictures folder (HOME is not set)");
    return std::nullopt;
  }
  std::filesystem::create_directories(folder, ec);
  if (ec) {
    Log::Warning("Share: cannot create " + folder.string() + ": " + ec.message());
    return std::nullopt;
  }
  const std::time_t t = std::chrono::system_clock::to_time_t(StandInClock::Now());
  std::tm tm{};
  localtime_r(&t, &tm);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H-%M-%S", &tm);
  const std::string extension = picture.has_extension() ? picture.extension().string() : ".png";
  std::filesystem::path target = folder / ("Bananorbit " + std::string(stamp) + extension);
  // With a name taken, the search goes on with "-2", "-3" and so on. If exists itself fails it
  // returns false, the loop ends, and copy_file below reports the trouble.
  for (int n = 2; std::filesystem::exists(target, ec); ++n) {
    target = folder / ("Bananorbit " + std::string(stamp) + "-" + std::to_string(n) + extension);
  }
  // copy_options::none makes an existing target an error, so a file that appears after the search
  // is not overwritten.
  std::filesystem::copy_file(picture, target, std::filesystem::copy_options::none, ec);
  if (ec) {
    Log::Warning("Share: cannot save the picture as " + target.string() + ": " + ec.message());
    return std::nullopt;
  }
  Log::Info("Share: picture saved as " + target.string());
  return target;
}

void ShareSheet::Activate() {
  State& s = S();
  if (s.registered) return;
  s.registered = true;
  PlatformDump::Register("share", &DumpState);
}

void ShareSheet::Share(Request request) {
  State& s = S();
  Activate();
  // The old sheet goes before the State is overwritten, so there is one sheet at most and its
  // buttons act on the request it shows.
  CloseSheet();
  s.last = std::move(request);
  s.shared = true;
  s.language = StandInTexts::Language();
  const std::string& language = s.language;
  Log::Info("Share: the share sheet opens with " +
            (s.last.file.empty() ? std::string("no picture") : s.last.file));

  GameObject& root = ServiceWindows::Root();
  GameObject& w = ServiceWindows::Part("ShareSheet", root, {0, 0, -3});
  ServiceWindows::Backdrop(w, kShade, 0);
  // With bottom at -5 the panel spans -5.1 to 2.3: it reaches 0.1 past the screen's lower edge and
  // 0.1 past each side, leaving no gap at the borders.
  const float bottom = -ServiceWindows::kHalfHeight;
  // The sheet rises from the bottom of the screen, as on a phone.
  ServiceWindows::Shape("ShareSheetPanel", w, {0, bottom + 3.6f, 0.1f},
                        {2 * ServiceWindows::HalfWidth() + 0.2f, 7.4f}, Color::Rgb(250, 240, 215), 1);
  ServiceWindows::Words("ShareSheetTitle", w, {0, bottom + 6.9f, 0}, StandInTexts::Get(StandInText::Share, language),
                        language, 0.36f, kInk, 3, TextAnchor::MiddleCenter, 3.6f, 1);
  ServiceWindows::Button("ShareCloseButton", w,
                         {std::min(ServiceWindows::HalfWidth(), 2.8f) - 0.45f, bottom + 6.9f, 0},
                         {0.6f, 0.6f}, "ui/dugmeX", "", Color::White(), 3);
  if (!s.last.file.empty()) {
    // The screenshot at the screen's proportions, small.
    const float h = 3.2f;
    const int sw = Screen::Width();
    const int sh = Screen::Height();
    // A 540 x 960 screen gives 3.2 * 540 / 960 = 1.8 units of width. Without a usable height the
    // 9:16 ratio stands in, which avoids a division by zero.
    const float wPic = sh > 0 ? h * static_cast<float>(sw) / static_cast<float>(sh) : h * 0.5625f;
    ServiceWindows::Shape("SharePictureFrame", w, {0, bottom + 4.55f, 0.05f}, {wPic + 0.12f, h + 0.12f}, kInk,
                          2);
    ServiceWindows::Picture("SharePicture", w, {0, bottom + 4.55f, 0}, "", {wPic, h}, 3);
    // The counter after "?" gives every opening its own image name, even when the game writes a
    // new screenshot to the same path.
    w.FindChild("SharePicture")
        ->GetComponent<SpriteRenderer>()
        ->SetImage("file:" + s.last.file + "?" + std::to_string(++s.showing));
  }
  // The text as it will be shared; mixed Arabic and Latin is put into display order here, so that
  // each word is drawn in a font that has it and the Latin ones read left to right.
  const bool rightToLeft = IsUnshapedArabic(s.last.text);
  // The game's text may be in another language than the sheet, so it goes through Label, and
  // direction, font and place are set from the text itself rather than from the language as Words
  // does.
  TextMesh& text = ServiceWindows::Label("ShareText", w, {0, bottom + 2.35f, 0},
                                         rightToLeft ? StandInTexts::RightToLeftForDisplay(s.last.text) : s.last.text,
                                         0.17f, kInk, 3);
  text.SetWrapWidth(2 * std::min(ServiceWindows::HalfWidth(), 2.8f) - 0.5f);
  text.SetRightToLeft(rightToLeft);
  text.SetFont(rightToLeft ? StandInTexts::Font("Arapski") : std::string());
  text.SetPlace(text.WrapWidth(), 4);
  const float half = std::min(ServiceWindows::HalfWidth(), 2.8f);
  // On a 540 x 960 screen half is 2.8: the buttons are 2.6 wide with centres at -1.4 and 1.4,
  // which leaves 0.2 between them and caps the row on wider screens.
  const Vec2 buttonSize{half - 0.2f, 0.7f};
  ServiceWindows::Button("CopyTextButton", w, {-half / 2, bottom + 0.9f, 0}, buttonSize, "ui/dugmeDrvo",
                         StandInTexts::Get(StandInText::CopyText, language), kInk, 3, language);
  ServiceWindows::Button("SavePictureButton", w, {half / 2, bottom + 0.9f, 0}, buttonSize, "ui/dugmeZeleno",
                         StandInTexts::Get(StandInText::SavePicture, language), Color::White(), 3, language);
  s.sheet = &w;
  // The strings compared here must match the names given to Button above. Copying and saving leave
  // the sheet open, so the player can do both; saving twice makes two files.
  ServiceWindows::Open(w, {[](const std::string& button) {
                             State& st = S();
                             if (button == "ShareCloseButton") {
                               CloseSheet();
                             } else if (button == "CopyTextButton") {
                               if (Engine::Current().Video().SetClipboardText(st.last.text)) {
                                 st.copied = st.last.text;
                                 Log::Info("Share: the text is on the clipboard");
                                 Toast(StandInText::TextCopied);
                               } else {
                                 Toast(StandInText::CopyFailed);
                               }
                             } else if (button == "SavePictureButton") {
                               if (auto saved = SavePicture(st.last.file)) {
                                 st.saved = saved->string();
                                 Toast(StandInText::PictureSaved);
                               } else {
                                 Toast(StandInText::SaveFailed);
                               }
                             }
                           },
                           [] { CloseSheet(); }});
}

}  // namespace platform::sdk
