// Buttons, sliders, toggles and dropdowns driven the way a player (or a script) drives them:
// pointer presses at screen positions, and the console's press.
#include <map>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/UiFactory.h"

namespace {
// A screen whose buttons all call one handler with their names, as the game's menus do: the
// handler maps names to actions and does nothing for a name it does not know.
struct MenuScreen {
    std::vector<std::string> done;
    int handlerCalls = 0;
    void BtnClick(const std::string& name) {
        ++handlerCalls;
        static const std::map<std::string, std::string> table = {{"btnPlay", "play"},
                                                                 {"btnQuit", "quit"}};
        if (auto it = table.find(name); it != table.end()) done.push_back(it->second);
    }
};
}  // namespace

class WidgetTest : public UiFixture {
  protected:
    MenuScreen screen;
    Canvas* canvas = nullptr;

    Button& AddButton(const std::string& name, glm::vec2 position) {
        Button& b = UiFactory::CreateButton(canvas->transform(), name,
                                            {Anchor::TopLeft, position, {200, 80}}, name);
        b.onClickName = [this](const std::string& n) { screen.BtnClick(n); };
        return b;
    }
};

TEST_F(WidgetTest, press_by_name_calls_the_handler_with_the_name_and_unknown_names_do_nothing) {
    Load([&](Scene& s) {
        canvas = &UiFactory::CreateCanvas(s, "Menu");
        AddButton("btnPlay", {100, 100});
        AddButton("btnQuit", {100, 300});
        AddButton("btnSecret", {100, 500});
    });

    EXPECT_EQ(Run("press btnPlay"), "pressed btnPlay");
    EXPECT_EQ(screen.done, (std::vector<std::string>{"play"}));

    // The handler hears a name it has no entry for, and nothing happens.
    EXPECT_EQ(Run("press btnSecret"), "pressed btnSecret");
    EXPECT_EQ(screen.handlerCalls, 2);
    EXPECT_EQ(screen.done, (std::vector<std::string>{"play"}));

    EXPECT_EQ(Run("press btnNope"), "no button btnNope");
    EXPECT_EQ(Run("press btnQuit"), "pressed btnQuit");
    EXPECT_EQ(screen.done, (std::vector<std::string>{"play", "quit"}));
}

TEST_F(WidgetTest, a_click_is_a_release_inside_the_button_that_was_pressed) {
    Button* play = nullptr;
    Load([&](Scene& s) {
        canvas = &UiFactory::CreateCanvas(s, "Menu");
        play = &AddButton("btnPlay", {100, 100});  // covers (100,100)-(300,180)
        AddButton("btnQuit", {100, 300});
    });
    const glm::vec2 inside{150, 140}, outside{150, 240}, onQuit{150, 340};

    Down(0, inside);
    EXPECT_TRUE(play->isPressed());
    Up(0, outside);  // slid off before letting go
    Down(0, outside);
    Up(0, inside);  // pressed elsewhere, released here
    Down(0, inside);
    Move(0, onQuit);
    Up(0, onQuit);  // dragged onto another button
    EXPECT_TRUE(screen.done.empty());

    Down(0, inside);
    Move(0, outside);
    Move(0, inside);  // wandered off and came back
    Up(0, inside);
    EXPECT_EQ(screen.done, (std::vector<std::string>{"play"}));

    play->SetInteractable(false);
    EXPECT_EQ(Run("press btnPlay"), "press btnPlay: not interactable");
    Down(0, inside);
    Up(0, inside);
    EXPECT_EQ(screen.done.size(), 1u);
}

