// The named input layer: edges per frame, several sources at once, the console's feeding, and
// the keyboard, mouse and bindings path from SDL events.
#include <SDL2/SDL.h>

#include <algorithm>

#include "UiFixture.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/InputBindings.h"
#include "engine/ui/SdlInput.h"

namespace {
SDL_Event Key(SDL_Scancode sc, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = sc;
    return e;
}

SDL_Event Click(Uint8 button, bool down, int x = 640, int y = 360) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event Motion(int dx, int dy) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = 640 + dx;
    e.motion.y = 360 + dy;
    e.motion.xrel = dx;
    e.motion.yrel = dy;
    return e;
}

bool Has(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// What game logic saw of the jump button in the last frame's Update.
struct JumpProbe : Component {
    bool held = false, down = false, up = false;
    void Update() override {
        held = Input::GetButton("Jump");
        down = Input::GetButtonDown("Jump");
        up = Input::GetButtonUp("Jump");
    }
};
}  // namespace

using InputTest = UiFixture;

TEST_F(InputTest, edges_belong_to_one_frame_and_a_tap_is_never_lost) {
    JumpProbe* probe = nullptr;
    Load([&](Scene& s) { probe = &s.CreateGameObject("probe").AddComponent<JumpProbe>(); });
    struct Step {
        const char* what;
        bool held, down, up;
    };
    auto expect = [&](const Step& s) {
        EXPECT_EQ(probe->held, s.held) << s.what;
        EXPECT_EQ(probe->down, s.down) << s.what;
        EXPECT_EQ(probe->up, s.up) << s.what;
    };

    // Console lines run between frames (a host, a test): the next frame is the one that sees
    // them, as its own edges.
    EXPECT_EQ(Run("input Jump tap"), "input Jump tap");
    Frames(1);
    expect({"tap frame", true, true, false});
    Frames(1);
    expect({"frame after the tap", false, false, true});
    Frames(1);
    expect({"later", false, false, false});

    // Held by a key and by a script: released only when both let go.
    Input::PressFrom(InputSource::Keyboard, "Jump");
    Run("input Jump down");
    Frames(1);
    expect({"pressed", true, true, false});
    Input::ReleaseFrom(InputSource::Keyboard, "Jump");
    Frames(1);
    expect({"script still holds", true, false, false});
    Run("input Jump up");
    Frames(1);
    expect({"both let go", false, false, true});
}

TEST_F(InputTest, console_input_checks_names_and_holds_axes) {
    Load([](Scene&) {});
    EXPECT_EQ(Run("input Fier down"), "input: no button 'Fier'");
    EXPECT_FALSE(Input::GetButton("Fier"));
    EXPECT_EQ(Run("input Fire sideways"), "input Fire: expected down, up or tap");
    EXPECT_EQ(Run("input \"Joystick Move Y\" 0.75"), "input Joystick Move Y = 0.75");
    Frames(3);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Joystick Move Y"), 0.75f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Joystick Move Y"), 0.75f);  // analogue: no easing
    EXPECT_EQ(
        Run("input \"Joystick Move Y\" fast"),
        "input: argument 2 must be a finite number (is 'fast'); usage: input NAME down|up|tap | "
        "input AXIS VALUE");
}

TEST_F(InputTest, keyboard_axes_ease_in_and_out_while_raw_jumps) {
    Load([](Scene&) {});
    Input::PressAxisKey("Joystick Move X", +1, 3.0f);  // 3 units per second
    Frames(6);                                         // 0.1 s
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Joystick Move X"), 1.0f);
    EXPECT_NEAR(Input::GetAxis("Joystick Move X"), 0.3f, 1e-4);
    Frames(60);
    EXPECT_FLOAT_EQ(Input::GetAxis("Joystick Move X"), 1.0f);
    Input::ReleaseAxisKey("Joystick Move X", +1);
    Input::PressAxisKey("Joystick Move X", -1, 3.0f);
    Frames(3);  // reversing starts from the centre
    EXPECT_NEAR(Input::GetAxis("Joystick Move X"), -0.15f, 1e-4);
}

class SdlInputTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Time::Reset();
        Input::Reset();
    }
    void TearDown() override { Input::Reset(); }
    // One frame's worth: events, then the frame's state settles.
    void Frame(SdlInput& in, std::initializer_list<SDL_Event> events) {
        ++Time::frameCount;
        Input::BeginFrame();
        for (const SDL_Event& e : events) in.Handle(e);
        Input::FinishFrame(1.0f / 60.0f);
    }
};

