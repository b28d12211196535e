/*
 * Turns the bindings JSON into tables that answer which named buttons a key, mouse button or
 * controller button drives, and how keys, sticks and mouse motion feed the named axes. A parse
 * starts from a copy of a base set, empty for the embedded text and the defaults otherwise, and
 * each section overwrites entries in that copy. The action names are read first because the
 * button, key-axis and controller sections are checked against them. Index then inverts the
 * finished button table, and the ButtonsFor lookups read those inverted tables. A bad entry is
 * reported and leaves its base value, so the caller gets a usable object back even from a faulty
 * file.
 */
#include "engine/ui/InputBindings.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/core/ContentFolder.h"
#include "engine/core/JsonObject.h"
#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/ui/BuiltInBindings.h"
#include "engine/ui/Input.h"

using nlohmann::json;

namespace {
// Returned by reference when nothing is bound, so it has to outlive the lookup that hands it out.
const std::vector<std::string> kNone;

// Mouse names are matched exactly and tried first; other text goes to SDL's key names. The result
// is empty when neither knows the name.
std::optional<InputBindings::Code> KeyOrMouse(const std::string& name) {
    static const std::map<std::string, int> mouse = {{"Mouse Left", SDL_BUTTON_LEFT},
                                                     {"Mouse Middle", SDL_BUTTON_MIDDLE},
                                                     {"Mouse Right", SDL_BUTTON_RIGHT},
                                                     {"Mouse X1", SDL_BUTTON_X1},
                                                     {"Mouse X2", SDL_BUTTON_X2}};
    if (auto it = mouse.find(name); it != mouse.end())
        return InputBindings::Code{InputBindings::Code::Mouse, it->second};
    const SDL_Scancode sc = SDL_GetScancodeFromName(name.c_str());
    if (sc == SDL_SCANCODE_UNKNOWN) return std::nullopt;
    return InputBindings::Code{InputBindings::Code::Key, static_cast<int>(sc)};
}

// The invalid marker is tested rather than zero, because 0 is a real controller button (SDL's
// "a").
std::optional<InputBindings::Code> PadButton(const std::string& name) {
    const SDL_GameControllerButton b = SDL_GameControllerGetButtonFromString(name.c_str());
    if (b == SDL_CONTROLLER_BUTTON_INVALID) return std::nullopt;
    return InputBindings::Code{InputBindings::Code::Pad, static_cast<int>(b)};
}

// Gives 0, SDL's unknown scancode, for a name SDL doesn't have; ReadKeyAxes tests for that. Mouse
// names are not looked up here, so an axis key must be a keyboard key.
int Scancode(const std::string& name) {
    return static_cast<int>(SDL_GetScancodeFromName(name.c_str()));
}

// Builds the list shown in fault messages: W and the left mouse button give "W, mouse 1". SDL
// returns null for the name of an invalid controller button, so codes must have come from a
// successful lookup.
std::string Describe(const std::vector<InputBindings::Code>& codes) {
    std::string out;
    for (const auto& c : codes) {
        if (!out.empty()) out += ", ";
        switch (c.device) {
            case InputBindings::Code::Key:
                out += SDL_GetScancodeName(static_cast<SDL_Scancode>(c.code));
                break;
            case InputBindings::Code::Mouse:
                out += "mouse " + std::to_string(c.code);
                break;
            case InputBindings::Code::Pad:
                out += SDL_GameControllerGetStringForButton(
                    static_cast<SDL_GameControllerButton>(c.code));
                break;
        }
    }
    return out.empty() ? "nothing" : out;
}

using Lookup = std::optional<InputBindings::Code> (*)(const std::string&);

// One section of button bindings ("keyboard" or "gamepad/buttons"): each entry replaces the
// codes of its device for that name; a bad entry keeps them.
void ReadButtons(const json& section, const std::string& at, InputBindings::Code::Device device,
                 Lookup lookup, const char* what, const std::vector<std::string>& names,
                 std::map<std::string, std::vector<InputBindings::Code>>& buttons,
                 JsonReport& report) {
    // Keyboard entries (keys and mouse buttons) and controller entries replace only their own
    // device's codes for the name.
    auto sameDevice = [device](const InputBindings::Code& c) {
        return (device == InputBindings::Code::Pad) == (c.device == InputBindings::Code::Pad);
    };
    for (auto it = section.begin(); it != section.end(); ++it) {
        const std::string& name = it.key();
        const std::string entry = at + "/" + JsonReport::PointerSegment(name);
        // Checked before buttons[name] below, which would otherwise create an entry for the
        // unknown name.
        if (std::find(names.begin(), names.end(), name) == names.end()) {
            report.Fault(entry, "no button of that name; entry ignored");
            continue;
        }
        auto& codes = buttons[name];
        // Nothing is restored here, since codes is still untouched whenever this is called. It
        // just reports, naming the bindings of this device group that stay in force.
        auto keepDefault = [&](const std::string& path, const std::string& fault) {
            std::vector<InputBindings::Code> kept;
            std::copy_if(codes.begin(), codes.end(), std::back_inserter(kept), sameDevice);
            report.Fault(path, fault + "; keeping the default (" + Describe(kept) + ")");
        };
        if (!it->is_array() || it->empty()) {
            // An empty list would leave the button with no way to press it.
            keepDefault(entry, std::string("must be a non-empty list of ") + what + " names");
            continue;
        }
        // Codes are collected aside so an entry applies whole or not at all: in ["W", "Bogus"] the
        // fault at index 1 discards W too.
        std::vector<InputBindings::Code> mine;
        bool bad = false;
        for (size_t i = 0; i < it->size(); ++i) {
            const json& v = (*it)[i];
            std::optional<InputBindings::Code> code;
            // A value that isn't a string leaves code empty and so takes the same fault path as an
            // unknown name.
            if (v.is_string()) code = lookup(v.get<std::string>());
            if (!code) {
                keepDefault(JsonObject::Index(entry, i),
                            std::string("unknown ") + what + " '" +
                                JsonReport::PointerSegment(v.is_string() ? v.get<std::string>()
                                                                         : v.dump()) +
                                "'");
                bad = true;
                break;
            }
            mine.push_back(*code);
        }
        if (bad) continue;
        // If a name holds the left mouse button and controller "a", a keyboard entry ["F"] removes
        // the mouse code, keeps "a" and appends F.
        std::erase_if(codes, sameDevice);
        codes.insert(codes.end(), mine.begin(), mine.end());
    }
}

// A controller axis: "leftx" (or "-leftx", read inverted), or a pair of buttons
// {"positive": "dpright", "negative": "dpleft"}. Faults are reported; nullopt keeps the default.
std::optional<InputBindings::PadAxis> ReadPadAxis(const json& v, const std::string& at,
                                                  JsonReport& report) {
    InputBindings::PadAxis a;
    if (v.is_string()) {
        std::string name = v.get<std::string>();
        // The axis lookup yields just an axis, so the direction is kept in sign before the minus
        // is cut: "-lefty" becomes lefty with sign -1.
        if (!name.empty() && name[0] == '-') {
            a.sign = -1.0f;
            name.erase(0, 1);
        }
        a.axis = SDL_GameControllerGetAxisFromString(name.c_str());
        if (a.axis == SDL_CONTROLLER_AXIS_INVALID) {
            report.Fault(at, "unknown controller axis '" + JsonReport::PointerSegment(name) +
                                 "'; keeping the default");
            return std::nullopt;
        }
        return a;
    }
    if (!v.is_object()) {
        report.Fault(at,
                     "expected an axis name or {\"positive\": BUTTON, \"negative\": BUTTON}; "
                     "keeping the default");
        return std::nullopt;
    }
    // In the pair form axis stays at -1, which is how a reader of PadAxis tells a button pair from
    // a stick.
    JsonObject pair(v, at, report);
    bool ok = true;
    // Both sides are examined even after one fails, so a single load reports both faults. The
    // first letter of side picks the field to fill.
    for (const char* side : {"positive", "negative"}) {
        std::string name;
        if (!pair.String(side, name, Need::Required)) {
            ok = false;
            continue;
        }
        const std::optional<InputBindings::Code> button = PadButton(name);
        if (!button) {
            report.Fault(pair.PathOf(side),
                         "unknown controller button '" + JsonReport::PointerSegment(name) + "'");
            ok = false;
            continue;
        }
        (side[0] == 'p' ? a.positive : a.negative) = button->code;
    }
    pair.Finish();
    if (!ok) return std::nullopt;
    return a;
}
}  // namespace

