/*
 * Turns the guns' JSON into GunLook values and keeps them in one book shared by the whole program.
 * The first Find, Has or Names reads the shipped file, unless Load or Parse has already filled the
 * book. Text goes through Parse, then Look for each gun, then Part, Points and Colour, which
 * report faults and let the rest of the file go on. A finished book replaces the old one whole, so
 * references from Find or Names to the old book's contents must not be kept across a Load or
 * Parse.
 */
#include "game/state/GunLooks.h"

#include <algorithm>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/core/ContentFolder.h"
#include "engine/core/JsonObject.h"
#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/core/Maths.h"
#include "engine/render/Mesh.h"
#include "engine/render/ModelBuilder.h"

namespace {
using nlohmann::json;

constexpr float kMaxExtent = 5.0f;       // metres; a gun part larger than this is a typo
constexpr float kMaxCoordinate = 10.0f;  // metres from the gun's origin; beyond is a typo
constexpr float kMaxAngle = 1000.0f;     // degrees
constexpr size_t kMaxParts = 256;        // parts of one gun
constexpr size_t kMaxHands = 4;          // grips or holds of one gun
constexpr size_t kMaxLooks = 1000;
constexpr size_t kMaxWarned = 64;  // unknown names logged; the rest are drawn plain silently

struct Book {
    // looks and names are filled together, so an index means the same gun in both.
    std::vector<GunLook> looks;
    std::vector<std::string> names;
    std::vector<std::string> warned;  // unknown names already logged
    // Also set after a failed read, so that lookups don't try the file again each time.
    bool loaded = false;
};

Book& TheBook() {
    static Book book;
    return book;
}

// Accepts exactly '#' and six hex digits. Anything that isn't a string becomes empty text and
// fails the length test; out is untouched on failure.
bool Colour(const json& v, const std::string& path, JsonReport& report, glm::vec4& out) {
    const std::string text = v.is_string() ? v.get<std::string>() : std::string();
    if (text.size() != 7 || text[0] != '#' ||
        text.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos) {
        report.Fault(path, "expected a colour \"#RRGGBB\"");
        return false;
    }
    // Channel i is the two digits at 1 + 2 * i: "#FF8000" gives 255, 128 and 0, so 1.0, 0.502 and
    // 0.0.
    auto channel = [&](size_t i) {
        return static_cast<float>(std::strtol(text.substr(1 + 2 * i, 2).c_str(), nullptr, 16)) /
               255.0f;
    };
    out = {channel(0), channel(1), channel(2), 1.0f};
    return true;
}

// One part; false (reported) leaves the part out.
bool Part(const json& value, const std::string& path, JsonReport& report, GunPart& part) {
    JsonObject p(value, path, report);
    if (!p.valid()) return false;
    std::string shape;
    // The chain stops at the first field that fails, so later ones aren't checked; the colour is
    // still checked below, so one part can report both.
    const bool ok =
        p.Choice("shape", shape, Need::Required, {"box", "cylinder", "sphere"}) &&
        p.Vec3("position", part.position, Need::Required, kMaxCoordinate) &&
        p.Vec3("size", part.size, Need::Required, kMaxExtent) &&
        (!p.Has("rotation") || p.Vec3("rotation", part.rotation, Need::Optional, kMaxAngle));
    bool colourOk = true;
    if (const json* colour = p.Value("color", Need::Optional))
        colourOk = Colour(*colour, p.PathOf("color"), report, part.color);
    p.Finish();
    if (!ok || !colourOk) return false;
    // Choice has limited the text to the three names, so what is neither box nor cylinder is a
    // sphere.
    part.shape = shape == "box"        ? GunPartShape::Box
                 : shape == "cylinder" ? GunPartShape::Cylinder
                                       : GunPartShape::Sphere;
    // Sets the lower limit, which kMaxExtent doesn't: a size of [0.05, 0, 0.3] is refused at i =
    // 1, as is a negative extent.
    for (int i = 0; i < 3; ++i) {
        if (part.size[i] < 0.001f) {
            report.Fault(p.PathOf("size"), "each extent must be 0.001 to 5 metres");
            return false;
        }
    }
    return true;
}

// Appends to out and never clears it, so a caller with default points must clear them first. A
// faulty point is skipped and the others are kept.
void Points(JsonObject& g, const char* key, std::vector<glm::vec3>& out) {
    const json* list = g.Array(key, Need::Optional, 0, kMaxHands);
    if (!list) return;
    for (size_t i = 0; i < list->size(); ++i) {
        glm::vec3 at(0.0f);
        if (JsonObject::ReadVec3((*list)[i], JsonObject::Index(g.PathOf(key), i), g.report(), at,
                                 kMaxCoordinate))
            out.push_back(at);
    }
}

// Starts from a copy of the plain gun, so a field the file leaves out keeps a usable value and
// every look can be held and drawn.
GunLook Look(const json& value, const std::string& path, JsonReport& report, std::string name) {
    GunLook look = GunLooks::Plain();
    look.name = std::move(name);
    JsonObject g(value, path, report);
    if (!g.valid()) return look;  // the plain gun stands in its place
    if (const json* parts = g.Array("parts", Need::Required, 1, kMaxParts)) {
        // The plain box must go before the file's own parts are added; it comes back below only if
        // not one of them was good.
        look.parts.clear();
        for (size_t i = 0; i < parts->size(); ++i) {
            GunPart part;
            if (Part((*parts)[i], JsonObject::Index(g.PathOf("parts"), i), report, part))
                look.parts.push_back(part);
        }
        if (look.parts.empty()) look.parts = GunLooks::Plain().parts;
    }
    // Clears the plain grip only when the file brings its own. If that list turns out empty or
    // wholly faulty, the plain grip returns, so grips is never empty.
    if (g.Has("grips")) look.grips.clear();
    Points(g, "grips", look.grips);
    if (look.grips.empty()) look.grips = GunLooks::Plain().grips;
    Points(g, "holds", look.holds);
    g.Vec3("muzzle", look.muzzle, Need::Optional, kMaxCoordinate);
    g.Float("length", look.length, Need::Optional, 0.0f, kMaxCoordinate);
    g.Finish();
    // A length of 0 takes the muzzle's distance instead, with a floor of 0.05: a muzzle at z 0.6
    // gives 0.6, one at z 0 gives 0.05.
    if (look.length <= 0.0f) look.length = std::max(look.muzzle.z, 0.05f);
    return look;
}

void EnsureLoaded() {
    if (!TheBook().loaded) GunLooks::Load(GunLooks::ShippedFile());
}
}  // namespace

