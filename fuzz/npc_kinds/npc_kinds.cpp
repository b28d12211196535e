// Feeds arbitrary bytes to the soldier kinds reader (data/npcs.json). Whatever the bytes, it
// returns without throwing or crashing, every kind is there afterwards, and every value it kept
// lies in the range the soldiers' code relies on.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "../FuzzCheck.h"
#include "engine/core/Log.h"
#include "game/combat/npc/NpcKind.h"

namespace {
bool Finite(float v) {
    return std::isfinite(v);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QuietLogs();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const bool ok = NpcKinds::LoadText(text, "fuzz.json");
    const auto& kinds = NpcKinds::All();
    Need(kinds.size() == NpcKinds::BuiltIn().size());
    for (const NpcKind& k : kinds) {
        Need(NpcKinds::Find(k.name) == &k);
        Need(k.faction >= 1 && k.faction <= 3);
        Need(k.tag == "Enemy" || k.tag == "NPC");
        Need(Finite(k.hitPoints) && k.hitPoints >= 1.0f);
        Need(Finite(k.runSpeed) && k.runSpeed > 0.0f && k.walkSpeed <= k.runSpeed);
        Need(Finite(k.fireRate) && k.fireRate > 0.0f);
        Need(k.burstShots >= 0 && k.randomShots >= 0);
        Need(Finite(k.look.scale) && k.look.scale >= 0.7f && k.look.scale <= 1.4f);
        Need(Finite(k.headMultiplier) && Finite(k.chestMultiplier) && Finite(k.limbMultiplier));
    }
    (void)ok;
    return 0;
}
