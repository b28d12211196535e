#include "game/menu/StoreCatalog.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/core/ContentFolder.h"
#include "engine/core/JsonObject.h"
#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/core/Maths.h"
#include "engine/render/Mesh.h"
#include "game/state/GunLooks.h"

namespace {
using nlohmann::json;

constexpr int kMaxPrice = 100000000;  // coins; far above anything a player can earn
constexpr size_t kMaxGuns = 1000;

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
    g.Finish();
    return gun;
}
}  // namespace

std::shared_ptr<Mesh> StoreGun::BuildMesh() const {
    // A look's barrel runs along +Z; a quarter turn about +Y brings it to the store's +X.
    return GunLooks::Find(model).BuildMesh(Quat::Euler(0.0f, 90.0f, 0.0f));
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
    gun.name = "Sidearm";  // no look: drawn as the plain gun
    return gun;
}
