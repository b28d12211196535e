#include "engine/ui/TouchLayout.h"

#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>

#include "engine/core/ContentFolder.h"
#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/ui/BuiltInTouchLayout.h"
#include "engine/ui/Input.h"

using nlohmann::json;

namespace {
// Thrown only inside this file while one entry is read; the entry then falls back.
struct BadEntry {
    std::string reason;
};

// Canvas units, fractions and colours all lie far inside this; beyond it is a typing slip.
constexpr double kLargest = 100000.0;

float Number(const json& v, const char* field) {
    if (!v.is_number()) throw BadEntry{std::string(field) + " must be a number"};
    const double d = v.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > kLargest)
        throw BadEntry{std::string(field) + " must be a number from -100000 to 100000"};
    return static_cast<float>(d);
}

template <int N>
glm::vec<N, float> Vector(const json& v, const char* field) {
    if (!v.is_array() || v.size() != N)
        throw BadEntry{std::string(field) + " must be a list of " + std::to_string(N) + " numbers"};
    glm::vec<N, float> out;
    for (int i = 0; i < N; ++i) out[i] = Number(v[static_cast<size_t>(i)], field);
    return out;
}

bool Flag(const json& v, const char* field) {
    if (!v.is_boolean()) throw BadEntry{std::string(field) + " must be true or false"};
    return v.get<bool>();
}

std::string String(const json& v, const char* field) {
    if (!v.is_string()) throw BadEntry{std::string(field) + " must be a string"};
    return v.get<std::string>();
}

std::string AxisName(const json& v, const char* field) {
    std::string s = String(v, field);
    if (!Input::IsKnownAxis(s)) throw BadEntry{"unknown axis '" + s + "'"};
    return s;
}

