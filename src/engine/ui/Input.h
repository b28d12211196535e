#pragma once
// The game's named buttons and axes ("Fire", "Jump", "Joystick Move X", "Mouse X" ...), answered
// from every source at once: the touch kit, keyboard and mouse, game controllers, and scripts
// (the console's `input` command, or game code calling SetButton).
//
// A button is held while any source holds it. Pressed and released edges belong to the frame
// they happen in (Time::frameCount): input arriving in the event phase is seen by that frame's
// Update. A press released within the frame it began (a tap) stays held for that frame and is
// released in the next, so a quick tap is never lost.
//
// Axes: GetAxisRaw is the sum of every source this frame; GetAxis is the same with keyboard
// contributions eased in and out (units per second set by the binding), as a stick would move.
// Pointer axes ("Mouse X", "Mouse Y", "Mouse Scroll Wheel") are per-frame movements.
//
// mousePosition and touch positions are pixels with the origin at the bottom-left of the window,
// like Camera's screen points, so Camera::ScreenPointToRay takes them as they are. (The UI's own
// pointer events and rectangles use the top-left origin of its draw list.)
#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <string_view>
#include <vector>

enum class TouchPhase { Began, Moved, Stationary, Ended };

struct Touch {
    int fingerId = 0;
    glm::vec2 position{0.0f};       // pixels, bottom-left origin
    glm::vec2 deltaPosition{0.0f};  // pixels moved this frame, +y up
    TouchPhase phase = TouchPhase::Began;
};

enum class InputSource { Keyboard, Mouse, Gamepad, Touch, Script };

class Input {
  public:
    static constexpr int kSourceCount = 5;

    static bool GetButton(std::string_view name);
    static bool GetButtonDown(std::string_view name);  // pressed this frame
    static bool GetButtonUp(std::string_view name);    // released this frame
    static float GetAxis(std::string_view name);
    static float GetAxisRaw(std::string_view name);

    // Script feeding: a button held until released, an axis level kept until changed.
    static void SetButton(std::string_view name, bool down);
    static void TapButton(std::string_view name);  // down this frame, up next frame
    static void SetAxis(std::string_view name, float value);

    // Feeding by the engine's sources. Press/Release count holders (two keys bound to one
    // name); SetHeldFrom sets a source's state outright (polled controllers).
    static void PressFrom(InputSource source, std::string_view name);
    static void ReleaseFrom(InputSource source, std::string_view name);
    static void SetHeldFrom(InputSource source, std::string_view name, bool held);
    static void SetAxisFrom(InputSource source, std::string_view name, float value);
    // A movement for this frame (mouse motion, a look drag); summed until the frame is finished.
    static void AddAxisDelta(InputSource source, std::string_view name, float delta);
    // Keyboard keys driving an axis: +1 / -1 while held, eased at `speed` units per second.
    static void PressAxisKey(std::string_view name, int direction, float speed);
    static void ReleaseAxisKey(std::string_view name, int direction);
    // Drops everything a source holds (a window losing focus, a controller unplugged).
    static void ReleaseAll(InputSource source);

    // The names the game reads; scripts and bindings are checked against these.
    static bool IsKnownButton(std::string_view name);
    static bool IsKnownAxis(std::string_view name);
    static void AddKnownButton(std::string_view name);
    static void AddKnownAxis(std::string_view name);
    static const std::vector<std::string>& knownButtons();
    static const std::vector<std::string>& knownAxes();

    // Pointer and touches, as the platform reports them.
    static glm::vec2 mousePosition();
    static bool GetMouseButton(int button);  // 0 left, 1 right, 2 middle
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static int touchCount();
    static const Touch& GetTouch(int index);  // index < touchCount()
    static const std::vector<Touch>& touches();

    // --touch: mouse clicks act as touches and the phone layout is used.
    static bool touchMode();
    static void SetTouchMode(bool touch);
    // Relative mouse look: the cursor is hidden and held while the game is being played.
    static bool cursorLocked();

    // A stick's 2-vector after a dead zone: zero below `deadzone`, otherwise the direction with
    // its length mapped from [deadzone, 1] onto [0, 1] (0.2 → 0, 0.6 → 0.5, 1 → 1 at 0.2).
    static glm::vec2 ApplyDeadZone(glm::vec2 stick, float deadzone);

    // Engine use: the event phase begins (deferred releases land, per-frame motion clears) and
    // ends (per-frame motion is published, axes eased over dt seconds).
    static void BeginFrame();
    static void FinishFrame(float dt);
    // The frame is over: buttons pressed or let go from now until the next BeginFrame are
    // stamped for the next frame, so its game logic sees them as this frame's edges.
    static void EndFrame();
    // Positions from the platform, pixels with the top-left origin of its events.
    static void SetMousePosition(glm::vec2 pixels);
    static void SetMouseButton(int button, bool down);
    static void TouchBegan(int fingerId, glm::vec2 pixels);
    static void TouchMoved(int fingerId, glm::vec2 pixels);
    static void TouchEnded(int fingerId, glm::vec2 pixels);
    static void SetCursorLocked(bool locked);
    // Forgets every state (tests, a new game in the same process). Known names stay.
    static void Reset();

    // A replay: while on, the named buttons and axes answer only from what SetReplayButton and
    // SetReplayAxis last gave (the recording's frame); every live source is ignored.
    static void SetReplaying(bool replaying);
    static bool replaying();
    static void SetReplayButton(std::string_view name, bool held, bool down, bool up);
    static void SetReplayAxis(std::string_view name, float value, float raw);
};
