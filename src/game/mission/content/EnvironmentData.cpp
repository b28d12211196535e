/*
 * Turns JSON text into environment data and gathers faults in the report instead of stopping at
 * the first. Bounds, palette, regions and anchors are read before the elements, which refer to
 * colours and regions by name and are checked against the bounds. Each entry parser compares the
 * fault count before and after its reads to decide whether to keep the entry. A faulty element is
 * dropped alone, while a fault counted before the elements empties the element list.
 */
#include "game/mission/content/EnvironmentData.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <exception>
#include <optional>
#include <unordered_set>

#include "engine/core/JsonObject.h"
#include "engine/core/JsonText.h"
#include "game/mission/content/ContentNames.h"

namespace {
constexpr size_t kMaxFileBytes = 32u << 20;  // the environment is a few hundred kilobytes

// Used in both directions: Lookup turns a name into a value, ToString turns it back, and Choices
// lists the names in this order for messages. A kind without an entry here cannot be read from a
// file, and ToString would call it "box".
constexpr std::array<std::pair<std::string_view, ElementKind>, 9> kKinds{{
    {"box", ElementKind::Box},
    {"cylinder", ElementKind::Cylinder},
    {"ramp", ElementKind::Ramp},
    {"water", ElementKind::Water},
    {"ladder", ElementKind::Ladder},
    {"light", ElementKind::Light},
    {"barrel", ElementKind::Barrel},
    {"vehicle", ElementKind::Vehicle},
    {"prop", ElementKind::Prop},
}};
constexpr std::array<std::pair<std::string_view, ColliderKind>, 3> kColliders{{
    {"static", ColliderKind::Static},
    {"trigger", ColliderKind::Trigger},
    {"none", ColliderKind::None},
}};
constexpr std::array<std::pair<std::string_view, LightKind>, 3> kLights{{
    {"sun", LightKind::Sun},
    {"point", LightKind::Point},
    {"spot", LightKind::Spot},
}};

// Exact, case-sensitive search: "Box" does not match "box". An unknown name gives an empty result,
// which leaves the fault message to the caller, who knows the path.
template <typename T, size_t N>
std::optional<T> Lookup(const std::array<std::pair<std::string_view, T>, N>& table,
                        std::string_view name) {
    for (const auto& [text, value] : table) {
        if (text == name) return value;
    }
    return std::nullopt;
}

// Builds the hint for fault messages, for example "sun, point, spot" for the lights.
template <typename T, size_t N>
std::string Choices(const std::array<std::pair<std::string_view, T>, N>& table) {
    std::string out;
    for (const auto& [text, value] : table) {
        if (!out.empty()) out += ", ";
        out += text;
    }
    return out;
}

// "#RRGGBB" to RGBA 0..1, as authored (the colour seen on screen).
std::optional<glm::vec4> ParseColour(const std::string& text) {
    // Exactly seven characters are accepted, so neither a short form such as "#FFF" nor one with
    // an alpha pair passes. Alpha is fixed at 1.
    if (text.size() != 7 || text[0] != '#') return std::nullopt;
    glm::vec4 colour{0, 0, 0, 1};
    for (int c = 0; c < 3; ++c) {
        int value = 0;
        for (int d = 0; d < 2; ++d) {
            // Channel c has its two digits at 1 + 2c and 2 + 2c, so green sits at 3 and 4.
            const char ch = text[static_cast<size_t>(1 + c * 2 + d)];
            int digit = -1;
            if (ch >= '0' && ch <= '9') digit = ch - '0';
            if (ch >= 'a' && ch <= 'f') digit = ch - 'a' + 10;
            if (ch >= 'A' && ch <= 'F') digit = ch - 'A' + 10;
            if (digit < 0) return std::nullopt;
            // The first digit weighs sixteen: "80" gives 8 * 16 + 0 = 128, which becomes about
            // 0.502 after the division by 255.
            value = value * 16 + digit;
        }
        colour[c] = static_cast<float>(value) / 255.0f;
    }
    return colour;
}

// The collider an element gets when its file entry names none. Water and ladders have to be
// entered rather than bumped into, and a light has no body; a kind not listed here becomes solid.
ColliderKind DefaultCollider(ElementKind kind) {
    switch (kind) {
        case ElementKind::Water:
        case ElementKind::Ladder:
            return ColliderKind::Trigger;
        case ElementKind::Light:
            return ColliderKind::None;
        default:
            return ColliderKind::Static;
    }
}

std::string DefaultTag(ElementKind kind) {
    switch (kind) {
        case ElementKind::Water:
            return "Water";
        case ElementKind::Ladder:
            return "Ladder";
        default:
            return "Untagged";
    }
}

// Faults go into the same report as the element's own, so a bad light makes ParseElement drop the
// whole element. The palette must already be filled, because the colour name is looked up in it.
void ParseLight(JsonObject& element, const EnvironmentData& environment, LightSettings& light) {
    const nlohmann::json* value = element.Object("light", Need::Required);
    if (value == nullptr) return;
    JsonObject reader(*value, element.PathOf("light"), element.report());
    std::string type = "point";
    if (reader.String("type", type, Need::Required)) {
        if (auto kind = Lookup(kLights, type)) {
            light.type = *kind;
        } else {
            reader.report().Fault(
                reader.PathOf("type"),
                fmt::format("unknown light type '{}' (one of {})", type, Choices(kLights)));
        }
    }
    if (reader.String("color", light.color, Need::Required) &&
        environment.FindColour(light.color) == nullptr) {
        reader.report().Fault(reader.PathOf("color"),
                              fmt::format("no palette colour named '{}'", light.color));
    }
    reader.Float("intensity", light.intensity, Need::Optional, 0.0f, 8.0f);
    reader.Float("range", light.range, Need::Optional, 0.1f, 500.0f);
    reader.Float("angle", light.angle, Need::Optional, 1.0f, 179.0f);
    reader.Finish();
}

std::optional<EnvironmentElement> ParseElement(const nlohmann::json& value, const std::string& path,
                                               const EnvironmentData& environment,
                                               JsonReport& report) {
    // The report is shared by the whole file, so only a difference tells about this element: 3
    // before and 3 after means it is good, 3 before and 5 after means it is dropped.
    const int faultsBefore = report.faultCount();
    JsonObject reader(value, path, report);
    if (!reader.valid()) return std::nullopt;
    EnvironmentElement element;
    reader.String("name", element.name, Need::Required);
    std::string kind;
    if (reader.String("kind", kind, Need::Required)) {
        if (auto found = Lookup(kKinds, kind)) {
            element.kind = *found;
        } else {
            report.Fault(reader.PathOf("kind"),
                         fmt::format("unknown kind '{}' (one of {})", kind, Choices(kKinds)));
        }
    }
    const bool isLight = element.kind == ElementKind::Light;
    // These defaults depend on the kind, so they come after it is read and before the optional
    // fields that may replace them. An unknown kind leaves Box in place; the remaining fields are
    // still checked, so one run can report several mistakes, and the element is dropped at the
    // end.
    element.collider = DefaultCollider(element.kind);
    element.tag = DefaultTag(element.kind);
    if (element.kind == ElementKind::Water) element.surface = "Water";

    reader.Vec3("position", element.position, Need::Required);
    reader.Vec3("rotation", element.rotation, Need::Optional);
    // A light may leave out size and material, since it has no visible body to shape or colour.
    // The extent check runs only on a size that was read, so a failed read does not bring a second
    // fault.
    if (reader.Vec3("size", element.size, isLight ? Need::Optional : Need::Required)) {
        if (element.size.x < kMinSize || element.size.y < kMinSize || element.size.z < kMinSize) {
            report.Fault(reader.PathOf("size"),
                         fmt::format("every extent must be at least {} m", kMinSize));
        }
    }
    if (reader.String("material", element.material, isLight ? Need::Optional : Need::Required) &&
        environment.FindColour(element.material) == nullptr) {
        report.Fault(reader.PathOf("material"),
                     fmt::format("no palette colour named '{}'", element.material));
    }
    std::string collider;
    if (reader.String("collider", collider, Need::Optional)) {
        if (auto found = Lookup(kColliders, collider)) {
            element.collider = *found;
        } else {
            report.Fault(reader.PathOf("collider"), fmt::format("unknown collider '{}' (one of {})",
                                                                collider, Choices(kColliders)));
        }
    }
    reader.String("tag", element.tag, Need::Optional, 64);
    reader.Int("layer", element.layer, Need::Optional, 0, 31);
    // Only a surface read from the file is checked here; the preset for water and the default are
    // already valid tags.
    if (reader.String("surface", element.surface, Need::Optional, 16) &&
        !IsSurfaceTag(element.surface)) {
        report.Fault(reader.PathOf("surface"), fmt::format("unknown surface '{}' (one of {})",
                                                           element.surface, SurfaceTagList()));
    }
    // Only the region's name is verified, not whether the element's position lies within its
    // rectangle.
    if (reader.String("region", element.region, Need::Optional, 64) &&
        environment.FindRegion(element.region) == nullptr) {
        report.Fault(reader.PathOf("region"), fmt::format("no region named '{}'", element.region));
    }
    reader.String("model", element.model, Need::Optional, 64);
    if (isLight) ParseLight(reader, environment, element.light);
    reader.Finish();

    // A water volume exists to end the mission when the player falls in: it must be a trigger
    // tagged "Water", or the player would walk on it or swim on unharmed.
    if (element.kind == ElementKind::Water &&
        (element.collider != ColliderKind::Trigger || element.tag != "Water")) {
        report.Fault(path, "a water volume must be a trigger tagged \"Water\"");
    }
    if (report.faultCount() != faultsBefore) return std::nullopt;
    return element;
}

// Keeps a region only if its fields are good, its rectangle has an area and its name is new. Names
// are compared with the regions kept so far, so the first of two namesakes stays and the second is
// reported.
void ParseRegions(JsonObject& root, EnvironmentData& environment) {
    const nlohmann::json* regions = root.Array("regions", Need::Required);
    if (regions == nullptr) return;
    JsonReport& report = root.report();
    for (size_t i = 0; i < regions->size(); ++i) {
        const std::string path = fmt::format("{}/{}", root.PathOf("regions"), i);
        JsonObject reader((*regions)[i], path, report);
        if (!reader.valid()) continue;
        const int faultsBefore = report.faultCount();
        EnvironmentRegion region;
        reader.String("name", region.name, Need::Required, 64);
        reader.String("text", region.text, Need::Optional, 1000);
        reader.Vec2("min", region.min, Need::Required);
        reader.Vec2("max", region.max, Need::Required);
        reader.Finish();
        // Stops before the range check, because a min or max that failed to read may still be 0
        // and would cause a misleading second fault.
        if (report.faultCount() != faultsBefore) continue;
        // The y of these 2D corners holds world z. Equal values are refused as well: min.x 10 with
        // max.x 10 has no width.
        if (region.min.x >= region.max.x || region.min.y >= region.max.y) {
            report.Fault(path, "min must be below max on both axes");
        } else if (environment.FindRegion(region.name) != nullptr) {
            report.Fault(reader.PathOf("name"),
                         fmt::format("a second region named '{}'", region.name));
        } else {
            environment.regions.push_back(std::move(region));
        }
    }
}

// Works like ParseRegions, but the whole array may be absent. A faulty anchor still counts among
// the faults that make the environment invalid, although no element refers to anchors.
void ParseAnchors(JsonObject& root, EnvironmentData& environment) {
    const nlohmann::json* anchors = root.Array("anchors", Need::Optional);
    if (anchors == nullptr) return;
    JsonReport& report = root.report();
    for (size_t i = 0; i < anchors->size(); ++i) {
        const std::string path = fmt::format("{}/{}", root.PathOf("anchors"), i);
        JsonObject reader((*anchors)[i], path, report);
        if (!reader.valid()) continue;
        const int faultsBefore = report.faultCount();
        EnvironmentAnchor anchor;
        reader.String("name", anchor.name, Need::Required, 64);
        reader.String("text", anchor.text, Need::Optional, 1000);
        reader.Vec3("position", anchor.position, Need::Required);
        reader.Vec3("size", anchor.size, Need::Required);
        reader.Vec3("rotation", anchor.rotation, Need::Optional);
        reader.Finish();
        if (report.faultCount() != faultsBefore) continue;
        if (environment.FindAnchor(anchor.name) != nullptr) {
            report.Fault(reader.PathOf("name"),
                         fmt::format("a second anchor named '{}'", anchor.name));
        } else {
            environment.anchors.push_back(std::move(anchor));
        }
    }
}

void ParsePalette(JsonObject& root, EnvironmentData& environment) {
    const nlohmann::json* palette = root.Object("palette", Need::Required);
    if (palette == nullptr) return;
    for (const auto& [name, value] : palette->items()) {
        // The colour name is a key chosen in the file, so it is escaped before it joins the path.
        const std::string path = root.PathOf("palette") + "/" + JsonReport::PointerSegment(name);
        std::optional<glm::vec4> colour;
        // A value that is not a string leaves the colour empty and ends in the same fault as a
        // malformed one.
        if (value.is_string()) colour = ParseColour(value.get<std::string>());
        if (!colour) {
            root.report().Fault(path, "expected a colour \"#RRGGBB\"");
            continue;
        }
        environment.palette.emplace_back(name, *colour);
    }
}
}  // namespace

