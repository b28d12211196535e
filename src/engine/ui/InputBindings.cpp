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
const std::vector<std::string> kNone;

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

std::optional<InputBindings::Code> PadButton(const std::string& name) {
    const SDL_GameControllerButton b = SDL_GameControllerGetButtonFromString(name.c_str());
    if (b == SDL_CONTROLLER_BUTTON_INVALID) return std::nullopt;
    return InputBindings::Code{InputBindings::Code::Pad, static_cast<int>(b)};
}

int Scancode(const std::string& name) {
    return static_cast<int>(SDL_GetScancodeFromName(name.c_str()));
}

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

// The mouse's own axes: motion in x and y, and the wheel.
bool IsMouseAxis(const std::string& name) {
    return name == "Mouse X" || name == "Mouse Y" || name == "Mouse Scroll Wheel";
}

using Lookup = std::optional<InputBindings::Code> (*)(const std::string&);

// One section of button bindings ("keyboard" or "gamepad.buttons"): each entry replaces the
// codes of its device for that name; a bad entry keeps them.
void ReadButtons(const json& section, const std::string& where, InputBindings::Code::Device device,
                 Lookup lookup, const char* what, const std::vector<std::string>& names,
                 std::map<std::string, std::vector<InputBindings::Code>>& buttons,
                 const std::string& file) {
    if (!section.is_object()) {
        Log::Error("{}: /{}: expected an object; using the default bindings there", file, where);
        return;
    }
    for (auto it = section.begin(); it != section.end(); ++it) {
        const std::string& name = it.key();
        if (std::find(names.begin(), names.end(), name) == names.end()) {
            Log::Error("{}: /{}/{}: no button of that name; entry ignored", file, where,
                       JsonReport::PointerSegment(name));
            continue;
        }
        // Keyboard entries (keys and mouse buttons) and controller entries replace only their
        // own device's codes for the name.
        auto sameDevice = [device](const InputBindings::Code& c) {
            return (device == InputBindings::Code::Pad) == (c.device == InputBindings::Code::Pad);
        };
        std::vector<InputBindings::Code> mine;
        std::string fault;
        if (!it->is_array() || it->empty()) {
            // An empty list would leave the button with no way to press it.
            fault = std::string("must be a non-empty list of ") + what + " names";
        } else {
            for (const json& v : *it) {
                std::optional<InputBindings::Code> code;
                if (v.is_string()) code = lookup(v.get<std::string>());
                if (!code) {
                    fault = std::string("unknown ") + what + " '" +
                            JsonReport::PointerSegment(v.is_string() ? v.get<std::string>()
                                                                     : v.dump()) +
                            "'";
                    break;
                }
                mine.push_back(*code);
            }
        }
        auto& codes = buttons[name];
        if (!fault.empty()) {
            std::vector<InputBindings::Code> kept;
            std::copy_if(codes.begin(), codes.end(), std::back_inserter(kept), sameDevice);
            Log::Error("{}: /{}/{}: {}; keeping the default ({})", file, where,
                       JsonReport::PointerSegment(name), fault, Describe(kept));
            continue;
        }
        std::erase_if(codes, sameDevice);
        codes.insert(codes.end(), mine.begin(), mine.end());
    }
}

std::optional<InputBindings::PadAxis> ReadPadAxis(const json& v) {
    InputBindings::PadAxis a;
    if (v.is_string()) {
        std::string name = v.get<std::string>();
        if (!name.empty() && name[0] == '-') {
            a.sign = -1.0f;
            name.erase(0, 1);
        }
        a.axis = SDL_GameControllerGetAxisFromString(name.c_str());
        if (a.axis == SDL_CONTROLLER_AXIS_INVALID) return std::nullopt;
        return a;
    }
    if (v.is_object() && v.contains("positive") && v.contains("negative") &&
        v["positive"].is_string() && v["negative"].is_string() && v.size() == 2) {
        auto p = PadButton(v["positive"].get<std::string>());
        auto n = PadButton(v["negative"].get<std::string>());
        if (!p || !n) return std::nullopt;
        a.positive = p->code;
        a.negative = n->code;
        return a;
    }
    return std::nullopt;
}
}  // namespace

const InputBindings& InputBindings::Defaults() {
    // The shipped file itself, embedded when the game is built.
    static const InputBindings builtIn =
        ParseOnto(InputBindings{}, kBuiltInBindings, "built-in bindings.json");
    return builtIn;
}

InputBindings InputBindings::Parse(const std::string& text, const std::string& file) {
    return ParseOnto(Defaults(), text, file);
}

void InputBindings::ReadActions(const json& section, JsonReport& report) {
    if (!section.is_object()) {
        report.Fault("/actions", "expected an object; entry ignored");
        return;
    }
    for (auto it = section.begin(); it != section.end(); ++it) {
        const std::string at = "/actions/" + JsonReport::PointerSegment(it.key());
        std::vector<std::string>* names = it.key() == "buttons" ? &actionButtons_
                                          : it.key() == "axes"  ? &actionAxes_
                                                                : nullptr;
        if (!names || !it->is_array()) {
            report.Fault(at, "expected \"buttons\" or \"axes\" with a list of names; ignored");
            continue;
        }
        for (size_t i = 0; i < it->size(); ++i) {
            const json& v = (*it)[i];
            if (!v.is_string() || v.get<std::string>().empty()) {
                report.Fault(at + "/" + std::to_string(i), "expected a name; ignored");
                continue;
            }
            const std::string name = v.get<std::string>();
            if (std::find(names->begin(), names->end(), name) == names->end())
                names->push_back(name);
        }
    }
}

bool InputBindings::HasAxis(const std::string& name) const {
    return std::find(actionAxes_.begin(), actionAxes_.end(), name) != actionAxes_.end();
}

