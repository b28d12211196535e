/*
 * Reads navmesh settings from JSON and reduces the ones that shape the bake to a hash. Load starts
 * from the defaults and passes the parsed file to ReadJson, which fills a copy, mends fields that
 * contradict each other and then stores the copy. Load ignores ReadJson's result, so a file with
 * reported faults still has its settings applied.
 */
#include "engine/nav/NavMeshSettings.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/core/JsonObject.h"
#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/nav/NavHash.h"

// False means that something was reported, not that nothing changed: only an invalid root leaves
// the settings untouched.
bool NavMeshSettings::ReadJson(const nlohmann::json& json, std::string_view source) {
    JsonReport report{std::string(source)};
    JsonObject o(json, "", report);
    if (!o.valid()) return false;  // defaults
    NavMeshSettings s = *this;
    o.Float("agentRadius", s.agentRadius, Need::Optional, 0.0f, 5.0f);
    o.Float("agentHeight", s.agentHeight, Need::Optional, 0.1f, 10.0f);
    o.Float("maxClimb", s.maxClimb, Need::Optional, 0.0f, 10.0f);
    o.Float("maxSlope", s.maxSlope, Need::Optional, 0.0f, 89.0f);
    o.Float("cellSize", s.cellSize, Need::Optional, 0.05f, 2.0f);
    o.Float("cellHeight", s.cellHeight, Need::Optional, 0.02f, 2.0f);
    o.Int("tileSize", s.tileSize, Need::Optional, 16, 255);
    o.Int("maxAgents", s.maxAgents, Need::Optional, 1, 4096);
    o.Int("maxObstacles", s.maxObstacles, Need::Optional, 1, 4096);
    o.Int("bakeThreads", s.bakeThreads, Need::Optional, 0, 64);
    o.Finish();
    // Rules between fields: a step no higher than the agent, and at least three voxels of agent
    // height (Recast cannot tell floor from ceiling with fewer).
    if (s.maxClimb > s.agentHeight) {
        report.Fault("/maxClimb", fmt::format("{} is above agentHeight {}; keeping {}", s.maxClimb,
                                              s.agentHeight, maxClimb));
        // Falls back to the value held before this read, capped by the new height: 0.4 with an
        // agentHeight of 0.3 gives 0.3.
        s.maxClimb = std::min(maxClimb, s.agentHeight);
    }
    if (s.cellHeight * 3.0f > s.agentHeight) {
        report.Fault("/cellHeight", fmt::format("{} is above agentHeight / 3; using {}",
                                                s.cellHeight, s.agentHeight / 3.0f));
        // An agentHeight of 0.6 with a cellHeight of 0.3 fails, as 0.9 > 0.6, and gets 0.2.
        s.cellHeight = s.agentHeight / 3.0f;
    }
    *this = s;
    // Unknown keys count too: the file does not say what its author meant.
    return report.entries().empty();
}

NavMeshSettings NavMeshSettings::Load(const std::filesystem::path& file) {
    NavMeshSettings settings;
    JsonReport report(file.string());
    const std::optional<nlohmann::json> json = JsonText::ReadFile(file, report);
    if (!json) return settings;  // defaults
    settings.ReadJson(*json, file.string());
    return settings;
}

// Leaves out maxAgents, maxObstacles and bakeThreads, so changing them keeps the hash. The order
// of the calls is part of the result.
uint64_t NavMeshSettings::BakeHash(uint64_t seed) const {
    NavHash h(seed);
    h.Float(agentRadius).Float(agentHeight).Float(maxClimb).Float(maxSlope);
    h.Float(cellSize).Float(cellHeight).Int(tileSize);
    return h.value();
}
