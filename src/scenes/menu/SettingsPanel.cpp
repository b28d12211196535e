/*
 * Fills the settings screen with one box holding the volume, graphics, language and list rows, and
 * wires most of the controls to a single Setting component. That component lives on its own object
 * under the canvas, so it does not depend on the panel being open. Graphics toggles and language
 * buttons call it directly, the dropdown has its own controller, and Back goes to the main menu by
 * button name. The menu and the settings screen must be in MenuParts before the build; the volume
 * slider is put there for others to use.
 */
#include "scenes/menu/SettingsPanel.h"

#include <array>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "game/menu/LanguageDDController.h"
#include "game/menu/LanguageMark.h"
#include "game/menu/LocalizedText.h"
#include "game/menu/MainMenu_FPS.h"
#include "game/menu/Setting.h"
#include "scenes/menu/MenuParts.h"
#include "scenes/menu/MenuStyle.h"
#include "scenes/menu/MenuWidgets.h"

namespace {
// Captions begin at 40 and are 220 wide, so they end at 260, ten units before the controls.
constexpr float kLabelX = 40.0f, kControlX = 270.0f;  // canvas units inside the box

// Each language named in its own script, the same in every table.
constexpr std::array<const char*, Setting::kLanguages> kNative = {"English", "中文",    "日本語",
                                                                  "한국어",  "Español", "Français"};
// Same order as kNative: the position in both tables is the language number given to the button.
constexpr std::array<const char*, Setting::kLanguages> kButtons = {
    "btnEnglish", "btnChinese", "btnJapanese", "btnKorean", "btnSpanish", "btnFrench"};

void RowLabel(Transform& box, const std::string& name, float y, const std::string& key,
              const std::string& english) {
    MenuWidgets::Label(box, name, {Anchor::TopLeft, {kLabelX, y}, {220, 52}}, key, english,
                       MenuStyle::kHeading - 4, TextAnchor::MiddleLeft, MenuStyle::kMuted);
}

// Makes one toggle of the quality group. The toggle is created with the English text, and its
// label is then bound to the key so it follows the language; if no such label is found, the
// English stays.
Toggle& Quality(Transform& group, ToggleGroup& choice, const std::string& name, float x,
                const std::string& key, const std::string& english) {
    Toggle& t = UiFactory::CreateToggle(group, name, {Anchor::TopLeft, {x, 0}, {210, 48}}, english);
    // Sharing one group ties the three levels together as a single choice.
    t.group = &choice;
    if (Transform* label = t.transform().Find("Label"))
        if (Text* text = label->gameObject().GetComponent<Text>())
            LocalizedText::Attach(*text, key, english);
    return t;
}
}  // namespace