// Built once, on the first call, and shared by reference afterwards. It starts from an empty
// object because going through Parse would call Defaults again while it is still being built.
const InputBindings& InputBindings::Defaults() {
    // The shipped file itself, embedded when the game is built.
    static const InputBindings builtIn =
        ParseOnto(InputBindings{}, kBuiltInBindings, "built-in bindings.json");
    return builtIn;
}

// ParseOnto takes its base by value, so the shared defaults are copied and never altered by a
// file.
InputBindings InputBindings::Parse(const std::string& text, const std::string& file) {
    return ParseOnto(Defaults(), text, file);
}

// Names are added to the base's and none are removed: a base of Fire, Jump with a file listing
// Jump, Dash gives Fire, Jump, Dash. An unreadable item is skipped and the rest of the list is
// still read.
void InputBindings::ReadActions(JsonObject& root) {
    const json* section = root.Object("actions", Need::Optional);
    if (section == nullptr) return;
    JsonObject actions(*section, root.PathOf("actions"), root.report());
    for (const char* key : {"buttons", "axes"}) {
        std::vector<std::string>& names = key[0] == 'b' ? actionButtons_ : actionAxes_;
        const json* list = actions.Array(key, Need::Optional);
        if (list == nullptr) continue;
        for (size_t i = 0; i < list->size(); ++i) {
            std::string name;
            if (!JsonObject::ReadString((*list)[i], JsonObject::Index(actions.PathOf(key), i),
                                        root.report(), name, 256))
                continue;
            if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
        }
    }
    actions.Finish();
}