TEST_F(WidgetTest, the_topmost_object_takes_the_press_and_hidden_panels_take_nothing) {
    GameObject* overlay = nullptr;
    int levelChosen = -1;
    Load([&](Scene& s) {
        canvas = &UiFactory::CreateCanvas(s, "Menu");
        Button& level = AddButton("btnLevel", {100, 100});
        level.onClickName = nullptr;
        level.clickArg = 4;
        level.onClickInt = [&](int n) { levelChosen = n; };
        // A later sibling draws over it: a dialog panel with its own background.
        RectTransform& panel =
            UiFactory::CreatePanel(canvas->transform(), "Dialog", {0, 0, 0, 0.5f});
        overlay = &panel.gameObject();
    });

    EXPECT_EQ(Run("press btnLevel"), "press btnLevel: covered by Dialog, which took the press");
    EXPECT_EQ(levelChosen, -1);

    overlay->SetActive(false);
    EXPECT_EQ(Run("press btnLevel"), "pressed btnLevel");
    EXPECT_EQ(levelChosen, 4);

    // A locked canvas group: the press lands on the button, which ignores it.
    levelChosen = -1;
    canvas->gameObject().AddComponent<CanvasGroup>().interactable = false;
    EXPECT_EQ(Run("press btnLevel"), "press btnLevel: not interactable");
    EXPECT_EQ(levelChosen, -1);
}

TEST_F(WidgetTest, slider_follows_a_drag_and_reports_each_change) {
    Slider* slider = nullptr;
    std::vector<float> changes;
    Load([&](Scene& s) {
        canvas = &UiFactory::CreateCanvas(s, "Settings");
        // 400 wide from x = 200: x 300 is a quarter of the way.
        slider =
            &UiFactory::CreateSlider(canvas->transform(), "Sensitivity",
                                     {Anchor::TopLeft, {200, 300}, {400, 40}}, 0.0f, 8.0f, 2.0f);
        slider->onValueChanged = [&](float v) { changes.push_back(v); };
    });

    Down(0, {300, 320});
    EXPECT_FLOAT_EQ(slider->value(), 2.0f);  // pressed where it already was: no change
    Move(0, {500, 310});
    Move(0, {900, 330});  // past the end, and off the slider: still dragging
    Move(0, {100, 330});
    Up(0, {100, 330});
    Move(0, {400, 320});  // released: no longer follows
    EXPECT_EQ(changes, (std::vector<float>{6.0f, 8.0f, 0.0f}));
    EXPECT_FLOAT_EQ(slider->value(), 0.0f);
    // The fill and handle show the value.
    EXPECT_FLOAT_EQ(slider->fillRect->anchorMax.x, 0.0f);

    slider->wholeNumbers = true;
    Down(0, {333, 320});  // 2.66 rounds to 3
    Up(0, {333, 320});
    EXPECT_FLOAT_EQ(slider->value(), 3.0f);
    EXPECT_FLOAT_EQ(slider->handleRect->anchorMin.x, 3.0f / 8.0f);
}

TEST_F(WidgetTest, dropdown_raises_its_event_only_when_the_value_changes) {
    Dropdown* dd = nullptr;
    std::vector<int> changes;
    Load([&](Scene& s) {
        canvas = &UiFactory::CreateCanvas(s, "Settings");
        dd = &UiFactory::CreateDropdown(canvas->transform(), "Language",
                                        {Anchor::TopLeft, {100, 100}, {300, 50}},
                                        {"English", "Chinese", "Japanese", "Korean", "Spanish"});
        dd->onValueChanged = [&](int v) { changes.push_back(v); };
    });

    dd->SetValue(0);  // already 0
    EXPECT_TRUE(changes.empty());
    dd->SetValue(3);
    dd->SetValue(3);
    EXPECT_EQ(changes, (std::vector<int>{3}));
    EXPECT_EQ(dd->captionText->text, "Korean");

    // Through the list: open it, choose an item; choosing the shown item changes nothing.
    EXPECT_EQ(Run("press Language"), "pressed Language");
    EXPECT_TRUE(dd->expanded());
    EXPECT_EQ(Run("press \"Language item 1\""), "pressed Language item 1");
    EXPECT_FALSE(dd->expanded());
    Run("press Language");
    Run("press \"Language item 1\"");
    EXPECT_EQ(changes, (std::vector<int>{3, 1}));
    EXPECT_EQ(dd->captionText->text, "Chinese");

    // A press outside the open list closes it without choosing.
    Run("press Language");
    Down(0, {1000, 600});
    Up(0, {1000, 600});
    EXPECT_FALSE(dd->expanded());
    Frames(1);
    EXPECT_EQ(Run("press \"Language item 2\""), "no button Language item 2");

    dd->SetValue(99);  // out of range: the last option
    EXPECT_EQ(dd->value(), 4);
    EXPECT_EQ(changes, (std::vector<int>{3, 1, 4}));
}

