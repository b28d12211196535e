#pragma once
// The touch kit's layout: which sticks and zones exist, where, and what they deliver. Read from
// data/input/touch_layout.json; the built-in layout is that file as shipped, embedded when the
// build is configured. Every bad value is logged as "file: /json/pointer: reason" and an entry
// holding one is replaced whole by the built-in entry at the same index, so indices keep their
// meaning (the game switches zones by index). An entry beyond the built-in ones falls back to a
// hidden, inert placeholder. Unknown keys are reported and ignored.
//
// File shape:
//   { "layouts": { "phone": {"shown": true, "input": true}, "desktop": {...} },
//     "sticks": [ { "name", "axisX", "axisY", "radius", "floating", "rest", <place> } ],
//     "zones":  [ { "name", "kind": "button"|"look", "button" | "axisX"/"axisY"/"sensitivity",
//                   "label", "shape": "circle"|"rect", <place> } ] }
// <place> is either "stretch": [x0, y0, x1, y1] (fractions of the screen, top-left origin) or
// "anchor": [x, y], "position": [x, y], "size": [w, h] (canvas units from that screen point);
// any entry may also give "color": [r, g, b, a], "hidden" and "input" (its starting switches).
#include <glm/glm.hpp>
#include <string>
#include <vector>

struct TouchControlSpec {
    enum class Kind { Stick, Button, Look } kind = Kind::Button;
    std::string name;
    std::string button;         // Button
    std::string axisX, axisY;   // Stick, Look
    float radius = 90.0f;       // Stick, canvas units
    bool floating = true;       // Stick
    glm::vec2 rest{0.5f};       // Stick, fraction of its area
    float sensitivity = 0.06f;  // Look
    std::string label;
    bool circle = true;
    bool stretch = false;
    glm::vec4 area{0.0f};  // stretch: x0, y0, x1, y1 fractions
    glm::vec2 anchor{0.5f}, position{0.0f}, size{100.0f};
    glm::vec4 color{1.0f, 1.0f, 1.0f, 0.35f};
    bool hidden = false;
    bool input = true;
};

struct TouchLayout {
    std::string mode;   // "phone" or "desktop"
    bool shown = true;  // the kit is drawn
    bool input = true;  // the kit takes touches
    std::vector<TouchControlSpec> sticks;
    std::vector<TouchControlSpec> zones;

    // The built-in layout (the shipped file) for "phone" or "desktop".
    static TouchLayout Defaults(const std::string& mode);
    // A missing or unreadable file logs and gives the defaults.
    static TouchLayout Load(const std::string& path, const std::string& mode);
    static TouchLayout Parse(const std::string& text, const std::string& fileName,
                             const std::string& mode);
};
