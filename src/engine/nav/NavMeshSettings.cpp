#include "engine/nav/NavMeshSettings.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Log.h"
#include "engine/nav/NavHash.h"

namespace {
bool ReadFloat(const nlohmann::json& json, const char* field, float lo, float hi, float& out,
               std::string_view source) {
    auto it = json.find(field);
    if (it == json.end()) return true;
    if (!it->is_number()) {
        Log::Error("Nav settings {}: field '{}': not a number ({}); keeping {}", source, field,
                   it->dump(), out);
        return false;
    }
    const double v = it->get<double>();
    if (!std::isfinite(v) || v < lo || v > hi) {
        Log::Error("Nav settings {}: field '{}': {} is outside [{}, {}]; keeping {}", source, field,
                   v, lo, hi, out);
        return false;
    }
    out = static_cast<float>(v);
    return true;
}

bool ReadInt(const nlohmann::json& json, const char* field, int lo, int hi, int& out,
             std::string_view source) {
    auto it = json.find(field);
    if (it == json.end()) return true;
    if (!it->is_number_integer()) {
        Log::Error("Nav settings {}: field '{}': not an integer ({}); keeping {}", source, field,
                   it->dump(), out);
        return false;
    }
    const int64_t v = it->get<int64_t>();
    if (v < lo || v > hi) {
        Log::Error("Nav settings {}: field '{}': {} is outside [{}, {}]; keeping {}", source, field,
                   v, lo, hi, out);
        return false;
    }
    out = static_cast<int>(v);
    return true;
}
}  // namespace

bool NavMeshSettings::ReadJson(const nlohmann::json& json, std::string_view source) {
    if (!json.is_object()) {
        Log::Error("Nav settings {}: not a JSON object; using defaults", source);
        return false;
    }
    NavMeshSettings s = *this;
    bool ok = true;
    ok &= ReadFloat(json, "agentRadius", 0.0f, 5.0f, s.agentRadius, source);
    ok &= ReadFloat(json, "agentHeight", 0.1f, 10.0f, s.agentHeight, source);
    ok &= ReadFloat(json, "maxClimb", 0.0f, 10.0f, s.maxClimb, source);
    ok &= ReadFloat(json, "maxSlope", 0.0f, 89.0f, s.maxSlope, source);
    ok &= ReadFloat(json, "cellSize", 0.05f, 2.0f, s.cellSize, source);
    ok &= ReadFloat(json, "cellHeight", 0.02f, 2.0f, s.cellHeight, source);
    ok &= ReadInt(json, "tileSize", 16, 255, s.tileSize, source);
    ok &= ReadInt(json, "maxAgents", 1, 4096, s.maxAgents, source);
    ok &= ReadInt(json, "maxObstacles", 1, 4096, s.maxObstacles, source);
    ok &= ReadInt(json, "bakeThreads", 0, 64, s.bakeThreads, source);
    for (const auto& [key, value] : json.items()) {
        static const char* const known[] = {"agentRadius",  "agentHeight", "maxClimb", "maxSlope",
                                            "cellSize",     "cellHeight",  "tileSize", "maxAgents",
                                            "maxObstacles", "bakeThreads"};
        bool found = false;
        for (const char* k : known) found |= key == k;
        if (!found) {
            Log::Error("Nav settings {}: field '{}': unknown, ignored", source, key);
            ok = false;
        }
    }
    // Rules between fields: a step no higher than the agent, and at least three voxels of agent
    // height (Recast cannot tell floor from ceiling with fewer).
    if (s.maxClimb > s.agentHeight) {
        Log::Error("Nav settings {}: field 'maxClimb': {} is above agentHeight {}; keeping {}",
                   source, s.maxClimb, s.agentHeight, maxClimb);
        s.maxClimb = std::min(maxClimb, s.agentHeight);
        ok = false;
    }
    if (s.cellHeight * 3.0f > s.agentHeight) {
        Log::Error("Nav settings {}: field 'cellHeight': {} is above agentHeight / 3; using {}",
                   source, s.cellHeight, s.agentHeight / 3.0f);
        s.cellHeight = s.agentHeight / 3.0f;
        ok = false;
    }
    *this = s;
    return ok;
}

NavMeshSettings NavMeshSettings::Load(const std::filesystem::path& file) {
    NavMeshSettings settings;
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Log::Error("Nav settings {}: cannot open the file; using defaults", file.string());
        return settings;
    }
    nlohmann::json json = nlohmann::json::parse(in, nullptr, false);
    if (json.is_discarded()) {
        Log::Error("Nav settings {}: not valid JSON; using defaults", file.string());
        return settings;
    }
    settings.ReadJson(json, file.string());
    return settings;
}

uint64_t NavMeshSettings::BakeHash(uint64_t seed) const {
    NavHash h(seed);
    h.Float(agentRadius).Float(agentHeight).Float(maxClimb).Float(maxSlope);
    h.Float(cellSize).Float(cellHeight).Int(tileSize);
    return h.value();
}