TEST_F(WidgetTest, toggles_flip_on_click_and_a_group_keeps_one_on) {
    Toggle* low = nullptr;
    Toggle* high = nullptr;
    std::vector<std::string> events;
    Load([&](Scene& s) {
        canvas = &UiFactory::CreateCanvas(s, "Settings");
        auto& group = canvas->gameObject().AddComponent<ToggleGroup>();
        low = &UiFactory::CreateToggle(canvas->transform(), "Low",
                                       {Anchor::TopLeft, {100, 100}, {300, 50}}, "Low", true);
        high = &UiFactory::CreateToggle(canvas->transform(), "High",
                                        {Anchor::TopLeft, {100, 200}, {300, 50}}, "High");
        for (Toggle* t : {low, high}) {
            t->group = &group;
            t->onValueChanged = [&events, t](bool on) {
                events.push_back(t->name() + (on ? " on" : " off"));
            };
        }
    });

    Run("press High");
    EXPECT_TRUE(high->isOn());
    EXPECT_FALSE(low->isOn());
    EXPECT_FALSE(low->graphic->enabled());  // the check mark follows
    Run("press High");                      // the one that is on stays on
    EXPECT_TRUE(high->isOn());
    EXPECT_EQ(events, (std::vector<std::string>{"Low off", "High on"}));
}

TEST_F(WidgetTest, ui_tree_lists_the_active_widgets_with_their_kinds) {
    GameObject* hidden = nullptr;
    Load([&](Scene& s) {
        canvas = &UiFactory::CreateCanvas(s, "Menu");
        AddButton("btnPlay", {100, 100});
        hidden = &AddButton("btnHidden", {100, 300}).gameObject();
        hidden->SetActive(false);
    });
    Run("ui tree");
    const auto& out = Console::Get().output();
    std::string all;
    for (const auto& line : out) all += line + "\n";
    EXPECT_NE(all.find("Menu [Canvas]\n"), std::string::npos) << all;
    EXPECT_NE(all.find("  btnPlay [Image, Button]\n"), std::string::npos) << all;
    EXPECT_NE(all.find("    Label [Text \"btnPlay\"]\n"), std::string::npos) << all;
    EXPECT_EQ(all.find("btnHidden"), std::string::npos) << all;
}

TEST_F(WidgetTest, layout_scales_the_reference_canvas_to_the_screen_height) {
    Button* corner = nullptr;
    Load([&](Scene& s) {
        canvas = &UiFactory::CreateCanvas(s, "Hud");
        // 100 units in from the bottom-right corner.
        corner = &UiFactory::CreateButton(canvas->transform(), "btnPasue",
                                          {Anchor::BottomRight, {-100, -100}, {80, 80}}, "");
        corner->onClickName = [this](const std::string& n) { screen.BtnClick(n); };
    });
    // A wide phone screen: 2400×1080 is scale 1.5 and a 1600×720 canvas.
    Screen::SetSize(2400, 1080);
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1.5f);
    const glm::vec2 centre{2400 - 1.5f * 140, 1080 - 1.5f * 140};
    Down(3, centre);
    Up(3, centre);
    EXPECT_EQ(screen.handlerCalls, 1);
    auto* rt = corner->GetComponent<RectTransform>();
    EXPECT_NEAR(rt->screenCenter().x, centre.x, 1e-3);
    EXPECT_NEAR(rt->screenCenter().y, centre.y, 1e-3);
}
