// Feeds arbitrary bytes to the navmesh settings reader (a level folder's nav settings file).
// Whatever the bytes, it returns without throwing or crashing, and the settings it kept are the
// ones Recast can bake with: finite, in their ranges, a step no higher than the agent.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "../FuzzCheck.h"
#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/nav/NavMeshSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QuietLogs();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    JsonReport report("fuzz.json");
    NavMeshSettings s;
    if (const auto json = JsonText::Parse(text, report)) s.ReadJson(*json, "fuzz.json");
    for (float v : {s.agentRadius, s.agentHeight, s.maxClimb, s.maxSlope, s.cellSize, s.cellHeight})
        Need(std::isfinite(v) && v >= 0.0f);
    Need(s.maxClimb <= s.agentHeight && s.cellHeight * 3.0f <= s.agentHeight + 1e-5f);
    Need(s.tileSize >= 16 && s.tileSize <= 255 && s.maxAgents >= 1 && s.bakeThreads >= 0);
    return 0;
}
