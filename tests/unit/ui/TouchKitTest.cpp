// The touch kit as a phone player meets it: sticks and zones answered through the named input,
// their hide and input switches, several fingers at once.
#include <cmath>
#include <fstream>

#include "UiFixture.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TouchController.h"
#include "engine/ui/TouchLayout.h"
#include "engine/ui/TouchStick.h"
#include "engine/ui/TouchZone.h"
#include "engine/ui/UiFactory.h"

class TouchKitTest : public UiFixture {
  protected:
    TouchController* kit = nullptr;

    void LoadKit(bool touch = true) {
        Load(
            [&](Scene& s) {
                Canvas& hud = UiFactory::CreateCanvas(s, "HUD");
                kit = &UiFactory::CreateTouchController(hud.transform());
            },
            touch);
    }
    // The middle of a control on screen, in pixels.
    static glm::vec2 At(const TouchControl& c) {
        return c.GetComponent<RectTransform>()->screenCenter();
    }
    size_t VerticesDrawn() {
        auto* ui = Engine::Get().GetModule<UiModule>();
        return ui->BuildBatch().vertices.size();
    }
};

TEST_F(TouchKitTest, stick_deflection_through_the_dead_zone) {
    LoadKit();
    TouchStick* stick = kit->GetStick(0);
    ASSERT_NE(stick, nullptr);
    const float r = stick->radius;  // canvas units = pixels on the reference screen
    const glm::vec2 start{200, 500};

    struct Case {
        float deflection;  // fraction of the radius, straight right
        float afterDeadZone;
    };
    for (const Case c : {Case{0.1f, 0.0f}, Case{0.2f, 0.0f}, Case{0.6f, 0.5f}, Case{1.0f, 1.0f},
                         Case{1.8f, 1.0f}}) {
        Down(1, start);  // a floating stick centres under the finger
        Move(1, start + glm::vec2(c.deflection * r, 0.0f));
        const glm::vec2 raw{Input::GetAxisRaw("Joystick Move X"),
                            Input::GetAxisRaw("Joystick Move Y")};
        const glm::vec2 v = Input::ApplyDeadZone(raw, 0.2f);
        EXPECT_NEAR(v.x, c.afterDeadZone, 1e-4) << "deflection " << c.deflection;
        EXPECT_NEAR(v.y, 0.0f, 1e-4);
        Up(1, start);
        EXPECT_EQ(Input::GetAxisRaw("Joystick Move X"), 0.0f);
    }

    // Up on the screen is forward; the direction survives the dead zone.
    Down(1, start);
    Move(1, start + glm::vec2(0.6f * r, -0.6f * r) / std::sqrt(2.0f));
    const glm::vec2 v = Input::ApplyDeadZone(
        {Input::GetAxisRaw("Joystick Move X"), Input::GetAxisRaw("Joystick Move Y")}, 0.2f);
    EXPECT_NEAR(v.x, 0.5f / std::sqrt(2.0f), 1e-4);
    EXPECT_NEAR(v.y, 0.5f / std::sqrt(2.0f), 1e-4);
}

