#pragma once

// The switches the remote configuration sets for the rest of the game. The analytics manager
// writes them when a fetch is activated; the coordinator offers them under its own names.
namespace ads {

// Whether the settings screen may offer the consent form again ("revoke_consent_settings_required").
// True unless the remote configuration says false: the consent form tells the player that the
// choice can be changed in Settings at any time, so the way back stays open in a build without a
// remote configuration address, or whose fetch failed; the remote switch can still close it.
inline bool revokeConsentSettingsRequired = true;

}  // namespace ads
