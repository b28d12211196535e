/*
 * Translates SDL events and polled controller state into named buttons, axes and pointer events
 * for Input and the EventSystem. Handle sends each event to the method for its device, while
 * PollControllers reads the pads as a whole. Each press is tagged with its source, so that one
 * device can be released by itself. playing_, released_ and touch mode together decide in
 * ApplyLock whether the cursor is locked, and the lock in turn decides whether the mouse drives
 * the UI or the game.
 */
#include "engine/ui/SdlInput.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Input.h"

namespace {
// SDL's mouse buttons as the game counts them: 0 left, 1 right, 2 middle, 3-4 extra.
int GameButton(int sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        case SDL_BUTTON_X1:
            return 3;
        case SDL_BUTTON_X2:
            return 4;
        default:
            return -1;
    }
}

constexpr int kTouchMousePointer = 0;  // --touch: the mouse is finger 0
constexpr int kFingerBase = 1;         // real fingers after it

float AxisValue(SDL_GameController* c, int axis) {
    // The lowest raw value, -32768, comes out slightly below -1, hence the clamp.
    const float v =
        SDL_GameControllerGetAxis(c, static_cast<SDL_GameControllerAxis>(axis)) / 32767.0f;
    return std::clamp(v, -1.0f, 1.0f);
}
}  // namespace

SdlInput::SdlInput(InputBindings bindings) : bindings_(std::move(bindings)) {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return;  // headless: no devices to read
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        Log::Error("input: game controllers unavailable: {}", SDL_GetError());
        return;
    }
    for (int i = 0; i < SDL_NumJoysticks(); ++i) OpenController(i);
}

SdlInput::~SdlInput() {
    for (auto& [id, c] : controllers_) SDL_GameControllerClose(c);
    controllers_.clear();
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER)) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    if (Input::cursorLocked() && SDL_WasInit(SDL_INIT_VIDEO)) SDL_SetRelativeMouseMode(SDL_FALSE);
    Input::SetCursorLocked(false);
}

void SdlInput::Handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_MOUSEMOTION:
            // SDL also makes mouse events out of touches; Finger handles those, so without this
            // test a touch would count twice.
            if (e.motion.which != SDL_TOUCH_MOUSEID) Motion(e.motion);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.which != SDL_TOUCH_MOUSEID)
                MouseButton(e.button, e.type == SDL_MOUSEBUTTONDOWN);
            break;
        case SDL_MOUSEWHEEL:
            if (e.wheel.which != SDL_TOUCH_MOUSEID) {
                // A flipped wheel reports its sign reversed, so y -1 becomes 1 before the scale is
                // applied.
                const float notches = static_cast<float>(
                    e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y);
                Input::AddAxisDelta(InputSource::Mouse, "Mouse Scroll Wheel",
                                    notches * bindings_.MouseScale("Mouse Scroll Wheel"));
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (!e.key.repeat) Key(e.key, e.type == SDL_KEYDOWN);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            Finger(e.tfinger);
            break;
        case SDL_CONTROLLERDEVICEADDED:
            // Here which is a device index, but in the removal event below it is an instance id,
            // so the two methods take different numbers.
            OpenController(e.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            CloseController(e.cdevice.which);
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                // Keys released while another window has focus never reach us.
                Input::ReleaseAll(InputSource::Keyboard);
                Input::ReleaseAll(InputSource::Mouse);
                mouseFedNames_.fill(false);
                EventSystem::Get().CancelPointer(EventSystem::kMousePointer);
                // Gives the cursor up until a click on the game or a change through SetPlaying
                // clears released_.
                released_ = true;
                ApplyLock();
            }
            break;
        default:
            break;
    }
}

void SdlInput::Drain() {
    std::vector<SDL_Event> events;
    // The queue is emptied before any event is handled, so an event queued meanwhile waits for the
    // next Drain and cannot invalidate the loop.
    events.swap(queue_);
    for (const SDL_Event& e : events) Handle(e);
}

void SdlInput::Motion(const SDL_MouseMotionEvent& m) {
    const glm::vec2 pos = glm::vec2(m.x, m.y) * pixelRatio_;
    Input::SetMousePosition(pos);
    EventSystem& events = EventSystem::Get();
    // Decides whether the motion also becomes axis deltas: a locked cursor only looks, a free one
    // in play only points, and a free one outside play does both. In touch mode motion counts as a
    // finger drag and needs the left button.
    bool look = true;
    if (Input::touchMode()) {
        if (!(m.state & SDL_BUTTON_LMASK)) return;
        events.PointerMove(kTouchMousePointer, pos);
        Input::TouchMoved(kTouchMousePointer, pos);
        // A drag the touch kit or a widget owns is not also pointer movement.
        look = events.Owner(kTouchMousePointer) == nullptr;
    } else if (!Input::cursorLocked()) {
        events.PointerMove(EventSystem::kMousePointer, pos);
        look = !playing_;  // an unlocked cursor in play points at the HUD, it does not look
    }
    if (!look) return;
    Input::AddAxisDelta(InputSource::Mouse, "Mouse X",
                        static_cast<float>(m.xrel) * bindings_.MouseScale("Mouse X"));
    // SDL's y grows downwards, so the sign is turned: yrel -5, an upward move, adds 5 times the
    // scale.
    Input::AddAxisDelta(InputSource::Mouse, "Mouse Y",
                        -static_cast<float>(m.yrel) * bindings_.MouseScale("Mouse Y"));
}

