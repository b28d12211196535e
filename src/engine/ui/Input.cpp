/*
 * Keeps the game's input in one static State and answers queries by name. Each source writes into
 * its own slot: a button is held while at least one source holds it, and an axis is the sum over
 * the sources. Edges are frame stamps compared with Time::frameCount, so they expire by
 * themselves. A frame goes through BeginFrame, the input events, FinishFrame, which publishes
 * motion and eases keys, then the game's reads and EndFrame. While replaying, the named button and
 * axis getters read the replay tables instead.
 */
#include "engine/ui/Input.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

#include "engine/core/Time.h"
#include "engine/render/Screen.h"
#include "engine/ui/InputBindings.h"

namespace {
constexpr int kSources = Input::kSourceCount;

struct ButtonState {
    std::array<int, kSources> holders{};  // presses not yet released, per source
    bool held = false;
    bool releaseDeferred = false;  // let go in the frame it was pressed: release next frame
    // The stamps start at -1, meaning no edge yet.
    int64_t downFrame = -1;
    int64_t upFrame = -1;
};

// An axis adds up three kinds of input: level stays until it is set again, motion lasts one frame,
// and the key counts give a target that keySmoothed eases toward.
struct AxisState {
    std::array<float, kSources> level{};    // held values (sticks, triggers, scripts)
    std::array<float, kSources> pending{};  // motion gathered this frame, not yet published
    std::array<float, kSources> motion{};   // motion of the frame being played
    int keyPositive = 0, keyNegative = 0;   // keyboard keys held toward +1 / -1
    float keySpeed = 3.0f;                  // easing of key input, units per second
    float keySmoothed = 0.0f;
};

struct MouseButton {
    bool held = false;
    int64_t downFrame = -1;
    int64_t upFrame = -1;
};

struct ReplayButton {
    bool held = false, down = false, up = false;
};

struct State {
    // std::less<> lets a string_view be looked up without building a string first.
    std::map<std::string, ButtonState, std::less<>> buttons;
    bool replaying = false;
    std::map<std::string, ReplayButton, std::less<>> replayButtons;
    std::map<std::string, std::pair<float, float>, std::less<>> replayAxes;  // value, raw
    std::map<std::string, AxisState, std::less<>> axes;
    // The game's names, from the built-in bindings until the loaded ones add theirs.
    std::vector<std::string> knownButtons = InputBindings::Defaults().actionButtons();
    std::vector<std::string> knownAxes = InputBindings::Defaults().actionAxes();
    std::array<MouseButton, 5> mouse{};
    glm::vec2 mousePosition{0.0f};
    std::vector<Touch> touches;
    bool touchMode = false;
    bool cursorLocked = false;
    // Between the end of one frame and the event phase of the next (a host or a test calling
    // the console): input then belongs to the coming frame, which is the first to read it.
    bool frameOver = false;
};

// Built on first use, which is also when the default bindings are read for the known names.
State& S() {
    static State state;
    return state;
}

int Index(InputSource s) {
    return static_cast<int>(s);
}

// Creates the entry when it is missing, so the setters use it while the getters only search. Map
// nodes do not move, so the reference holds until Reset clears the map.
ButtonState& Button(std::string_view name) {
    auto& buttons = S().buttons;
    auto it = buttons.find(name);
    if (it == buttons.end()) it = buttons.emplace(std::string(name), ButtonState{}).first;
    return it->second;
}

AxisState& Axis(std::string_view name) {
    auto& axes = S().axes;
    auto it = axes.find(name);
    if (it == axes.end()) it = axes.emplace(std::string(name), AxisState{}).first;
    return it->second;
}

// The frame an edge arriving now belongs to: this one, or the next once this one is over.
int64_t EdgeFrame() {
    // A press that arrives after EndFrame of frame 10 is stamped 11. Stamped 10, it would have
    // expired before the game read it.
    return S().frameOver ? Time::frameCount + 1 : Time::frameCount;
}

// Brings held and the edges up to date after a holder changed.
void Refresh(ButtonState& b) {
    const bool anyHolder =
        std::any_of(b.holders.begin(), b.holders.end(), [](int n) { return n > 0; });
    const int64_t frame = EdgeFrame();
    if (anyHolder) {
        // A new press before the deferred release lands cancels that release: the button stays
        // held and gets no second down edge.
        b.releaseDeferred = false;
        if (!b.held) {
            b.held = true;
            b.downFrame = frame;
        }
    } else if (b.held && !b.releaseDeferred) {
        // Pressed and let go within one frame: held stays true and BeginFrame finishes the
        // release, so a tap in frame 10 reads as down in 10 and up in 11.
        if (b.downFrame == frame) {
            b.releaseDeferred = true;
        } else {
            b.held = false;
            b.upFrame = frame;
        }
    }
}

// Several keys for one direction still count as 1, and opposite keys cancel to 0.
float Digital(const AxisState& a) {
    return static_cast<float>((a.keyPositive > 0 ? 1 : 0) - (a.keyNegative > 0 ? 1 : 0));
}

// The sum is not clamped: a full stick and a held key together give 2.
float RawOf(const AxisState& a) {
    float sum = Digital(a);
    for (int i = 0; i < kSources; ++i) sum += a.level[i] + a.motion[i];
    return sum;
}

// An ended touch stays in the list until the next BeginFrame, so it is skipped here in case its
// finger id is already in use again.
Touch* FindTouch(int fingerId) {
    for (Touch& t : S().touches)
        if (t.fingerId == fingerId && t.phase != TouchPhase::Ended) return &t;
    return nullptr;
}

// The platform's top-left pixels → the bottom-left ones the game reads.
glm::vec2 FromTopLeft(glm::vec2 p) {
    // On a screen 720 high, y 100 from the top becomes 620 from the bottom.
    return {p.x, static_cast<float>(Screen::height()) - p.y};
}

template <typename List>
bool Contains(const List& list, std::string_view name) {
    return std::find(list.begin(), list.end(), name) != list.end();
}
}  // namespace

