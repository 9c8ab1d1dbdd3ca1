#pragma once

namespace platform {
class Engine;
}

namespace scenes {

// The start-up scene (build index 0): the privacy flow's controller "GDPRController" (with the
// consent screens' localization on the same object, both kept across scene loads), the year of
// birth question "NeutralAgeScreen" (the drum of labels, "UpArrow", "DownArrow", "ConfirmBtn"),
// the waiting indicator "GdprLoader", and the native bridges "MiscellaneousHelper" and
// "CustomDialogBridge". The flow loads the loading scene (index 1) when it ends.
void NapraviPocetnu(platform::Engine& engine);

}  // namespace scenes