EnvironmentData EnvironmentData::Parse(std::string_view text, JsonReport& report) {
    // The boundary of outside input: nothing below may throw past here.
    try {
        // Checked before parsing, so an oversized text never gets expanded into a JSON tree. A
        // text of exactly 33,554,432 bytes still passes.
        if (text.size() > kMaxFileBytes) {
            report.Fault("/", fmt::format("larger than {} bytes", kMaxFileBytes));
            // A default environment has valid set to false, so the caller can tell this from a
            // file that was read but holds no elements.
            return {};
        }
        return ParseDocument(text, report);
    } catch (const std::exception& error) {
        report.Fault("/", fmt::format("could not be read ({})", error.what()));
        return {};
    }
}

// Does the actual reading and may throw; Parse is the entry point that catches. The early returns
// below hand back an environment whose valid flag is still false.
EnvironmentData EnvironmentData::ParseDocument(std::string_view text, JsonReport& report) {
    EnvironmentData environment;
    const auto parsed = JsonText::Parse(text, report);
    if (!parsed) return environment;
    const nlohmann::json& document = *parsed;
    JsonObject root(document, "", report);
    if (!root.valid()) return environment;
    int format = kFormatVersion;
    // The lower and upper limits are the same, so only the current format version is accepted.
    root.Int("format", format, Need::Required, kFormatVersion, kFormatVersion);
    root.String("name", environment.name, Need::Required);
    root.String("nameKey", environment.nameKey, Need::Optional);
    // Without good bounds the elements are not checked against them: one fault, not one for
    // every element.
    bool boundsRead = false;
    if (const nlohmann::json* bounds = root.Object("bounds", Need::Required)) {
        JsonObject reader(*bounds, root.PathOf("bounds"), report);
        boundsRead = reader.Vec3("min", environment.boundsMin, Need::Required) &&
                     reader.Vec3("max", environment.boundsMax, Need::Required);
        reader.Finish();
        if (boundsRead && (environment.boundsMin.x >= environment.boundsMax.x ||
                           environment.boundsMin.y >= environment.boundsMax.y ||
                           environment.boundsMin.z >= environment.boundsMax.z)) {
            report.Fault(root.PathOf("bounds"), "min must be below max on every axis");
            // Bounds that are reversed or flat on an axis would reject nearly every position, so
            // they are treated as unread.
            boundsRead = false;
        }
    }
    ParsePalette(root, environment);
    ParseRegions(root, environment);
    ParseAnchors(root, environment);
    // Taken before the elements, so that their faults cannot invalidate the environment. It is the
    // report's total, so the report has to arrive without faults.
    const int headerFaults = report.faultCount();

    if (const nlohmann::json* elements = root.Array("elements", Need::Required)) {
        const std::string base = root.PathOf("elements");
        std::unordered_set<std::string> names;  // of the elements kept so far
        environment.elements.reserve(elements->size());
        for (size_t i = 0; i < elements->size(); ++i) {
            // The index is the element's place in the file, not in the kept list, so paths stay
            // right after earlier elements have been dropped.
            const std::string path = fmt::format("{}/{}", base, i);
            auto element = ParseElement((*elements)[i], path, environment, report);
            if (!element) continue;
            // Only kept elements reserve a name: if the first "crate" was dropped for a fault, a
            // second "crate" is accepted.
            if (names.contains(element->name)) {
                report.Fault(path + "/name",
                             fmt::format("a second element named '{}'", element->name));
            } else if (boundsRead && !environment.InsideBounds(element->position)) {
                // The test covers the element's centre only; its extents may reach past the
                // bounds.
                report.Fault(path + "/position", "outside the environment's bounds");
            } else {
                // The name has to be copied into the set first, because the move on the next line
                // empties the element.
                names.insert(element->name);
                environment.elements.push_back(std::move(*element));
            }
        }
    }
    root.Finish();
    environment.valid = headerFaults == 0;
    // The elements were still parsed under a bad header so that their faults show up in the same
    // run; clearing them keeps anyone from building half an environment.
    if (!environment.valid) environment.elements.clear();
    return environment;
}

