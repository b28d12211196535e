#include "game/menu/StoreCatalog.h"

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

constexpr int kMaxPrice = 100000000;       // coins; far above anything a player can earn
constexpr float kMaxExtent = 5.0f;         // metres; a gun part larger than this is a typo
constexpr float kMaxCoordinate = 1000.0f;  // metres or degrees; anything beyond is a typo
constexpr size_t kMaxParts = 256;          // parts of one gun model
constexpr size_t kMaxGuns = 1000;

bool Colour(const json& v, const std::string& path, JsonReport& report, glm::vec4& out) {
    const std::string text = v.is_string() ? v.get<std::string>() : std::string();
    if (text.size() != 7 || text[0] != '#' ||
        text.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos) {
        report.Fault(path, "expected a colour \"#RRGGBB\"");
        return false;
    }
    auto channel = [&](size_t i) {
        return static_cast<float>(std::strtol(text.substr(1 + 2 * i, 2).c_str(), nullptr, 16)) /
               255.0f;
    };
    out = {channel(0), channel(1), channel(2), 1.0f};
    return true;
}

// One model part; false (reported) leaves the part out.
bool Part(const json& value, const std::string& path, JsonReport& report, GunPart& part) {
    JsonObject p(value, path, report);
    if (!p.valid()) return false;
    std::string shape;
    const bool ok =
        p.Choice("shape", shape, Need::Required, {"box", "cylinder", "sphere"}) &&
        p.Vec3("position", part.position, Need::Required, kMaxCoordinate) &&
        p.Vec3("size", part.size, Need::Required, kMaxExtent) &&
        (!p.Has("rotation") || p.Vec3("rotation", part.rotation, Need::Optional, kMaxCoordinate));
    bool colourOk = true;
    if (const json* colour = p.Value("color", Need::Optional))
        colourOk = Colour(*colour, p.PathOf("color"), report, part.color);
    p.Finish();
    if (!ok || !colourOk) return false;
    part.shape = shape == "box"        ? GunPartShape::Box
                 : shape == "cylinder" ? GunPartShape::Cylinder
                                       : GunPartShape::Sphere;
    for (int i = 0; i < 3; ++i) {
        if (part.size[i] < 0.001f) {
            report.Fault(p.PathOf("size"), "each extent must be 0.001 to 5 metres");
            return false;
        }
    }
    return true;
}

StoreGun Gun(const json& value, const std::string& path, JsonReport& report, size_t index) {
    StoreGun gun;
    gun.name = "Gun " + std::to_string(index + 1);
    JsonObject g(value, path, report);
    if (!g.valid()) return gun;  // a plain gun stands in its place
    g.String("name", gun.name, Need::Optional);
    g.String("nameKey", gun.nameKey, Need::Optional);
    g.String("detail", gun.detail, Need::Optional, 2000);
    g.String("detailKey", gun.detailKey, Need::Optional);
    g.Int("price", gun.price, Need::Required, 0, kMaxPrice);
    if (const json* model = g.Array("model", Need::Optional, 0, kMaxParts)) {
        for (size_t i = 0; i < model->size(); ++i) {
            GunPart part;
            if (Part((*model)[i], JsonObject::Index(g.PathOf("model"), i), report, part))
                gun.model.push_back(part);
        }
    }
    g.Finish();
    return gun;
}
}  // namespace

std::shared_ptr<Mesh> StoreGun::BuildMesh() const {
    ModelBuilder builder(name.empty() ? "Gun" : name);
    static const std::shared_ptr<Mesh> box = Mesh::Box();
    static const std::shared_ptr<Mesh> cylinder = Mesh::Cylinder(0.5f, 1.0f, 14);
    static const std::shared_ptr<Mesh> sphere = Mesh::Sphere(0.5f, 12, 8);
    for (const GunPart& p : model) {
        const Mesh& shape = p.shape == GunPartShape::Box        ? *box
                            : p.shape == GunPartShape::Cylinder ? *cylinder
                                                                : *sphere;
        builder.Add(shape, p.position, Quat::Euler(p.rotation), p.size, p.color);
    }
    if (builder.partCount() == 0)
        builder.Add(*box, glm::vec3(0.0f), Quat::identity, {0.5f, 0.12f, 0.05f},
                    {0.3f, 0.3f, 0.32f, 1.0f});
    return builder.Build();
}

std::filesystem::path StoreCatalog::ShippedFile() {
    return ContentFolder::Path() / "store.json";
}

StoreCatalog StoreCatalog::Load(const std::filesystem::path& file) {
    JsonReport report(file.filename().string());
    const std::optional<std::string> text = JsonText::ReadBytes(file, report);
    if (!text) return {};  // the store has no guns
    return Parse(*text, report.file());
}

StoreCatalog StoreCatalog::Parse(std::string_view text, const std::string& file) {
    StoreCatalog catalog;
    JsonReport report(file);
    const std::optional<json> doc = JsonText::Parse(text, report);
    if (!doc) return catalog;  // the store has no guns
    JsonObject root(*doc, "", report);
    int format = 0;
    root.Int("format", format, Need::Optional, 1, 1);
    if (const json* guns = root.Array("guns", Need::Required, 0, kMaxGuns)) {
        for (size_t i = 0; i < guns->size(); ++i)
            catalog.guns.push_back(
                Gun((*guns)[i], JsonObject::Index(root.PathOf("guns"), i), report, i));
    }
    const int most = std::max(0, static_cast<int>(catalog.guns.size()) - 1);
    root.Int("unlockGunDefult", catalog.unlockGunDefult, Need::Optional, 0, most);
    root.Finish();
    return catalog;
}

StoreGun StoreCatalog::Fallback() {
    StoreGun gun;
    gun.name = "Sidearm";
    gun.model.push_back({GunPartShape::Box,
                         {0.0f, 0.0f, 0.0f},
                         {},
                         {0.32f, 0.07f, 0.05f},
                         {0.25f, 0.25f, 0.27f, 1}});
    gun.model.push_back({GunPartShape::Box,
                         {-0.1f, -0.09f, 0.0f},
                         {0, 0, -12},
                         {0.06f, 0.14f, 0.045f},
                         {0.18f, 0.18f, 0.2f, 1}});
    return gun;
}
