#include "engine/ui/TouchLayout.h"

#include <fmt/format.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/core/ContentFolder.h"
#include "engine/core/JsonObject.h"
#include "engine/core/JsonText.h"
#include "engine/ui/BuiltInTouchLayout.h"
#include "engine/ui/Input.h"

using nlohmann::json;

namespace {
// Canvas units, fractions and colours all lie far inside this; beyond it is a typing slip.
constexpr float kLargest = 100000.0f;

// A list of N numbers within ±kLargest; out unchanged on a fault.
template <int N>
void Vector(JsonObject& e, std::string_view key, glm::vec<N, float>& out) {
    const json* v = e.Value(key, Need::Optional);
    if (v == nullptr) return;
    const std::string at = e.PathOf(key);
    if (!v->is_array() || v->size() != N) {
        e.report().Fault(at, fmt::format("expected a list of {} numbers", N));
        return;
    }
    glm::vec<N, float> read{};
    for (int i = 0; i < N; ++i) {
        const auto index = static_cast<size_t>(i);
        if (!JsonObject::ReadFloat((*v)[index], JsonObject::Index(at, index), e.report(), read[i],
                                   -kLargest, kLargest))
            return;
    }
    out = read;
}

// A size-like number that must be above 0 (a stick's radius, a look zone's sensitivity).
void Positive(JsonObject& e, std::string_view key, float& out) {
    float read = 0.0f;
    if (!e.Float(key, read, Need::Optional, -kLargest, kLargest)) return;
    if (read <= 0.0f) {
        e.report().Fault(e.PathOf(key), fmt::format("must be above 0 (is {})", read));
        return;
    }
    out = read;
}

void Axis(JsonObject& e, std::string_view key, std::string& out) {
    std::string name;
    if (!e.String(key, name, Need::Optional)) return;
    if (!Input::IsKnownAxis(name)) {
        e.report().Fault(e.PathOf(key),
                         fmt::format("unknown axis '{}'", JsonReport::PointerSegment(name)));
        return;
    }
    out = name;
}

// What the control is, what it delivers and how it looks.
void ReadRole(JsonObject& e, TouchControlSpec& spec, bool stick) {
    if (stick) {
        spec.kind = TouchControlSpec::Kind::Stick;
    } else {
        std::string kind;
        if (e.Choice("kind", kind, Need::Optional, {"button", "look"}))
            spec.kind =
                kind == "look" ? TouchControlSpec::Kind::Look : TouchControlSpec::Kind::Button;
    }
    // An entry with no built-in counterpart must name itself.
    e.String("name", spec.name, spec.name.empty() ? Need::Required : Need::Optional);
    e.String("label", spec.label, Need::Optional, 256, 0);
    if (!stick) {
        std::string button;
        if (e.String("button", button, Need::Optional)) {
            if (Input::IsKnownButton(button)) {
                spec.button = button;
            } else {
                e.report().Fault(
                    e.PathOf("button"),
                    fmt::format("unknown button '{}'", JsonReport::PointerSegment(button)));
            }
        } else if (!e.Has("button") && spec.kind == TouchControlSpec::Kind::Button &&
                   spec.button.empty()) {
            e.report().Fault(e.PathOf("button"), "missing (a button zone needs one)");
        }
    }
    if (spec.kind != TouchControlSpec::Kind::Button) {
        if (spec.axisX.empty()) spec.axisX = stick ? "Joystick Move X" : "Mouse X";
        if (spec.axisY.empty()) spec.axisY = stick ? "Joystick Move Y" : "Mouse Y";
    }
    Axis(e, "axisX", spec.axisX);
    Axis(e, "axisY", spec.axisY);
    if (stick) {
        Positive(e, "radius", spec.radius);
        e.Bool("floating", spec.floating, Need::Optional);
        Vector<2>(e, "rest", spec.rest);
    } else {
        Positive(e, "sensitivity", spec.sensitivity);
    }
}

// Where the control sits: stretched over a part of the screen, or placed from an anchor.
void ReadPlace(JsonObject& e, TouchControlSpec& spec) {
    std::string shape;
    if (e.Choice("shape", shape, Need::Optional, {"circle", "rect"}))
        spec.circle = shape == "circle";
    glm::vec4 area = spec.area;
    const bool stretched = e.Has("stretch");
    Vector<4>(e, "stretch", area);
    if (area.z < area.x || area.w < area.y) {
        e.report().Fault(e.PathOf("stretch"),
                         "must be [x0, y0, x1, y1] with x1 >= x0 and y1 >= y0");
    } else if (stretched) {
        spec.area = area;
        spec.stretch = true;
    }
    if (e.Has("anchor") || e.Has("position") || e.Has("size")) {
        if (stretched) e.report().Fault(e.path(), "give either stretch or anchor/position/size");
        spec.stretch = false;
        Vector<2>(e, "anchor", spec.anchor);
        Vector<2>(e, "position", spec.position);
        glm::vec2 size = spec.size;
        Vector<2>(e, "size", size);
        if (size.x < 0.0f || size.y < 0.0f) {
            e.report().Fault(e.PathOf("size"), "must not be negative");
        } else {
            spec.size = size;
        }
    }
    Vector<4>(e, "color", spec.color);
    e.Bool("hidden", spec.hidden, Need::Optional);
    e.Bool("input", spec.input, Need::Optional);
}

// Keeps an index that has no default of its own: present but inert.
TouchControlSpec Placeholder(bool stick) {
    TouchControlSpec s;
    s.kind = stick ? TouchControlSpec::Kind::Stick : TouchControlSpec::Kind::Look;
    s.name = stick ? "unused stick" : "unused zone";
    s.axisX = stick ? "Joystick Move X" : "Mouse X";
    s.axisY = stick ? "Joystick Move Y" : "Mouse Y";
    s.size = glm::vec2(0.0f);
    s.hidden = true;
    s.input = false;
    return s;
}

// What an entry beyond the defaults is read onto: a shown, working control of the placeholder's
// kind that must give its name (and a zone its button, or "kind": "look").
TouchControlSpec FreshEntry(bool stick) {
    TouchControlSpec s = Placeholder(stick);
    s.name.clear();
    s.hidden = false;
    s.input = true;
    s.size = glm::vec2(100.0f);
    if (!stick) {
        s.kind = TouchControlSpec::Kind::Button;
        s.axisX.clear();  // a look zone gets the mouse axes unless it names others
        s.axisY.clear();
    }
    return s;
}

// Each entry is read whole or not at all: a fault anywhere in it keeps the default entry at its
// index (or an inert placeholder beyond them), so the game's zone indices keep their meaning.
void ReadList(JsonObject& root, const char* key, const std::vector<TouchControlSpec>& defaults,
              std::vector<TouchControlSpec>& out) {
    const bool stick = std::string_view(key) == "sticks";
    // No sticks or no zones would leave a phone player unable to move or act.
    const json* list = root.Array(key, Need::Optional, 1);
    if (list == nullptr) return;
    JsonReport& report = root.report();
    out.clear();
    for (size_t i = 0; i < list->size(); ++i) {
        const bool hasDefault = i < defaults.size();
        const TouchControlSpec fallback = hasDefault ? defaults[i] : Placeholder(stick);
        TouchControlSpec spec = hasDefault ? defaults[i] : FreshEntry(stick);
        const int faultsBefore = report.faultCount();
        JsonObject e((*list)[i], JsonObject::Index(root.PathOf(key), i), report);
        if (e.valid()) {
            ReadRole(e, spec, stick);
            ReadPlace(e, spec);
            e.Finish();
        }
        if (report.faultCount() == faultsBefore) {
            out.push_back(std::move(spec));
            continue;
        }
        const json& entry = (*list)[i];
        const std::string shown =
            entry.is_object() && entry.contains("name") && entry["name"].is_string()
                ? " (\"" + JsonReport::PointerSegment(entry["name"].get<std::string>()) + "\")"
                : "";
        report.Notice(e.path(),
                      fmt::format("bad entry{}; using {}", shown,
                                  hasDefault ? "the default entry" : "an unused placeholder"));
        out.push_back(fallback);
    }
}

// The mode's switches with no sticks or zones: what the built-in layout is read onto.
TouchLayout Bare(const std::string& mode) {
    TouchLayout l;
    l.mode = mode == "phone" ? "phone" : "desktop";
    l.shown = l.input = l.mode == "phone";
    return l;
}

// Both modes' switches are checked; only this layout's mode is kept.
void ReadModes(JsonObject& root, TouchLayout& l) {
    const json* layouts = root.Object("layouts", Need::Optional);
    if (layouts == nullptr) return;
    JsonObject modes(*layouts, root.PathOf("layouts"), root.report());
    for (const char* name : {"phone", "desktop"}) {
        const json* m = modes.Object(name, Need::Optional);
        if (m == nullptr) continue;
        JsonObject switches(*m, modes.PathOf(name), root.report());
        bool shown = l.shown, input = l.input;
        switches.Bool("shown", shown, Need::Optional);
        switches.Bool("input", input, Need::Optional);
        switches.Finish();
        if (l.mode == name) {
            l.shown = shown;
            l.input = input;
        }
    }
    modes.Finish();
}

// Reads a layout file onto l; an entry with a fault becomes defaults' entry at its index.
TouchLayout ReadOnto(TouchLayout l, const TouchLayout& defaults, const std::string& text,
                     const std::string& file) {
    JsonReport report(file);
    const std::optional<json> doc = JsonText::Parse(text, report);
    if (!doc) return l;
    JsonObject root(*doc, "", report);
    if (!root.valid()) return l;
    ReadModes(root, l);
    ReadList(root, "sticks", defaults.sticks, l.sticks);
    ReadList(root, "zones", defaults.zones, l.zones);
    root.Finish();
    return l;
}
}  // namespace

TouchLayout TouchLayout::Defaults(const std::string& mode) {
    const TouchLayout bare = Bare(mode);
    return ReadOnto(bare, bare, kBuiltInTouchLayout, "built-in touch_layout.json");
}

TouchLayout TouchLayout::Parse(const std::string& text, const std::string& file,
                               const std::string& mode) {
    const TouchLayout defaults = Defaults(mode);
    return ReadOnto(defaults, defaults, text, file);
}

TouchLayout TouchLayout::Load(const std::string& path, const std::string& mode) {
    std::filesystem::path p(path);
    p = ContentFolder::Resolve(p);
    JsonReport report(p.string());
    const std::optional<std::string> text = JsonText::ReadBytes(p, report);
    if (!text) return Defaults(mode);
    return Parse(*text, p.filename().string(), mode);
}
