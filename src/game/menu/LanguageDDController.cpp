/*
 * Keeps the dropdown and the saved language in step. Start installs the change handler before it
 * sets the saved index, so a change caused by that runs setlangauge, which stores the index and
 * then switches Localization by name.
 */
#include "game/menu/LanguageDDController.h"

#include "engine/platform/Localization.h"
#include "engine/platform/PrefsStore.h"
#include "engine/ui/Dropdown.h"
#include "game/menu/Setting.h"
#include "game/state/PrefsKeys.h"

void LanguageDDController::Start() {
    if (!dropDown) return;
    dropDown->onValueChanged = [this](int) { setlangauge(*dropDown); };
    selectLanage = PrefsStore::Get().GetInt(PrefsKeys::Language, PrefsKeys::LanguageDefault);
    // Setting an index the list lacks would clamp it to Spanish and save that over French.
    if (selectLanage >= 0 && selectLanage < kLanguages) dropDown->SetValue(selectLanage);
}

void LanguageDDController::setlangauge(Dropdown& change) {
    const int value = change.value();
    // Checked first, so that an index outside the list never reaches the saved setting.
    if (value < 0 || value >= kLanguages) return;
    PrefsStore::Get().SetInt(PrefsKeys::Language, value);
    Localization::Get().SetLanguage(Setting::LanguageName(value));
}
