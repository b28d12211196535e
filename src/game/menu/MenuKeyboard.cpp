/*
 * Turns key, button and d-pad presses into a change of focus, a simulated tap or a click on a back
 * button, then redraws the highlight, all once per frame from Update. The shared state is focus_:
 * Move chooses it, Press taps it, and ShowHighlight drops it once its widget can no longer be
 * used. The widgets come from a fresh layout pass whenever they are needed, and focus_ is
 * dereferenced only after it has been matched against that pass, so a widget that has left the
 * screen is not touched through an old pointer.
 */
#include "game/menu/MenuKeyboard.h"

#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiLayout.h"

namespace {
constexpr float kSliderStep = 0.1f;   // of the slider's range per key press
constexpr float kFrameMargin = 5.0f;  // canvas units the highlight stands out around a widget

// Depth-first search that gives up on a branch as soon as its root is inactive, so a hidden button
// of the same name is passed over.
GameObject* FindActive(Transform& root, const std::string& name) {
    if (!root.gameObject().activeInHierarchy()) return nullptr;
    if (root.gameObject().name() == name) return &root.gameObject();
    for (Transform* child : root.children())
        if (GameObject* found = FindActive(*child, name)) return found;
    return nullptr;
}
}  // namespace

// Lists the widgets a key may reach now, in layout order. A widget has to pass both the layout's
// flags and its own enabled and interactable state before the raycast is tried.
std::vector<MenuKeyboard::Candidate> MenuKeyboard::Candidates() const {
    std::vector<Candidate> out;
    const std::vector<UiNode> nodes = UiLayout::Build();
    EventSystem& events = EventSystem::Get();
    for (const UiNode& n : nodes) {
        if (!n.interactable || !n.blocksRaycasts) continue;
        Selectable* widget = n.object->GetComponent<Selectable>();
        if (!widget || !widget->isActiveAndEnabled() || !widget->interactable()) continue;
        const glm::vec2 centre = glm::vec2(n.toCanvas * glm::vec3(n.local.center(), 1.0f));
        const glm::vec2 pixels = n.canvas->CanvasToScreen(centre);
        // Only what a tap at its centre would reach: nothing covers it.
        if (events.Raycast(pixels).handlerComponent != widget) continue;
        out.push_back({widget, centre, pixels});
    }
    return out;
}

// Reports a push once, as the axis crosses 0.5 in either direction. Readings of 0, 0.7, 0.9 give
// 0, 1, 0, and the axis must fall back to 0.5 or below before it can give 1 again. It has to run
// every frame, because previous is what tells a new push from a held one.
int MenuKeyboard::Direction(const char* axis, float& previous) const {
    const float v = Input::GetAxisRaw(axis);
    const int edge = (v > 0.5f && previous <= 0.5f) ? 1 : (v < -0.5f && previous >= -0.5f) ? -1 : 0;
    previous = v;
    return edge;
}

void MenuKeyboard::Update() {
    // Cleared before the keys are read, so a key pressed in the same frame can still set a new
    // focus.
    if (Input::GetMouseButtonDown(0) || Input::touchCount() > 0) focus_ = nullptr;
    glm::vec2 move(0.0f);
    if (Input::GetButtonDown("Forward")) move.y -= 1;
    if (Input::GetButtonDown("Back")) move.y += 1;
    if (Input::GetButtonDown("Left")) move.x -= 1;
    if (Input::GetButtonDown("Right")) move.x += 1;
    move.x += static_cast<float>(Direction("Xbox Dpad X", dpadX_));
    // Canvas y grows downwards, so the d-pad's value is subtracted where the x axis is added.
    // Opposite presses cancel to zero and cause no move.
    move.y -= static_cast<float>(Direction("Xbox Dpad Y", dpadY_));
    if (move != glm::vec2(0.0f)) Move(move);
    if (Input::GetButtonDown("Jump")) Press();
    if (Input::GetButtonDown("Pause")) Back();
    // Runs last so the frame drawn reflects whatever the keys above changed.
    ShowHighlight();
}

