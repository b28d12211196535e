#pragma once
// The levels and the environment as the running game knows them: read from the data folder on
// first use and kept for the rest of the run, so every load of the mission scene and every
// screen that lists levels sees the same catalog.
#include "game/mission/content/LevelCatalog.h"

class MissionContent {
  public:
    static const LevelCatalog& Catalog();
    // Reads the data folder again (after it changed, or in tests).
    static void Reload();
};
