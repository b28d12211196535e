#include "game/menu/StoreCatalog.h"

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/ContentFolder.h"
#include "engine/core/Log.h"
#include "engine/core/Maths.h"
#include "engine/render/Mesh.h"
#include "engine/render/ModelBuilder.h"

namespace {
using nlohmann::json;

constexpr int kMaxPrice = 100000000;       // coins; far above anything a player can earn
constexpr float kMaxExtent = 5.0f;         // metres; a gun part larger than this is a typo
constexpr double kMaxCoordinate = 1000.0;  // metres or degrees; anything beyond is a typo

class Reader {
  public:
    explicit Reader(std::string file) : file_(std::move(file)) {}
    void Fault(const std::string& path, const std::string& reason) {
        Log::Error("{}: {}: {}", file_, path, reason);
    }
    bool Vec3(const json& v, const std::string& path, glm::vec3& out) {
        if (!v.is_array() || v.size() != 3) {
            Fault(path, "expected [x, y, z]");
            return false;
        }
        glm::vec3 r;
        for (int i = 0; i < 3; ++i) {
            const double value = v[i].is_number() ? v[i].get<double>() : 0.0;
            if (!v[i].is_number() || !std::isfinite(value) || std::fabs(value) > kMaxCoordinate) {
                Fault(path, "expected [x, y, z] of numbers within 1000");
                return false;
            }
            r[i] = static_cast<float>(value);
        }
        out = r;
        return true;
    }
    bool Colour(const json& v, const std::string& path, glm::vec4& out) {
        const std::string text = v.is_string() ? v.get<std::string>() : std::string();
        if (text.size() != 7 || text[0] != '#' ||
            text.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos) {
            Fault(path, "expected a colour \"#RRGGBB\"");
            return false;
        }
        auto channel = [&](int i) {
            return static_cast<float>(std::stoi(text.substr(1 + 2 * i, 2), nullptr, 16)) / 255.0f;
        };
        out = {channel(0), channel(1), channel(2), 1.0f};
        return true;
    }
    void Text(const json& entry, const char* key, const std::string& path, std::string& out) {
        const auto it = entry.find(key);
        if (it == entry.end()) return;
        if (!it->is_string() || it->get<std::string>().empty()) {
            Fault(path + "/" + key, "expected a non-empty text");
            return;
        }
        out = it->get<std::string>();
    }
    GunPart Part(const json& p, const std::string& path, bool& ok) {
        GunPart part;
        ok = false;
        if (!p.is_object()) {
            Fault(path, "expected a part object; the part is left out");
            return part;
        }
        const std::string shape = p.value("shape", std::string());
        if (shape == "box") {
            part.shape = GunPartShape::Box;
        } else if (shape == "cylinder") {
            part.shape = GunPartShape::Cylinder;
        } else if (shape == "sphere") {
            part.shape = GunPartShape::Sphere;
        } else {
            Fault(path + "/shape", "expected box, cylinder or sphere; the part is left out");
            return part;
        }
        if (!p.contains("position") || !Vec3(p["position"], path + "/position", part.position))
            return part;
        if (!p.contains("size") || !Vec3(p["size"], path + "/size", part.size)) return part;
        for (int i = 0; i < 3; ++i) {
            if (part.size[i] < 0.001f || part.size[i] > kMaxExtent) {
                Fault(path + "/size",
                      "each extent must be 0.001 to 5 metres; the part is left out");
                return part;
            }
        }
        if (p.contains("rotation") && !Vec3(p["rotation"], path + "/rotation", part.rotation))
            return part;
        if (p.contains("color") && !Colour(p["color"], path + "/color", part.color)) return part;
        ok = true;
        return part;
    }
    StoreGun Gun(const json& g, const std::string& path, size_t index) {
        StoreGun gun;
        gun.name = "Gun " + std::to_string(index + 1);
        if (!g.is_object()) {
            Fault(path, "expected a gun object; a plain gun stands in its place");
            return gun;
        }
        Text(g, "name", path, gun.name);
        Text(g, "nameKey", path, gun.nameKey);
        Text(g, "detail", path, gun.detail);
        Text(g, "detailKey", path, gun.detailKey);
        if (const auto it = g.find("price"); it != g.end()) {
            const bool whole = it->is_number_integer() ||
                               (it->is_number_float() && std::isfinite(it->get<double>()) &&
                                std::floor(it->get<double>()) == it->get<double>());
            const double value = whole ? it->get<double>() : -1.0;
            if (!whole || value < 0 || value > kMaxPrice) {
                Fault(path + "/price", "expected a whole number of coins, 0 to 100000000");
            } else {
                gun.price = static_cast<int>(value);
            }
        } else {
            Fault(path + "/price", "missing; the gun costs nothing");
        }
        if (const auto it = g.find("model"); it != g.end()) {
            if (!it->is_array()) {
                Fault(path + "/model", "expected a list of parts");
            } else {
                for (size_t i = 0; i < it->size(); ++i) {
                    bool ok = false;
                    GunPart part = Part((*it)[i], path + "/model/" + std::to_string(i), ok);
                    if (ok) gun.model.push_back(part);
                }
            }
        }
        for (const auto& [key, value] : g.items())
            if (key != "name" && key != "nameKey" && key != "detail" && key != "detailKey" &&
                key != "price" && key != "model" && key.rfind('_', 0) != 0)
                Fault(path + "/" + key, "unknown key, ignored");
        return gun;
    }

  private:
    std::string file_;
};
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
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Log::Error("{}: cannot be read; the store has no guns", file.string());
        return {};
    }
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str(), file.filename().string());
}

StoreCatalog StoreCatalog::Parse(std::string_view text, const std::string& file) {
    StoreCatalog catalog;
    Reader reader(file);
    const json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        reader.Fault("/", "not a JSON object; the store has no guns");
        return catalog;
    }
    const auto guns = doc.find("guns");
    if (guns == doc.end() || !guns->is_array()) {
        reader.Fault("/guns", "expected a list of guns; the store has no guns");
        return catalog;
    }
    for (size_t i = 0; i < guns->size(); ++i)
        catalog.guns.push_back(reader.Gun((*guns)[i], "/guns/" + std::to_string(i), i));
    if (const auto it = doc.find("unlockGunDefult"); it != doc.end()) {
        if (!it->is_number_integer() || it->get<long long>() < 0 ||
            it->get<long long>() >= static_cast<long long>(catalog.guns.size())) {
            reader.Fault("/unlockGunDefult", "expected the store index of a listed gun");
        } else {
            catalog.unlockGunDefult = it->get<int>();
        }
    }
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