void SettingsPanel::Build(MenuParts& p) {
    using namespace MenuStyle;
    Transform& panel = p.settingPannel->transform();
    // The graphics level is applied when the scene starts, not only once the panel is opened, so
    // every launch runs at the saved quality.
    Setting& setting =
        p.scene.CreateGameObject("SettingsController", &p.canvas).AddComponent<Setting>();

    Image& boxImage = MenuWidgets::Box(panel, "Box", {Anchor::Center, {0, 0}, {1040, 600}}, kBox);
    Transform& box = boxImage.transform();
    Button& back = MenuWidgets::BackButton(box, "btnBackMenu");
    MainMenu_FPS* menu = p.menu;
    // The button passes its own name on, so "btnBackMenu" is what BtnClick uses to tell this press
    // from others; renaming the button changes what the menu receives.
    back.onClickName = [menu](const std::string& name) { menu->BtnClick(name); };
    MenuWidgets::Label(box, "Title", {Anchor::Top, {0, 20}, {500, 56}}, "settings.title",
                       "SETTINGS", kTitle, TextAnchor::MiddleCenter);

    RowLabel(box, "VolumeCaption", 108, "settings.volume", "Volume");
    // The slider runs from 0 to 1 and starts full. Its pointer goes into MenuParts, as no volume
    // handler is attached here.
    p.soundSlider = &UiFactory::CreateSlider(
        box, "sliderVolume", {Anchor::TopLeft, {kControlX, 112}, {560, 44}}, 0.0f, 1.0f, 1.0f);
    if (Transform* fill = p.soundSlider->transform().Find("Fill"))
        fill->gameObject().GetComponent<Image>()->color = kAccent;

    RowLabel(box, "GraphicsCaption", 190, "settings.graphics", "Graphics");
    RectTransform& quality =
        UiFactory::CreateRect(box, "QualityGroup", {Anchor::TopLeft, {kControlX, 192}, {680, 48}});
    ToggleGroup& choice = quality.gameObject().AddComponent<ToggleGroup>();
    Toggle& low = Quality(quality.transform(), choice, "toggleLow", 0, "settings.low", "Low");
    Toggle& medium =
        Quality(quality.transform(), choice, "toggleMedium", 230, "settings.medium", "Medium");
    Toggle& high = Quality(quality.transform(), choice, "toggleHigh", 460, "settings.high", "High");
    // Handlers react only to being switched on. Choosing High while Low is set also switches Low
    // off, and that change must not apply a level. The capture refers to the component, not to a
    // local, so it stays valid after the build.
    low.onValueChanged = [&setting](bool on) {
        if (on) setting.LowQuailty();
    };
    medium.onValueChanged = [&setting](bool on) {
        if (on) setting.MediumQuailty();
    };
    high.onValueChanged = [&setting](bool on) {
        if (on) setting.HighQuailty();
    };
    // The order is low, medium, high, from the lightest level to the heaviest.
    setting.graphicCheckBox = {&low, &medium, &high};

    RowLabel(box, "LanguageCaption", 272, "settings.language", "Language");
    // Six buttons fill a grid of three columns, row by row. Language 4 gets column 1 and row 1, so
    // it sits at x = 270 + 232 = 502 and y = 276 + 72 = 348, with the key "lang.4".
    for (int i = 0; i < Setting::kLanguages; ++i) {
        const glm::vec2 at{kControlX + 232.0f * static_cast<float>(i % 3),
                           276.0f + 72.0f * static_cast<float>(i / 3)};
        Button& b = MenuWidgets::TextButton(
            box, kButtons[static_cast<size_t>(i)], {Anchor::TopLeft, at, {216, 60}},
            "lang." + std::to_string(i), kNative[static_cast<size_t>(i)], kButton, 24.0f);
        b.onClickInt = [&setting](int lang) { setting.setlangauge(lang); };
        // One handler shape serves all the buttons; clickArg is the number it receives, so it must
        // equal the index in the tables.
        b.clickArg = i;
        // The mark gets the button's own face and both colours, so the current language can be
        // told from the others by colour.
        LanguageMark& mark = b.gameObject().AddComponent<LanguageMark>();
        mark.language = i;
        mark.face = b.gameObject().GetComponent<Image>();
        mark.current = kAccent;
        mark.other = kButton;
    }

    RowLabel(box, "ListCaption", 440, "settings.languageList", "Language list");
    // Takes the first languages of kNative, so an option's position equals its language number.
    // The controller's count must not exceed Setting::kLanguages, or the range would run past the
    // table.
    std::vector<std::string> options(kNative.begin(),
                                     kNative.begin() + LanguageDDController::kLanguages);
    Dropdown& list = UiFactory::CreateDropdown(
        box, "ddLanguage", {Anchor::TopLeft, {kControlX, 444}, {336, 56}}, options, 0);
    list.gameObject().AddComponent<LanguageDDController>().dropDown = &list;
    MenuWidgets::Label(box, "Note", {Anchor::TopLeft, {kControlX, 512}, {700, 60}}, "settings.note",
                       "Choices are saved at once. The volume is kept when you leave with Back.",
                       kSmall, TextAnchor::UpperLeft, kMuted);
}
