#pragma once
// Saved-progress keys that screens read and write directly rather than through GameData, with
// the default each read uses, so no caller retypes them.
namespace PrefsKeys {
// Number of unlocked levels: level i (zero-based) is playable when i < this value.
inline constexpr const char* UnlockLevel = "UnlockLevel";
inline constexpr int UnlockLevelDefault = 1;
// Chosen language index.
inline constexpr const char* Language = "Language";
inline constexpr int LanguageDefault = 0;
// Read by level selection at start and only logged; nothing writes it.
inline constexpr const char* SelectedLevel = "selectedlevel";
inline constexpr int SelectedLevelDefault = 1;
// Read by the player's start-up; nothing writes it.
inline constexpr const char* GameType = "Game Type";
inline constexpr int GameTypeDefault = 0;
// Int, set to 1 when the end-of-mission ad is requested; nothing reads it.
inline constexpr const char* AdsShow = "AdsShow";
// String, set to ARewardedText when a rewarded video of the event-reporting provider completes.
inline constexpr const char* A = "a";
inline constexpr const char* ARewardedText = "rewarded ad is called";
}  // namespace PrefsKeys