namespace {
// A name the replay has not set reads as released, just as an unset axis reads as zero.
const ReplayButton* Replayed(std::string_view name) {
    static const ReplayButton kReleased;
    auto it = S().replayButtons.find(name);
    return it == S().replayButtons.end() ? &kReleased : &it->second;
}

std::pair<float, float> ReplayedAxis(std::string_view name) {
    auto it = S().replayAxes.find(name);
    return it == S().replayAxes.end() ? std::pair<float, float>{0.0f, 0.0f} : it->second;
}
}  // namespace

bool Input::GetButton(std::string_view name) {
    if (S().replaying) return Replayed(name)->held;
    auto it = S().buttons.find(name);
    return it != S().buttons.end() && it->second.held;
}

bool Input::GetButtonDown(std::string_view name) {
    if (S().replaying) return Replayed(name)->down;
    auto it = S().buttons.find(name);
    return it != S().buttons.end() && it->second.downFrame == Time::frameCount;
}

bool Input::GetButtonUp(std::string_view name) {
    if (S().replaying) return Replayed(name)->up;
    auto it = S().buttons.find(name);
    return it != S().buttons.end() && it->second.upFrame == Time::frameCount;
}

float Input::GetAxis(std::string_view name) {
    if (S().replaying) return ReplayedAxis(name).first;
    auto it = S().axes.find(name);
    if (it == S().axes.end()) return 0.0f;
    const AxisState& a = it->second;
    // Swaps the raw key part for the eased one and leaves sticks and motion as they are. A held
    // key eased to 0.3 plus a stick at 0.5 gives 1.5 - 1 + 0.3 = 0.8.
    return RawOf(a) - Digital(a) + a.keySmoothed;
}

float Input::GetAxisRaw(std::string_view name) {
    if (S().replaying) return ReplayedAxis(name).second;
    auto it = S().axes.find(name);
    return it == S().axes.end() ? 0.0f : RawOf(it->second);
}

void Input::SetButton(std::string_view name, bool down) {
    SetHeldFrom(InputSource::Script, name, down);
}

// Refresh defers a release made in the frame of the press, so the tap can still be seen. If a
// script already holds the button, the first call changes nothing and the second ends that hold.
void Input::TapButton(std::string_view name) {
    SetHeldFrom(InputSource::Script, name, true);
    SetHeldFrom(InputSource::Script, name, false);
}

void Input::SetAxis(std::string_view name, float value) {
    SetAxisFrom(InputSource::Script, name, value);
}

// Presses are counted, so two keys of one source bound to the same button need two releases.
void Input::PressFrom(InputSource source, std::string_view name) {
    ButtonState& b = Button(name);
    ++b.holders[Index(source)];
    Refresh(b);
}

void Input::ReleaseFrom(InputSource source, std::string_view name) {
    ButtonState& b = Button(name);
    int& n = b.holders[Index(source)];
    // A release with no matching press, such as one that follows ReleaseAll, is ignored; a
    // negative count would swallow the next press.
    if (n > 0) --n;
    Refresh(b);
}

void Input::SetHeldFrom(InputSource source, std::string_view name, bool held) {
    auto it = S().buttons.find(name);
    // Letting go of a name that was never pressed does not create an entry.
    if (!held && it == S().buttons.end()) return;
    ButtonState& b = it == S().buttons.end() ? Button(name) : it->second;
    int& n = b.holders[Index(source)];
    if ((n > 0) == held) return;
    // Sets the state instead of counting, so a source can report it repeatedly. A count built up
    // by PressFrom for the same source drops to 0 in one call.
    n = held ? 1 : 0;
    Refresh(b);
}

