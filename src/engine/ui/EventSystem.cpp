/*
 * Turns pointer positions into calls on UI handlers. A press raycasts the laid-out nodes and
 * records who took it in pointers_; later moves and the release go to that recorded handler, not
 * to whatever lies under the pointer by then. PointerDown, PointerMove and PointerUp pass Admit
 * before acting, which feeds the tap and drops outside input during a replay, and then raise
 * depth_ so that calls made from inside a handler count as nested.
 */
#include "engine/ui/EventSystem.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiLayout.h"

namespace {
// The first active handler in component order wins. The component is handed back as well because
// Live later asks it whether it is still enabled.
PointerHandler* HandlerOn(const GameObject& go, Component** component) {
    for (const auto& c : go.components()) {
        if (!c->isActiveAndEnabled()) continue;
        if (auto* h = dynamic_cast<PointerHandler*>(c.get())) {
            *component = c.get();
            return h;
        }
    }
    return nullptr;
}

bool IsTarget(const GameObject& go, glm::vec2 local, const UiRect& rect) {
    for (const auto& c : go.components()) {
        if (!c->isActiveAndEnabled()) continue;
        if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->HitTest(local, rect)) return true;
        if (auto* h = dynamic_cast<PointerHandler*>(c.get()); h && h->HitTest(local, rect))
            return true;
    }
    return false;
}
}  // namespace

EventSystem& EventSystem::Get() {
    // Never destroyed: components may outlive any static at process exit.
    static EventSystem* system = new EventSystem();
    return *system;
}

// The node list is walked backwards, so a later node hides an earlier one.
EventSystem::Hit EventSystem::Raycast(glm::vec2 pixels) const {
    const std::vector<UiNode> nodes = UiLayout::Build();
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
        const UiNode& n = *it;
        if (!n.blocksRaycasts) continue;
        const glm::vec2 canvasPoint = n.canvas->ScreenToCanvas(pixels);
        // The point is carried back into the node's own space, so a rotated or scaled rectangle is
        // tested as a plain upright one.
        const glm::vec2 local = glm::vec2(glm::inverse(n.toCanvas) * glm::vec3(canvasPoint, 1.0f));
        if (!n.local.Contains(local) || !IsTarget(*n.object, local, n.local)) continue;
        Hit hit;
        hit.object = n.object;
        // A target that is not interactable still ends the search: the press counts as over the
        // UI, but nothing beneath receives it.
        if (!n.interactable) return hit;
        // The climb ends above the canvas object, so the canvas itself is still asked for a
        // handler.
        const Transform* stop = n.canvas->transform().parent();
        for (const Transform* t = &n.object->transform(); t && t != stop; t = t->parent()) {
            if (PointerHandler* h = HandlerOn(t->gameObject(), &hit.handlerComponent)) {
                hit.handler = h;
                break;
            }
        }
        return hit;
    }
    return {};
}

PointerEvent EventSystem::Event(int id, const Pointer& p, glm::vec2 pixels) const {
    PointerEvent e;
    e.pointerId = id;
    e.position = pixels;
    e.delta = pixels - p.position;
    e.pressPosition = p.pressPosition;
    e.touch = p.touch;
    return e;
}

PointerHandler* EventSystem::Live(int id, Pointer& p) {
    if (!p.handler) return nullptr;
    if (p.component && p.component->isActiveAndEnabled()) return p.handler;
    PointerHandler* gone = p.handler;
    // Cleared before the call, so the cancel is sent once even if more moves arrive for this
    // pointer.
    p.handler = nullptr;
    p.component = nullptr;
    gone->OnPointerCancel(id);
    return nullptr;
}

// A nested call skips the tap because replaying the outer event makes it happen again. Events fed
// by a replay also skip it, so they are not recorded a second time.
bool EventSystem::Admit(PointerKind kind, int id, glm::vec2 pixels, bool touch) {
    if (depth_ > 0) return true;
    if (replaying_ && feeding_ == 0) return false;
    if (tap_ && feeding_ == 0) tap_(kind, id, pixels, touch);
    return true;
}

void EventSystem::PointerDown(int id, glm::vec2 pixels, bool touch) {
    if (!Admit(PointerKind::Down, id, pixels, touch)) return;
    // Raised before the implied release below, which therefore counts as nested and stays out of
    // the recording.
    const Nested nested(depth_);
    if (pointers_.count(id)) PointerUp(id, pixels);  // the release was never reported
    const Hit hit = Raycast(pixels);
    Pointer p;
    p.handler = hit.handler;
    p.component = hit.handlerComponent;
    p.position = p.pressPosition = pixels;
    p.touch = touch;
    p.overUi = hit.object != nullptr;
    // Stored before the handler runs, so the handler can already query or cancel its own pointer.
    pointers_[id] = p;
    if (hit.handler) hit.handler->OnPointerDown(Event(id, p, pixels));
}

void EventSystem::PointerMove(int id, glm::vec2 pixels) {
    auto it = pointers_.find(id);
    if (it == pointers_.end()) return;
    if (!Admit(PointerKind::Move, id, pixels, it->second.touch)) return;
    const Nested nested(depth_);
    Pointer& p = it->second;
    // Built before the new position is stored; afterwards delta would come out as zero.
    const PointerEvent e = Event(id, p, pixels);
    p.position = pixels;
    if (PointerHandler* h = Live(id, p)) h->OnDrag(e);
}

void EventSystem::PointerUp(int id, glm::vec2 pixels) {
    auto it = pointers_.find(id);
    if (it == pointers_.end()) return;
    if (!Admit(PointerKind::Up, id, pixels, it->second.touch)) return;
    const Nested nested(depth_);
    // Copied and erased first: the handler sees the pointer as already up, and may press it again
    // without disturbing this release.
    Pointer p = it->second;
    pointers_.erase(it);
    PointerHandler* h = Live(id, p);
    if (!h) return;
    const PointerEvent e = Event(id, p, pixels);
    // A fresh raycast has to resolve to the same handler, so something that now covers it makes
    // this false.
    const bool over = Raycast(pixels).handler == h;
    h->OnPointerUp(e, over);
}

void EventSystem::CancelPointer(int id) {
    auto it = pointers_.find(id);
    if (it == pointers_.end()) return;
    Pointer p = it->second;
    pointers_.erase(it);
    if (p.handler) p.handler->OnPointerCancel(id);
}

void EventSystem::CancelAll() {
    while (!pointers_.empty()) CancelPointer(pointers_.begin()->first);
}

bool EventSystem::PressedOverUi(int id) const {
    auto it = pointers_.find(id);
    return it != pointers_.end() && it->second.overUi;
}

PointerHandler* EventSystem::Owner(int id) const {
    auto it = pointers_.find(id);
    return it == pointers_.end() ? nullptr : it->second.handler;
}

// The entries stay in the map, so the pointers still count as down; they just have no owner to
// call.
void EventSystem::Forget(PointerHandler* handler) {
    for (auto& [id, p] : pointers_)
        if (p.handler == handler) {
            p.handler = nullptr;
            p.component = nullptr;
        }
}

PointerHandler::~PointerHandler() {
    EventSystem::Get().Forget(this);
}