InputBindings InputBindings::ParseOnto(InputBindings b, const std::string& text,
                                       const std::string& file) {
    JsonReport report(file);
    const std::optional<json> doc = JsonText::Parse(text, report);
    if (!doc) return b;  // the default bindings
    const json& root = *doc;
    if (!root.is_object()) {
        report.Fault("/", "expected an object; using the default bindings");
        return b;
    }
    // The names come first: every other section binds them.
    if (root.contains("actions")) b.ReadActions(root["actions"], report);
    for (auto it = root.begin(); it != root.end(); ++it) {
        const std::string& section = it.key();
        if (section == "actions") {
            continue;
        } else if (section == "keyboard") {
            ReadButtons(*it, "keyboard", Code::Key, KeyOrMouse, "key", b.actionButtons_, b.buttons_,
                        file);
        } else if (section == "mouse") {
            if (!it->is_object()) {
                Log::Error("{}: /mouse: expected an object; using the default scales", file);
                continue;
            }
            for (auto m = it->begin(); m != it->end(); ++m) {
                const std::string at = "/mouse/" + JsonReport::PointerSegment(m.key());
                if (!IsMouseAxis(m.key())) {
                    report.Fault(at, "no mouse axis of that name; entry ignored");
                    continue;
                }
                // Axis units per pixel or notch; a thousand is already a spin per pixel.
                float scale = 0.0f;
                if (JsonObject::ReadFloat(*m, at, report, scale, 0.0f, 1000.0f))
                    b.mouseScale_[m.key()] = scale;
            }
        } else if (section == "keyAxes") {
            if (!it->is_object()) {
                Log::Error("{}: /keyAxes: expected an object; entry ignored", file);
                continue;
            }
            for (auto k = it->begin(); k != it->end(); ++k) {
                const json& v = *k;
                KeyAxis axis;
                bool ok = b.HasAxis(k.key()) && v.is_object() && v.contains("positive") &&
                          v.contains("negative") && v["positive"].is_string() &&
                          v["negative"].is_string();
                if (ok) {
                    axis.positive = Scancode(v["positive"].get<std::string>());
                    axis.negative = Scancode(v["negative"].get<std::string>());
                    ok = axis.positive != 0 && axis.negative != 0;
                }
                const std::string at = "/keyAxes/" + JsonReport::PointerSegment(k.key());
                if (!ok) {
                    report.Fault(at,
                                 "needs a known axis name and {\"positive\": KEY, \"negative\": "
                                 "KEY}; entry ignored");
                    continue;
                }
                // Units per second of easing: 0 would never move, past 1000 it is a jump.
                if (v.contains("speed") && !JsonObject::ReadFloat(v["speed"], at + "/speed", report,
                                                                  axis.speed, 0.01f, 1000.0f))
                    continue;
                b.keyAxes_[k.key()] = axis;
            }
        } else if (section == "gamepad") {
            if (!it->is_object()) {
                Log::Error("{}: /gamepad: expected an object; using the default bindings there",
                           file);
                continue;
            }
            for (auto g = it->begin(); g != it->end(); ++g) {
                if (g.key() == "buttons") {
                    ReadButtons(*g, "gamepad/buttons", Code::Pad, PadButton, "controller button",
                                b.actionButtons_, b.buttons_, file);
                } else if (g.key() == "axes" && g->is_object()) {
                    for (auto a = g->begin(); a != g->end(); ++a) {
                        if (!b.HasAxis(a.key())) {
                            Log::Error("{}: /gamepad/axes/{}: no axis of that name; entry ignored",
                                       file, JsonReport::PointerSegment(a.key()));
                            continue;
                        }
                        if (auto axis = ReadPadAxis(*a)) {
                            b.padAxes_[a.key()] = *axis;
                        } else {
                            Log::Error("{}: /gamepad/axes/{}: bad value; keeping the default", file,
                                       JsonReport::PointerSegment(a.key()));
                        }
                    }
                } else {
                    Log::Error("{}: /gamepad/{}: unknown key, ignored", file,
                               JsonReport::PointerSegment(g.key()));
                }
            }
        } else {
            Log::Error("{}: /{}: unknown key, ignored", file, JsonReport::PointerSegment(section));
        }
    }
    b.Index();
    return b;
}

InputBindings InputBindings::Load(const std::string& path) {
    std::filesystem::path p(path);
    p = ContentFolder::Resolve(p);
    JsonReport report(p.string());
    const std::optional<std::string> text = JsonText::ReadBytes(p, report);
    if (!text) return Defaults();
    return Parse(*text, p.filename().string());
}

void InputBindings::Index() {
    byKey_.clear();
    byMouse_.clear();
    byPad_.clear();
    for (const auto& [name, codes] : buttons_)
        for (const Code& c : codes) {
            auto& table = c.device == Code::Key     ? byKey_
                          : c.device == Code::Mouse ? byMouse_
                                                    : byPad_;
            table[c.code].push_back(name);
        }
}

const std::vector<std::string>& InputBindings::ButtonsForKey(int scancode) const {
    auto it = byKey_.find(scancode);
    return it == byKey_.end() ? kNone : it->second;
}

const std::vector<std::string>& InputBindings::ButtonsForMouse(int button) const {
    auto it = byMouse_.find(button);
    return it == byMouse_.end() ? kNone : it->second;
}

const std::vector<std::string>& InputBindings::ButtonsForPad(int button) const {
    auto it = byPad_.find(button);
    return it == byPad_.end() ? kNone : it->second;
}

float InputBindings::MouseScale(const std::string& axis) const {
    auto it = mouseScale_.find(axis);
    return it == mouseScale_.end() ? 0.0f : it->second;
}
