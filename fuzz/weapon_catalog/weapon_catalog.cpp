// Feeds arbitrary bytes to the weapon data reader (data/weapons.json). Whatever the bytes, it
// returns without throwing or crashing, and every setting it kept, written into a weapon, lies
// in the range the firing and reload code relies on.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "../FuzzCheck.h"
#include "engine/core/Log.h"
#include "game/combat/weapons/WeaponBehavior.h"
#include "game/combat/weapons/WeaponCatalog.h"

namespace {
void Check(const WeaponEntry& entry) {
    Need(!entry.id.empty());
    for (const WeaponSetting& s : entry.settings) {
        Need(WeaponCatalog::IsSetting(s.field));
        if (const auto* d = std::get_if<double>(&s.value)) Need(std::isfinite(*d));
    }
    auto w = std::make_unique<WeaponBehavior>();
    WeaponCatalog::Apply(entry, *w);
    Need(w->fireRate >= 0.01f && std::isfinite(w->fireRate));
    Need(w->projectileCount >= 1 && w->projectileCount <= 64);
    Need(w->bulletsPerClip >= 0 && w->bulletsToReload >= 0 && w->maxAmmo >= 0 && w->ammo >= 0);
    Need(w->maxHoldTime >= 0.01f && w->burstShots >= 1);
    Need(w->shotSpread >= 0.0f && w->shotSpread <= 1.0f);
    Need(w->zoomFOV >= 1.0f && w->zoomFOV <= 179.0f);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QuietLogs();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const WeaponCatalog c = WeaponCatalog::Parse(text, "fuzz.json");
    Check(c.hands());
    for (const WeaponEntry& e : c.guns()) Check(e);
    for (const WeaponEntry& e : c.grenades()) Check(e);
    return 0;
}
