// Settings: the live volume saved only by Back, the quality presets, the languages.
#include "MenuFixture.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "game/menu/LanguageDDController.h"
#include "game/menu/MainMenu_FPS.h"
#include "game/menu/Setting.h"

namespace {
// Checks what the settings change at once, what they save and what a later menu load restores.
// Opening the menu again acts as the reload, after which slider, toggles, preset or language are
// compared with the saved value. Volume, preset and language are also held outside the menu and
// survive a reload, so some tests first set them to something else; a matching result then has to
// come from the saved value.
std::array<bool, 3> Toggles(const Setting& s) {
    return {s.graphicCheckBox[0]->isOn(), s.graphicCheckBox[1]->isOn(),
            s.graphicCheckBox[2]->isOn()};
}

TEST_F(MenuFixture, volume_is_heard_at_once_and_saved_only_by_back) {
    Open();
    Press("btnSetting");
    Slider* slider = Component<MainMenu_FPS>()->soundSlider;
    slider->SetValue(0.3f);
    Frames(1);
    EXPECT_FLOAT_EQ(AudioListener::volume, 0.3f);
    // Asks for the key itself, since reading a value would return the caller's default and hide
    // whether anything was saved.
    EXPECT_FALSE(prefs().HasKey("SoundVolume"));
    // Leaving another way keeps the old saved value.
    Open();
    EXPECT_FLOAT_EQ(Component<MainMenu_FPS>()->soundSlider->value(), 1.0f);
    Press("btnSetting");
    // The slider is looked up again because the pointer taken earlier belongs to the menu before
    // the reload.
    Component<MainMenu_FPS>()->soundSlider->SetValue(0.3f);
    Press("btnBackMenu");
    EXPECT_EQ(Panel(), "firstMenu");
    EXPECT_FLOAT_EQ(prefs().GetFloat("SoundVolume", -1), 0.3f);
    Open();
    EXPECT_FLOAT_EQ(Component<MainMenu_FPS>()->soundSlider->value(), 0.3f);
    EXPECT_FLOAT_EQ(AudioListener::volume, 0.3f);
}

TEST_F(MenuFixture, saved_quality_sets_toggles_and_preset_and_other_values_change_nothing) {
    struct Case {
        int saved;
        std::array<bool, 3> toggles;
        int preset;
    };
    // Saved 0, 1 and 2 each turn on the toggle of that index and its preset. With 7 or -1 no
    // toggle is on and the preset stays at the 1 set beforehand.
    for (const Case c : {Case{0, {true, false, false}, 0}, Case{1, {false, true, false}, 1},
                         Case{2, {false, false, true}, 2}, Case{7, {false, false, false}, 1},
                         Case{-1, {false, false, false}, 1}}) {
        SCOPED_TRACE(c.saved);
        prefs().SetInt("GraphicSetting", c.saved);
        QualitySettings::SetQualityLevel(1);  // what was in force before
        Open();
        // For a saved 1 the preset proves little, as 1 was already in force; there the toggles
        // show that the value was read.
        EXPECT_EQ(Toggles(*Component<Setting>()), c.toggles);
        EXPECT_EQ(QualitySettings::GetQualityLevel(), c.preset);
        // Loading must not correct an odd saved value. The default -9 differs from each case, -1
        // included, so a missing key cannot pass as one.
        EXPECT_EQ(prefs().GetInt("GraphicSetting", -9), c.saved);
    }
}

TEST_F(MenuFixture, quality_toggles_save_and_apply_and_come_back_after_a_reload) {
    Open();
    Press("btnSetting");
    Press("toggleHigh");
    EXPECT_EQ(prefs().GetInt("GraphicSetting", -1), 2);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 2);
    // The outer parentheses keep the macro from splitting its arguments at the commas inside the
    // braces.
    EXPECT_EQ(Toggles(*Component<Setting>()), (std::array<bool, 3>{false, false, true}));
    Press("toggleMedium");
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 1);
    // Moves the preset away from the saved 1, so finding 1 after the reload shows that the menu
    // applied it.
    QualitySettings::SetQualityLevel(0);
    Open();
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 1);
    EXPECT_EQ(Toggles(*Component<Setting>()), (std::array<bool, 3>{false, true, false}));
}

TEST_F(MenuFixture, french_by_button_saves_5_and_every_text_follows) {
    Open();
    Press("btnSetting");
    const uint64_t sounds = SoundsStarted();
    Press("btnFrench");
    EXPECT_EQ(prefs().GetInt("Language", -1), 5);
    EXPECT_EQ(Localization::Get().language(), "French");
    EXPECT_GT(SoundsStarted(), sounds);
    EXPECT_EQ(TextOf("btnBackMenu"), "< Retour");
    Press("btnBackMenu");
    EXPECT_EQ(TextOf("btnPlay"), "JOUER");
    // The saved language is applied whenever the menu is built, and the dropdown, which has no
    // French, does not replace it with its nearest entry when it starts.
    Localization::Get().SetLanguage("English");
    Open();
    EXPECT_EQ(TextOf("btnPlay"), "JOUER");
    Press("btnSetting");
    EXPECT_EQ(prefs().GetInt("Language", -1), 5);
    EXPECT_EQ(Localization::Get().language(), "French");
    // A later choice in the dropdown replaces the saved 5.
    Press("ddLanguage");
    // The item number in the list is also the number saved: item 2 is stored as 2 and gives
    // Japanese.
    Press("ddLanguage item 2");
    EXPECT_EQ(prefs().GetInt("Language", -1), 2);
    EXPECT_EQ(Localization::Get().language(), "Japanese");
    EXPECT_EQ(TextOf("btnBackMenu"), "< 戻る");
}

TEST_F(MenuFixture, language_outside_the_six_does_nothing_and_makes_no_sound) {
    Open();
    Press("btnSetting");
    Setting* setting = Component<Setting>();
    // Valid languages run from 0 to 5, so these are the nearest values outside each end. The
    // method is called directly to test its own range check.
    for (int index : {6, -1}) {
        const uint64_t sounds = SoundsStarted();
        setting->setlangauge(index);
        Frames(1);
        EXPECT_FALSE(prefs().HasKey("Language")) << index;
        EXPECT_EQ(Localization::Get().language(), "English") << index;
        EXPECT_EQ(SoundsStarted(), sounds) << index;
    }
}

TEST_F(MenuFixture, dropdown_applies_a_saved_language_it_lists_when_it_starts) {
    prefs().SetInt("Language", 3);
    Localization::Get().SetLanguage("English");
    Open();
    EXPECT_EQ(Localization::Get().language(), "Korean");  // the menu applies the saved language
    // The menu has already applied Korean, so the language is set back; finding Korean again after
    // the settings open is then the work of the dropdown as it starts.
    Localization::Get().SetLanguage("English");
    Press("btnSetting");
    EXPECT_EQ(Component<LanguageDDController>()->selectLanage, 3);
    EXPECT_EQ(Component<LanguageDDController>()->dropDown->value(), 3);
    EXPECT_EQ(Localization::Get().language(), "Korean");
}
}  // namespace
