#pragma once
// Which keys, mouse buttons and controller inputs answer which named button or axis. Read from
// data/input/bindings.json over built-in defaults (that same file, embedded at build time); an
// entry with an unknown name or a bad value is logged as "file: /json/pointer: reason" and that
// entry keeps its default; unknown keys are reported and ignored. The names of the buttons and axes
// are the game's: they come from the file's "actions" section, the engine knows none of them.
//
// File shape (every section optional):
//   { "actions":  { "buttons": ["Fire", "Jump", ...], "axes": ["Joystick Move X", ...] },
//     "keyboard": { "Fire": ["Mouse Left"], "Sprint": ["Left Shift"], ... },
//     "mouse":    { "Mouse X": 0.1, "Mouse Y": 0.1, "Mouse Scroll Wheel": 0.1 },
//     "keyAxes":  { "<axis>": {"positive": "D", "negative": "A", "speed": 3} },
//     "gamepad":  { "buttons": { "Jump": ["a"], ... },
//                   "axes": { "Joystick Move Y": "-lefty",
//                             "Xbox Dpad X": {"positive": "dpright", "negative": "dpleft"} } } }
// Key names are SDL's ("W", "Space", "Left Shift", "Escape", "1"); mouse buttons are "Mouse Left",
// "Mouse Right", "Mouse Middle"; controller names are SDL's ("a", "leftshoulder", "leftx" ...),
// an axis with a leading '-' reads inverted.
#include <map>
#include <string>
#include <vector>

class JsonObject;

class InputBindings {
  public:
    struct PadAxis {
        int axis = -1;  // SDL_GameControllerAxis, or -1 for a button pair
        float sign = 1.0f;
        int positive = -1;  // SDL_GameControllerButton giving +1
        int negative = -1;  // ... and -1
    };
    struct KeyAxis {
        int positive = 0, negative = 0;  // SDL scancodes (0: none)
        float speed = 3.0f;              // units per second of easing
    };

    static const InputBindings& Defaults();
    static InputBindings Load(const std::string& path);  // relative paths are under data/
    static InputBindings Parse(const std::string& text, const std::string& fileName);

    // Names bound to one key (SDL scancode), mouse button (SDL_BUTTON_*) or controller button.
    const std::vector<std::string>& ButtonsForKey(int scancode) const;
    const std::vector<std::string>& ButtonsForMouse(int button) const;
    const std::vector<std::string>& ButtonsForPad(int button) const;
    const std::map<std::string, PadAxis>& padAxes() const { return padAxes_; }
    const std::map<std::string, KeyAxis>& keyAxes() const { return keyAxes_; }
    float MouseScale(const std::string& axis) const;  // axis units per pixel or wheel notch
    // The named buttons and axes the bindings know, in file order.
    const std::vector<std::string>& actionButtons() const { return actionButtons_; }
    const std::vector<std::string>& actionAxes() const { return actionAxes_; }
    bool HasAxis(const std::string& name) const;

    // The button → input table, for building the reverse maps.
    struct Code {
        enum Device { Key, Mouse, Pad } device;
        int code;
    };
    const std::map<std::string, std::vector<Code>>& buttons() const { return buttons_; }

  private:
    static InputBindings ParseOnto(InputBindings base, const std::string& text,
                                   const std::string& fileName);
    // Each reads its section of the file's root object, if there.
    void ReadActions(JsonObject& root);
    void ReadMouse(JsonObject& root);
    void ReadKeyAxes(JsonObject& root);
    void ReadGamepad(JsonObject& root);
    void Index();
    std::vector<std::string> actionButtons_, actionAxes_;
    std::map<std::string, std::vector<Code>> buttons_;
    std::map<std::string, PadAxis> padAxes_;
    std::map<std::string, KeyAxis> keyAxes_;
    std::map<std::string, float> mouseScale_;
    std::map<int, std::vector<std::string>> byKey_, byMouse_, byPad_;
};