TEST_F(SdlInputTest, a_bad_binding_entry_logs_one_line_and_keeps_its_default) {
    Log::Capture log;
    const InputBindings b = InputBindings::Parse(R"({
        "keyboard": {"Sprint": ["Lft Shift"], "Jump": ["J"], "Fier": ["F"], "Crouch": "C"},
        "gamepad": {"buttons": {"Reload": ["xx"]}, "axes": {"Xbox R Trigger": "rightrigger"}},
        "mouse": {"Mouse X": "fast", "Mouse Y": 1e308, "Mouse Scroll Wheel": -1},
        "keyAxes": {"Joystick Move X": {"positive": "D", "negative": "A", "speed": []}},
        "mice": {}
    })",
                                                 "bindings.json");
    for (const char* line : {
             "bindings.json: /keyboard/Sprint/0: unknown key 'Lft Shift'; keeping the default "
             "(Left Shift)",
             "bindings.json: /keyboard/Fier: no button of that name; entry ignored",
             "bindings.json: /keyboard/Crouch: must be a non-empty list of key names; keeping "
             "the default (C)",
             "bindings.json: /gamepad/buttons/Reload/0: unknown controller button 'xx'",
             "bindings.json: /gamepad/axes/Xbox R Trigger: unknown controller axis "
             "'rightrigger'; keeping the default",
             "bindings.json: /mouse/Mouse X: expected a number",
             "bindings.json: /mouse/Mouse Y: must be from 0 to 1000",
             "bindings.json: /mouse/Mouse Scroll Wheel: must not be negative",
             "bindings.json: /keyAxes/Joystick Move X/speed: expected a number",
             "bindings.json: /mice: unknown key, ignored",
         })
        EXPECT_EQ(log.Count(line), 1u) << line;
    EXPECT_EQ(log.Lines().size(), 10u);

    EXPECT_TRUE(Has(b.ButtonsForPad(SDL_CONTROLLER_BUTTON_X), "Reload"));
    EXPECT_TRUE(Has(b.ButtonsForKey(SDL_SCANCODE_C), "Crouch"));
    EXPECT_EQ(b.padAxes().at("Xbox R Trigger").axis, SDL_CONTROLLER_AXIS_TRIGGERRIGHT);
    EXPECT_FLOAT_EQ(b.MouseScale("Mouse X"), 0.1f);
    EXPECT_FLOAT_EQ(b.MouseScale("Mouse Y"), 0.1f);
    EXPECT_FLOAT_EQ(b.MouseScale("Mouse Scroll Wheel"), 0.1f);

    // Played through key events: the bad entry answers its default key, the good one its new.
    SdlInput in(b);
    Frame(in, {Key(SDL_SCANCODE_LSHIFT, true), Key(SDL_SCANCODE_J, true),
               Key(SDL_SCANCODE_SPACE, true)});
    EXPECT_TRUE(Input::GetButton("Sprint"));
    EXPECT_TRUE(Input::GetButton("Jump"));
    Frame(in, {Key(SDL_SCANCODE_J, false)});
    EXPECT_FALSE(Input::GetButton("Jump"));  // Space no longer jumps
}

TEST_F(SdlInputTest, button_names_come_from_the_bindings_data) {
    Log::Capture log;
    // The built-in bindings are the shipped file: its names and keys, read without a fault.
    const InputBindings& builtIn = InputBindings::Defaults();
    EXPECT_TRUE(Has(builtIn.ButtonsForKey(SDL_SCANCODE_0), "Select Weapon 0"));
    EXPECT_TRUE(Has(builtIn.ButtonsForMouse(SDL_BUTTON_RIGHT), "Zoom"));
    EXPECT_TRUE(Has(builtIn.actionButtons(), "Fire Mode"));  // named, bound to nothing
    EXPECT_TRUE(Input::IsKnownButton("Fire Mode"));
    // A file may name a new button and bind it in the same breath.
    const InputBindings b = InputBindings::Parse(
        R"({"actions": {"buttons": ["Wave"]}, "keyboard": {"Wave": ["K"]}})", "bindings.json");
    EXPECT_TRUE(Has(b.ButtonsForKey(SDL_SCANCODE_K), "Wave"));
    EXPECT_TRUE(Has(b.ButtonsForKey(SDL_SCANCODE_W), "Forward"));  // the rest stays
    EXPECT_EQ(log.Lines().size(), 0u);
}

TEST_F(SdlInputTest, mouse_look_is_relative_while_playing_and_esc_lets_the_cursor_go) {
    SdlInput in(InputBindings::Defaults());
    // In the menus the mouse moves the pointer; its motion still reads as Mouse X/Y.
    Frame(in, {Motion(10, 20)});
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Mouse X"), 1.0f);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Mouse Y"), -2.0f);  // moving down looks down
    Frame(in, {});
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Mouse X"), 0.0f);

    in.SetPlaying(true);
    EXPECT_TRUE(Input::cursorLocked());
    Frame(in, {Click(SDL_BUTTON_LEFT, true), Motion(-5, 0)});
    EXPECT_TRUE(Input::GetButtonDown("Fire"));
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Mouse X"), -0.5f);
    Frame(in, {Click(SDL_BUTTON_LEFT, false), Key(SDL_SCANCODE_ESCAPE, true)});
    EXPECT_TRUE(Input::GetButtonUp("Fire"));
    EXPECT_TRUE(Input::GetButtonDown("Pause"));
    EXPECT_FALSE(Input::cursorLocked());

    // Let go: the mouse points and does not look; a click on the game takes it back, unfired.
    Frame(in, {Key(SDL_SCANCODE_ESCAPE, false), Motion(30, 0)});
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Mouse X"), 0.0f);
    Frame(in, {Click(SDL_BUTTON_LEFT, true)});
    EXPECT_TRUE(Input::cursorLocked());
    EXPECT_FALSE(Input::GetButton("Fire"));
    Frame(in, {Click(SDL_BUTTON_LEFT, false)});
    EXPECT_FALSE(Input::GetButtonUp("Fire"));

    in.SetPlaying(false);  // paused: the cursor is free for the pause menu
    EXPECT_FALSE(Input::cursorLocked());
}
