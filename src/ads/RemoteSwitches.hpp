#pragma once

// The switches the remote configuration sets for the rest of the game. The analytics manager
// writes them when a fetch is activated; the coordinator offers them under its own names.
namespace ads {

// Whether the settings screen may offer the consent form again ("revoke_consent_settings_required").
inline bool revokeConsentSettingsRequired = false;

}  // namespace ads
