// Feeds arbitrary bytes to the level file parser, with and without the shipped environment (so
// the placement checks run too). Whatever the bytes, parsing returns without throwing or
// crashing, and a level it accepts satisfies the rules the game relies on.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/core/Log.h"
#include "game/mission/content/EnvironmentGeometry.h"
#include "game/mission/content/LevelCatalog.h"
#include "game/mission/content/LevelData.h"

namespace {
struct Shipped {
    Shipped() {
        Log::SetDebugVisible(false);
        if (auto catalog = LevelCatalog::Load(LevelCatalog::DataFolder());
            catalog.environment().valid) {
            environment = catalog.environment();
        }
    }
    EnvironmentData environment;
};

void Check(const std::optional<LevelData>& level, const JsonReport& report) {
    if (!level) {
        if (report.faultCount() == 0) std::abort();  // refused without saying why
        return;
    }
    if (report.faultCount() != 0) std::abort();  // accepted despite a fault
    if (level->Numc4explosion != static_cast<int>(level->demolition.size())) std::abort();
    if (level->GuaranteedEnemies() < level->tagetkill) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const Shipped shipped;
    static const EnvironmentGeometry geometry(shipped.environment);
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    {
        JsonReport report("fuzz.json");
        Check(LevelData::Parse("fuzz.json", text, nullptr, report), report);
    }
    if (shipped.environment.valid) {
        JsonReport report("fuzz.json");
        Check(LevelData::Parse("fuzz.json", text, &shipped.environment, &geometry, report), report);
    }
    return 0;
}
