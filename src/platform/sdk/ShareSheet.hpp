#pragma once

#include <filesystem>
#include <optional>
#include <string>

// The desktop stand-in of the phone's share sheet: an overlay with the picture, the text, and
// "Copy text" (onto the window's clipboard), "Save picture" (a copy into the desktop's Pictures
// folder, named by date and time) and a close button; the back key closes it too. Each of the two
// buttons says in a toast, in the player's language, whether it worked. The result of sharing is
// not reported to the game, as on a phone.
//
// Its state shows in --dump-platform as "share": the last file and text shared and the last
// picture saved. Main thread only.
namespace platform::sdk {

class ShareSheet {
 public:
  // Seconds the confirmation of "Copy text" or "Save picture" stays.
  static constexpr double kToastSeconds = 2.0;

  struct Request {
    std::string file;      // the picture to share; may be empty
    std::string mimeType;  // empty: from the file
    std::string text;
    std::string subject;
    std::string title;
  };

  // Makes the share sheet's state part of --dump-platform (before anything was shared).
  static void Activate();
  static void Share(Request request);
  static bool IsOpen();

  // The desktop's Pictures folder: XDG_PICTURES_DIR of the user's user-dirs.dirs
  // ($XDG_CONFIG_HOME or ~/.config), else ~/Pictures.
  static std::filesystem::path PicturesFolder();
  // Copies the picture into the Pictures folder (created when missing) as
  // "Bananorbit yyyy-mm-dd hh-mm-ss.png" (local time; "-2", "-3"... when that name is taken).
  // The path written, or nothing (with a log line).
  static std::optional<std::filesystem::path> SavePicture(const std::filesystem::path& picture);

  static void ResetStatics();
};

}  // namespace platform::sdk