// The three primitives are made once, one unit across, and shared by every gun, so a part's size
// serves directly as its scale and its full extents.
std::shared_ptr<Mesh> GunLook::BuildMesh(const glm::quat& turn) const {
    static const std::shared_ptr<Mesh> box = Mesh::Box();
    static const std::shared_ptr<Mesh> cylinder = Mesh::Cylinder(0.5f, 1.0f, 14);
    static const std::shared_ptr<Mesh> sphere = Mesh::Sphere(0.5f, 12, 8);
    ModelBuilder builder(name.empty() ? "Gun" : name);
    for (const GunPart& p : parts) {
        const Mesh& shape = p.shape == GunPartShape::Box        ? *box
                            : p.shape == GunPartShape::Cylinder ? *cylinder
                                                                : *sphere;
        // turn is applied on the left of both the position and the rotation, so the parts keep
        // their places relative to each other and the gun turns as one body.
        builder.Add(shape, turn * p.position, turn * Quat::Euler(p.rotation), p.size, p.color);
    }
    return builder.Build();
}

std::filesystem::path GunLooks::ShippedFile() {
    return ContentFolder::Path() / "guns.json";
}

// Kept apart from the book: Look needs it while a book is still being built, and references to it
// stay valid across reloads.
const GunLook& GunLooks::Plain() {
    static const GunLook plain = [] {
        GunLook l;
        l.name = "plain";
        l.parts.push_back({GunPartShape::Box,
                           {0.0f, 0.04f, 0.12f},
                           {0.0f, 0.0f, 0.0f},
                           {0.045f, 0.065f, 0.32f},
                           {0.2f, 0.2f, 0.22f, 1.0f}});
        l.grips.push_back({0.0f, -0.02f, 0.0f});
        l.length = l.muzzle.z;
        return l;
    }();
    return plain;
}

// An empty name gives the plain gun without a log line. Other unknown names are remembered in
// warned, so a lookup repeated every frame logs once.
const GunLook& GunLooks::Find(std::string_view name) {
    EnsureLoaded();
    Book& book = TheBook();
    for (const GunLook& l : book.looks)
        if (l.name == name) return l;
    if (!name.empty() && book.warned.size() < kMaxWarned &&
        std::find(book.warned.begin(), book.warned.end(), name) == book.warned.end()) {
        book.warned.emplace_back(name);
        Log::Error("guns.json: no gun '{}'; it is drawn as the plain gun", name);
    }
    return Plain();
}

// Unlike Find, neither logs an unknown name nor adds it to warned.
bool GunLooks::Has(std::string_view name) {
    EnsureLoaded();
    for (const GunLook& l : TheBook().looks)
        if (l.name == name) return true;
    return false;
}

const std::vector<std::string>& GunLooks::Names() {
    EnsureLoaded();
    return TheBook().names;
}

bool GunLooks::Load(const std::filesystem::path& file) {
    JsonReport report(file.filename().string());
    const std::optional<std::string> text = JsonText::ReadBytes(file, report);
    if (!text) {
        TheBook() = Book{};  // every gun is the plain one
        TheBook().loaded = true;
        return false;
    }
    return Parse(*text, report.file());
}

bool GunLooks::Parse(std::string_view text, const std::string& file) {
    // Built aside and installed at the end even when there were faults, so the good guns are used
    // though the result is false. The fresh book also has an empty warned list, so unknown names
    // are logged again after a reload.
    Book book;
    book.loaded = true;
    JsonReport report(file);
    const std::optional<json> doc = JsonText::Parse(text, report);
    if (doc) {
        JsonObject root(*doc, "", report);
        int format = 0;
        root.Int("format", format, Need::Required, 1, 1);
        if (const json* guns = root.Object("guns", Need::Required)) {
            if (guns->size() > kMaxLooks) {
                report.Fault(root.PathOf("guns"), "more than 1000 guns");
            } else {
                // nlohmann's default object iterates in key order, which is what puts names in
                // name order.
                for (auto it = guns->begin(); it != guns->end(); ++it) {
                    const std::string path = "/guns/" + JsonReport::PointerSegment(it.key());
                    book.looks.push_back(Look(*it, path, report, it.key()));
                    book.names.push_back(it.key());
                }
            }
        }
        root.Finish();
    }
    TheBook() = std::move(book);
    return report.faultCount() == 0;
}