// The raw button state is set wherever the press lands, but the bound names are pressed only when
// feed is true. mouseFedNames_ remembers that per slot, so the release undoes just what the press
// did, even if the lock or the pointer's place has changed in between.
void SdlInput::MouseButton(const SDL_MouseButtonEvent& b, bool down) {
    const int button = GameButton(b.button);
    const glm::vec2 pos = glm::vec2(b.x, b.y) * pixelRatio_;
    Input::SetMousePosition(pos);
    if (button >= 0) Input::SetMouseButton(button, down);
    EventSystem& events = EventSystem::Get();
    if (Input::touchMode()) {
        if (b.button != SDL_BUTTON_LEFT) return;
        if (down) {
            events.PointerDown(kTouchMousePointer, pos, true);
            Input::TouchBegan(kTouchMousePointer, pos);
        } else {
            events.PointerUp(kTouchMousePointer, pos);
            Input::TouchEnded(kTouchMousePointer, pos);
        }
        return;
    }
    const size_t slot = std::min<size_t>(b.button, mouseFedNames_.size() - 1);
    if (down) {
        // A locked cursor always feeds. With a free one, a left press goes to the UI first; other
        // buttons feed only outside play and away from the UI.
        bool feed = Input::cursorLocked();
        if (!feed && b.button == SDL_BUTTON_LEFT) {
            events.PointerDown(EventSystem::kMousePointer, pos, false);
            if (!events.PressedOverUi(EventSystem::kMousePointer)) {
                if (playing_) {
                    // A click on the game itself takes the cursor back; it does not fire.
                    released_ = false;
                    ApplyLock();
                } else {
                    feed = true;
                }
            }
        } else if (!feed && !playing_) {
            feed = !events.IsOverUi(pos);
        }
        if (feed) {
            mouseFedNames_[slot] = true;
            for (const std::string& name : bindings_.ButtonsForMouse(b.button))
                Input::PressFrom(InputSource::Mouse, name);
        }
        return;
    }
    // Losing focus or taking the lock may have cancelled this press, so the release goes out only
    // if the pointer is still down.
    if (b.button == SDL_BUTTON_LEFT && events.IsDown(EventSystem::kMousePointer))
        events.PointerUp(EventSystem::kMousePointer, pos);
    if (mouseFedNames_[slot]) {
        mouseFedNames_[slot] = false;
        for (const std::string& name : bindings_.ButtonsForMouse(b.button))
            Input::ReleaseFrom(InputSource::Mouse, name);
    }
}

void SdlInput::Key(const SDL_KeyboardEvent& k, bool down) {
    const int sc = static_cast<int>(k.keysym.scancode);
    for (const std::string& name : bindings_.ButtonsForKey(sc)) {
        if (down) {
            Input::PressFrom(InputSource::Keyboard, name);
        } else {
            Input::ReleaseFrom(InputSource::Keyboard, name);
        }
    }
    for (const auto& [axis, keys] : bindings_.keyAxes()) {
        const int dir = sc == keys.positive ? 1 : sc == keys.negative ? -1 : 0;
        if (dir == 0) continue;
        if (down) {
            Input::PressAxisKey(axis, dir, keys.speed);
        } else {
            Input::ReleaseAxisKey(axis, dir);
        }
    }
    if (down && k.keysym.scancode == SDL_SCANCODE_ESCAPE && playing_) {
        released_ = true;
        ApplyLock();
    }
}

// Gives a finger the lowest free number from kFingerBase, kept until Finger erases it: with 1 and
// 2 in use, lifting 1 makes 1 the next number handed out. Without create an unknown finger gets
// -1, so a move or lift with no known start is ignored.
int SdlInput::FingerSlot(SDL_FingerID finger, bool create) {
    if (auto it = fingers_.find(finger); it != fingers_.end()) return it->second;
    if (!create) return -1;
    int slot = kFingerBase;
    while (std::any_of(fingers_.begin(), fingers_.end(),
                       [slot](const auto& kv) { return kv.second == slot; }))
        ++slot;
    fingers_[finger] = slot;
    return slot;
}