// Reads one entry over a copy of its default. Throws BadEntry for the first fault.
TouchControlSpec ReadEntry(const json& e, TouchControlSpec spec, bool stick) {
    if (!e.is_object()) throw BadEntry{"an entry must be an object"};
    static const std::set<std::string> common = {"name",     "label", "shape", "stretch", "anchor",
                                                 "position", "size",  "color", "hidden",  "input"};
    static const std::set<std::string> stickOnly = {"axisX", "axisY", "radius", "floating", "rest"};
    static const std::set<std::string> zoneOnly = {"kind", "button", "axisX", "axisY",
                                                   "sensitivity"};
    for (auto it = e.begin(); it != e.end(); ++it) {
        const bool known = common.count(it.key()) ||
                           (stick ? stickOnly.count(it.key()) : zoneOnly.count(it.key()));
        if (!known) throw BadEntry{"unknown field '" + it.key() + "'"};
    }
    if (stick) {
        spec.kind = TouchControlSpec::Kind::Stick;
    } else if (e.contains("kind")) {
        const std::string kind = String(e["kind"], "kind");
        if (kind == "button") {
            spec.kind = TouchControlSpec::Kind::Button;
        } else if (kind == "look") {
            spec.kind = TouchControlSpec::Kind::Look;
        } else {
            throw BadEntry{"unknown kind '" + kind + "' (button or look)"};
        }
    }
    if (e.contains("name")) spec.name = String(e["name"], "name");
    if (spec.name.empty()) throw BadEntry{"name must not be empty"};
    if (e.contains("label")) spec.label = String(e["label"], "label");
    if (e.contains("button")) {
        spec.button = String(e["button"], "button");
        if (!Input::IsKnownButton(spec.button))
            throw BadEntry{"unknown button '" + spec.button + "'"};
    }
    if (spec.kind == TouchControlSpec::Kind::Button && spec.button.empty())
        throw BadEntry{"a button zone needs a button"};
    if (spec.kind != TouchControlSpec::Kind::Button) {
        if (spec.axisX.empty()) spec.axisX = stick ? "Joystick Move X" : "Mouse X";
        if (spec.axisY.empty()) spec.axisY = stick ? "Joystick Move Y" : "Mouse Y";
    }
    if (e.contains("axisX")) spec.axisX = AxisName(e["axisX"], "axisX");
    if (e.contains("axisY")) spec.axisY = AxisName(e["axisY"], "axisY");
    if (e.contains("radius")) {
        spec.radius = Number(e["radius"], "radius");
        if (spec.radius <= 0.0f) throw BadEntry{"radius must be above 0"};
    }
    if (e.contains("floating")) spec.floating = Flag(e["floating"], "floating");
    if (e.contains("rest")) spec.rest = Vector<2>(e["rest"], "rest");
    if (e.contains("sensitivity")) {
        spec.sensitivity = Number(e["sensitivity"], "sensitivity");
        if (spec.sensitivity <= 0.0f) throw BadEntry{"sensitivity must be above 0"};
    }
    if (e.contains("shape")) {
        const std::string shape = String(e["shape"], "shape");
        if (shape != "circle" && shape != "rect")
            throw BadEntry{"unknown shape '" + shape + "' (circle or rect)"};
        spec.circle = shape == "circle";
    }
    if (e.contains("stretch")) {
        spec.area = Vector<4>(e["stretch"], "stretch");
        spec.stretch = true;
        if (spec.area.z < spec.area.x || spec.area.w < spec.area.y)
            throw BadEntry{"stretch must be [x0, y0, x1, y1] with x1 >= x0 and y1 >= y0"};
    }
    if (e.contains("anchor") || e.contains("position") || e.contains("size")) {
        if (e.contains("stretch")) throw BadEntry{"give either stretch or anchor/position/size"};
        spec.stretch = false;
        if (e.contains("anchor")) spec.anchor = Vector<2>(e["anchor"], "anchor");
        if (e.contains("position")) spec.position = Vector<2>(e["position"], "position");
        if (e.contains("size")) spec.size = Vector<2>(e["size"], "size");
        if (spec.size.x < 0.0f || spec.size.y < 0.0f) throw BadEntry{"size must not be negative"};
    }
    if (e.contains("color")) spec.color = Vector<4>(e["color"], "color");
    if (e.contains("hidden")) spec.hidden = Flag(e["hidden"], "hidden");
    if (e.contains("input")) spec.input = Flag(e["input"], "input");
    return spec;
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

void ReadList(const json& root, const char* key, const std::vector<TouchControlSpec>& defaults,
              std::vector<TouchControlSpec>& out, const std::string& file) {
    const bool stick = std::string(key) == "sticks";
    if (!root.contains(key)) return;
    const json& list = root[key];
    if (!list.is_array() || list.empty()) {
        // No sticks or no zones would leave a phone player unable to move or act.
        Log::Error("{}: /{}: must be a non-empty list; using the default {}", file, key, key);
        return;
    }
    out.clear();
    for (size_t i = 0; i < list.size(); ++i) {
        const bool hasDefault = i < defaults.size();
        const TouchControlSpec base = hasDefault ? defaults[i] : Placeholder(stick);
        TouchControlSpec start = base;
        if (!hasDefault) {
            start.name.clear();
            start.hidden = false;
            start.input = true;
            start.size = glm::vec2(100.0f);
            if (!stick) {
                start.kind = TouchControlSpec::Kind::Button;
                start.axisX.clear();  // a look zone gets the mouse axes unless it names others
                start.axisY.clear();
            }
        }
        try {
            out.push_back(ReadEntry(list[i], start, stick));
        } catch (const BadEntry& bad) {
            const std::string shown =
                list[i].is_object() && list[i].contains("name") && list[i]["name"].is_string()
                    ? " (\"" + JsonReport::PointerSegment(list[i]["name"].get<std::string>()) +
                          "\")"
                    : "";
            Log::Error("{}: /{}/{}: {}{}; using {}", file, key, i, bad.reason, shown,
                       hasDefault ? "the default entry" : "an unused placeholder");
            out.push_back(base);
        }
    }
}
}  // namespace

namespace {
// The mode's switches with no sticks or zones: what the built-in layout is read onto.
TouchLayout Bare(const std::string& mode) {
    TouchLayout l;
    l.mode = mode == "phone" ? "phone" : "desktop";
    l.shown = l.input = l.mode == "phone";
    return l;
}

// Reads a layout file onto l; an entry with a fault becomes defaults' entry at its index.
TouchLayout ReadOnto(TouchLayout l, const TouchLayout& defaults, const std::string& text,
                     const std::string& file) {
    JsonReport report(file);
    const std::optional<json> doc = JsonText::Parse(text, report);
    if (!doc) return l;
    const json& root = *doc;
    if (!root.is_object()) {
        report.Fault("/", "expected an object; using the default touch layout");
        return l;
    }
    if (root.contains("layouts")) {
        const json& layouts = root["layouts"];
        if (layouts.is_object() && layouts.contains(l.mode)) {
            const json& m = layouts[l.mode];
            for (const char* field : {"shown", "input"}) {
                if (!m.is_object() || !m.contains(field)) continue;
                if (!m[field].is_boolean()) {
                    Log::Error("{}: /layouts/{}/{}: expected true or false; using the default",
                               file, l.mode, field);
                    continue;
                }
                (std::string(field) == "shown" ? l.shown : l.input) = m[field].get<bool>();
            }
        } else if (!layouts.is_object()) {
            Log::Error("{}: /layouts: expected an object; using the defaults", file);
        }
    }
    ReadList(root, "sticks", defaults.sticks, l.sticks, file);
    ReadList(root, "zones", defaults.zones, l.zones, file);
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
