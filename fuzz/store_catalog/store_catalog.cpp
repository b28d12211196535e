// Feeds arbitrary bytes to the gun store's entry reader (data/store.json). Whatever the bytes,
// it returns without throwing or crashing, every value it kept lies in the range the store
// relies on, and every gun's look builds (the plain gun for a look guns.json lacks).
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "../FuzzCheck.h"
#include "engine/core/Log.h"
#include "engine/render/Mesh.h"
#include "game/menu/StoreCatalog.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QuietLogs();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const StoreCatalog c = StoreCatalog::Parse(text, "fuzz.json");
    Need(c.unlockGunDefult >= 0);
    Need(c.guns.empty() || c.unlockGunDefult < static_cast<int>(c.guns.size()) ||
         c.unlockGunDefult == 1);
    for (const StoreGun& g : c.guns) {
        Need(!g.name.empty());
        Need(g.price >= 0 && g.price <= 100000000);
        Need(g.BuildMesh()->triangleCount() > 0);
    }
    return 0;
}