TEST_F(TouchKitTest, planting_switches_turn_stick_0_and_zones_1_to_6_off_and_on) {
    LoadKit();
    ASSERT_GE(kit->zoneCount(), 8);
    auto planting = [&](bool on) {
        kit->GetStick(0)->SetHidden(!on);
        kit->GetStick(0)->SetInputEnabled(on);
        for (int i = 1; i <= 6; ++i) {
            kit->GetZone(i)->SetHidden(!on);
            kit->GetZone(i)->SetInputEnabled(on);
        }
    };
    TouchZone* fire = kit->GetZone(1);
    TouchZone* weapon = kit->GetZone(7);  // above 6: left alone
    EXPECT_EQ(kit->GetZone("Fire"), fire);
    const size_t allDrawn = VerticesDrawn();

    // A finger already on fire when planting starts lets go of it.
    Down(1, At(*fire));
    Frames(1);
    EXPECT_TRUE(Input::GetButton("Fire"));
    planting(false);
    EXPECT_FALSE(Input::GetButton("Fire"));
    Up(1, At(*fire));
    EXPECT_LT(VerticesDrawn(), allDrawn);

    // Off: touches on them reach nothing of theirs; zone 7 and the look zone still work.
    for (int i = 1; i <= 6; ++i) {
        TouchZone* z = kit->GetZone(i);
        Down(2, At(*z));
        EXPECT_FALSE(Input::GetButton(z->button)) << z->button;
        Up(2, At(*z));
    }
    Down(2, {200, 500});  // the stick's area
    Move(2, {300, 500});
    EXPECT_EQ(Input::GetAxisRaw("Joystick Move X"), 0.0f);
    Up(2, {300, 500});
    Down(2, At(*weapon));
    EXPECT_TRUE(Input::GetButton("Select Next Weapon"));
    Up(2, At(*weapon));
    Down(3, {900, 200});
    Move(3, {950, 200});
    Frames(1);
    EXPECT_GT(Input::GetAxisRaw("Mouse X"), 0.0f);
    Up(3, {950, 200});

    planting(true);
    EXPECT_EQ(VerticesDrawn(), allDrawn);
    Down(1, At(*fire));
    EXPECT_TRUE(Input::GetButton("Fire"));
    Up(1, At(*fire));
    Down(2, {200, 500});
    Move(2, {300, 500});
    EXPECT_GT(Input::GetAxisRaw("Joystick Move X"), 0.0f);
}

TEST_F(TouchKitTest, a_hidden_zone_with_input_on_still_works_and_fingers_are_independent) {
    LoadKit();
    TouchZone* look = kit->GetZone(0);
    EXPECT_TRUE(look->hidden());  // the look zone is invisible by default
    TouchZone* jump = kit->GetZone("Jump");
    jump->SetHidden(true);

    // Stick, look and jump with three fingers in one frame.
    Down(1, {200, 500});
    Move(1, {200, 410});
    Down(2, {900, 200});
    Move(2, {880, 230});
    Down(3, At(*jump));
    Frames(1);  // touches between frames belong to the next one
    EXPECT_GT(Input::GetAxisRaw("Joystick Move Y"), 0.9f);
    EXPECT_LT(Input::GetAxisRaw("Mouse X"), 0.0f);
    EXPECT_LT(Input::GetAxisRaw("Mouse Y"), 0.0f);
    EXPECT_TRUE(Input::GetButton("Jump"));
    EXPECT_TRUE(Input::GetButtonDown("Jump"));

    // Look is a per-frame movement: a finger that stays still stops turning.
    Frames(1);
    EXPECT_EQ(Input::GetAxisRaw("Mouse X"), 0.0f);
    EXPECT_TRUE(Input::GetButton("Jump"));
    EXPECT_FALSE(Input::GetButtonDown("Jump"));
    Up(3, At(*jump));
    Frames(1);
    EXPECT_TRUE(Input::GetButtonUp("Jump"));
    EXPECT_FALSE(Input::GetButton("Jump"));
    EXPECT_GT(Input::GetAxisRaw("Joystick Move Y"), 0.9f);  // the stick finger is still down
}

TEST_F(TouchKitTest, desktop_layout_builds_the_same_controls_but_neither_draws_nor_takes_them) {
    LoadKit(false);
    EXPECT_EQ(kit->layoutName(), "desktop");
    EXPECT_EQ(kit->zoneCount(), 10);
    EXPECT_EQ(VerticesDrawn(), 0u);
    Down(1, At(*kit->GetZone("Fire")));
    EXPECT_FALSE(Input::GetButton("Fire"));
    // The game's switches work the same on both layouts.
    kit->GetZone(1)->SetHidden(true);
    EXPECT_TRUE(kit->GetZone(1)->hidden());
}

