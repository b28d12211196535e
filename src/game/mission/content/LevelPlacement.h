#pragma once
// Checks that a level's object group can be played in the environment: every actor stands on
// something, clear of walls and water; the player starts in the level's region; walls belong
// to their demolition points; the start leaves the player room to move; the helicopter crosses
// its drop zone. Each fault is reported with the JSON path of the offending value.
#include "engine/core/JsonReport.h"
#include "game/mission/content/EnvironmentGeometry.h"
#include "game/mission/content/LevelData.h"

class LevelPlacement {
  public:
    static void Check(const LevelData& level, const EnvironmentData& environment,
                      const EnvironmentGeometry& geometry, JsonReport& report);
    // The start: partners beside or behind the player, and the first 8 m straight ahead clear
    // of walls, water, soldiers and props.
    static void CheckStart(const LevelData& level, const EnvironmentGeometry& geometry,
                           JsonReport& report);
};
