#pragma once
// Reads the fields of a level document into LevelData, reporting every bad field with its JSON
// path. Types, ranges and names are checked here; goals against content (LevelData::Parse) and
// placement against the environment (LevelPlacement) are checked afterwards.
#include <nlohmann/json.hpp>

#include "engine/core/JsonReport.h"
#include "game/mission/content/EnvironmentData.h"
#include "game/mission/content/LevelData.h"

class LevelParser {
  public:
    // environment: for region and palette names; null or invalid skips those checks.
    static void Read(const nlohmann::json& document, const EnvironmentData* environment,
                     JsonReport& report, LevelData& level);
};
