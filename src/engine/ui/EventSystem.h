#pragma once
// Routes pointers (the mouse, each touch, the console's presses) to UI objects. A press goes to
// the topmost object under it that is a raycast target — a graphic with raycastTarget, or a
// pointer handler — and from there to the nearest pointer handler on that object or a parent.
// That handler owns the pointer until it is released: it gets the drags and the release.
// Several pointers are tracked at once, each with its own handler (multi-touch).
#include <functional>
#include <glm/glm.hpp>
#include <map>

#include "engine/ui/PointerHandler.h"

class Component;
class GameObject;

class EventSystem {
  public:
    static constexpr int kMousePointer = -1;
    static constexpr int kScriptPointer = -100;  // the console's `press`

    static EventSystem& Get();

    struct Hit {
        GameObject* object = nullptr;       // the topmost raycast target, null over nothing
        PointerHandler* handler = nullptr;  // who takes the press; null when nobody does
        Component* handlerComponent = nullptr;
    };
    // Lays the canvases out as they are now and finds what is under a point (pixels).
    Hit Raycast(glm::vec2 pixels) const;
    bool IsOverUi(glm::vec2 pixels) const { return Raycast(pixels).object != nullptr; }

    void PointerDown(int pointerId, glm::vec2 pixels, bool touch);
    void PointerMove(int pointerId, glm::vec2 pixels);
    void PointerUp(int pointerId, glm::vec2 pixels);
    // Ends a pointer with no release (its handler hears OnPointerCancel).
    void CancelPointer(int pointerId);
    void CancelAll();

    bool IsDown(int pointerId) const { return pointers_.count(pointerId) != 0; }
    // The pointer went down over a UI object (whether or not anything took it).
    bool PressedOverUi(int pointerId) const;
    PointerHandler* Owner(int pointerId) const;

    // A handler going away gives up its pointers.
    void Forget(PointerHandler* handler);

    // Recording and replays. The tap hears every pointer event from outside (the platform, the
    // console's `press`, scripts), not the ones the event system makes itself. While replaying,
    // those outside events are dropped, except the replay's own (between BeginFeed/EndFeed).
    enum class PointerKind { Down, Move, Up };
    using Tap = std::function<void(PointerKind kind, int pointerId, glm::vec2 pixels, bool touch)>;
    void SetTap(Tap tap) { tap_ = std::move(tap); }
    void SetReplaying(bool replaying) { replaying_ = replaying; }
    void BeginFeed() { ++feeding_; }
    void EndFeed() { --feeding_; }

  private:
    EventSystem() = default;
    // Whether an outside event goes ahead; the tap hears it. Nested calls always go ahead.
    bool Admit(PointerKind kind, int pointerId, glm::vec2 pixels, bool touch);
    struct Nested {
        explicit Nested(int& depth) : depth_(depth) { ++depth_; }
        ~Nested() { --depth_; }
        Nested(const Nested&) = delete;
        Nested& operator=(const Nested&) = delete;
        int& depth_;
    };
    Tap tap_;
    bool replaying_ = false;
    int feeding_ = 0;
    int depth_ = 0;
    struct Pointer {
        PointerHandler* handler = nullptr;
        Component* component = nullptr;
        glm::vec2 position{0.0f}, pressPosition{0.0f};
        bool touch = false;
        bool overUi = false;
    };
    // The owner, unless it has stopped taking pointers (inactive, disabled); then it is told.
    PointerHandler* Live(int pointerId, Pointer& p);
    PointerEvent Event(int pointerId, const Pointer& p, glm::vec2 pixels) const;

    std::map<int, Pointer> pointers_;
};