void MenuKeyboard::Move(glm::vec2 direction) {
    const std::vector<Candidate> all = Candidates();
    if (all.empty()) {
        focus_ = nullptr;
        return;
    }
    const Candidate* current = nullptr;
    for (const Candidate& c : all)
        if (c.widget == focus_) current = &c;
    if (!current) {
        // The first key press picks the widget nearest the top-left.
        const Candidate* best = &all.front();
        // Height counts four times as much as x. A widget at (400, 100) scores 200 and loses to
        // one at (100, 150), which scores 175.
        for (const Candidate& c : all)
            if (c.centre.y + c.centre.x * 0.25f < best->centre.y + best->centre.x * 0.25f)
                best = &c;
        focus_ = best->widget;
        return;
    }
    // A purely horizontal press adjusts the slider and keeps the focus on it, so only a press with
    // a vertical part leaves it. With a range of 0 to 50, one press asks for a change of 5.
    if (auto* slider = dynamic_cast<Slider*>(focus_);
        slider && direction.x != 0 && direction.y == 0) {
        slider->SetValue(slider->value() +
                         direction.x * kSliderStep * (slider->maxValue - slider->minValue));
        return;
    }
    // A key and the d-pad together can give a length of 2, and a diagonal 1.41. Normalizing keeps
    // the distances below in canvas units.
    const glm::vec2 dir = glm::normalize(direction);
    const Candidate* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (const Candidate& c : all) {
        if (c.widget == focus_) continue;
        const glm::vec2 d = c.centre - current->centre;
        const float along = glm::dot(d, dir);
        // Drops widgets behind the current one or level with it.
        if (along <= 1.0f) continue;
        const float across = std::fabs(d.x * dir.y - d.y * dir.x);
        // Sideways distance costs double, which favours widgets in line with the press. One 100
        // ahead and 40 aside scores 180 and loses to one 150 straight ahead.
        const float score = along + 2.0f * across;
        if (score < bestScore) {
            bestScore = score;
            best = &c;
        }
    }
    // With nothing in that direction the focus stays where it is; it does not wrap round.
    if (best) focus_ = best->widget;
}

void MenuKeyboard::Press() {
    for (const Candidate& c : Candidates()) {
        if (c.widget != focus_) continue;
        if (dynamic_cast<Slider*>(focus_)) return;  // a tap would jump it to its middle
        EventSystem& events = EventSystem::Get();
        events.PointerDown(kPointer, c.pixels, false);
        events.PointerUp(kPointer, c.pixels);
        return;
    }
    // The direction is not used here: since focus_ matched no candidate, Move picks its starting
    // widget, or clears the focus if there are none.
    Move({0.0f, 1.0f});  // nothing highlighted yet: the first press shows where it is
}

// Only the first active panel in backButtons is considered. The return comes even when its button
// is absent or disabled, so Back never acts on a panel beneath it.
void MenuKeyboard::Back() {
    for (const auto& [panel, buttonName] : backButtons) {
        if (!panel || !panel->activeInHierarchy()) continue;
        GameObject* found = FindActive(panel->transform(), buttonName);
        if (Button* b = found ? found->GetComponent<Button>() : nullptr; b && b->interactable())
            b->Click();
        return;
    }
}

void MenuKeyboard::ShowHighlight() {
    if (!highlight) return;
    bool shown = false;
    if (focus_) {
        // One layout pass finds where the highlighted widget is now.
        for (const UiNode& n : UiLayout::Build()) {
            if (n.object->GetComponent<Selectable>() != focus_) continue;
            if (!focus_->isActiveAndEnabled() || !focus_->interactable() || !n.interactable) break;
            // Both corners are transformed and then sorted by min and abs, so a mirrored widget
            // still gets a positive size. A 200 by 60 widget gets a 210 by 70 frame.
            const glm::vec2 a = glm::vec2(n.toCanvas * glm::vec3(n.local.min, 1.0f));
            const glm::vec2 b = glm::vec2(n.toCanvas * glm::vec3(n.local.max(), 1.0f));
            highlight->anchorMin = highlight->anchorMax = glm::vec2(0.0f);
            highlight->pivot = glm::vec2(0.0f);
            highlight->anchoredPosition = glm::min(a, b) - kFrameMargin;
            highlight->sizeDelta = glm::abs(b - a) + 2.0f * kFrameMargin;
            shown = true;
            break;
        }
        // Forgetting a vanished or disabled widget makes the next direction key start again from
        // the top-left.
        if (!shown) focus_ = nullptr;
    }
    highlight->gameObject().SetActive(shown);
}