TEST_F(TouchKitTest, a_bad_layout_entry_is_logged_by_field_and_falls_back_whole) {
    Log::Capture log;
    const std::string text = R"({
      "sticks": [{"name": "Move"}, {"name": "Second", "radius": -1}, 7],
      "zones": [
        {"name": "Look", "kind": "look", "stretch": [0.5, 0, 1, 1]},
        {"name": "Fire", "kind": "button", "button": "Fire", "anchor": [1, 1],
         "position": [-50, -50], "size": [200, 200]},
        {"name": "Jump", "kind": "button", "button": "Jmup", "size": [1, 1]},
        {"name": "Crouch", "kind": "button", "button": "Crouch", "radius": 3, "size": [90, 90]},
        {"name": "Extra", "kind": "button", "button": "Melee Attack", "size": [-5, 10]}
      ]})";
    const TouchLayout l = TouchLayout::Parse(text, "touch_layout.json", "phone");
    const TouchLayout defaults = TouchLayout::Defaults("phone");
    ASSERT_EQ(l.zones.size(), 5u);
    EXPECT_EQ(l.zones[1].size, glm::vec2(200.0f));  // good entries take their values
    // A fault anywhere in an entry keeps the whole default entry at its index.
    EXPECT_EQ(l.zones[2].button, "Jump");
    EXPECT_EQ(l.zones[2].size, defaults.zones[2].size);
    EXPECT_EQ(l.zones[4].button, "Reload");
    // An unknown key is reported but spoils nothing.
    EXPECT_EQ(l.zones[3].size, glm::vec2(90.0f));
    ASSERT_EQ(l.sticks.size(), 3u);
    EXPECT_FALSE(l.sticks[1].input);  // no default at this index: an inert placeholder
    EXPECT_FALSE(l.sticks[2].input);
    for (const char* line : {
             "touch_layout.json: /zones/2/button: unknown button 'Jmup'",
             "touch_layout.json: /zones/2: bad entry (\"Jump\"); using the default entry",
             "touch_layout.json: /zones/3/radius: unknown key, ignored",
             "touch_layout.json: /zones/4/size: must not be negative",
             "touch_layout.json: /zones/4: bad entry (\"Extra\"); using the default entry",
             "touch_layout.json: /sticks/1/radius: must be above 0 (is -1)",
             "touch_layout.json: /sticks/1: bad entry (\"Second\"); using an unused placeholder",
             "touch_layout.json: /sticks/2: expected an object",
             "touch_layout.json: /sticks/2: bad entry; using an unused placeholder",
         })
        EXPECT_EQ(log.Count(line), 1u) << line;
    EXPECT_EQ(log.Lines().size(), 9u);
    // Huge numbers, an empty list and a wrong switch are refused too, and the defaults stay.
    log.Clear();
    const TouchLayout huge = TouchLayout::Parse(
        R"({"layouts": {"phone": {"shown": "yes"}}, "sticks": [],
            "zones": [{"name": "Look", "kind": "look", "stretch": [0, 0, 1e308, 1]}]})",
        "touch_layout.json", "phone");
    EXPECT_TRUE(huge.shown);
    EXPECT_EQ(huge.sticks.size(), 1u);
    EXPECT_EQ(huge.zones[0].area, defaults.zones[0].area);
    EXPECT_EQ(log.Count("touch_layout.json: /layouts/phone/shown: expected true or false"), 1u);
    EXPECT_EQ(log.Count("touch_layout.json: /sticks: must not be empty"), 1u);
    EXPECT_EQ(log.Count("touch_layout.json: /zones/0/stretch/2: must be from -100000 to 100000"),
              1u);
}

TEST_F(TouchKitTest, the_built_in_layout_is_the_shipped_file_and_reads_without_a_fault) {
    Log::Capture log;
    const TouchLayout phone = TouchLayout::Defaults("phone");
    const TouchLayout desktop = TouchLayout::Defaults("desktop");
    const TouchLayout file = TouchLayout::Load(TouchController::kDefaultLayout, "phone");
    EXPECT_EQ(log.Lines().size(), 0u);
    EXPECT_TRUE(phone.shown && phone.input);
    EXPECT_FALSE(desktop.shown || desktop.input);
    ASSERT_FALSE(phone.sticks.empty());
    ASSERT_EQ(file.zones.size(), phone.zones.size());
    for (size_t i = 0; i < file.zones.size(); ++i) {
        EXPECT_EQ(file.zones[i].name, phone.zones[i].name);
        EXPECT_EQ(file.zones[i].button, phone.zones[i].button);
        EXPECT_EQ(file.zones[i].position, phone.zones[i].position);
    }
}