// These three axis names are fixed here and, unlike the other sections' names, are not checked
// against the action names. A scale is stored just when Float reports one, so otherwise the base's
// scale stays.
void InputBindings::ReadMouse(JsonObject& root) {
    const json* section = root.Object("mouse", Need::Optional);
    if (section == nullptr) return;
    JsonObject mouse(*section, root.PathOf("mouse"), root.report());
    for (const char* axis : {"Mouse X", "Mouse Y", "Mouse Scroll Wheel"}) {
        // Axis units per pixel or notch; a thousand is already a spin per pixel.
        float scale = 0.0f;
        if (mouse.Float(axis, scale, Need::Optional, 0.0f, 1000.0f)) mouseScale_[axis] = scale;
    }
    mouse.Finish();
}

void InputBindings::ReadKeyAxes(JsonObject& root) {
    const json* section = root.Object("keyAxes", Need::Optional);
    if (section == nullptr) return;
    JsonReport& report = root.report();
    for (auto k = section->begin(); k != section->end(); ++k) {
        const std::string at = root.PathOf("keyAxes") + "/" + JsonReport::PointerSegment(k.key());
        if (!HasAxis(k.key())) {
            report.Fault(at, "no axis of that name; entry ignored");
            continue;
        }
        JsonObject entry(*k, at, report);
        if (!entry.valid()) continue;
        // The report is shared by the whole file, so the count is compared with its value here
        // rather than with zero. One more fault by the end of the entry, such as an unknown
        // negative key beside a good positive one, leaves the base's axis in place.
        const int faultsBefore = report.faultCount();
        // Starts from KeyAxis's own defaults, not from the axis already stored, so an accepted
        // entry replaces the old one whole.
        KeyAxis axis;
        for (const char* side : {"positive", "negative"}) {
            std::string name;
            if (!entry.String(side, name, Need::Required)) continue;
            const int code = Scancode(name);
            if (code == 0) {
                report.Fault(entry.PathOf(side),
                             "unknown key '" + JsonReport::PointerSegment(name) + "'");
                continue;
            }
            (side[0] == 'p' ? axis.positive : axis.negative) = code;
        }
        // Units per second of easing: 0 would never move, past 1000 it is a jump.
        entry.Float("speed", axis.speed, Need::Optional, 0.01f, 1000.0f);
        // Must come before the count is compared, so that faults raised here count against the
        // entry too.
        entry.Finish();
        if (report.faultCount() == faultsBefore) keyAxes_[k.key()] = axis;
    }
}