void SdlInput::Finger(const SDL_TouchFingerEvent& f) {
    const glm::vec2 pos = glm::vec2(f.x, f.y) * screen_;
    EventSystem& events = EventSystem::Get();
    const int slot = FingerSlot(f.fingerId, f.type == SDL_FINGERDOWN);
    if (slot < 0) return;
    if (f.type == SDL_FINGERDOWN) {
        events.PointerDown(slot, pos, true);
        Input::TouchBegan(slot, pos);
    } else if (f.type == SDL_FINGERMOTION) {
        events.PointerMove(slot, pos);
        Input::TouchMoved(slot, pos);
        if (events.Owner(slot) == nullptr) {
            // Dividing by pixelRatio_ matches the units of the mouse's xrel, so one scale serves
            // both: dx 0.01 on a screen_ width of 2000 with a ratio of 2 gives 20 / 2 = 10.
            const glm::vec2 d = glm::vec2(f.dx, f.dy) * screen_ / pixelRatio_;
            Input::AddAxisDelta(InputSource::Mouse, "Mouse X",
                                d.x * bindings_.MouseScale("Mouse X"));
            Input::AddAxisDelta(InputSource::Mouse, "Mouse Y",
                                -d.y * bindings_.MouseScale("Mouse Y"));
        }
    } else {
        events.PointerUp(slot, pos);
        Input::TouchEnded(slot, pos);
        fingers_.erase(f.fingerId);
    }
}

void SdlInput::SetPlaying(bool playing) {
    // Repeating the current value must not clear released_, or it would lock a cursor the player
    // has freed with Escape.
    if (playing == playing_) return;
    playing_ = playing;
    released_ = false;
    ApplyLock();
}

// Call this after changing playing_ or released_; it does nothing if the wanted state already
// holds.
void SdlInput::ApplyLock() {
    const bool want = playing_ && !released_ && !Input::touchMode();
    if (want == Input::cursorLocked()) return;
    // Once locked, Motion sends the UI no more moves, so a press in progress is cancelled first.
    if (want) EventSystem::Get().CancelPointer(EventSystem::kMousePointer);
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_SetRelativeMouseMode(want ? SDL_TRUE : SDL_FALSE);
    Input::SetCursorLocked(want);
}

void SdlInput::OpenController(int deviceIndex) {
    if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER) || !SDL_IsGameController(deviceIndex)) return;
    SDL_GameController* c = SDL_GameControllerOpen(deviceIndex);
    if (!c) return;
    const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
    // Opening a pad that is already open adds a reference in SDL, so the extra one is closed again
    // and the map keeps one per instance id.
    if (controllers_.count(id)) {
        SDL_GameControllerClose(c);
        return;
    }
    controllers_[id] = c;
    const char* name = SDL_GameControllerName(c);
    Log::Debug("input: controller connected: {}", name ? name : "unnamed");
}

void SdlInput::CloseController(SDL_JoystickID id) {
    auto it = controllers_.find(id);
    if (it == controllers_.end()) return;
    SDL_GameControllerClose(it->second);
    controllers_.erase(it);
    // Whatever it held is let go; the others are read again on the next poll.
    Input::ReleaseAll(InputSource::Gamepad);
    padHeld_.clear();
    Log::Debug("input: controller disconnected");
}

// held gathers the names that are down on any pad through any bound button, so a name stays held
// until the last of them is let go. Comparing it with padHeld_, the list from the previous poll,
// shows which names to release.
void SdlInput::PollControllers() {
    if (controllers_.empty() && padHeld_.empty()) return;
    std::vector<std::string> held;
    for (const auto& [name, codes] : bindings_.buttons())
        for (const InputBindings::Code& code : codes) {
            if (code.device != InputBindings::Code::Pad) continue;
            bool down = false;
            for (const auto& [id, c] : controllers_)
                down = down || SDL_GameControllerGetButton(
                                   c, static_cast<SDL_GameControllerButton>(code.code));
            if (down && std::find(held.begin(), held.end(), name) == held.end())
                held.push_back(name);
        }
    for (const std::string& name : padHeld_)
        if (std::find(held.begin(), held.end(), name) == held.end())
            Input::SetHeldFrom(InputSource::Gamepad, name, false);
    for (const std::string& name : held) Input::SetHeldFrom(InputSource::Gamepad, name, true);
    padHeld_ = std::move(held);

    // The pads' contributions are added and then clamped: two sticks at 0.8 give 1.6, sent as 1. A
    // negative axis.axis marks a pair of buttons instead, where pressing both cancels to 0.
    for (const auto& [name, axis] : bindings_.padAxes()) {
        float v = 0.0f;
        for (const auto& [id, c] : controllers_) {
            if (axis.axis >= 0) {
                v += AxisValue(c, axis.axis) * axis.sign;
            } else {
                SDL_GameController* pad = c;  // structured bindings cannot be captured in C++20
                auto pressed = [pad](int b) {
                    return SDL_GameControllerGetButton(pad,
                                                       static_cast<SDL_GameControllerButton>(b));
                };
                v +=
                    (pressed(axis.positive) ? 1.0f : 0.0f) - (pressed(axis.negative) ? 1.0f : 0.0f);
            }
        }
        Input::SetAxisFrom(InputSource::Gamepad, name, std::clamp(v, -1.0f, 1.0f));
    }
}
