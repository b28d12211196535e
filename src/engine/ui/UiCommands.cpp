/*
 * Implements the console commands that drive and inspect the UI by object name. Register binds
 * press, input and ui to their bodies; ui enters through Tree, which passes "where" on to Where.
 * Press, Tree and Where each run a fresh UiLayout::Build, so they work on current positions, and
 * the two that look up a name walk the draw-ordered list backwards to find the topmost match.
 * Press sends real pointer events through the EventSystem and so can be blocked like a user's
 * press, while InputCommand sets named buttons and axes directly in Input.
 */
#include "engine/ui/UiCommands.h"

#include <fmt/format.h>

#include <cmath>
#include <optional>

#include "engine/core/Console.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Input.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/TouchController.h"
#include "engine/ui/TouchStick.h"
#include "engine/ui/TouchZone.h"
#include "engine/ui/UiLayout.h"

namespace {
// Returns void so that the void command bodies can report and leave in one statement, as in return
// Print(...).
void Print(std::string line) {
    Console::Get().Print(std::move(line));
}

// Goes from the node's own space to canvas units and then to screen pixels. The rectangle's centre
// is used, not its pivot, so the point is in the middle of the widget even when it is rotated or
// its pivot is at a corner.
glm::vec2 CentrePixels(const UiNode& n) {
    const glm::vec2 c = glm::vec2(n.toCanvas * glm::vec3(n.local.center(), 1.0f));
    return n.canvas->CanvasToScreen(c);
}

std::string Shorten(const std::string& s) {
    constexpr size_t kMax = 40;
    if (s.size() <= kMax) return s;
    // If a three-byte character fills bytes 39 to 41, byte 40 is a continuation byte, so cut steps
    // back to 39 and the whole character is dropped. The limit counts bytes, not characters.
    size_t cut = kMax;
    while (cut > 0 && (static_cast<unsigned char>(s[cut]) & 0xC0) == 0x80) --cut;  // whole UTF-8
    return s.substr(0, cut) + "...";
}

// Gives a one-line summary of a component, or an empty string for kinds it doesn't know, which
// Tree then leaves out. The first cast that succeeds decides the text.
std::string Describe(const Component& c) {
    const bool on = c.isActiveAndEnabled();
    const std::string off = on ? "" : " (disabled)";
    if (auto* b = dynamic_cast<const Button*>(&c))
        return std::string("Button") + (b->interactable() ? "" : " (not interactable)") + off;
    if (auto* t = dynamic_cast<const Toggle*>(&c))
        return fmt::format("Toggle {}{}", t->isOn() ? "on" : "off", off);
    if (auto* s = dynamic_cast<const Slider*>(&c))
        return fmt::format("Slider {}{}", s->value(), off);
    if (auto* d = dynamic_cast<const Dropdown*>(&c)) {
        // An index past the end, such as 0 with an empty option list, shows as an empty caption
        // instead of reading outside the vector.
        const std::string shown = d->value() < static_cast<int>(d->options.size())
                                      ? d->options[static_cast<size_t>(d->value())]
                                      : std::string();
        return fmt::format("Dropdown {} \"{}\"{}", d->value(), shown, off);
    }
    if (auto* t = dynamic_cast<const Text*>(&c))
        return fmt::format("Text \"{}\"{}", Shorten(t->text), off);
    if (dynamic_cast<const Image*>(&c)) return "Image" + off;
    if (dynamic_cast<const Canvas*>(&c)) return "Canvas" + off;
    if (auto* k = dynamic_cast<const TouchController*>(&c))
        return fmt::format("TouchController {}{}", k->layoutName(), off);
    // Tested through the shared base, so sticks and zones report hidden and input-off the same
    // way; the inner casts only pick the name and the zone's detail.
    if (auto* s = dynamic_cast<const TouchControl*>(&c)) {
        const bool stick = dynamic_cast<const TouchStick*>(&c) != nullptr;
        std::string what = stick ? "TouchStick" : "TouchZone";
        if (auto* z = dynamic_cast<const TouchZone*>(&c))
            what += z->kind == TouchZoneKind::Look ? " look" : " \"" + z->button + "\"";
        return fmt::format("{}{}{}{}", what, s->hidden() ? " hidden" : "",
                           s->inputEnabled() ? "" : " input-off", off);
    }
    return {};
}

}  // namespace

void UiCommands::Register() {
    Console& c = Console::Get();
    c.Register("press", "press NAME",
               "clicks the active button (or toggle, dropdown, slider) named NAME at its centre",
               Press);
    c.Register("input", "input NAME down|up|tap | input AXIS VALUE",
               "holds, releases or taps a named button, or holds a named axis at a value",
               InputCommand);
    c.Register("ui", "ui tree | ui where NAME",
               "lists the active UI objects with their widget kinds, or prints where the centre "
               "of the active object NAME is on the screen (pixels from the top left)",
               Tree);
}