void InputBindings::ReadGamepad(JsonObject& root) {
    const json* section = root.Object("gamepad", Need::Optional);
    if (section == nullptr) return;
    JsonObject gamepad(*section, root.PathOf("gamepad"), root.report());
    // Passing Pad makes ReadButtons replace controller codes alone; keys and mouse buttons set by
    // the keyboard section for the same name survive.
    if (const json* buttons = gamepad.Object("buttons", Need::Optional))
        ReadButtons(*buttons, gamepad.PathOf("buttons"), Code::Pad, PadButton, "controller button",
                    actionButtons_, buttons_, root.report());
    if (const json* axes = gamepad.Object("axes", Need::Optional)) {
        for (auto a = axes->begin(); a != axes->end(); ++a) {
            const std::string at =
                gamepad.PathOf("axes") + "/" + JsonReport::PointerSegment(a.key());
            if (!HasAxis(a.key())) {
                root.report().Fault(at, "no axis of that name; entry ignored");
                continue;
            }
            // The axis is replaced whole, so a stick name given over a button pair leaves no trace
            // of the pair.
            if (const std::optional<PadAxis> axis = ReadPadAxis(*a, at, root.report()))
                padAxes_[a.key()] = *axis;
        }
    }
    gamepad.Finish();
}

// Answers from the names gathered so far, so during a parse it is meaningful once ReadActions has
// run.
bool InputBindings::HasAxis(const std::string& name) const {
    return std::find(actionAxes_.begin(), actionAxes_.end(), name) != actionAxes_.end();
}

InputBindings InputBindings::ParseOnto(InputBindings b, const std::string& text,
                                       const std::string& file) {
    JsonReport report(file);
    const std::optional<json> doc = JsonText::Parse(text, report);
    if (!doc) return b;  // the default bindings
    JsonObject root(*doc, "", report);
    // The early returns skip Index: buttons_ hasn't changed yet, so the reverse tables copied with
    // the base still match it.
    if (!root.valid()) return b;
    // The names come first: every other section binds them.
    b.ReadActions(root);
    if (const json* keyboard = root.Object("keyboard", Need::Optional))
        ReadButtons(*keyboard, root.PathOf("keyboard"), Code::Key, KeyOrMouse, "key",
                    b.actionButtons_, b.buttons_, report);
    b.ReadMouse(root);
    b.ReadKeyAxes(root);
    b.ReadGamepad(root);
    root.Finish();
    // Runs after both the keyboard and gamepad sections, since each edits buttons_; without it the
    // lookups would still answer from the base's bindings.
    b.Index();
    return b;
}

// Faults in reading the file are reported under its resolved path, while faults in its content
// carry just the file name, through the report ParseOnto makes. An unreadable file yields a copy
// of the defaults.
InputBindings InputBindings::Load(const std::string& path) {
    std::filesystem::path p(path);
    p = ContentFolder::Resolve(p);
    JsonReport report(p.string());
    const std::optional<std::string> text = JsonText::ReadBytes(p, report);
    if (!text) return Defaults();
    return Parse(*text, p.filename().string());
}

// The tables are cleared first because they arrive filled from the base; otherwise a name kept
// from it would be listed twice under its key.
void InputBindings::Index() {
    byKey_.clear();
    byMouse_.clear();
    byPad_.clear();
    for (const auto& [name, codes] : buttons_)
        for (const Code& c : codes) {
            // Each device has its own table because the numbers overlap: 1 is the left mouse
            // button and also a controller button. Names sharing a code are listed together, in
            // the sorted order of buttons_.
            auto& table = c.device == Code::Key     ? byKey_
                          : c.device == Code::Mouse ? byMouse_
                                                    : byPad_;
            table[c.code].push_back(name);
        }
}

// The reference points into this object, or to the shared empty list for an unbound key, so it
// must not be kept beyond the object's life.
const std::vector<std::string>& InputBindings::ButtonsForKey(int scancode) const {
    auto it = byKey_.find(scancode);
    return it == byKey_.end() ? kNone : it->second;
}

// Takes SDL's numbering (left 1, middle 2, right 3), not that of Input::GetMouseButton, where left
// is 0 and right is 1.
const std::vector<std::string>& InputBindings::ButtonsForMouse(int button) const {
    auto it = byMouse_.find(button);
    return it == byMouse_.end() ? kNone : it->second;
}

const std::vector<std::string>& InputBindings::ButtonsForPad(int button) const {
    auto it = byPad_.find(button);
    return it == byPad_.end() ? kNone : it->second;
}

// An axis without a scale gives 0, so movement multiplied by it comes to nothing; at 0.1, 30
// pixels make 3 units.
float InputBindings::MouseScale(const std::string& axis) const {
    auto it = mouseScale_.find(axis);
    return it == mouseScale_.end() ? 0.0f : it->second;
}
