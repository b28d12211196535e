#pragma once
// The settings panel's graphics quality (three presets, saved as "GraphicSetting") and its six
// language buttons (saved as "Language"; the language is handed to Localization by name).
#include <array>
#include <string_view>

#include "engine/core/Component.h"

class SoundManager;
class Toggle;

class Setting : public Component {
  public:
    enum class Language {
        English = 0,
        Chinese = 1,
        Japanese = 2,
        Korean = 3,
        Spanish = 4,
        French = 5
    };
    static constexpr int kLanguages = 6;

    std::array<Toggle*, 3> graphicCheckBox{};  // low, medium, high
    SoundManager* soundmanager = nullptr;

    // Applies the saved graphics level (toggles and preset); other saved values change nothing.
    void Start() override;

    void LowQuailty();
    void MediumQuailty();
    void HighQuailty();
    // 0..5: saves it, switches the language and clicks; any other index does nothing.
    void setlangauge(int lang);

    // The name Localization knows a language index by; empty outside 0..5.
    static std::string_view LanguageName(int index);
    // Applies the saved "Language" (a scene that shows text calls it when it is built).
    static void ApplySavedLanguage();

  private:
    void Click();
};