// The result points into the vector, so it holds only until regions is changed; null means no such
// name. ParseRegions relies on this to detect duplicates while the list is still growing.
const EnvironmentRegion* EnvironmentData::FindRegion(std::string_view name) const {
    for (const auto& region : regions) {
        if (region.name == name) return &region;
    }
    return nullptr;
}

const EnvironmentAnchor* EnvironmentData::FindAnchor(std::string_view name) const {
    for (const auto& anchor : anchors) {
        if (anchor.name == name) return &anchor;
    }
    return nullptr;
}

// Returns a pointer into the palette, or null for an unknown name, which the element and light
// parsers report as a fault.
const glm::vec4* EnvironmentData::FindColour(std::string_view name) const {
    for (const auto& [colourName, colour] : palette) {
        if (colourName == name) return &colour;
    }
    return nullptr;
}

// The limits belong to the inside: with boundsMax.x at 150, a point at x = 150 passes. A NaN
// coordinate fails the comparisons and counts as outside.
bool EnvironmentData::InsideBounds(const glm::vec3& point) const {
    return point.x >= boundsMin.x && point.x <= boundsMax.x && point.y >= boundsMin.y &&
           point.y <= boundsMax.y && point.z >= boundsMin.z && point.z <= boundsMax.z;
}

// The view refers to a string literal in the table, so it stays valid after the call. The fallback
// is reached only for a value the table does not list.
std::string_view ToString(ElementKind kind) {
    for (const auto& [text, value] : kKinds) {
        if (value == kind) return text;
    }
    return "box";
}

std::string_view ToString(ColliderKind kind) {
    for (const auto& [text, value] : kColliders) {
        if (value == kind) return text;
    }
    return "static";
}
