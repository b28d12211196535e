/*
 * Applies graphics and language choices to the engine and stores them for the next run. A graphics
 * button saves its level through GameData when there is one, and sets the preset either way. A
 * language index goes through LanguageName, which validates both saved and pressed values, before
 * Localization receives the name. Start restores only the graphics level; the language is restored
 * separately by ApplySavedLanguage, which needs no Setting instance.
 */
#include "game/menu/Setting.h"

#include <array>

#include "engine/core/Log.h"
#include "engine/platform/Localization.h"
#include "engine/platform/PrefsStore.h"
#include "engine/render/QualitySettings.h"
#include "engine/ui/Toggle.h"
#include "game/menu/MenuActions.h"
#include "game/state/GameData.h"
#include "game/state/PrefsKeys.h"

namespace {
// The position is the saved index and must match the Language enum; reordering would change what
// existing saves mean.
constexpr std::array<std::string_view, Setting::kLanguages> kNames = {
    "English", "Chinese", "Japanese", "Korean", "Spanish", "French"};
}

std::string_view Setting::LanguageName(int index) {
    return index >= 0 && index < kLanguages ? kNames[static_cast<size_t>(index)]
                                            : std::string_view();
}

void Setting::ApplySavedLanguage() {
    const int saved = PrefsStore::Get().GetInt(PrefsKeys::Language, PrefsKeys::LanguageDefault);
    const std::string_view name = LanguageName(saved);
    if (name.empty()) {
        Log::Error("Language: the saved index {} names no language; the texts stay in {}", saved,
                   Localization::Get().language());
        return;
    }
    Localization::Get().SetLanguage(name);
}

void Setting::Start() {
    soundmanager = MenuActions::FindSound(*this);
    const int level = GameData::Instance ? GameData::Instance->GetGraphicLevel() : 0;
    Log::Debug("GraphicSetting {}", level);
    // Checked before the level is used, so an out-of-range value leaves the toggles and the preset
    // alone.
    if (level < 0 || level >= QualitySettings::kLevels) return;
    // The toggles are set without notifying, so restoring the saved state does not count as the
    // player pressing one.
    for (int i = 0; i < QualitySettings::kLevels; ++i)
        if (Toggle* t = graphicCheckBox[static_cast<size_t>(i)])
            t->SetIsOnWithoutNotify(i == level);
    QualitySettings::SetQualityLevel(level);
}

void Setting::LowQuailty() {
    if (GameData::Instance) GameData::Instance->SetGraphicLevel(0);
    QualitySettings::SetQualityLevel(0);
    Log::Debug("L");
    Click();
}

void Setting::MediumQuailty() {
    Log::Debug("M");
    if (GameData::Instance) GameData::Instance->SetGraphicLevel(1);
    QualitySettings::SetQualityLevel(1);
    Click();
}

void Setting::HighQuailty() {
    if (GameData::Instance) GameData::Instance->SetGraphicLevel(2);
    QualitySettings::SetQualityLevel(2);
    Log::Debug("H");
    Click();
}

void Setting::setlangauge(int lang) {
    const std::string_view name = LanguageName(lang);
    // Rejected before saving, so this method never stores an index without a name.
    if (name.empty()) return;
    PrefsStore::Get().SetInt(PrefsKeys::Language, lang);
    Localization::Get().SetLanguage(name);
    Click();
}

void Setting::Click() {
    MenuActions::Click(soundmanager);
}
