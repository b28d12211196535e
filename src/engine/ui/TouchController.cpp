/*
 * Turns a layout into live child objects and keeps them in two lists whose order is the layout's,
 * which is what the index lookups rely on. Build replaces the whole set, so pointers got from
 * GetStick or GetZone before it must not be used after. The kit-wide flags held here are read back
 * by each control through its controller pointer, and muting or disabling the kit also lets go of
 * whatever the controls hold.
 */
#include "engine/ui/TouchController.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/ui/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TouchLayout.h"
#include "engine/ui/TouchStick.h"
#include "engine/ui/TouchZone.h"

namespace {
// A function-local static is built on first use, so the list exists whoever asks first. It owns
// none of the controllers.
std::vector<TouchController*>& Active() {
    static std::vector<TouchController*> list;
    return list;
}

void Place(RectTransform& rt, const TouchControlSpec& s) {
    if (s.stretch) {
        // The anchors carry the whole area and the zero sizeDelta adds nothing: area (0, 0, 0.5,
        // 1) covers the left half of the parent at any size.
        rt.anchorMin = {s.area.x, s.area.y};
        rt.anchorMax = {s.area.z, s.area.w};
        rt.pivot = glm::vec2(0.5f);
        rt.anchoredPosition = glm::vec2(0.0f);
        rt.sizeDelta = glm::vec2(0.0f);
    } else {
        rt.Place(s.anchor, s.position, s.size);
    }
}

template <typename T>
void Setup(T& control, const TouchControlSpec& s, TouchController* owner) {
    control.SetController(owner);
    control.color = s.color;
    control.shape = s.circle ? TouchShape::Circle : TouchShape::Rect;
    control.SetHidden(s.hidden);
    // With input off this runs Release before Build has assigned the axes or button; nothing is
    // held yet, so nothing is sent.
    control.SetInputEnabled(s.input);
}
}  // namespace

void TouchController::Load(const std::string& path, bool phone) {
    Build(TouchLayout::Load(path, phone ? "phone" : "desktop"));
}

void TouchController::Load() {
    Load(kDefaultLayout, Input::touchMode());
}

void TouchController::Build(const TouchLayout& layout) {
    // Must come before the controls are destroyed and the lists cleared, or a button or axis held
    // by an old control would stay held.
    ReleaseAll();
    for (TouchStick* s : sticks_) scene().Destroy(s->gameObject());
    for (TouchZone* z : zones_) scene().Destroy(z->gameObject());
    sticks_.clear();
    zones_.clear();
    layout_ = layout.mode;
    kitShown_ = layout.shown;
    kitInput_ = layout.input;
    Scene& s = scene();
    for (const TouchControlSpec& spec : layout.sticks) {
        GameObject& go = s.CreateGameObject(spec.name, &transform());
        Place(go.AddComponent<RectTransform>(), spec);
        TouchStick& stick = go.AddComponent<TouchStick>();
        Setup(stick, spec, this);
        stick.axisX = spec.axisX;
        stick.axisY = spec.axisY;
        stick.radius = spec.radius;
        stick.floating = spec.floating;
        stick.rest = spec.rest;
        sticks_.push_back(&stick);
    }
    for (const TouchControlSpec& spec : layout.zones) {
        GameObject& go = s.CreateGameObject(spec.name, &transform());
        Place(go.AddComponent<RectTransform>(), spec);
        TouchZone& zone = go.AddComponent<TouchZone>();
        Setup(zone, spec, this);
        zone.kind =
            spec.kind == TouchControlSpec::Kind::Look ? TouchZoneKind::Look : TouchZoneKind::Button;
        zone.button = spec.button;
        zone.axisX = spec.axisX;
        zone.axisY = spec.axisY;
        zone.sensitivity = spec.sensitivity;
        zone.label = spec.label;
        zones_.push_back(&zone);
    }
}

TouchStick* TouchController::GetStick(int index) const {
    return index >= 0 && index < stickCount() ? sticks_[static_cast<size_t>(index)] : nullptr;
}

TouchStick* TouchController::GetStick(std::string_view name) const {
    // If names repeat, the one earlier in the layout wins. The object's present name is compared,
    // so renaming it changes what finds it.
    for (TouchStick* s : sticks_)
        if (s->gameObject().name() == name) return s;
    return nullptr;
}

TouchZone* TouchController::GetZone(int index) const {
    return index >= 0 && index < zoneCount() ? zones_[static_cast<size_t>(index)] : nullptr;
}

TouchZone* TouchController::GetZone(std::string_view name) const {
    for (TouchZone* z : zones_)
        if (z->gameObject().name() == name) return z;
    return nullptr;
}

void TouchController::SetKitInput(bool input) {
    kitInput_ = input;
    // The controls forget their fingers here, so after input is turned back on a finger still down
    // does nothing until it presses again.
    if (!input) ReleaseAll();
}

void TouchController::ReleaseAll() {
    for (TouchStick* s : sticks_) s->Release();
    for (TouchZone* z : zones_) z->Release();
}

const std::vector<TouchController*>& TouchController::active() {
    return Active();
}

void TouchController::OnEnable() {
    Active().push_back(this);
}

void TouchController::OnDisable() {
    std::erase(Active(), this);
    ReleaseAll();
}