void Input::SetAxisFrom(InputSource source, std::string_view name, float value) {
    // A NaN or infinity would spoil the sum for every source, so it is stored as 0.
    Axis(name).level[Index(source)] = std::isfinite(value) ? value : 0.0f;
}

void Input::AddAxisDelta(InputSource source, std::string_view name, float delta) {
    // Deltas within a frame add up in pending and cannot be read until FinishFrame publishes them.
    if (std::isfinite(delta)) Axis(name).pending[Index(source)] += delta;
}

void Input::PressAxisKey(std::string_view name, int direction, float speed) {
    AxisState& a = Axis(name);
    // The speed belongs to the axis, not the key, so the last positive one given applies to both
    // directions; zero or less keeps the current one.
    if (speed > 0.0f) a.keySpeed = speed;
    (direction > 0 ? a.keyPositive : a.keyNegative) += 1;
}

void Input::ReleaseAxisKey(std::string_view name, int direction) {
    AxisState& a = Axis(name);
    int& n = direction > 0 ? a.keyPositive : a.keyNegative;
    if (n > 0) --n;
}

void Input::ReleaseAll(InputSource source) {
    const int i = Index(source);
    for (auto& [name, b] : S().buttons) {
        if (b.holders[i] == 0) continue;
        b.holders[i] = 0;
        // Refresh decides the outcome: a button that another source still holds stays held, and
        // the others get their up edge.
        Refresh(b);
    }
    for (auto& [name, a] : S().axes) {
        a.level[i] = 0.0f;
        a.pending[i] = 0.0f;
        // keySmoothed is left alone, so the axis eases back to the centre instead of jumping
        // there.
        if (source == InputSource::Keyboard) a.keyPositive = a.keyNegative = 0;
    }
}

bool Input::IsKnownButton(std::string_view name) {
    return Contains(S().knownButtons, name);
}
bool Input::IsKnownAxis(std::string_view name) {
    return Contains(S().knownAxes, name);
}

void Input::AddKnownButton(std::string_view name) {
    if (!IsKnownButton(name)) S().knownButtons.emplace_back(name);
}

void Input::AddKnownAxis(std::string_view name) {
    if (!IsKnownAxis(name)) S().knownAxes.emplace_back(name);
}

const std::vector<std::string>& Input::knownButtons() {
    return S().knownButtons;
}
const std::vector<std::string>& Input::knownAxes() {
    return S().knownAxes;
}

glm::vec2 Input::mousePosition() {
    return S().mousePosition;
}

// The range check matches the size of the mouse array; other numbers read as not pressed. Mouse
// and touch getters do not look at the replay tables.
bool Input::GetMouseButton(int button) {
    return button >= 0 && button < 5 && S().mouse[button].held;
}
bool Input::GetMouseButtonDown(int button) {
    return button >= 0 && button < 5 && S().mouse[button].downFrame == Time::frameCount;
}
bool Input::GetMouseButtonUp(int button) {
    return button >= 0 && button < 5 && S().mouse[button].upFrame == Time::frameCount;
}

int Input::touchCount() {
    return static_cast<int>(S().touches.size());
}
const Touch& Input::GetTouch(int index) {
    // at() throws std::out_of_range for a bad index, so check touchCount first. The reference
    // lasts only until the touch list changes.
    return S().touches.at(static_cast<size_t>(index));
}
const std::vector<Touch>& Input::touches() {
    return S().touches;
}

bool Input::touchMode() {
    return S().touchMode;
}
void Input::SetTouchMode(bool touch) {
    S().touchMode = touch;
}
bool Input::cursorLocked() {
    return S().cursorLocked;
}
void Input::SetCursorLocked(bool locked) {
    S().cursorLocked = locked;
}

glm::vec2 Input::ApplyDeadZone(glm::vec2 stick, float deadzone) {
    const float length = glm::length(stick);
    // Written as a negation so that a NaN length also gives zero. The last test keeps the division
    // below from hitting zero.
    if (!(length >= deadzone) || length <= 0.0f || deadzone >= 1.0f) return glm::vec2(0.0f);
    // Rescaled so the output starts at 0 at the edge of the dead zone: with a zone of 0.2, a
    // length of 0.6 becomes 0.4 / 0.8 = 0.5. Lengths above 1 are not cut.
    return stick / length * ((length - deadzone) / (1.0f - deadzone));
}