void UiCommands::Press(const std::vector<std::string>& args) {
    if (!Console::Count(args, 1)) return Console::Get().Usage("press");
    const std::string& name = args[0];
    const std::vector<UiNode> nodes = UiLayout::Build();
    const UiNode* found = nullptr;
    const Selectable* widget = nullptr;
    // Later nodes are drawn on top, so the reverse walk finds the topmost one first. Objects with
    // the right name but no active Selectable are passed over, and the search goes on below them.
    for (auto it = nodes.rbegin(); it != nodes.rend() && !found; ++it) {
        if (it->object->name() != name) continue;
        for (Selectable* s : it->object->GetComponents<Selectable>())
            if (s->isActiveAndEnabled()) {
                found = &*it;
                widget = s;
                break;
            }
    }
    if (!found) return Print(fmt::format("no button {}", name));
    if (!widget->interactable()) return Print(fmt::format("press {}: not interactable", name));
    const glm::vec2 at = CentrePixels(*found);
    EventSystem& events = EventSystem::Get();
    // Cast before the events are sent, because the press may itself move, hide or change what is
    // under the point. The messages below then describe what was there when the pointer went down.
    const EventSystem::Hit hit = events.Raycast(at);
    events.PointerDown(EventSystem::kScriptPointer, at, false);
    events.PointerUp(EventSystem::kScriptPointer, at);
    // Finding the widget by name doesn't mean it got the press: success is reported only if the
    // component that handles the hit is that same widget.
    if (hit.handlerComponent == widget) return Print(fmt::format("pressed {}", name));
    // Hit but unhandled on the widget itself: a canvas group above it has locked it.
    if (hit.object && !hit.handler && hit.object->transform().IsChildOf(found->object->transform()))
        return Print(fmt::format("press {}: not interactable", name));
    // Something else was hit. The events have already been sent by now, so that object received
    // the press.
    if (hit.object)
        return Print(
            fmt::format("press {}: covered by {}, which took the press", name, hit.object->name()));
    Print(fmt::format("press {}: nothing took the press", name));
}

void UiCommands::InputCommand(const std::vector<std::string>& args) {
    if (!Console::Count(args, 2)) return Console::Get().Usage("input");
    const std::string& name = args[0];
    const std::string& verb = args[1];
    // The verb is checked before the name, so an axis name followed by "down" is reported as an
    // unknown button.
    if (verb == "down" || verb == "up" || verb == "tap") {
        if (!Input::IsKnownButton(name)) return Print(fmt::format("input: no button '{}'", name));
        if (verb == "tap") {
            Input::TapButton(name);
        } else {
            Input::SetButton(name, verb == "down");
        }
        return Print(fmt::format("input {} {}", name, verb));
    }
    // A known button reaching this point came with a word other than the three verbs, so it gets a
    // hint about them instead of an unknown-name message.
    if (!Input::IsKnownAxis(name)) {
        return Print(Input::IsKnownButton(name)
                         ? fmt::format("input {}: expected down, up or tap", name)
                         : fmt::format("input: no button or axis '{}'", name));
    }
    // Axes read -1..1 from sticks; mouse axes can read more in one frame, never this much.
    const auto value = Console::Float(args, 1, -1000.0f, 1000.0f);
    // Without a value the axis is left as it was.
    if (!value) return Console::Get().Usage("input");
    Input::SetAxis(name, *value);
    Print(fmt::format("input {} = {}", name, *value));
}

void UiCommands::Tree(const std::vector<std::string>& args) {
    if (args.size() == 2 && args[0] == "where") return Where(args[1]);
    if (args.size() != 1 || args[0] != "tree")
        return Print("ui: expected 'ui tree' or 'ui where NAME'");
    const std::vector<UiNode> nodes = UiLayout::Build();
    if (nodes.empty()) return Print("ui tree: no canvas is shown");
    for (const UiNode& n : nodes) {
        std::string kinds;
        // One object can carry several widgets, so their summaries are joined, as in "Image,
        // Button".
        for (const auto& c : n.object->components()) {
            const std::string d = Describe(*c);
            if (d.empty()) continue;
            kinds += (kinds.empty() ? "" : ", ") + d;
        }
        // Pads an empty string to twice the depth: a canvas at depth 0 has no indent, and an
        // object at depth 3 gets six spaces.
        Print(fmt::format("{:{}}{}{}", "", n.depth * 2, n.object->name(),
                          kinds.empty() ? "" : " [" + kinds + "]"));
    }
}

void UiCommands::Where(const std::string& name) {
    const std::vector<UiNode> nodes = UiLayout::Build();
    // Backwards for the same reason as in Press, but here any object with the name counts, widget
    // or not.
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
        if (it->object->name() != name) continue;
        const glm::vec2 at = CentrePixels(*it);
        return Print(fmt::format("{} {:.0f} {:.0f}", name, at.x, at.y));
    }
    Print(fmt::format("ui where: no active object {}", name));
}