// Time::frameCount must already hold the new frame's number, or the releases deferred from the
// last frame would wait another one.
void Input::BeginFrame() {
    State& s = S();
    const int64_t frame = Time::frameCount;
    s.frameOver = false;
    for (auto& [name, b] : s.buttons) {
        // A tap given between frames is held through the frame it was stamped for.
        if (!b.releaseDeferred || b.downFrame >= frame) continue;
        b.releaseDeferred = false;
        b.held = false;
        b.upFrame = frame;
    }
    for (auto& [name, a] : s.axes) a.motion.fill(0.0f);
    // Ended touches are dropped only now, so the game had the rest of the last frame to see that
    // phase.
    std::erase_if(s.touches, [](const Touch& t) { return t.phase == TouchPhase::Ended; });
    for (Touch& t : s.touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = glm::vec2(0.0f);
    }
}

void Input::FinishFrame(float dt) {
    for (auto& [name, a] : S().axes) {
        // Replaces the old motion instead of adding to it, so a mouse movement counts for one
        // frame.
        a.motion = a.pending;
        a.pending.fill(0.0f);
        const float target = Digital(a);
        // Reversing direction starts from the centre, as a released key would.
        if (target != 0.0f && a.keySmoothed * target < 0.0f) a.keySmoothed = 0.0f;
        // At speed 3 and a dt of 0.1 a held key reads 0.3, 0.6, 0.9 and then 1, since min and max
        // stop it at the target. A negative dt moves nothing.
        const float step = a.keySpeed * std::max(0.0f, dt);
        if (a.keySmoothed < target) {
            a.keySmoothed = std::min(target, a.keySmoothed + step);
        } else {
            a.keySmoothed = std::max(target, a.keySmoothed - step);
        }
    }
}

void Input::SetMousePosition(glm::vec2 pixels) {
    S().mousePosition = FromTopLeft(pixels);
}

void Input::SetMouseButton(int button, bool down) {
    if (button < 0 || button >= 5) return;
    MouseButton& m = S().mouse[button];
    // A repeated report of the same state must not stamp a new edge.
    if (m.held == down) return;
    m.held = down;
    (down ? m.downFrame : m.upFrame) = EdgeFrame();
}

void Input::TouchBegan(int fingerId, glm::vec2 pixels) {
    // A second start for a finger that is still down means its end was missed. The old touch is
    // closed and both stay listed until the next BeginFrame.
    if (Touch* t = FindTouch(fingerId)) t->phase = TouchPhase::Ended;
    S().touches.push_back(Touch{fingerId, FromTopLeft(pixels), glm::vec2(0.0f), TouchPhase::Began});
}

void Input::TouchMoved(int fingerId, glm::vec2 pixels) {
    Touch* t = FindTouch(fingerId);
    if (!t) return;
    const glm::vec2 p = FromTopLeft(pixels);
    // Adds up, so several moves in one frame give the whole distance.
    t->deltaPosition += p - t->position;
    t->position = p;
    // A touch that starts and moves in the same frame stays Began, so the game does not miss its
    // start.
    if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
}

void Input::TouchEnded(int fingerId, glm::vec2 pixels) {
    Touch* t = FindTouch(fingerId);
    if (!t) return;
    const glm::vec2 p = FromTopLeft(pixels);
    t->deltaPosition += p - t->position;
    t->position = p;
    t->phase = TouchPhase::Ended;
}

void Input::EndFrame() {
    S().frameOver = true;
}

// The known names and the touch mode survive; held input, edges, touches, the cursor lock and the
// replay tables do not.
void Input::Reset() {
    State& s = S();
    s.frameOver = false;
    s.buttons.clear();
    s.axes.clear();
    s.mouse = {};
    s.mousePosition = glm::vec2(0.0f);
    s.touches.clear();
    s.cursorLocked = false;
    s.replaying = false;
    s.replayButtons.clear();
    s.replayAxes.clear();
}

// Only switches which tables the getters read. Live input is still recorded underneath and shows
// again when the replay ends.
void Input::SetReplaying(bool replaying) {
    S().replaying = replaying;
}

bool Input::replaying() {
    return S().replaying;
}

void Input::SetReplayButton(std::string_view name, bool held, bool down, bool up) {
    auto it = S().replayButtons.find(name);
    if (it == S().replayButtons.end())
        it = S().replayButtons.emplace(std::string(name), ReplayButton{}).first;
    // down and up are plain flags here, not frame stamps, so they stay set until the next call for
    // that name.
    it->second = ReplayButton{held, down, up};
}

void Input::SetReplayAxis(std::string_view name, float value, float raw) {
    auto it = S().replayAxes.find(name);
    if (it == S().replayAxes.end())
        it = S().replayAxes.emplace(std::string(name), std::pair<float, float>{}).first;
    // value answers GetAxis and raw answers GetAxisRaw, so key easing is not worked out again in a
    // replay.
    it->second = {value, raw};
}
